#include "platform/Afx.h"
#include "res/ZenfilResources.h"

int main(int argc, char** argv) {
    InstallResources(ZenfilResources());
    return RunApplication(argc, argv);
}
