#include "keycheck/OwnMagic.h"

#include <algorithm>
#include <bit>

#include "keycheck/GlobMatch.h"

namespace {

// A pattern compares the bytes of value at offset under mask ('\xFF' where
// every bit counts, '\0' for a byte that may be anything).
struct OwnPattern {
    std::vector<std::string_view> types;
    std::size_t offset;
    std::string_view value;
    std::string_view mask;  // empty: every bit counts
};

struct OwnGlob {
    std::string_view pattern;
    std::string_view type;
};

using namespace std::string_view_literals;

constexpr std::string_view kKeePass = "application/x-keepass2";
constexpr std::string_view kPgpEncrypted = "application/pgp-encrypted";
constexpr std::string_view kPgpKeys = "application/pgp-keys";
constexpr std::string_view kPgpSignature = "application/pgp-signature";
constexpr std::string_view kPythonBytecode = "application/x-python-bytecode";

const std::vector<OwnGlob>& OwnGlobs() {
    static const std::vector<OwnGlob> globs = {{"*.kdbx", kKeePass}, {"*.kdb", kKeePass}};
    return globs;
}

const std::vector<OwnPattern>& OwnPatterns() {
    // OpenPGP packets as gpg writes them: a tag byte (old format: 10ttttll;
    // new format: 11tttttt), a length, then the packet's version.
    static const std::vector<OwnPattern> patterns = {
        {{kKeePass}, 0, "\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5"sv, {}},  // KeePass 2
        {{kKeePass}, 0, "\x03\xD9\xA2\x9A\x65\xFB\x4B\xB5"sv, {}},  // KeePass 1
        // Python 3: a version number below 0x0E00, "\r\n", then flags.
        {{kPythonBytecode}, 1, "\x0D\x0D\x0A\x00\x00\x00"sv, "\xFE\xFF\xFF\xFC\xFF\xFF"sv},
        {{kPythonBytecode}, 1, "\x0C\x0D\x0A"sv, "\xFE\xFF\xFF"sv},        // before 3.7: a time stamp follows
        {{kPgpEncrypted}, 0, "\x85\x00\x00\x03"sv, "\xFF\x00\x00\xFF"sv},  // public-key session key
        {{kPgpEncrypted}, 0, "\x84\x00\x03"sv, "\xFF\x00\xFF"sv},
        {{kPgpEncrypted}, 0, "\xC1\x00\x03"sv, "\xFF\x00\xFF"sv},  // ... new format
        {{kPgpEncrypted}, 0, "\x8C\x00\x04"sv, "\xFF\x00\xFE"sv},  // a passphrase's session key, v4/5
        {{kPgpEncrypted}, 0, "\xC3\x00\x04"sv, "\xFF\x00\xFC"sv},  // ... new format, v4 to 6
        {{kPgpEncrypted}, 0, "\xA3\x01"sv, "\xFF\xFC"sv},          // compressed data
        {{kPgpKeys}, 0, "\x98\x00\x04"sv, "\xFF\x00\xFE"sv},       // a public key, v4/5
        {{kPgpKeys}, 0, "\x99\x00\x00\x04"sv, "\xFF\x00\x00\xFE"sv},
        {{kPgpKeys}, 0, "\xC6\x00\x04"sv, "\xFF\x00\xFC"sv},
        {{kPgpKeys}, 0, "\x94\x00\x04"sv, "\xFF\x00\xFE"sv},  // a secret key
        {{kPgpKeys}, 0, "\x95\x00\x00\x04"sv, "\xFF\x00\x00\xFE"sv},
        {{kPgpKeys}, 0, "\xC5\x00\x04"sv, "\xFF\x00\xFC"sv},
        {{kPgpSignature}, 0, "\x88\x00\x04"sv, "\xFF\x00\xFE"sv},
        {{kPgpSignature}, 0, "\x89\x00\x00\x04"sv, "\xFF\x00\x00\xFE"sv},
        {{kPgpSignature}, 0, "\xC2\x00\x04"sv, "\xFF\x00\xFC"sv},
        // PEM armour around a key or certificate, whichever kind the name has.
        {{kPgpKeys, "application/x-x509-ca-cert"sv, "application/pkix-cert"sv, "application/x-pem-key"sv,
          "application/x-pem-file"sv},
         0,
         "-----BEGIN "sv,
         {}},
    };
    return patterns;
}

std::uint8_t MaskAt(const OwnPattern& pattern, std::size_t i) {
    return pattern.mask.empty() ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(pattern.mask[i]);
}

bool Shows(const OwnPattern& pattern, std::span<const std::uint8_t> head) {
    if (head.size() < pattern.offset + pattern.value.size()) return false;
    for (std::size_t i = 0; i < pattern.value.size(); ++i) {
        const std::uint8_t mask = MaskAt(pattern, i);
        if ((head[pattern.offset + i] & mask) != (static_cast<std::uint8_t>(pattern.value[i]) & mask)) return false;
    }
    return true;
}

double BitsOf(const OwnPattern& pattern) {
    int bits = 0;
    for (std::size_t i = 0; i < pattern.value.size(); ++i) bits += std::popcount(MaskAt(pattern, i));
    return bits;
}

bool IsOneOf(std::string_view type, const std::vector<std::string>& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

std::vector<std::string> OwnTypesOfName(std::string_view name) {
    // Our globs are all of lower case and match a name in any case.
    std::string lowered(name);
    for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::vector<std::string> types;
    for (const OwnGlob& glob : OwnGlobs()) {
        if (GlobMatches(glob.pattern, lowered) && !IsOneOf(glob.type, types)) types.emplace_back(glob.type);
    }
    return types;
}

bool HasOwnMagicOf(const std::vector<std::string>& types, std::span<const std::uint8_t> head) {
    return std::any_of(OwnPatterns().begin(), OwnPatterns().end(), [&](const OwnPattern& pattern) {
        return Shows(pattern, head) && std::any_of(pattern.types.begin(), pattern.types.end(),
                                                   [&](std::string_view type) { return IsOneOf(type, types); });
    });
}

bool HasStrongOwnMagic(std::span<const std::uint8_t> head) {
    return std::any_of(OwnPatterns().begin(), OwnPatterns().end(),
                       [&](const OwnPattern& pattern) { return BitsOf(pattern) >= 30.0 && Shows(pattern, head); });
}

bool IsOwnMagicType(const std::string& type) {
    return std::any_of(OwnGlobs().begin(), OwnGlobs().end(), [&](const OwnGlob& glob) { return glob.type == type; });
}
