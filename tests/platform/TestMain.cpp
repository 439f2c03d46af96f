// The window tests need one Qt application for the whole run, made before
// any test and styled as the program styles itself.
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/core/QtBridge.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Headless unless told otherwise, also when the test list is gathered.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setFont(DefaultGuiFont());
    return RUN_ALL_TESTS();
}
