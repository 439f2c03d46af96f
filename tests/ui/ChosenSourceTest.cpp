// Which file the window reads once a file is chosen: the one beside the
// output, in the folder entered at the choice, and only while no stop came.

#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ZenfilDialogFixture.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "res/ResourceIds.h"
#include "tests/support/StubbornLease.h"

namespace fs = std::filesystem;

namespace {

std::string Enciphered(std::string text) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText("abc")).Apply(bytes, bytes, text.size());
    return text;
}

class ChosenSourceTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
    }

    void ChooseToEncrypt(const fs::path& file) {
        OpenDialog();
        Command(IDC_CHOICE);
        Command(IDC_ENCRYPT);
        ChooseNext(file);
        Command(IDC_OPEN);
        TypeKey("abc");
    }
};

// Someone who may write the parent swaps the chosen folder for a link to
// the user's private one between the choice and Start: the output is made
// in the folder entered, so the source must be read there too, or the
// private file would be enciphered into the folder the swapper reads.
TEST_F(ChosenSourceTest, TheSourceIsTheFileBesideTheOutputWhereTheFolderWasSwappedForALink) {
    const fs::path shared = workFolder / "sub";
    const fs::path moved = workFolder / "sub.old";
    const fs::path privateFolder = workFolder / "Documents";
    fs::create_directories(shared);
    fs::create_directories(privateFolder);
    WriteFile("sub/notes.txt", "shared notes");
    WriteFile("Documents/notes.txt", "the private diary");

    ChooseToEncrypt(shared / "notes.txt");
    fs::rename(shared, moved);
    fs::create_directory_symlink(privateFolder, shared);
    Command(IDC_START);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file is encrypted.");
    EXPECT_EQ(ReadFile(moved / "koD_notes.txt"), Enciphered("shared notes"))
        << "the output holds the file beside it, not the one at the chosen full path";
    EXPECT_FALSE(fs::exists(privateFolder / "koD_notes.txt"));
}

// A file server's lease holds the open; Escape must end the wait while the
// lease is still held, with nothing written and no success told.
TEST_F(ChosenSourceTest, EscapeWhileTheSourceWaitsForALeaseEndsTheJob) {
    const fs::path source = WriteFile("plan.txt", "held by a file server");
    const StubbornLease lease(source.c_str());
    if (!lease.Holding()) GTEST_SKIP() << "no lease on this file system, or not for this user (leases need root here)";
    ChooseToEncrypt(source);

    std::atomic<bool> waiting{false};
    std::thread watchLease([&] { waiting = lease.WaitForBreak(); });
    QWindow* window = dialog->Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!waiting) return;
        watch.stop();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    watch.start(5);
    Command(IDC_START);
    watch.stop();
    watchLease.join();

    ASSERT_TRUE(waiting) << "the open never asked the holder to let go";
    EXPECT_TRUE(lease.StillHeld()) << "the job went on only because the lease ended";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The job was stopped. Nothing was changed.");
    EXPECT_FALSE(fs::exists(workFolder / "koD_plan.txt"));
}

}  // namespace
