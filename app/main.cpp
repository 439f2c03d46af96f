#include "platform/Afx.h"
#include "res/ZenfilResources.h"

int main(int argc, char** argv) {
    RouteProgramSignals();
    InstallResources(ZenfilResources());
    return RunApplication(argc, argv);
}
