// The key as zenfil-cli reads it from a key file: the first line of any
// bytes, then the key rules. The bytes sit in a memory file, so the real
// open, poll and read run on them.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cipher/FileDescriptor.h"
#include "cli/KeyRules.h"
#include "cli/posix/DescriptorKeySource.h"
#include "cli/posix/LineReader.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

// A pipe no one writes to: a stop that never comes.
int NeverStops() {
    static const int never = [] {
        int ends[2];
        if (::pipe(ends) != 0) std::abort();
        return ends[0];
    }();
    return never;
}

FileDescriptor MemoryFile(std::string_view bytes) {
    FileDescriptor file(::memfd_create("key", MFD_CLOEXEC));
    // Private, as a key file must be, so that its lines are read at all.
    if (!file.IsOpen() || ::fchmod(file.Get(), 0600) != 0) std::abort();
    for (std::string_view rest = bytes; !rest.empty();) {
        const ssize_t written = ::write(file.Get(), rest.data(), rest.size());
        if (written <= 0) std::abort();
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) std::abort();
    return file;
}

void ReadLineDirectly(std::string_view bytes) {
    const FileDescriptor file = MemoryFile(bytes);
    const LineRead line = ReadFirstLine(file.Get(), NeverStops());
    if (bytes.empty()) {
        Require(line.status == LineStatus::Ended);
        return;
    }
    Require(line.status == LineStatus::Read);
    Require(line.text.Text().find('\n') == std::string::npos);
    Require(bytes.starts_with(line.text.Text()));
}

void ObtainFromKeyFile(std::string_view bytes) {
    const FileDescriptor file = MemoryFile(bytes);
    CliOptions options;
    options.keyFile = "/proc/self/fd/" + std::to_string(file.Get());
    const KeyResult result = ObtainKey(options, CliTexts::Of(UILANG_ENGLISH), NeverStops());
    Require(!result.stopped);
    // Either a key that keeps the rules, or a reason.
    Require(result.key.has_value() != !result.failure.empty());
    if (result.key) Require(CheckKeyText(result.key->Text()) == KeyProblem::None);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadLineDirectly(bytes);
    ObtainFromKeyFile(bytes);
    return 0;
}
