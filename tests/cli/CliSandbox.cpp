/*
 * Builds a fresh temporary tree per test under a base folder, with a files folder and a config
 * folder, and deletes the whole tree when the sandbox is destroyed. The member helpers write,
 * read, check and list paths relative to the files folder. Call packs arguments, optional input
 * and both folder paths into a CliCall. The free helpers encipher or decipher strings byte by byte
 * with a key, or make repeatable pseudo-random bytes.
 */
#include "tests/cli/CliSandbox.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "cipher/ByteCipher.h"

namespace fs = std::filesystem;

CliSandbox::CliSandbox(const fs::path& base) {
    std::string pattern = (base / "zenfil-cli-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so pattern then names the created folder; on
    // failure m_root stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a test folder under " << base;
        return;
    }
    m_root = pattern;
    fs::create_directories(Files());
    fs::create_directories(Config());
}

CliSandbox::~CliSandbox() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_root.empty()) fs::remove_all(m_root, ignored);
}

void CliSandbox::Write(const std::string& name, std::string_view bytes) const {
    const fs::path path = Files() / name;
    // Makes any intermediate folders first, so nested names such as "a/b.txt" can be written.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void CliSandbox::WriteKeyFile(const std::string& name, std::string_view bytes) const {
    Write(name, bytes);
    // Leaves only owner read and write (mode 0600) on the written file.
    fs::permissions(Files() / name, fs::perms::owner_read | fs::perms::owner_write);
}

std::string CliSandbox::Read(const std::string& name) const {
    std::ifstream in(Files() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool CliSandbox::Exists(const std::string& name) const {
    return fs::exists(Files() / name);
}

std::vector<std::string> CliSandbox::Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(Files())) {
        // Folders are listed as well as files, e.g. both "a" and "a/b.txt".
        entries.push_back(fs::relative(entry.path(), Files()).string());
    }
    // Sorting is needed because recursive_directory_iterator gives no fixed order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void CliSandbox::RememberLanguage(std::string_view code) const {
    fs::create_directories(Config() / "zenfil");
    std::ofstream(Config() / "zenfil" / "value", std::ios::binary) << code;
}

CliCall CliSandbox::Call(std::vector<std::string> args, std::optional<std::string> input) const {
    return CliCall{std::move(args), std::move(input), Files().string(), Config().string(), {}, {}};
}

std::string EncipheredBytes(std::string_view plain, const CipherKey& key) {
    std::string out;
    // The cast to uint8_t keeps bytes above 127 from reaching the cipher as negative values.
    for (const char byte : plain) out += static_cast<char>(EncipherByte(static_cast<std::uint8_t>(byte), key));
    return out;
}

std::string DecipheredBytes(std::string_view enciphered, const CipherKey& key) {
    std::string out;
    for (const char byte : enciphered) out += static_cast<char>(DecipherByte(static_cast<std::uint8_t>(byte), key));
    return out;
}

std::string SomeBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // Keeps only the low 8 bits of each 32-bit draw, so the same seed and size always give the
    // same bytes.
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}
