#include "cipher/windows/AtomicOutputFile.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "cipher/FolderPart.h"
#include "cipher/windows/WideText.h"

namespace {

constexpr std::string_view kTemporaryPrefix = ".zenfil-";
constexpr int kNameAttempts = 100;
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

std::string RandomTemporaryNameBeside(const std::string& finalName) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = FolderPartOf(finalName);
    name += kTemporaryPrefix;
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

// No sharing at all: no one else can read, change, rename or delete it
// while it is written. DELETE lets this handle mark it and rename it.
HANDLE CreateTemporary(const std::string& name, const OutputSecurity& security) {
    return ::CreateFileW(FullWidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, security.Attributes(),
                         CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
}

// The rename names the final file by its bare name: the temporary lies in
// the same folder, and a bare name renames within it.
std::vector<std::uint8_t> RenameRequest(const std::string& finalName) {
    const std::wstring target = WideFromUtf8(NamePartOf(finalName));
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<std::uint8_t> request(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(request.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), info->FileName);
    return request;
}

}  // namespace

std::optional<AtomicOutputFile> AtomicOutputFile::Create(const std::string& finalName, const OutputSecurity& security,
                                                         int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string temporaryName = RandomTemporaryNameBeside(finalName);
        WinHandle file(CreateTemporary(temporaryName, security));
        if (!file.IsOpen()) {
            error = static_cast<int>(::GetLastError());
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return std::nullopt;
        }
        AtomicOutputFile output(std::move(file), std::move(temporaryName), finalName);
        if (!output.MarkForDeletion(true)) {
            error = output.m_error;
            return std::nullopt;  // its destructor removes it by name
        }
        return output;
    }
    return std::nullopt;
}

AtomicOutputFile::AtomicOutputFile(WinHandle file, std::string temporaryName, std::string finalName)
    : m_file(std::move(file)), m_temporaryName(std::move(temporaryName)), m_finalName(std::move(finalName)) {}

AtomicOutputFile::~AtomicOutputFile() {
    Discard();
}

bool AtomicOutputFile::Fail(DWORD error) {
    if (m_error == 0) m_error = error != 0 ? static_cast<int>(error) : static_cast<int>(ERROR_WRITE_FAULT);
    return false;
}

bool AtomicOutputFile::MarkForDeletion(bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(m_file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)) ||
           Fail(::GetLastError());
}

bool AtomicOutputFile::Write(const std::uint8_t* data, std::size_t size) {
    if (m_error != 0) return false;
    while (size > 0) {
        DWORD moved = 0;
        const auto part = static_cast<DWORD>(std::min(size, kLargestWrite));
        if (!::WriteFile(m_file.Get(), data, part, &moved, nullptr)) return Fail(::GetLastError());
        if (moved == 0) return Fail(ERROR_WRITE_FAULT);
        data += moved;
        size -= moved;
    }
    return true;
}

bool AtomicOutputFile::Flush() {
    if (m_error != 0) return false;
    return ::FlushFileBuffers(m_file.Get()) || Fail(::GetLastError());
}

void AtomicOutputFile::FlushTogether(std::span<AtomicOutputFile* const> files) {
    for (AtomicOutputFile* file : files) file->Flush();
}

// The mark comes off only once the file is complete and flushed; a rename
// that fails puts it back, so the handle's close still removes the file.
bool AtomicOutputFile::Publish() {
    if (m_error != 0) return false;
    if (!ShowAndRename()) {
        MarkForDeletion(true);
        return false;
    }
    m_temporaryName.clear();
    if (!m_file.Close()) return Fail(::GetLastError());
    return true;
}

bool AtomicOutputFile::ShowAndRename() {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(m_file.Get(), FileBasicInfo, &basic, sizeof(basic))) {
        return Fail(::GetLastError());
    }
    if (!MarkForDeletion(false)) return false;
    std::vector<std::uint8_t> request = RenameRequest(m_finalName);
    if (!::SetFileInformationByHandle(m_file.Get(), FileRenameInfo, request.data(),
                                      static_cast<DWORD>(request.size()))) {
        return Fail(::GetLastError());
    }
    return true;
}

// Marked for deletion, the file goes with its handle; only where the close
// could not reach the medium does its name stay.
std::string AtomicOutputFile::Discard() {
    if (m_temporaryName.empty()) {
        m_file.Close();
        return {};
    }
    const std::string name = std::exchange(m_temporaryName, std::string());
    if (m_file.IsOpen()) MarkForDeletion(true);
    m_file.Close();
    const std::wstring path = FullWidePath(name);
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    // Nobody else could open it while the handle held it: the name is ours.
    if (::DeleteFileW(path.c_str())) return {};
    return ShownFullPath(name);
}
