#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/CipherKey.h"
#include "tests/cli/CliProcess.h"

// A fresh folder per test with a files folder and an empty configuration
// folder (no language remembered), removed with all it holds afterwards.
class CliSandbox {
public:
    explicit CliSandbox(const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~CliSandbox();
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    std::filesystem::path Files() const { return m_root / "files"; }
    std::filesystem::path Config() const { return m_root / "config"; }

    void Write(const std::string& name, std::string_view bytes) const;
    // A key file as its owner keeps it: readable by no one else.
    void WriteKeyFile(const std::string& name, std::string_view bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Every entry below the files folder, relative to it, sorted.
    std::vector<std::string> Entries() const;

    void RememberLanguage(std::string_view code) const;

    CliCall Call(std::vector<std::string> args, std::optional<std::string> input = std::nullopt) const;

private:
    std::filesystem::path m_root;
};

std::string EncipheredBytes(std::string_view plain, const CipherKey& key);
std::string DecipheredBytes(std::string_view enciphered, const CipherKey& key);
std::string SomeBytes(std::size_t size, unsigned seed);
