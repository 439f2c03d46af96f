/*
 * Shows the system's open or save chooser and records the chosen path and file name. DoModal
 * builds the NUL-separated filter and a name buffer seeded with the initial name. The chooser is
 * owned by the parent, or else by the application's main window. On OK, the path goes through
 * Accept and EnterFolderOf, which also makes the file's folder the current directory.
 */
#include "platform/filechooser/CFileDialog.h"

#include <algorithm>

#include "platform/application/CWinApp.h"
#include "platform/filechooser/ChosenFile.h"
#include "platform/win32/Win32Layer.h"
#include "platform/windows/CWnd.h"

namespace {

// Size of the path buffer in wide characters, terminator included.
constexpr DWORD kLongestName = 32768;

// "Name|pattern|...|" as the system wants it: NUL-separated, ending in two.
std::wstring SystemFilter(const CString& filter) {
    std::wstring wide = Wide(filter.IsEmpty() ? "*.*|*.*||" : filter.str());
    // For example, "Text|*.txt|" becomes "Text" and "*.txt", each ended by NUL. The extra NUL
    // keeps the end doubled.
    std::replace(wide.begin(), wide.end(), L'|', L'\0');
    wide.push_back(L'\0');
    return wide;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char*, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog),
      m_flags(dwFlags),
      m_filter(lpszFilter),
      m_initialName(lpszFileName),
      m_parent(pParentWnd) {}

// The system's own chooser, in the user's Windows language; it adds
// nothing to the recent documents.
INT_PTR CFileDialog::DoModal() {
    // Both results are cleared first, so a cancelled choice leaves them empty.
    m_pathName = CString();
    m_fileName = CString();
    std::wstring name(kLongestName, L'\0');
    const std::wstring initial = Wide(m_initialName.str());
    // At most 32767 characters are copied, so the buffer always ends in NUL.
    std::copy_n(initial.begin(), std::min<std::size_t>(initial.size(), kLongestName - 1), name.begin());
    const std::wstring filter = SystemFilter(m_filter);
    CWnd* owner = m_parent != nullptr ? m_parent : (AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr);
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    chooser.lpstrFilter = filter.c_str();
    chooser.lpstrFile = name.data();
    chooser.nMaxFile = kLongestName;
    chooser.Flags = m_flags | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_DONTADDTORECENT | OFN_NOCHANGEDIR;
    const BOOL chosen = m_open ? ::GetOpenFileNameW(&chooser) : ::GetSaveFileNameW(&chooser);
    // Both a cancel and a failure of the chooser end here as IDCANCEL.
    if (!chosen) return IDCANCEL;
    Accept(Utf8(name.c_str()));
    return IDOK;
}

void CFileDialog::Accept(const std::string& path) {
    const ChosenFile chosen = EnterFolderOf(path);
    m_pathName = chosen.pathName;
    m_fileName = chosen.fileName;
}
