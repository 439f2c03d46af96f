// Text between the program's UTF-8 and Windows' UTF-16: names in any script
// come back byte for byte, the command line splits as the C runtime splits
// it, and what goes to a pipe is UTF-8, not the console's code page.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "cli/TextOutput.h"
#include "cli/windows/Utf16Text.h"
#include "cli/windows/WideCommandLine.h"

namespace {

TEST(Utf16Text, NamesInAnyScriptRoundTrip) {
    const char* const names[] = {
        "plan.txt",
        "Žltý kôň úpel ďábelské ódy.txt",  // Slovak
        "Größe_Ő_ű.pdf",                   // German, and the letters of the tables
        "Ελληνικά.doc",                    // Greek
        "Кириллица.odt",                   // Cyrillic
        "עברית.txt",                       // Hebrew, right to left
        "العربية.txt",                     // Arabic
        "日本語のファイル.xlsx",           // CJK
        "한국어.hwp",                      // Hangul
        "emoji 😀🎉.png",                    // beyond the BMP: surrogate pairs
        "",
    };
    for (const std::string name : names) {
        const std::wstring wide = WideOf(name);
        EXPECT_EQ(Utf8Of(wide), name) << name;
        // The system sees the same characters: its own conversion agrees.
        const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                                static_cast<int>(name.size()), nullptr, 0);
        EXPECT_EQ(static_cast<std::size_t>(units), wide.size()) << name;
    }
    // U+1F600 is one character, two UTF-16 units.
    EXPECT_EQ(WideOf("😀"), std::wstring(L"\xD83D\xDE00"));
}

TEST(Utf16Text, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    EXPECT_EQ(WideOf("caf\xE9"), std::wstring(L"caf\xFFFD"));
    EXPECT_EQ(Utf8Of(std::wstring(L"a\xD800"
                                  L"b")),
              "a\xEF\xBF\xBD"
              "b");
}

struct SplitCase {
    std::wstring line;
    std::vector<std::wstring> words;
};

TEST(WideCommandLine, SplitsAsTheCRuntimeDoes) {
    const SplitCase cases[] = {
        {L"zenfil-cli.exe", {L"zenfil-cli.exe"}},
        {L"zenfil-cli encrypt a.txt", {L"zenfil-cli", L"encrypt", L"a.txt"}},
        {L"\"C:\\Program Files\\Zenfil\\zenfil-cli.exe\" decrypt  \t x",
         {L"C:\\Program Files\\Zenfil\\zenfil-cli.exe", L"decrypt", L"x"}},
        {L"p \"my file.txt\" C:\\dir\\", {L"p", L"my file.txt", L"C:\\dir\\"}},
        {L"p a\\\\\\\"b", {L"p", L"a\\\"b"}},              // 2n+1 backslashes: n and a quote
        {L"p \"a\\\\\" b", {L"p", L"a\\", L"b"}},          // 2n backslashes: n, and the quote closes
        {L"p \"\" x", {L"p", L"", L"x"}},                  // an empty word
        {L"p \"say \"\"hi\"\"\"", {L"p", L"say \"hi\""}},  // "" inside quotes
        {L"p a\\b\\\\c", {L"p", L"a\\b\\\\c"}},            // backslashes before no quote
        {L"p Žltý\"kôň \"日本", {L"p", L"Žltýkôň 日本"}},
        {L"p trailing   ", {L"p", L"trailing"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << Utf8Of(c.line);
    }
}

// Standard output as a pipe, for the duration of a test.
class PipedOutput {
public:
    PipedOutput() : m_saved(::GetStdHandle(STD_OUTPUT_HANDLE)) {
        if (::CreatePipe(&m_read, &m_write, nullptr, 1 << 16)) ::SetStdHandle(STD_OUTPUT_HANDLE, m_write);
    }
    ~PipedOutput() {
        ::SetStdHandle(STD_OUTPUT_HANDLE, m_saved);
        if (m_read != nullptr) ::CloseHandle(m_read);
        if (m_write != nullptr) ::CloseHandle(m_write);
    }
    PipedOutput(const PipedOutput&) = delete;
    PipedOutput& operator=(const PipedOutput&) = delete;

    bool IsOpen() const { return m_write != nullptr; }

    std::string Drained() {
        ::CloseHandle(m_write);
        m_write = nullptr;
        ::SetStdHandle(STD_OUTPUT_HANDLE, m_saved);
        std::string bytes;
        char chunk[256];
        DWORD got = 0;
        while (::ReadFile(m_read, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
        return bytes;
    }

private:
    HANDLE m_saved;
    HANDLE m_read = nullptr;
    HANDLE m_write = nullptr;
};

TEST(TextOutput, APipeGetsUtf8Bytes) {
    PipedOutput pipe;
    ASSERT_TRUE(pipe.IsOpen()) << "no pipe: " << ::GetLastError();
    EXPECT_FALSE(IsTerminal(TextStream::Output));
    const std::string text = "Žltý kôň: 日本語.txt 😀";
    EXPECT_TRUE(WriteLine(TextStream::Output, text));
    // A conversion to the console's code page would have lost the letters
    // it lacks, or changed every byte above 0x7F.
    EXPECT_EQ(pipe.Drained(), text + "\n");
}

}  // namespace
