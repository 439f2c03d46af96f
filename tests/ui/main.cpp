#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Afx.h"
#include "platform/accessibility/AccessibleControls.h"
#include "res/ZenfilResources.h"

namespace {

// The dialogs load their icon through the application object.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Zenfil") {}
};

}  // namespace

int main(int argc, char** argv) {
    // Listing the tests runs this without the suite's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApp application;
    QApplication qtApplication(argc, argv);
    InstallAccessibleInterfaces();
    InstallResources(ZenfilResources());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
