// A name as zenfil-cli prints it, on any bytes: the escaped form holds no
// byte that acts on a terminal and is UTF-8 throughout, and the progress
// line with it stays within the terminal's width.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cli/DisplayColumns.h"
#include "cli/ProgressBar.h"
#include "cli/ShownName.h"
#include "codepage/Windows1250.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte is the terminal's width.
    const std::size_t width = data[0];
    const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string shown = ShownName(name);
    for (std::string_view rest = shown; !rest.empty();) {
        char32_t character = 0;
        const std::size_t used = DecodeUtf8(rest, character);
        Require(used > 0);
        Require(character >= 0x20 && !(character >= 0x7F && character < 0xA0));
        rest.remove_prefix(used);
    }

    const std::string line = ProgressLine("Encrypting", shown, 1, 3, 1.5, width, ".");
    Require(DisplayColumns(line) < std::max<std::size_t>(width, 1));
    return 0;
}
