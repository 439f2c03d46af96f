/*
 * Gives each test its own fresh folder under the system's temporary directory, with a random
 * number in its name. The constructor makes the folder and switches the process's current
 * directory to it; the destructor switches back and then deletes the folder with all it holds.
 * Write, Read, Exists and Names take UTF-8 names, append them to m_path and turn the result into a
 * wide path through FullWidePath. SampleBytes makes repeatable file content for the tests.
 */
#include "tests/windows/WindowsTestFolder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "cipher/windows/WideText.h"

namespace {

// The buffer holds MAX_PATH*4 wide characters. On success the call returns the length without the
// ending zero, and the string is trimmed to that length; on failure it returns 0 and the string
// comes back empty.
std::wstring CurrentFolder() {
    std::wstring folder(MAX_PATH * 4, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(length);
    return folder;
}

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(FullWidePath(utf8));
}

}  // namespace

WindowsTestFolder::WindowsTestFolder() : m_previous(CurrentFolder()) {
    std::random_device random;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (L"zenfil-test-" + std::to_wstring(random()));
    std::filesystem::create_directories(folder);
    // The ending backslash lets callers append a bare name, so "a.bin" becomes the folder's path
    // followed by a.bin.
    m_path = Utf8FromWide(folder.wstring()) + "\\";
    ::SetCurrentDirectoryW(folder.wstring().c_str());
}

// The old current folder comes back first, because Windows will not remove a folder that is still
// some process's current directory.
WindowsTestFolder::~WindowsTestFolder() {
    ::SetCurrentDirectoryW(m_previous.c_str());
    // Errors are swallowed, so a destructor that fails to clean up never throws.
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(m_path), ignored);
}

void WindowsTestFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream file(PathOf(m_path + name), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> WindowsTestFolder::Read(const std::string& name) const {
    std::ifstream file(PathOf(m_path + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WindowsTestFolder::Exists(const std::string& name) const {
    return ::GetFileAttributesW(FullWidePath(m_path + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> WindowsTestFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(m_path))) {
        names.push_back(Utf8FromWide(entry.path().filename().wstring()));
    }
    return names;
}

// The generator is seeded with the size, so equal sizes always give equal bytes; SampleBytes(4)
// returns the same four bytes on every call. Each byte keeps the low 8 bits of one mt19937 draw.
std::vector<std::uint8_t> SampleBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::mt19937 random(static_cast<unsigned>(size));
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}
