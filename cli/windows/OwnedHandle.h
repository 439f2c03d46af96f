/*
 * Closes a Windows handle when its holder ends; it cannot be copied, so the handle is closed only
 * once.
 */
#pragma once

#include <windows.h>

// A handle closed when it ends.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
    ~OwnedHandle() {
        if (IsOpen()) ::CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    // Treats both null and INVALID_HANDLE_VALUE as no handle, since Windows calls return one or
    // the other on failure.
    bool IsOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};
