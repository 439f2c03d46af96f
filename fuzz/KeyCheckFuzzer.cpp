// The wrong-key check on any name, key and head. The head is checked as it
// comes (what a wrong key makes of a file) and as the key enciphers it, so
// that the deciphered head the check looks at is the input itself: the
// text test and every type's signature see what the fuzzer wrote.

#include <cstdlib>
#include <vector>

#include "cipher/ByteCipher.h"
#include "fuzz/FuzzInput.h"
#include "keycheck/KeyCheck.h"

namespace {

// Keys as the job takes them: 3 to 20 characters of the code page.
CipherKey KeyOf(std::string_view typed) {
    std::optional<CipherKey> key = CipherKey::FromTypedText(typed);
    if (key && key->Length() >= 3 && key->Length() <= 20) return *key;
    return CipherKey("abc");
}

void Check(std::string_view name, std::span<const std::uint8_t> head, const CipherKey& key) {
    const KeyCheckResult result = CheckKeyOnHead(name, head, key);
    // No expectation names no type. A verdict may come without one: where
    // the name promises nothing, a near key may still tell.
    if (result.verdict == KeyVerdict::NoExpectation && !result.expectedType.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::string_view name = input.NextLine();
    const CipherKey key = KeyOf(input.NextLine());
    const std::span<const std::uint8_t> plain = input.Rest();
    Check(name, plain, key);

    const ByteTable table = BuildEncipherTable(key);
    std::vector<std::uint8_t> enciphered(plain.begin(), plain.end());
    for (std::uint8_t& byte : enciphered) byte = table[byte];
    Check(name, enciphered, key);
    return 0;
}
