/*
 * Checks ProgressLine, which builds a single terminal line from a label, a name, a ten-cell bar,
 * the share done, bytes done and total, the speed and the elapsed time, and fits it into the given
 * width. Width is measured in display columns through DisplayColumns, so wide characters and the
 * "…" that replaces a cut name's start count as the terminal shows them. The tests expect the line
 * to stay strictly below the width. As the width shrinks, whole parts are dropped from the end,
 * and the figures use the decimal separator passed as the last argument.
 */
#include <gtest/gtest.h>

#include "cli/DisplayColumns.h"
#include "cli/ProgressBar.h"

namespace {

std::size_t Columns(const std::string& utf8) {
    return DisplayColumns(utf8);
}

TEST(ProgressLine, ShowsTheShareBytesSpeedAndTimeWithinTheWidth) {
    // 1 << 20 still fits an int, so the shift needs no 64-bit operand; the multiplications below
    // happen in std::uint64_t.
    constexpr std::uint64_t kMiB = 1 << 20;
    struct Case {
        std::string name;
        std::uint64_t done, total;
        double seconds;
        std::size_t width;
        std::string expected;
    };
    // Worked values: 1 MiB of 4 MiB is 25%, two of ten cells; 1 MiB in 0.5 s is 2.0 MiB/s; 2 MiB
    // in 75 s is 2048 / 75 = 27.3 KiB/s, shown with the time 1:15. A zero total counts as
    // finished, and at zero seconds neither speed nor time is shown.
    const Case cases[] = {
        {"a.bin", 0, 4 * kMiB, 0.0, 80, "Encrypting a.bin [----------]   0%  0 B / 4.0 MiB"},
        {"a.bin", kMiB, 4 * kMiB, 0.5, 80, "Encrypting a.bin [##--------]  25%  1.0 MiB / 4.0 MiB  2.0 MiB/s  0:00"},
        {"a.bin", 4 * kMiB, 4 * kMiB, 2.0, 80,
         "Encrypting a.bin [##########] 100%  4.0 MiB / 4.0 MiB  2.0 MiB/s  0:02"},
        {"a.bin", 2 * kMiB, 4 * kMiB, 75.0, 80,
         "Encrypting a.bin [#####-----]  50%  2.0 MiB / 4.0 MiB  27.3 KiB/s  1:15"},
        {"empty", 0, 0, 0.0, 80, "Encrypting empty [##########] 100%  0 B / 0 B"},
        {"long/folder/name/of/the/file.bin", kMiB, 4 * kMiB, 0.5, 90,
         "Encrypting …er/name/of/the/file.bin [##--------]  25%  1.0 MiB / 4.0 MiB  2.0 MiB/s  0:00"},
        // Wide characters take two columns each: 13 characters here are 22
        // columns, and a line fitted by characters wraps.
        {"日本語のファイル名.bin", kMiB, 4 * kMiB, 0.5, 80,
         "Encrypting …ァイル名.bin [##--------]  25%  1.0 MiB / 4.0 MiB  2.0 MiB/s  0:00"},
        {"😀😀😀😀😀😀😀😀.txt", kMiB, 4 * kMiB, 0.5, 70,
         "Encrypting …txt [##--------]  25%  1.0 MiB / 4.0 MiB  2.0 MiB/s  0:00"},
        {"日本語.bin", kMiB, 4 * kMiB, 0.5, 80,
         "Encrypting 日本語.bin [##--------]  25%  1.0 MiB / 4.0 MiB  2.0 MiB/s  0:00"},
    };
    for (const Case& c : cases) {
        const std::string line = ProgressLine("Encrypting", c.name, c.done, c.total, c.seconds, c.width, ".");
        // Strictly less than the width, so the last column stays free.
        EXPECT_LT(Columns(line), c.width) << line;
        EXPECT_EQ(line, c.expected);
    }
}

TEST(ProgressLine, ANarrowTerminalStillGetsOneLine) {
    for (const char* name : {"súbor.bin", "日本語のファイル名.bin", "😀😀😀"}) {
        for (std::size_t width : {0u, 1u, 2u, 10u, 30u, 63u}) {
            const std::string line = ProgressLine("Šifrujem", name, 1, 2, 1.0, width, ",");
            // At width 0 the limit is 0 rather than width - 1, which would wrap around as an
            // unsigned value.
            EXPECT_LE(Columns(line), width > 0 ? width - 1 : 0) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

// A narrow terminal loses whole parts from the end, time first, and the
// share of the job is the last thing it loses.
TEST(ProgressLine, ANarrowTerminalDropsWholePartsAndNeverCutsANumber) {
    // 3 GiB does not fit a 32-bit int, so the base is 64-bit before any multiplying.
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const struct {
        std::size_t width;
        std::string expected;
    } cases[] = {
        {80, "Encrypting plan.txt [#######---]  75%  3.0 GiB / 4.0 GiB  307.2 MiB/s  0:10"},
        {76, "Encrypting plan.txt [#######---]  75%  3.0 GiB / 4.0 GiB  307.2 MiB/s  0:10"},
        {75, "Encrypting …an.txt [#######---]  75%  3.0 GiB / 4.0 GiB  307.2 MiB/s  0:10"},
        {68, "Encrypting …n.txt [#######---]  75%  3.0 GiB / 4.0 GiB  307.2 MiB/s"},
        {62, "Encrypting plan.txt [#######---]  75%  3.0 GiB / 4.0 GiB"},
        {40, "Encrypting plan.txt [#######---]  75%"},
        {31, "Encrypting … [#######---]  75%"},
        {30, "plan.txt [#######---]  75%"},
        {20, "… [#######---]  75%"},
        {19, "75%"},
        {4, "75%"},
        {3, ""},
    };
    for (const auto& c : cases) {
        const std::string line = ProgressLine("Encrypting", "plan.txt", 3 * kGiB, 4 * kGiB, 10.0, c.width, ".");
        EXPECT_EQ(line, c.expected) << "at " << c.width << " columns";
        // With the width at least 1, a strictly-less test can pass for an empty line; at width 3,
        // "75%" needs all 3 columns, so nothing is shown.
        EXPECT_LT(Columns(line), std::max<std::size_t>(c.width, 1));
    }
}

TEST(ProgressLine, FiguresAreWrittenAsTheLanguageWritesThem) {
    constexpr std::uint64_t kMiB = 1 << 20;
    EXPECT_EQ(ProgressLine("Šifrujem", "a.bin", 296 * kMiB, 592 * kMiB, 2.0, 80, ","),
              "Šifrujem a.bin [#####-----]  50%  296,0 MiB / 592,0 MiB  148,0 MiB/s  0:02");
    // Below 1 KiB the count stays in bytes ("1000 B"), and at zero seconds no speed or time
    // follows.
    EXPECT_EQ(ProgressLine("Šifrujem", "a.bin", 1000, 592 * kMiB, 0.0, 80, ","),
              "Šifrujem a.bin [----------]   0%  1000 B / 592,0 MiB");
}

}  // namespace
