// The check and the job read one open file: what the user was asked about
// is what gets deciphered, whatever the name holds meanwhile.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cipher/CipherKey.h"
#include "cipher/FileJob.h"
#include "cipher/KeyedTransform.h"
#include "cipher/SourceFile.h"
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

TEST(KeyCheckOnFile, ASourceThatDidNotOpenSetsNoExpectation) {
    CurrentFolder folder;
    EXPECT_EQ(CheckKeyOnFile("right key", SourceFile::Open("koD_missing.txt"), "koD_missing.txt").verdict,
              KeyVerdict::NoExpectation);
}

}  // namespace
