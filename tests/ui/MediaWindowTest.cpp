// The window on the media people keep their files on: sticks of every file
// system, a file system that refuses mode changes, and a Windows share
// reached through the file manager's FUSE bridge, where the window is also
// driven through the events a person's drag and keys make, and where the
// server goes away in the middle of a job. Each medium is made for the test
// and skipped with the reason where this machine cannot make it.

#include <sys/stat.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "SessionBus.h"
#include "WindowWaits.h"
#include "ZenfilDialogFixture.h"
#include "cipher/ByteCipher.h"
#include "cipher/CipherKey.h"
#include "lang/TextTable.h"
#include "res/ResourceIds.h"
#include "tests/support/GvfsShare.h"
#include "tests/support/MountedMedium.h"
#include "ui/ControllerState.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kStickSize = std::uint64_t{256} << 20;
constexpr const char* kKey = "Kľúč na kľúč";

std::string SomeBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::string Enciphered(const std::string& plain) {
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    std::string out;
    for (const char byte : plain) out += static_cast<char>(EncipherByte(static_cast<std::uint8_t>(byte), key));
    return out;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// No one may read, write or run the output who could not do so with its
// source: neither a bit the source lacks, nor group bits for another group.
void ExpectNoWiderThan(const fs::path& output, const fs::path& source) {
    struct stat out {
    }, in{};
    ASSERT_EQ(::stat(output.c_str(), &out), 0) << output;
    ASSERT_EQ(::stat(source.c_str(), &in), 0) << source;
    EXPECT_EQ(out.st_mode & ~in.st_mode & 07777, 0u)
        << output.filename() << " has mode " << std::oct << (out.st_mode & 07777) << " against the source's "
        << (in.st_mode & 07777);
    if (out.st_gid != in.st_gid) {
        EXPECT_EQ(out.st_mode & 070, 0u) << output.filename() << " opens to another group";
    }
}

// The medium is unmounted when the test ends; the window's jobs have made
// a folder on it the current one.
class CurrentFolderBack {
public:
    CurrentFolderBack() : m_folder(fs::current_path()) {}
    ~CurrentFolderBack() { fs::current_path(m_folder); }
    CurrentFolderBack(const CurrentFolderBack&) = delete;
    CurrentFolderBack& operator=(const CurrentFolderBack&) = delete;

private:
    fs::path m_folder;
};

class MediaWindowTest : public ZenfilDialogTest, public ::testing::WithParamInterface<Medium> {
protected:
    void RunJob(int direction, const fs::path& file) {
        Command(IDC_CHOICE);
        Command(direction);
        ChooseNext(file);
        Command(IDC_OPEN);
        TypeKey(kKey);
        Command(IDC_START);
    }
};

TEST_P(MediaWindowTest, EnciphersOverAnOlderOutputDeciphersAndLeavesNothingElse) {
    std::string whyNot;
    const auto medium = MountMedium(GetParam(), kStickSize, whyNot);
    if (!medium) GTEST_SKIP() << NameOf(GetParam()) << ": " << whyNot;
    const CurrentFolderBack back;
    const fs::path folder = fs::path(medium->Folder()) / "files";
    fs::create_directory(folder);
    const std::string source = SomeBytes((std::size_t{3} << 20) + 17, 22);
    Write(folder / "plan.bin", source);
    ::chmod((folder / "plan.bin").c_str(), 0640);  // refused or ignored by some: the test takes what it got
    // An older output, longer than the new one: no stale tail may stay.
    Write(folder / "koD_plan.bin", SomeBytes(std::size_t{5} << 20, 23));
    WriteSetting("eng");
    OpenDialog();

    RunJob(IDC_ENCRYPT, folder / "plan.bin");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file is encrypted.");
    EXPECT_TRUE(ReadFile(folder / "koD_plan.bin") == Enciphered(source)) << "the whole file, nothing more";
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"koD_plan.bin", "plan.bin"})) << "no temporary left";
    ExpectNoWiderThan(folder / "koD_plan.bin", folder / "plan.bin");

    RunJob(IDC_DECRYPT, folder / "koD_plan.bin");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "The file is decrypted.");
    EXPECT_TRUE(ReadFile(folder / "DekoD_koD_plan.bin") == source);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"DekoD_koD_plan.bin", "koD_plan.bin", "plan.bin"}));
    ExpectNoWiderThan(folder / "DekoD_koD_plan.bin", folder / "koD_plan.bin");
    dialog.reset();
}

INSTANTIATE_TEST_SUITE_P(Media, MediaWindowTest,
                         ::testing::Values(Medium::FuseFat32, Medium::KernelVfat, Medium::FuseExfat, Medium::FuseNtfs,
                                           Medium::NoModeChange, Medium::GvfsSmbShare),
                         [](const ::testing::TestParamInfo<Medium>& medium) {
                             return std::string(NameOf(medium.param));
                         });

// A share made for the test, with this process's GIO pointed at its bus:
// set before GIO first looks for GVfs, which it does once per process, so a
// drop from the share works in the first share test of a process (ctest
// runs each test in a process of its own).
class ShareWindowTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        std::string whyNot;
        share = GvfsShare::Make(whyNot);
        if (!share) GTEST_SKIP() << whyNot;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", share->BusAddress().c_str(), 1);
        OutliveTheSessionBus();
        WriteSetting("eng");
    }
    void TearDown() override {
        dialog.reset();
        fs::current_path(startFolder);
        share.reset();
        ZenfilDialogTest::TearDown();
    }

    // A drag from the file manager: enter, move and drop on the status
    // line, through the dialog's window, offering copy and move.
    bool DropAddress(const std::string& address) {
        QMimeData data;
        data.setUrls({QUrl(QString::fromStdString(address))});
        QWidget* status = dialog->GetDlgItem(IDC_STATUS)->Widget();
        const QPoint at = status->mapTo(status->window(), status->rect().center());
        QWindow* window = dialog->Widget()->window()->windowHandle();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return enter.isAccepted() && drop.isAccepted();
    }

    std::unique_ptr<GvfsShare> share;
};

TEST_F(ShareWindowTest, AFileDraggedFromTheShareIsEncipheredAndDecipheredThroughKeys) {
    const std::string source = SomeBytes((std::size_t{2} << 20) + 5, 31);
    Write(fs::path(share->ServerFolder()) / "plan.bin", source);
    OpenDialog();
    QWindow* window = dialog->Widget()->windowHandle();
    ASSERT_TRUE(ActivateAndWait(dialog->Widget()));

    ASSERT_TRUE(DropAddress(share->Address() + "/plan.bin"));
    EXPECT_EQ(Text(IDC_PATH), share->Folder() + "/plan.bin") << "the file's path under the bridge";
    EXPECT_EQ(g_bEncryptMode, 1);
    ASSERT_TRUE(FocusAndWait(dialog->GetDlgItem(IDC_KEY)->Widget()));
    QTest::keyClicks(dialog->GetDlgItem(IDC_KEY)->Widget(), "share key 7");
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([this] { return !messages.empty(); }));
    EXPECT_EQ(messages[0].text, "The file is encrypted.");

    ASSERT_TRUE(DropAddress(share->Address() + "/koD_plan.bin"));
    EXPECT_EQ(g_bEncryptMode, 0);
    ASSERT_TRUE(ActivateAndWait(dialog->Widget()));
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([this] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1].text, "The file is decrypted.");

    const fs::path server = share->ServerFolder();
    EXPECT_EQ(Entries(server), (std::vector<std::string>{"DekoD_koD_plan.bin", "koD_plan.bin", "plan.bin"}));
    EXPECT_TRUE(ReadFile(server / "DekoD_koD_plan.bin") == source);
    EXPECT_NE(ReadFile(server / "koD_plan.bin"), source);
    EXPECT_EQ(fs::file_size(server / "koD_plan.bin"), source.size());
}

TEST_F(ShareWindowTest, WhenTheServerGoesMidJobTheWindowLivesOnAndNamesWhatWasLeft) {
    const fs::path server = share->ServerFolder();
    // Holes, written on the server's side: the source costs the share nothing.
    { std::ofstream file(server / "film.bin"); }
    fs::resize_file(server / "film.bin", std::uint64_t{400} << 20);
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    ChooseNext(fs::path(share->Folder()) / "film.bin");
    Command(IDC_OPEN);
    TypeKey(kKey);
    bool stopped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (share->LargestServerFileBesides("film.bin") < (std::uint64_t{20} << 20)) return;
        watch.stop();
        share->StopServer();
        stopped = true;
    });
    watch.start(20);
    Command(IDC_START);
    watch.stop();

    ASSERT_TRUE(stopped) << "the job had written to the share when the server went";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.starts_with("The file could not be read or written completely")) << messages[0].text;
    EXPECT_FALSE(fs::exists(server / "koD_film.bin")) << "nothing named";
    for (const std::string& name : Entries(server)) {
        if (name == "film.bin") continue;
        EXPECT_NE(messages[0].text.find(name), std::string::npos)
            << name << " stays on the server; the message says so: " << messages[0].text;
    }
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(Enabled(IDC_START)) << "the window takes the next job";
    EXPECT_TRUE(Enabled(IDC_CHOICE));
}

}  // namespace
