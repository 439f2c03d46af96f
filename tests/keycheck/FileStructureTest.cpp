// A near key that leaves a format's signature in place but breaks its
// structure: two neighbouring characters of a key swapped (keys that end in
// a year make such swaps common) give substitutions that differ in a few
// byte values, and the check must tell them by the structure the name
// promises, while the right key passes and a misnamed file is no reason to
// doubt it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "bench/FormatSamples.h"
#include "cipher/ByteCipher.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "keycheck/KeyCheck.h"

namespace {

struct Sample {
    const char* name;
    std::string (*make)(std::uint32_t seed);
    // A PDF's and a gzip file's compressed data would tell only through
    // inflating it: what they keep besides is a few bytes of header and tail.
    std::size_t fewestCaughtInPercent;
};

const Sample kSamples[] = {
    {"letter.docx", OfficeDocumentSample, 95},
    {"picture.png", PngSample, 95},
    {"photo.jpg", JpegSample, 95},
    {"invoice.pdf", PdfSample, 75},
    {"backup.tar.gz", GzipSample, 75},
};

void WriteEnciphered(const std::string& name, std::string content, const std::string& key) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(content.data());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(key)).Apply(bytes, bytes, content.size());
    std::ofstream(name, std::ios::binary) << content;
}

KeyVerdict CheckFile(const std::string& path, const std::string& key) {
    return CheckKeyOnFile(key, SourceFile::Open(path), path.substr(path.rfind('/') + 1)).verdict;
}

// Every swap of two neighbouring characters of "heslo" and a year that
// gives another substitution.
std::vector<std::pair<std::string, std::string>> SwappedYears() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (int year = 1950; year <= 2024; year += 3) {
        const std::string right = "heslo" + std::to_string(year);
        for (std::size_t at = 4; at + 1 < right.size(); ++at) {
            std::string swapped = right;
            std::swap(swapped[at], swapped[at + 1]);
            const bool sameTable = BuildDecipherTable(*CipherKey::FromTypedText(swapped)) ==
                                   BuildDecipherTable(*CipherKey::FromTypedText(right));
            if (swapped != right && !sameTable) keys.emplace_back(right, swapped);
        }
    }
    return keys;
}

class InTempFolder : public testing::Test {
protected:
    void TearDown() override { std::remove(m_name.c_str()); }
    std::string m_name;
};

}  // namespace

TEST_F(InTempFolder, SwappedCharactersThatKeepTheSignatureBreakTheStructure) {
    const auto keys = SwappedYears();
    for (const Sample& sample : kSamples) {
        m_name = testing::TempDir() + "koD_" + sample.name;
        std::size_t caught = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& [right, swapped] = keys[i];
            WriteEnciphered(m_name, sample.make(static_cast<std::uint32_t>(i)), right);
            EXPECT_EQ(CheckFile(m_name, right), KeyVerdict::LooksRight) << sample.name << ", " << right;
            caught += CheckFile(m_name, swapped) == KeyVerdict::LooksWrong;
        }
        EXPECT_GE(caught * 100, keys.size() * sample.fewestCaughtInPercent)
            << sample.name << ": " << caught << " of " << keys.size();
    }
}

// A file of another format than its name's (a PNG saved as .jpg, a PDF
// named .docx) has no structure of the name's kind to break.
TEST_F(InTempFolder, AMisnamedFileIsNoReasonToDoubtTheKey) {
    const std::pair<const char*, std::string> misnamed[] = {{"photo.jpg", PngSample(1)},
                                                            {"letter.docx", PdfSample(2)},
                                                            {"invoice.pdf", JpegSample(3)},
                                                            {"backup.gz", ZipSample({"a.txt"}, 4)}};
    for (const auto& [name, content] : misnamed) {
        m_name = testing::TempDir() + "koD_" + name;
        WriteEnciphered(m_name, content, "heslo1950");
        EXPECT_EQ(CheckFile(m_name, "heslo1950"), KeyVerdict::LooksRight) << name;
    }
}
