// The check and the job read one open file: what the user was asked about
// is what gets deciphered, whatever the name holds meanwhile.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SourceFile.h"  // cipher/posix or cipher/windows
#include "cipher/CipherKey.h"
#include "cipher/FileJob.h"
#include "cipher/KeyedTransform.h"
#include "keycheck/KeyCheck.h"

namespace {

class CurrentFolder {
public:
    CurrentFolder() {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "zenfil-keycheck-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        m_path = pattern;
        std::filesystem::current_path(m_path);
    }
    ~CurrentFolder() {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

void WriteEnciphered(const std::string& name, std::string content, const char* key) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(content.data());
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(key)).Apply(bytes, bytes, content.size());
    std::ofstream(name, std::ios::binary) << content;
}

std::string ReadWhole(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Observer : IJobObserver {
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
};

TEST(KeyCheckOnFile, ReadsTheOpenedFileAndLeavesItsStartToTheJob) {
    CurrentFolder folder;
    std::string text;
    while (text.size() < 100000) text += "Plain words of a letter, line after line, as a text file holds them.\n";
    WriteEnciphered("koD_letter.txt", text, "right key");
    SourceFile source = SourceFile::Open("koD_letter.txt");
    ASSERT_TRUE(source.IsOpen());

    // Another file takes the name: a wrong key's bytes under it now.
    WriteEnciphered("swap", text, "other key");
    ASSERT_EQ(::rename("swap", "koD_letter.txt"), 0);

    EXPECT_EQ(CheckKeyOnFile("right key", source, "koD_letter.txt").verdict, KeyVerdict::LooksRight);
    EXPECT_EQ(CheckKeyOnFile("wrong key", source, "koD_letter.txt").verdict, KeyVerdict::LooksWrong);
    EXPECT_EQ(::lseek(source.Get(), 0, SEEK_CUR), 0) << "the check moved the file's offset";
    Observer observer;
    ASSERT_EQ(RunDecryptJob("right key", source, "koD_letter.txt", observer), JR_DONE);
    EXPECT_EQ(ReadWhole("DekoD_koD_letter.txt"), text);
}

std::string Text(std::size_t size) {
    std::string text;
    while (text.size() < size) text += "Plain words of a letter, line after line, as a text file holds them.\n";
    text.resize(size);
    return text;
}

std::string Noise(std::size_t size) {
    std::mt19937 random(static_cast<std::uint32_t>(size));
    std::string noise(size, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    return noise;
}

// The file is read a step at a time, as far as the name needs: the verdict
// is the one its whole head gives, on either side of every step.
TEST(KeyCheckOnFile, JudgesAsItsWholeHeadDoes) {
    CurrentFolder folder;
    const std::pair<const char*, std::string> files[] = {
        {"koD_short.txt", Text(3000)},    {"koD_long.txt", Text(100000)},   {"koD_notes", Text(5000)},
        {"koD_notes-long", Text(9000)},   {"koD_notes-whole", Text(80000)}, {"koD_noise", Noise(9000)},
        {"koD_noise-long", Noise(70000)}, {"koD_noise.png", Noise(70000)},
    };
    for (const auto& [name, content] : files) {
        WriteEnciphered(name, content, "right key");
        std::vector<std::uint8_t> head(content.begin(),
                                       content.begin() + std::min<std::size_t>(content.size(), 64 << 10));
        KeyedTransform::Enciphering(*CipherKey::FromTypedText("right key"))
            .Apply(head.data(), head.data(), head.size());
        const SourceFile source = SourceFile::Open(name);
        for (const char* key : {"right key", "right kez", "rigt key", "another one"}) {
            const KeyCheckResult onFile = CheckKeyOnFile(key, source, name);
            const KeyCheckResult onHead =
                CheckKeyOnHead(std::string(name).substr(4), head, *CipherKey::FromTypedText(key));
            EXPECT_EQ(onFile.verdict, onHead.verdict) << name << ", " << key;
            EXPECT_EQ(onFile.expectedType, onHead.expectedType) << name << ", " << key;
        }
    }
}

TEST(KeyCheckOnFile, ASourceThatDidNotOpenSetsNoExpectation) {
    CurrentFolder folder;
    EXPECT_EQ(CheckKeyOnFile("right key", SourceFile::Open("koD_missing.txt"), "koD_missing.txt").verdict,
              KeyVerdict::NoExpectation);
}

}  // namespace
