/*
 * Decides whether a key file is kept to the running user, SYSTEM and the administrators.
 * WhyKeyFileNotPrivate reads the file's owner and access list, builds one Trusted from the process
 * token, then checks the owner and each allow entry against it, returning the first cause it
 * finds.
 */
#include "cli/windows/KeyFileAccess.h"

#include <aclapi.h>

#include <memory>
#include <vector>

namespace {

// What would let another account see the key or replace it.
constexpr ACCESS_MASK kReachesTheKey = FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_READ |
                                       GENERIC_WRITE | GENERIC_ALL | WRITE_DAC | WRITE_OWNER;

// Deleter for the security descriptor, which GetSecurityInfo allocates and the caller must free
// with LocalFree.
struct LocalFreed {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// The account the program runs as.
std::vector<BYTE> UserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    const bool got = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    if (!got) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    // The SID points into the token buffer, so it is copied out before that buffer is freed on
    // return.
    std::vector<BYTE> copy(::GetLengthSid(sid));
    ::CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid);
    return copy;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    return ::IsWellKnownSid(sid, type) != FALSE;
}

class Trusted {
public:
    Trusted() : m_user(UserSid()) {}

    bool Holds(PSID sid) const {
        // An empty user SID, left when the token could not be read, matches nothing, so only the
        // well-known accounts pass.
        return (!m_user.empty() && ::EqualSid(sid, const_cast<BYTE*>(m_user.data()))) ||
               IsWellKnown(sid, WinLocalSystemSid) || IsWellKnown(sid, WinBuiltinAdministratorsSid) ||
               IsWellKnown(sid, WinCreatorOwnerRightsSid);
    }

private:
    std::vector<BYTE> m_user;
};

bool OthersReach(const ACL& list, const Trusted& trusted) {
    for (DWORD index = 0; index < list.AceCount; ++index) {
        void* entry = nullptr;
        // An entry that cannot be read counts as reaching others.
        if (!::GetAce(const_cast<ACL*>(&list), index, &entry)) return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only for what is created inside do not apply to the file.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        // Entries that grant none of the rights in kReachesTheKey are passed over.
        if ((allowed->Mask & kReachesTheKey) == 0) continue;
        if (!trusted.Holds(reinterpret_cast<PSID>(&allowed->SidStart))) return true;
    }
    return false;
}

}  // namespace

std::optional<CliTextSlot> WhyKeyFileNotPrivate(HANDLE file) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD wanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, wanted, &owner, nullptr, &list, nullptr, &descriptor) !=
        ERROR_SUCCESS) {
        return CLI_KEY_FILE_UNREADABLE;
    }
    const std::unique_ptr<void, LocalFreed> freed(descriptor);
    const Trusted trusted;
    // A missing owner is refused just as a foreign one is.
    if (owner == nullptr || !trusted.Holds(owner)) return CLI_KEY_FILE_NOT_YOURS;
    // A null list means there is no access list at all, which grants everyone access.
    if (list == nullptr || OthersReach(*list, trusted)) return CLI_KEY_FILE_OPEN_TO_OTHERS;
    return std::nullopt;
}
