// Why a file failed, on its line of zenfil-cli's report.

#include <gtest/gtest.h>

#include <string>

#include "cipher/FileJob.h"
#include "lang/CauseTextTable.h"
#include "lang/CliTextTable.h"
#include "tests/cli/CliSandbox.h"

namespace {

// One name that fits once "koD_" is before it, one a byte too long: the
// second is refused with the limit, the first goes on, in the language asked.
TEST(CliOutcomeLines, ANameTooLongIsRefusedWithItsLimitAndTheNextFileGoesOn) {
    const std::string fits(255 - EncryptPrefix.size(), 'a');
    const std::string tooLong = fits + "b";
    for (const auto& [code, language] : {std::pair{"en", UILANG_ENGLISH}, std::pair{"de", UILANG_GERMAN}}) {
        SCOPED_TRACE(code);
        const CliSandbox sandbox;
        sandbox.Write(tooLong, "does not fit");
        sandbox.Write(fits, "fits");
        const CliRun run = RunCli(sandbox.Call({"--lang", code, "-q", "encrypt", tooLong, fits}, "Kľúč\n"));
        EXPECT_EQ(run.status, 1);
        const std::string refusal = WithDetail((*CauseTextsOf(language))[CAUSE_REFUSED_NAME_TOO_LONG], "255");
        const std::string done = (*BuiltInTextTable(language))[TXT_ENCRYPTED];
        EXPECT_EQ(run.err, tooLong + ": " + refusal + "\n" + fits + ": " + done + "\n");
        EXPECT_EQ(sandbox.Entries().size(), 3u) << "the two sources and the one output";
    }
}

}  // namespace
