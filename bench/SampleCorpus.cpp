/*
 * Walks four fixed roots once and keeps the files whose lower-cased extension is on the list and
 * whose size fits. It reservoir-samples up to perKind of them per extension from one generator
 * seeded by the caller. The result comes grouped by kind in alphabetical order, each group sorted
 * by path.
 */
#include "bench/SampleCorpus.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kLargestFile = 4 << 20;
constexpr const char* kRoots[] = {"/usr/share", "/usr/lib", "/usr/include", "/usr/src"};

std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    if (extension.empty()) return extension;
    // Drops the leading dot; for "a.TAR.GZ" only the last part counts, giving "gz".
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Reservoir sampling: every file of a kind has the same chance, whatever
// the order of the walk.
struct Reservoir {
    std::vector<std::string> picked;
    std::size_t seen = 0;
};

void Offer(Reservoir& reservoir, const std::string& path, std::size_t perKind, std::mt19937& random) {
    ++reservoir.seen;
    if (reservoir.picked.size() < perKind) {
        reservoir.picked.push_back(path);
        return;
    }
    // After the first perKind files, the n-th one replaces a random slot with chance perKind/n:
    // with perKind 2 and seen 5, slot is 0 to 4 and replaces only on 0 or 1. With perKind 0
    // nothing is ever kept.
    const std::size_t slot = std::uniform_int_distribution<std::size_t>(0, reservoir.seen - 1)(random);
    if (slot < perKind) reservoir.picked[slot] = path;
}

bool IsWantedFile(const fs::directory_entry& entry) {
    std::error_code error;
    // is_regular_file follows links, so links are excluded separately.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) return false;
    const std::uintmax_t size = entry.file_size(error);
    return !error && size > 0 && size <= kLargestFile;
}

}  // namespace

std::vector<CorpusFile> SampleCorpus(const std::vector<std::string>& extensions, std::size_t perKind,
                                     std::uint32_t seed) {
    std::map<std::string, Reservoir> reservoirs;
    // Makes an empty reservoir for each listed extension; a listed name matches only if it is
    // lower case without a dot, and duplicates merge into one.
    for (const std::string& extension : extensions) reservoirs[extension];
    std::mt19937 random(seed);
    for (const char* root : kRoots) {
        std::error_code error;
        // A root that is missing or fails to open, or an error during the walk, ends the walk of
        // that root only.
        fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            const auto found = reservoirs.find(LowerExtension(walk->path()));
            if (found == reservoirs.end() || !IsWantedFile(*walk)) continue;
            Offer(found->second, walk->path().string(), perKind, random);
        }
    }
    std::vector<CorpusFile> corpus;
    for (auto& [kind, reservoir] : reservoirs) {
        std::sort(reservoir.picked.begin(), reservoir.picked.end());
        for (const std::string& path : reservoir.picked) corpus.push_back({path, kind});
    }
    return corpus;
}
