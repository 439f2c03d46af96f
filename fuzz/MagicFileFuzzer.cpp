// The compiled magic file of the MIME database, as the key check reads it
// from the user's data folder (~/.local/share/mime/magic), which any program
// of the user's may have written.

#include <cstdlib>
#include <string_view>

#include "keycheck/MagicTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const std::string& type : MagicSectionTypes(file)) {
        // A type is a section's name: it never runs past its line.
        if (type.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
