/*
 * Decides the access list a new output is created with, judged from the source's DACL. If the list
 * cannot be read, an owner-and-system-only descriptor is used. A list that is protected or has
 * non-inherited entries is copied as a protected list. A wholly inherited list yields no
 * descriptor, so the folder's inheritance applies. The descriptor lives in a shared_ptr freed by
 * LocalFree, and the SECURITY_ATTRIBUTES point into it.
 */
#include "cipher/windows/OutputSecurity.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

// Protected, and only the file's owner and the system may use it.
constexpr const wchar_t* kOwnerOnly = L"D:P(A;;FA;;;OW)(A;;FA;;;SY)";

// A failed GetAce counts as an entry of its own, which leads to the narrower protected copy.
bool HasEntriesOfItsOwn(PACL list, SECURITY_DESCRIPTOR_CONTROL control) {
    if ((control & SE_DACL_PROTECTED) != 0) return true;
    for (DWORD index = 0; index < list->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(list, index, &entry)) return true;
        if ((static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0) return true;
    }
    return false;
}

// The source's list as a protected list of the new file's own, in a
// descriptor that CreateFileW takes.
PSECURITY_DESCRIPTOR ProtectedCopy(PACL list) {
    // The absolute descriptor only points at list; the self-relative copy below owns its bytes and
    // so outlives the source's descriptor.
    SECURITY_DESCRIPTOR absolute{};
    if (!::InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION)) return nullptr;
    if (!::SetSecurityDescriptorDacl(&absolute, TRUE, list, FALSE)) return nullptr;
    if (!::SetSecurityDescriptorControl(&absolute, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) return nullptr;
    DWORD size = 0;
    ::MakeSelfRelativeSD(&absolute, nullptr, &size);
    if (size == 0) return nullptr;
    PSECURITY_DESCRIPTOR copy = ::LocalAlloc(LMEM_FIXED, size);
    if (copy != nullptr && !::MakeSelfRelativeSD(&absolute, copy, &size)) {
        ::LocalFree(copy);
        return nullptr;
    }
    return copy;
}

PSECURITY_DESCRIPTOR OwnerOnly() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnly, SDDL_REVISION_1, &descriptor, nullptr)) {
        return nullptr;
    }
    return descriptor;
}

}  // namespace

OutputSecurity OutputSecurity::Of(HANDLE source) {
    OutputSecurity security;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR held = nullptr;
    const DWORD read =
        ::GetSecurityInfo(source, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr, &held);
    // list points inside held, so held is freed only when Of returns, after any copy is made.
    const std::unique_ptr<void, LocalFreeDeleter> heldOwner(held);
    PSECURITY_DESCRIPTOR own = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (read != ERROR_SUCCESS || !::GetSecurityDescriptorControl(held, &control, &revision)) {
        own = OwnerOnly();
    } else if (list != nullptr && HasEntriesOfItsOwn(list, control)) {
        // No list at all lets everyone in: the folder's can be no wider.
        own = ProtectedCopy(list);
        if (own == nullptr) own = OwnerOnly();
    }
    // With no descriptor, Attributes() gives nullptr and CreateFileW applies the folder's
    // inherited list.
    if (own == nullptr) return security;
    security.m_descriptor = std::shared_ptr<void>(own, LocalFreeDeleter());
    security.m_attributes = std::make_shared<SECURITY_ATTRIBUTES>();
    security.m_attributes->nLength = sizeof(SECURITY_ATTRIBUTES);
    // Both pointers are shared, so copies of an OutputSecurity keep the descriptor alive as long
    // as the attributes.
    security.m_attributes->lpSecurityDescriptor = security.m_descriptor.get();
    security.m_attributes->bInheritHandle = FALSE;
    return security;
}

SECURITY_ATTRIBUTES* OutputSecurity::Attributes() const {
    return m_attributes.get();
}
