// A key file is refused when its access list lets anyone but the user, the
// system and the administrators read or change it, as a key file with
// group or other bits is on Linux.
//
// Wine is not Windows here. Wine 8 on ext4 keeps no access list that a
// file is created with: it sets the Unix mode bits from it and answers with
// a list derived from them (SYSTEM and the owner with full access, Everyone
// with read 0x1200a9 where others may read). So under Wine the cases that
// give Everyone read access, or none to others, are shown; entries for
// Users, Guests or the administrators, and narrower rights, are not. A case
// whose entries the system did not give back is not judged, and is named
// in the test's output.

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "WindowsTempFolder.h"
#include "cli/windows/KeyFileAccess.h"
#include "cli/windows/Utf16Text.h"

namespace {

std::wstring UserSidText() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    alignas(TOKEN_USER) BYTE buffer[256] = {};
    DWORD size = 0;
    const bool got = ::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    ::CloseHandle(token);
    wchar_t* text = nullptr;
    if (!got || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return {};
    std::wstring sid = text;
    ::LocalFree(text);
    return sid;
}

bool HoldsEntryFor(const ACL& list, PSID sid) {
    for (DWORD index = 0; index < list.AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(const_cast<ACL*>(&list), index, &entry)) continue;
        if (static_cast<const ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        if (::EqualSid(sid, &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart)) return true;
    }
    return false;
}

// Whether the file's access list, as the system reports it, still has an
// entry for every account that the list it was made with named.
bool KeptEveryAccount(HANDLE file, const ACL& given) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                          &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool kept = list != nullptr;
    for (DWORD index = 0; kept && index < given.AceCount; ++index) {
        void* entry = nullptr;
        kept = ::GetAce(const_cast<ACL*>(&given), index, &entry) &&
               HoldsEntryFor(*list, &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart);
    }
    ::LocalFree(descriptor);
    return kept;
}

struct AccessCase {
    const wchar_t* name;
    std::wstring others;  // entries after the user's own full access
    std::optional<CliTextSlot> refused;
};

class KeyFileAccess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsMade());
        m_user = UserSidText();
        ASSERT_FALSE(m_user.empty()) << "the process's user is unknown";
    }

    // Judges a file made with the user's full access and others'; false
    // when the system did not keep the accounts named.
    bool Judged(const AccessCase& c) {
        const std::wstring sddl = L"D:P(A;;FA;;;" + m_user + L")" + c.others;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                                    nullptr)) {
            ADD_FAILURE() << Utf8Of(sddl);
            return false;
        }
        SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
        const bool made = m_folder.MakeFile(c.name, FILE_ATTRIBUTE_NORMAL, &security);
        const HANDLE file = ::CreateFileW((m_folder.Path() + c.name).c_str(), GENERIC_READ | READ_CONTROL,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL given = nullptr;
        ::GetSecurityDescriptorDacl(descriptor, &present, &given, &defaulted);
        const bool kept = made && file != INVALID_HANDLE_VALUE && given != nullptr && KeptEveryAccount(file, *given);
        if (kept) {
            EXPECT_EQ(WhyKeyFileNotPrivate(file), c.refused) << Utf8Of(c.name);
        }
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        ::LocalFree(descriptor);
        EXPECT_TRUE(made) << Utf8Of(c.name);
        return kept;
    }

    WindowsTempFolder m_folder;
    std::wstring m_user;
};

TEST_F(KeyFileAccess, RefusesWhatOthersMayReadOrChange) {
    const AccessCase cases[] = {
        {L"own.key", L"", std::nullopt},
        {L"system.key", L"(A;;FA;;;SY)(A;;FA;;;BA)", std::nullopt},
        {L"everyone-reads.key", L"(A;;FR;;;WD)", CLI_KEY_FILE_OPEN_TO_OTHERS},
        {L"users-write.key", L"(A;;FW;;;BU)", CLI_KEY_FILE_OPEN_TO_OTHERS},
        {L"guests-generic.key", L"(A;;GR;;;BG)", CLI_KEY_FILE_OPEN_TO_OTHERS},
        // Others may only see that it exists and when it changed.
        {L"everyone-attributes.key", L"(A;;0x120080;;;WD)", std::nullopt},
    };
    std::string notKept;
    bool refusalJudged = false;
    bool privateJudged = false;
    for (const AccessCase& c : cases) {
        if (Judged(c)) {
            (c.refused ? refusalJudged : privateJudged) = true;
        } else {
            notKept += ' ';
            notKept += Utf8Of(c.name);
        }
    }
    if (!notKept.empty()) std::printf("access lists this system did not keep, not judged:%s\n", notKept.c_str());
    if (!refusalJudged || !privateJudged) GTEST_SKIP() << "this system keeps too few access lists to judge both ways";
}

}  // namespace
