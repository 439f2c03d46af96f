// Wildcards in file words, which the Windows console passes as typed: a
// table of patterns over a small folder, and the matcher that checks what
// the system's search returns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsTempFolder.h"
#include "cli/windows/Utf16Text.h"
#include "cli/windows/Wildcards.h"

namespace {

struct MatchCase {
    std::wstring pattern;
    std::wstring name;
    bool matches;
};

TEST(Wildcards, MatchLikeWindowsNames) {
    const MatchCase cases[] = {
        {L"*.pdf", L"a.pdf", true},
        {L"*.pdf", L"a.PDF", true},
        {L"*.pdf", L"a.pdfx", false},  // what the 8.3 short names make the system's search return
        {L"*.pdf", L"pdf", false},
        {L"?.txt", L"a.txt", true},
        {L"?.txt", L"ab.txt", false},
        {L"a*b*c", L"a-b-b-c", true},  // the last '*' retried
        {L"a*b*c", L"a-b-c-d", false},
        {L"*.*", L"README", true},  // matches every name, as it always has
        {L"*", L"", true},
        {L"čaj*", L"ČAJ.txt", true},  // case beyond ASCII
        {L"*😀*", L"x😀y", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << Utf8Of(c.pattern) << " on " << Utf8Of(c.name);
    }
}

class WildcardExpansion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsMade());
        for (const wchar_t* name :
             {L"a.txt", L"b.txt", L"ab.txt", L"notes.pdf", L"Report.PDF", L"Čaj.pdf", L"report.pdfx", L"日本.txt"}) {
            ASSERT_TRUE(m_folder.MakeFile(name)) << Utf8Of(name);
        }
        ASSERT_TRUE(m_folder.MakeFile(L"secret.txt", FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(m_folder.MakeFolder(L"sub"));
        ASSERT_TRUE(m_folder.MakeFile(L"sub\\c.txt"));
    }

    WindowsTempFolder m_folder;
};

struct ExpansionCase {
    std::wstring word;                // after the folder's path
    std::vector<std::wstring> names;  // after the folder's path
};

TEST_F(WildcardExpansion, ExpandsTheLastPartInItsFolderSorted) {
    const ExpansionCase cases[] = {
        {L"*.doc", {L"*.doc"}},            // none: stays as typed
        {L"a.*", {L"a.txt"}},              // one
        {L"?.txt", {L"a.txt", L"b.txt"}},  // many, and no hidden one
        {L"*.txt", {L"a.txt", L"ab.txt", L"b.txt", L"日本.txt"}},
        {L"*.pdf", {L"notes.pdf", L"Report.PDF", L"Čaj.pdf"}},  // case: sorted and matched without it
        {L"sub\\*.txt", {L"sub\\c.txt"}},                       // a folder part, kept as typed
        {L"sub/*.txt", {L"sub/c.txt"}},
        {L"s*\\c.txt", {L"s*\\c.txt"}},  // a wildcard in the folder part is not expanded
        {L"a.txt", {L"a.txt"}},          // no wildcard at all
    };
    for (const ExpansionCase& c : cases) {
        std::vector<std::wstring> expected;
        for (const std::wstring& name : c.names) expected.push_back(m_folder.Path() + name);
        EXPECT_EQ(ExpandWildcards(m_folder.Path() + c.word), expected) << Utf8Of(c.word);
    }
}

}  // namespace
