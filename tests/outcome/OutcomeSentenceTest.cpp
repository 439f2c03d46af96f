// What the user reads at the end of a job that failed: the program's own
// sentence, then why, in the same language.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "lang/CauseTextTable.h"
#include "outcome/ByteFigure.h"
#include "outcome/OutcomeCause.h"
#include "outcome/OutcomeText.h"

namespace {

// 1,048,576 bytes.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Takes the outcome by value and returns a copy that names the temporary file left behind.
JobOutcome WithLeftBehind(JobOutcome outcome, const std::string& name) {
    outcome.leftBehind = name;
    return outcome;
}

TEST(OutcomeSentence, AFailureKeepsItsSentenceAndSaysWhyInTheUsersLanguage) {
    // Each case pairs an outcome and a language with the full sentence expected. Failures give the
    // program's sentence, then the cause, then a closing sentence if one is needed. A refusal
    // carries the figures it was refused for.
    const struct {
        const char* what;
        JobOutcome outcome;
        UiLanguage language;
        std::string text;
    } cases[] = {
        {"success says nothing more", JobOutcome::Failed(JR_DONE, 0), UILANG_ENGLISH, "The file is encrypted."},
        {"no space", JobOutcome::Failed(JR_IO_FAILED, ENOSPC), UILANG_ENGLISH,
         "The file could not be read or written completely. There is no space left there, or your quota is used up. "
         "Nothing was changed."},
        {"the cause before the closing sentence in Slovak", JobOutcome::Failed(JR_IO_FAILED, EROFS), UILANG_SLOVAK,
         "Súbor sa nepodarilo úplne prečítať alebo zapísať. Médium je iba na čítanie. Nič sa nezmenilo."},
        {"and in German", JobOutcome::Failed(JR_IO_FAILED, EDQUOT), UILANG_GERMAN,
         "Die Datei konnte nicht vollständig gelesen oder geschrieben werden. Dort ist kein Speicherplatz mehr frei, "
         "oder Ihr Kontingent ist ausgeschöpft. Es wurde nichts geändert."},
        {"a stop without a cause keeps its sentence whole", JobOutcome(JR_STOPPED), UILANG_SLOVAK,
         "Úloha bola zastavená. Nič sa nezmenilo."},
        {"a read-only stick, and the German open error's own trailing space",
         JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, EROFS), UILANG_GERMAN,
         "Der Fehler beiőffnet den Komplex. Der Datenträger ist schreibgeschützt."},
        {"no right to write", JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, EACCES), UILANG_SLOVAK,
         "Chyba pri otváraní súboru. Do tohto priečinka nemáte povolenie zapisovať."},
        {"any other error in the system's words", JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, EISDIR), UILANG_ENGLISH,
         "Error at open file. The system reports: Is a directory."},
        {"refused for space, with the figures", JobOutcome::Refused(Refusal::NoSpace, 40 * kMiB, 18 * kMiB),
         UILANG_ENGLISH, "The file does not fit there: 40\u00A0MiB needed, 18\u00A0MiB free. Nothing was written."},
        {"the figures in Slovak", JobOutcome::Refused(Refusal::NoSpace, 3 * kMiB / 2, kMiB / 4), UILANG_SLOVAK,
         "Súbor sa tam nezmestí: potrebuje 1,5\u00A0MiB, voľného miesta je len 256\u00A0KiB. Nič sa nezapísalo."},
        {"refused as larger than FAT holds",
         JobOutcome::Refused(Refusal::FileTooLarge, 5 * (kMiB << 10), (std::uint64_t{1} << 32) - 1), UILANG_GERMAN,
         "Die Datei ist für dieses Dateisystem zu groß; es nimmt Dateien von höchstens 4\u00A0GiB auf. Es wurde nichts "
         "geschrieben."},
        {"refused for the name", JobOutcome::Refused(Refusal::NameTooLong, 256, 255), UILANG_ENGLISH,
         "The new file's name would be too long for that file system, which takes names of at most 255 bytes. "
         "Nothing was written."},
        {"another user's file at the name in a sticky folder, with what to do",
         JobOutcome::Refused(Refusal::OthersFileAtName), UILANG_ENGLISH,
         "Another user's file already has the new file's name there, and in that folder only they may replace it. "
         "Choose another folder, or ask them to rename or remove their file. Nothing was written."},
        {"refused for the name where names count characters",
         JobOutcome::Refused(Refusal::NameTooLongInCharacters, 256, 255), UILANG_ENGLISH,
         "The new file's name would be too long for that file system, which takes names of at most 255 characters. "
         "Choose a shorter name for the file. Nothing was written."},
        {"refused for the process's own file size limit",
         JobOutcome::Refused(Refusal::ProcessFileLimit, 3 * kMiB, kMiB), UILANG_ENGLISH,
         "The file is larger than this program may write: its file size limit (ulimit -f) is 1\u00A0MiB. Raise the "
         "limit "
         "and try again. Nothing was written."},
        {"too many open files is no reason to choose another file", JobOutcome::Failed(JR_INPUT_OPEN_FAILED, EMFILE),
         UILANG_ENGLISH,
         "Too many files are open at once (the limit of open files, ulimit -n, is reached). Close other programs or "
         "raise the limit, then try again. Nothing was changed."},
        {"nor is the system's limit, at the output", JobOutcome::Failed(JR_OUTPUT_OPEN_FAILED, ENFILE), UILANG_GERMAN,
         "Es sind zu viele Dateien gleichzeitig geöffnet (die Grenze für offene Dateien, ulimit -n, ist erreicht). "
         "Schließen Sie andere Programme oder erhöhen Sie die Grenze und versuchen Sie es erneut. Es wurde nichts "
         "geändert."},
        {"a temporary left behind on a share that went away",
         WithLeftBehind(JobOutcome::Failed(JR_IO_FAILED, ENOTCONN), "/run/share/.zenfil-Ab12Cd"), UILANG_ENGLISH,
         "The file could not be read or written completely. The medium or network share can no longer be reached. "
         "An unfinished temporary file could not be removed: /run/share/.zenfil-Ab12Cd. Delete it once the medium is "
         "back."},
        {"a stop that left a temporary behind", WithLeftBehind(JobOutcome(JR_STOPPED), "/m/.zenfil-x"), UILANG_GERMAN,
         "Der Vorgang wurde abgebrochen. Eine unfertige temporäre Datei konnte nicht entfernt werden: /m/.zenfil-x. "
         "Löschen Sie sie, sobald der Datenträger wieder erreichbar ist."},
    };
    for (const auto& c : cases) {
        // Labels any failure in the loop with the case's description.
        SCOPED_TRACE(c.what);
        // BuiltInTextTable is not null for these three languages, which the resource tests assert.
        EXPECT_EQ(OutcomeSentence(c.outcome, true, *BuiltInTextTable(c.language), c.language), c.text);
    }
}

TEST(OutcomeSentence, WithoutALanguageTheEmptyTextStaysEmpty) {
    // A value-initialised table has every slot empty.
    const TextTable empty{};
    // With no language and empty texts, no cause is added either, so neither a failure nor a
    // refusal produces any text.
    EXPECT_EQ(OutcomeSentence(JobOutcome::Failed(JR_IO_FAILED, EIO), true, empty, UILANG_NONE), "");
    EXPECT_EQ(OutcomeSentence(JobOutcome::Refused(Refusal::NoSpace, 2, 1), true, empty, UILANG_NONE), "");
}

TEST(OutcomeSentence, EachErrorPeopleMeetOnSticksAndSharesHasItsCause) {
    // Each errno value is mapped to the cause slot that explains it. Several values can share one
    // slot, such as EACCES and EPERM, or the many ways a medium goes away.
    const struct {
        int error;
        CauseTextSlot slot;
    } cases[] = {
        {EROFS, CAUSE_READ_ONLY},
        {EACCES, CAUSE_NO_RIGHT},
        {EPERM, CAUSE_NO_RIGHT},
        {ENOSPC, CAUSE_NO_SPACE},
        {EDQUOT, CAUSE_NO_SPACE},
        {EIO, CAUSE_MEDIUM_GONE},
        {ENOTCONN, CAUSE_MEDIUM_GONE},
        {ENODEV, CAUSE_MEDIUM_GONE},
        {ENXIO, CAUSE_MEDIUM_GONE},
        {ESTALE, CAUSE_MEDIUM_GONE},
        {EHOSTDOWN, CAUSE_MEDIUM_GONE},
        {ECONNRESET, CAUSE_MEDIUM_GONE},
        {ENAMETOOLONG, CAUSE_NAME_TOO_LONG},
        {EFBIG, CAUSE_FILE_TOO_BIG},
        {EMFILE, CAUSE_TOO_MANY_OPEN_FILES},
        {ENFILE, CAUSE_TOO_MANY_OPEN_FILES},
    };
    for (const CauseTextTable* texts : {&g_causeTextEnglish, &g_causeTextSlovak, &g_causeTextGerman}) {
        // CauseOfError must return that table's own text for the slot, in all three languages.
        for (const auto& c : cases) EXPECT_EQ(CauseOfError(c.error, *texts), (*texts)[c.slot]) << c.error;
    }
}

TEST(ByteFigure, SizesReadAsPeopleReadThem) {
    // The worked cases show that 40 MiB plus one byte rounded up reads "41 MiB". They also show
    // that 19 MiB minus one byte rounded down reads "18 MiB". Below 2 MiB one decimal is kept, as
    // in 1.1 and 1.9. The value 2^32-1 rounded to nearest reads "4 GiB". 1023 bytes stays in
    // bytes, and 1024 becomes 1 KiB.
    const struct {
        std::uint64_t bytes;
        Rounding rounding;
        const char* figure;
    } cases[] = {
        {0, Rounding::Up, "0\u00A0B"},
        {1023, Rounding::Down, "1023\u00A0B"},
        {1024, Rounding::Down, "1\u00A0KiB"},
        {1536, Rounding::Nearest, "1.5\u00A0KiB"},
        {40 * kMiB, Rounding::Up, "40\u00A0MiB"},
        {40 * kMiB + 1, Rounding::Up, "41\u00A0MiB"},
        {19 * kMiB - 1, Rounding::Down, "18\u00A0MiB"},
        {kMiB + 1, Rounding::Up, "1.1\u00A0MiB"},
        {2 * kMiB - 1, Rounding::Down, "1.9\u00A0MiB"},
        {(std::uint64_t{1} << 32) - 1, Rounding::Nearest, "4\u00A0GiB"},
    };
    // The third argument is the decimal separator, and a no-break space joins the number and the
    // unit.
    for (const auto& c : cases) EXPECT_EQ(ByteFigure(c.bytes, c.rounding, "."), c.figure) << c.bytes;
    // Slovak uses a comma, as the Slovak refusal sentence does.
    EXPECT_EQ(ByteFigure(1536, Rounding::Nearest, ","), "1,5\u00A0KiB");
}

}  // namespace
