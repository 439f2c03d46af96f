#pragma once

#include <windows.h>

#include <memory>

// The access an output gets: never wider than its source's.
//
// Where the source's access list has entries of its own (someone narrowed
// or widened it by hand, or it came so from elsewhere), the output gets a
// copy of that list, protected from what its folder would add. Otherwise
// the source's list is all inherited from its folder, and the output, made
// in the same folder, inherits the same: it is given nothing of its own.
class OutputSecurity {
public:
    // From the open source; where its list cannot be read, the output gets
    // a list that lets only its owner in, which is never wider.
    static OutputSecurity Of(HANDLE source);

    // For CreateFileW: nullptr where the folder's list is inherited.
    SECURITY_ATTRIBUTES* Attributes() const;

    // Whether the output gets a list of its own.
    bool IsOwnList() const { return m_descriptor != nullptr; }

private:
    struct LocalFreeDeleter {
        void operator()(void* memory) const { ::LocalFree(memory); }
    };

    std::shared_ptr<void> m_descriptor;  // self-relative, from the system's allocator
    std::shared_ptr<SECURITY_ATTRIBUTES> m_attributes;
};
