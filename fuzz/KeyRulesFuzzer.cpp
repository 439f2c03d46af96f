// The key rules and the code page conversion on any bytes, held to the
// promises the key relies on: a key the rules accept converts, one byte per
// character, and converts back to exactly what was typed.

#include <cstdlib>
#include <string>

#include "cli/KeyRules.h"
#include "codepage/Windows1250.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> bytes = Utf8ToWindows1250(text);
    if (bytes) {
        Require(bytes->size() == CountUtf8Characters(text));
        Require(Windows1250ToUtf8(*bytes) == text);
    }

    const KeyProblem problem = CheckKeyText(text);
    if (problem == KeyProblem::None) {
        Require(bytes.has_value());
        Require(bytes->size() >= kShortestKey && bytes->size() <= kLongestKey);
    }
    const std::string told = KeyProblemText(problem, CliTexts::Of(UILANG_ENGLISH));
    Require(told.empty() == (problem == KeyProblem::None));

    // Any bytes read as the code page give well-formed UTF-8.
    const std::string utf8 = Windows1250ToUtf8(text);
    for (std::string_view rest = utf8; !rest.empty();) {
        char32_t character = 0;
        const std::size_t used = DecodeUtf8(rest, character);
        Require(used > 0);
        rest.remove_prefix(used);
    }
    return 0;
}
