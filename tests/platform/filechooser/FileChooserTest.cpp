// The open-file chooser: the seam, the real Qt chooser, the two names, and
// the current directory that follows an accepted file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/Afx.h"
#include "platform/testing/TestSeams.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new temporary folder. The starting directory is saved because accepting a file
// changes it.
class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_startDirectory = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "chooser.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the writable buffer. canonical resolves the name so it
        // compares equal to fs::current_path(), even where the temp directory is reached through a
        // symlink.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = fs::canonical(pattern);
        m_file = m_folder / "plan";  // no dot: "*.*" must still list it
        // The temporary stream writes "x" and closes at the end of the statement, so the file
        // exists for OFN_FILEMUSTEXIST.
        std::ofstream(m_file) << "x";
    }
    void TearDown() override {
        SetFileChooserHandler(nullptr);
        // The directory is restored before the folder is removed, so the process never sits in a
        // deleted directory.
        fs::current_path(m_startDirectory);
        fs::remove_all(m_folder);
    }

    // TRUE makes this an open chooser. The filter string holds label|pattern pairs and ends with
    // "||".
    CFileDialog Chooser() { return CFileDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All(*.*)|*.*||"); }

    fs::path m_startDirectory;
    fs::path m_folder;
    fs::path m_file;
};

TEST_F(FileChooserTest, AcceptedFileGivesBothNamesAndItsFolderAsCurrentDirectory) {
    SetFileChooserHandler([this] { return std::optional<std::string>(m_file.string()); });
    CFileDialog chooser = Chooser();
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetPathName(), m_file.string().c_str());
    EXPECT_EQ(chooser.GetFileName(), "plan");
    EXPECT_EQ(fs::current_path(), m_folder);
}

TEST_F(FileChooserTest, CancelLeavesBothNamesEmptyAndTheDirectory) {
    SetFileChooserHandler([] { return std::optional<std::string>(); });
    CFileDialog chooser = Chooser();
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_TRUE(chooser.GetPathName().IsEmpty());
    EXPECT_TRUE(chooser.GetFileName().IsEmpty());
    EXPECT_EQ(fs::current_path(), m_startDirectory);
}

TEST_F(FileChooserTest, RealChooserShowsOneEntryForEveryFileAndAcceptsOnlyExistingOnes) {
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // The timer fires inside DoModal's modal loop, when the chooser is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        filters = shown->nameFilters();
        mode = shown->fileMode();
        shown->selectFile(QString::fromStdString(m_file.string()));
        // accept is called by name, through the meta-object system.
        QMetaObject::invokeMethod(shown, "accept");
    });
    CFileDialog chooser = Chooser();
    EXPECT_EQ(chooser.DoModal(), IDOK);
    // "*.*" becomes "*", so the undotted file "plan" is still listed.
    EXPECT_EQ(filters, QStringList{"All(*.*) (*)"});  // shown as "All(*.*)", details hidden
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(chooser.GetFileName(), "plan");
    EXPECT_EQ(fs::current_path(), m_folder);
}

}  // namespace
