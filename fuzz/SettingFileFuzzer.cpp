// The setting's file as anyone with the user's rights may have written it:
// any bytes as the stored value, read through the store as both programs
// read it at start.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "SettingStore.h"  // settings/posix or settings/windows
#include "lang/LanguageSetting.h"
#include "settings/RememberedLanguage.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

// One folder for the whole run; each input replaces the value in it.
const std::filesystem::path& StoreRoot() {
    static const std::filesystem::path root = [] {
        char pattern[] = "/tmp/zenfil-setting-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        std::filesystem::create_directories(std::filesystem::path(pattern) / "zenfil");
        return std::filesystem::path(pattern);
    }();
    return root;
}

void WriteValue(const std::uint8_t* data, std::size_t size) {
    const std::string path = (StoreRoot() / "zenfil" / "value").string();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = ::write(file, data + done, size - done);
        if (written <= 0) std::abort();
        done += static_cast<std::size_t>(written);
    }
    ::close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteValue(data, size);
    const SettingStore store(StoreRoot());
    RememberedLanguage(store);

    const std::optional<SettingKey> key = store.OpenKey(kLanguageSettingKey);
    Require(key.has_value());
    std::uint8_t buffer[kLanguageSettingBufferSize] = {};
    std::size_t length = sizeof buffer;
    const bool read = store.QueryValue(*key, buffer, length);
    // A value is read whole with its zero, or not at all.
    Require(read == (size < sizeof buffer));
    if (read) {
        Require(length == size + 1 && buffer[size] == 0);
        Require(std::memcmp(buffer, data, size) == 0);
    }
    return 0;
}
