/*
 * Makes a folder of its own under the temporary path, records each file and folder made inside it,
 * and deletes them in reverse order before the folder itself when it goes out of scope.
 * Construction can fail and leave the path empty, so callers check IsMade before MakeFile or
 * MakeFolder; with an empty path those would take names as relative to the current directory.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A folder of its own under the user's temporary folder, removed with what
// the test made in it (files and one level of folders).
class WindowsTempFolder {
public:
    WindowsTempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        // A return of 0 means the call failed; m_path then stays empty and IsMade reports false.
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
        if (length == 0) return;
        // Names are the process id plus an attempt number, as in "zenfil-cli-test-1234-0" then
        // "-1", so a folder left by another run with the same id is skipped; after 100 attempts
        // the path stays empty.
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::wstring candidate = std::wstring(base, length) + L"zenfil-cli-test-" +
                                           std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
            if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
                m_path = candidate + L"\\";
                return;
            }
        }
    }
    ~WindowsTempFolder() {
        // Reverse order deletes "sub\c.txt" before "sub". Attributes are cleared first because
        // DeleteFileW refuses read-only files; when it fails on a folder, RemoveDirectoryW is
        // tried instead.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            ::SetFileAttributesW(it->c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!::DeleteFileW(it->c_str())) ::RemoveDirectoryW(it->c_str());
        }
        if (!m_path.empty()) ::RemoveDirectoryW(m_path.c_str());
    }
    WindowsTempFolder(const WindowsTempFolder&) = delete;
    WindowsTempFolder& operator=(const WindowsTempFolder&) = delete;

    bool IsMade() const { return !m_path.empty(); }
    // With its trailing backslash.
    const std::wstring& Path() const { return m_path; }

    bool MakeFile(const std::wstring& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL,
                  SECURITY_ATTRIBUTES* security = nullptr) {
        const std::wstring path = m_path + name;
        // CREATE_NEW fails on an existing name, so no file is overwritten or recorded twice.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        // Recorded before writing, so a file whose write fails is still deleted.
        m_made.push_back(path);
        DWORD written = 0;
        // Success needs all 5 bytes written.
        const bool done = ::WriteFile(file, "line\n", 5, &written, nullptr) && written == 5;
        ::CloseHandle(file);
        return done;
    }

    bool MakeFolder(const std::wstring& name) {
        const std::wstring path = m_path + name;
        if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
        m_made.push_back(path);
        return true;
    }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_made;  // in the order made, removed in reverse
};
