// The window's job on a disk that takes its writes at the rate of a slow USB
// stick: the bar moves with the disk, and Escape pressed while the disk is
// still at work stops the job with nothing left.

#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "ZenfilDialogFixture.h"
#include "res/ResourceIds.h"
#include "tests/support/ThrottledDisk.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFileSize = std::uint64_t{64} << 20;
constexpr const char* kOlderOutput = "an older output";

using SlowDiskWindowTest = ZenfilDialogTest;

TEST_F(SlowDiskWindowTest, EscapeWhileTheDiskIsAtWorkStopsTheJobAndLeavesNothing) {
    std::string whyNot;
    const auto disk = ThrottledDisk::Make(std::uint64_t{256} << 20, std::uint64_t{16} << 20, whyNot);
    if (!disk) GTEST_SKIP() << "needs a throttled loop device: " << whyNot;
    const fs::path folder = fs::path(disk->Folder()) / "files";
    fs::create_directory(folder);
    const fs::path large = folder / "large.bin";
    // Holes: the source costs the slow disk nothing to make.
    { std::ofstream file(large); }
    fs::resize_file(large, kFileSize);
    std::ofstream(folder / "koD_large.bin") << kOlderOutput;
    disk->Settle();
    const std::uint64_t freeBefore = disk->FreeBytes();

    WriteSetting("eng");
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    ChooseNext(large);
    Command(IDC_OPEN);
    TypeKey("abc");
    QWindow* window = dialog->Widget()->windowHandle();
    ASSERT_NE(window, nullptr);

    // Escape comes once the bar shows three quarters of the file; a bar that
    // followed the cache would be there before the disk had written much.
    std::vector<int> positions;
    std::uint64_t writtenAtEscape = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int position = dialog->ProgressPosition();
        if (positions.empty() || positions.back() != position) positions.push_back(position);
        if (position < 75) return;
        watch.stop();
        writtenAtEscape = disk->BytesWritten();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    watch.start(10);
    Command(IDC_START);
    watch.stop();

    ASSERT_GE(positions.size(), 3u) << "the bar moved while the disk worked";
    EXPECT_GE(writtenAtEscape, kFileSize / 4) << "the bar followed the disk, not the cache";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The job was stopped. Nothing was changed.");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"koD_large.bin", "large.bin"})) << "no output, no temporary file";
    EXPECT_EQ(ReadFile(folder / "koD_large.bin"), kOlderOutput);
    disk->Settle();
    EXPECT_GE(disk->FreeBytes() + (std::uint64_t{1} << 20), freeBefore) << "the space comes back";
    dialog.reset();
    fs::current_path(workFolder);
}

}  // namespace
