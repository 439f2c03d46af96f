/*
 * Copies one file to another through a single reused 1 MiB buffer, one read and then one WriteAll
 * per block, until read reports end of file.
 */
#include "bench/PlainCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "cipher/FileDescriptor.h"
#include "cipher/FileIo.h"

bool PlainCopy(const std::string& from, const std::string& to) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!source.IsOpen() || !target.IsOpen()) return false;
    // Left uninitialized: each read overwrites the bytes that are then written.
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlock);
    for (;;) {
        const ssize_t got = ::read(source.Get(), block.get(), kBlock);
        if (got < 0) return false;
        // Success at end of file rests on Close reporting no error.
        if (got == 0) return target.Close();
        if (!WriteAll(target.Get(), block.get(), static_cast<std::size_t>(got))) return false;
    }
}
