#pragma once

// Whether a key seems to be the one a file was enciphered with. The format
// has no header and no checksum, so nothing proves it; but a file's name
// almost always says what it holds, and the right key turns the first
// kilobytes into exactly that, while a wrong one turns them into something
// that looks like nothing. So the head is deciphered in memory and compared
// with what the name leads us to expect: a hint, not a proof. Where the name
// promises nothing, a head the typed key makes nothing of is held against
// the keys one typing mistake away (NearKeySearch.h). The deciphered head is
// wiped when the check ends.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/CipherKey.h"

enum class KeyVerdict {
    NoExpectation,  // nothing to compare: neither the name nor a near key says anything, or the job would refuse the file anyway
    LooksRight,
    LooksWrong
};

struct KeyCheckResult {
    KeyVerdict verdict = KeyVerdict::NoExpectation;
    // The MIME type the name promised (the first, where it stands for
    // several); empty where the name promised nothing.
    std::string expectedType;
};

// plainName: the name the deciphered file stands for (without "koD_");
// enciphered: the first bytes of the enciphered file (KeyCheckHeadSize is
// plenty; fewer for a short file).
KeyCheckResult CheckKeyOnHead(std::string_view plainName, std::span<const std::uint8_t> enciphered,
                              const CipherKey& key);

// typedKey: the key as typed (UTF-8); source: the "koD_" file, opened as
// the deciphering job will read it (the check reads its head without moving
// its offset); fileName: its bare name. NoExpectation wherever the job
// itself would refuse (key too short or with a character the code page
// lacks, no prefix, a source that did not open or cannot be read), so the
// job reports that.
KeyCheckResult CheckKeyOnFile(const std::string& typedKey, const SourceFile& source, const std::string& fileName);
