// Stopping a running job from the keyboard and from the window manager,
// through real events while the job works.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MemoryFolder.h"
#include "ZenfilDialogFixture.h"
#include "res/ResourceIds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOlderOutput = "an older output";

struct StopRequest {
    const char* name;
    std::function<void(QWindow*)> send;
};

using JobStopTest = ZenfilDialogTest;

TEST_F(JobStopTest, EscapeOrTheCloseBoxStopsTheJobAndTheDialogShowsWhatItShowedBeforeStart) {
    const StopRequest requests[] = {
        {"Escape", [](QWindow* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"close box", [](QWindow* window) { QCoreApplication::postEvent(window, new QCloseEvent()); }},
    };
    WriteSetting("eng");
    const fs::path small = WriteFile("small.txt", std::string(500, 's'));
    for (const StopRequest& request : requests) {
        SCOPED_TRACE(request.name);
        MemoryFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        const fs::path large = folder.Path() / "large.bin";
        ASSERT_TRUE(MakeSparseFile(large, kLargeJobFile));
        std::ofstream(folder.Path() / "koD_large.bin", std::ios::binary) << kOlderOutput;
        messages.clear();
        OpenDialog();

        // A finished job leaves the bar full; then the large file is chosen.
        Command(IDC_CHOICE);
        Command(IDC_ENCRYPT);
        ChooseNext(small);
        Command(IDC_OPEN);
        TypeKey("abc");
        Command(IDC_START);
        ASSERT_EQ(dialog->ProgressPosition(), 100);
        Command(IDC_ENCRYPT);
        ChooseNext(large);
        Command(IDC_OPEN);
        const std::string statusBefore = Text(IDC_STATUS);
        const std::string hintBefore = Text(IDC_HINT);
        messages.clear();

        // The request comes once the window shows the job running.
        QWindow* window = dialog->Widget()->windowHandle();
        ASSERT_NE(window, nullptr);
        bool sawRunning = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (Text(IDC_STATUS) != "Running encryption of a file. Waiting please...") return;
            sawRunning = true;
            watch.stop();
            request.send(window);
        });
        watch.start(5);
        Command(IDC_START);
        watch.stop();

        EXPECT_TRUE(sawRunning) << "the running job shows its status line";

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "The job was stopped. Nothing was changed.");
        EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"large.bin", "koD_large.bin"}));
        EXPECT_EQ(ReadFile(folder.Path() / "koD_large.bin"), kOlderOutput);
        EXPECT_TRUE(dialog->IsWindowVisible()) << "the request stops the job, not the dialog";
        EXPECT_EQ(Text(IDC_STATUS), statusBefore);
        EXPECT_EQ(Text(IDC_HINT), hintBefore);
        EXPECT_EQ(dialog->ProgressPosition(), 100);
        EXPECT_EQ(Text(IDC_KEY), "abc");
        EXPECT_TRUE(Enabled(IDC_START));
        dialog.reset();
    }
}

}  // namespace
