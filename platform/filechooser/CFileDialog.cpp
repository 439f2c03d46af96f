#include "platform/filechooser/CFileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>

#include "platform/core/QtBridge.h"
#include "platform/filechooser/ChosenFile.h"
#include "platform/windows/CWnd.h"
#include "platform/windows/Seams.h"

namespace {

// "Name|pattern;pattern|...||" becomes Qt's "Name (patterns)" entries. The
// Windows "*.*" matches every file, dotless names too, so it becomes "*".
QStringList QtFiltersOf(const std::string& windowsFilter) {
    const QStringList parts = QString::fromStdString(windowsFilter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == "*.*") pattern = "*";
        }
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// Qt's chooser stores the folders visited (history, last folder, sidebar)
// in the user's QtProject.conf when it closes, and nothing turns that off.
// The program keeps nothing about the files a user works on, so the user
// settings of Qt's own dialogs are pointed at a place that can never hold a
// file: they read as empty and every write fails quietly. The chooser still
// remembers the last folder in memory for the rest of the run.
void KeepChooserSettingsOffDisk() {
    static const bool done = [] {
        const QString nowhere = QStringLiteral("/dev/null");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
        return true;
    }();
    (void)done;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char*, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog),
      m_flags(dwFlags),
      m_filter(lpszFilter),
      m_initialName(lpszFileName),
      m_parent(pParentWnd) {}

INT_PTR CFileDialog::DoModal() {
    m_pathName = CString();
    m_fileName = CString();
    const std::optional<std::string> chosen = ChooseFile([this]() -> std::optional<std::string> {
        QWidget* parent =
            m_parent != nullptr && m_parent->Widget() != nullptr ? m_parent->Widget()->window() : DefaultModalParent();
        KeepChooserSettingsOffDisk();
        QFileDialog chooser(parent);
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setOption(QFileDialog::HideNameFilterDetails);  // shows "All(*.*)", as the filter names it
        chooser.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        chooser.setFileMode((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = QtFiltersOf(m_filter.str());
        if (!filters.isEmpty()) chooser.setNameFilters(filters);
        if (!m_initialName.IsEmpty()) chooser.selectFile(ToQString(m_initialName));
        ModalBlock block(parent);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
        return QFile::encodeName(chooser.selectedFiles().front()).toStdString();
    });
    if (!chosen || chosen->empty()) return IDCANCEL;
    Accept(*chosen);
    return IDOK;
}

void CFileDialog::Accept(const std::string& path) {
    const ChosenFile chosen = EnterFolderOf(path);
    m_pathName = chosen.pathName;
    m_fileName = chosen.fileName;
}
