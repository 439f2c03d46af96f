// Build step: writes the application icon's images as PNG files for the
// desktop's icon theme, so the menu entry shows the same picture as the
// window.

#include <cstdio>
#include <cstdlib>

#include "platform/drawing/IconImages.h"
#include "res/ResourceIds.h"
#include "res/ZenfilResources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    InstallResources(ZenfilResources());
    const int size = std::atoi(argv[1]);
    if (!SaveIconAsPng(IDI_APP, size, argv[2])) {
        std::fprintf(stderr, "%s: no %dx%d icon image, or %s cannot be written\n", argv[0], size, size, argv[2]);
        return 1;
    }
    return 0;
}
