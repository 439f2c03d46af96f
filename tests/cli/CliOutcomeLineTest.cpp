// Why a file failed, on its line of zenfil-cli's report.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cipher/CipherKey.h"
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

// The description of a file's kind comes from the MIME database, which the
// user's data folder may override with anything: an escape sequence in it
// would colour or clear the terminal, a right-to-left override reorder the
// line. It is printed escaped, as names are.
TEST(CliOutcomeLines, AKindsDescriptionIsPrintedEscaped) {
    const CliSandbox sandbox;
    const std::filesystem::path data = sandbox.Config().parent_path() / "data";
    std::filesystem::create_directories(data / "mime" / "image");
    std::ofstream(data / "mime" / "image" / "png.xml")
        << "<mime-type type=\"image/png\"><comment>PNG\x1B[2J picture \u202Efdp.exe</comment></mime-type>";
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 3000; ++i) png += static_cast<char>(i * 29 + 5);
    sandbox.Write("koD_picture.png", EncipheredBytes(png, *CipherKey::FromTypedText("Tajne heslo7")));
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const CliRun run = RunCli(sandbox.Call({"--lang", "en", "-q", "decrypt", "koD_picture.png"}, "tajne heslo7\n"));
    ::unsetenv("XDG_DATA_HOME");

    EXPECT_NE(run.err.find("picture"), std::string::npos) << "the description was not used: " << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\u202E"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\033"), std::string::npos) << run.err;
    EXPECT_FALSE(sandbox.Exists("DekoD_koD_picture.png")) << "the file the key seems wrong for was deciphered";
}

}  // namespace
