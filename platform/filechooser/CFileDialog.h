#pragma once

// The open-file chooser. Accepting a file makes its folder the process's
// current directory; cancelling leaves both names empty.

#include <memory>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

class CFileDialog {
public:
    // The filter is "Name|pattern|...|" as Windows writes it; "*.*" lists
    // every file.
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = 0, const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();  // IDOK or IDCANCEL
    CString GetPathName() const { return m_pathName; }
    CString GetFileName() const { return m_fileName; }

private:
    void Accept(const std::string& path);

    BOOL m_open;
    DWORD m_flags;
    CString m_filter;
    CString m_initialName;
    CWnd* m_parent;
    CString m_pathName;
    CString m_fileName;
};
