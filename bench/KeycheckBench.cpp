// How well the wrong-key check tells a mistyped key from the right one, and
// what it costs: real files of many kinds from this machine, each enciphered
// with a random key and then checked with the right key and with seven kinds
// of mistyped key.
//
//   keycheck_bench [files per kind]     needs some 100 MiB in /dev/shm

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/KeyMistakes.h"
#include "bench/SampleCorpus.h"
#include "cipher/ByteCipher.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "keycheck/KeyCheck.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetAll = 0.95;
constexpr double kTargetEachMistake = 0.85;
constexpr double kTargetRightRefused = 0.01;

const std::vector<std::string> kKinds = {
    "png", "jpg", "jpeg", "gif", "ico", "bmp",  "xpm", "svg", "svgz", "gz",  "xz",  "bz2",  "zip",     "jar", "ttf",
    "otf", "so",  "mo",   "pdf", "ps",  "html", "htm", "xml", "json", "txt", "md",  "py",   "c",       "h",   "cpp",
    "hpp", "sh",  "css",  "js",  "pl",  "pm",   "rst", "tex", "yaml", "yml", "ini", "conf", "desktop", "csv", "page"};

struct Tally {
    std::size_t checked = 0;
    std::size_t refused = 0;

    void Add(bool wasRefused) {
        ++checked;
        if (wasRefused) ++refused;
    }
    double Rate() const { return checked == 0 ? 0.0 : static_cast<double>(refused) / static_cast<double>(checked); }
};

struct Results {
    Tally all;
    std::map<KeyMistake, Tally> byMistake;
    std::map<std::string, Tally> byKind;
    Tally right;
    std::size_t equivalentKeys = 0;  // a mistake that gives the right key's very table
    std::size_t noExpectation = 0;
    std::vector<std::string> rightRefused;
    double checkSeconds = 0.0;
    std::size_t checks = 0;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WriteEnciphered(const std::string& name, std::string content, const CipherKey& key) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(content.data());
    KeyedTransform::Enciphering(key).Apply(bytes, bytes, content.size());
    std::ofstream file(name, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file);
}

KeyVerdict TimedCheck(const std::string& typedKey, const std::string& name, Results& results) {
    const Clock::time_point start = Clock::now();
    const SourceFile source = SourceFile::Open(name);
    const KeyVerdict verdict = CheckKeyOnFile(typedKey, source, name).verdict;
    results.checkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++results.checks;
    return verdict;
}

bool SameTable(const TypedKey& one, const TypedKey& other) {
    return BuildDecipherTable(*CipherKey::FromTypedText(Joined(one))) ==
           BuildDecipherTable(*CipherKey::FromTypedText(Joined(other)));
}

void CheckFile(const CorpusFile& file, std::size_t index, std::mt19937& random, Results& results) {
    const TypedKey key = RandomKey(random);
    const std::string baseName = file.path.substr(file.path.rfind('/') + 1);
    const std::string name = "koD_" + std::to_string(index) + "-" + baseName;
    if (!WriteEnciphered(name, ReadWhole(file.path), *CipherKey::FromTypedText(Joined(key)))) return;

    const KeyVerdict rightVerdict = TimedCheck(Joined(key), name, results);
    if (rightVerdict == KeyVerdict::NoExpectation) {
        ++results.noExpectation;
    } else {
        results.right.Add(rightVerdict == KeyVerdict::LooksWrong);
        if (rightVerdict == KeyVerdict::LooksWrong) results.rightRefused.push_back(file.path);
        for (const KeyMistake mistake : kAllKeyMistakes) {
            const TypedKey typed = Mistyped(key, mistake, random);
            if (SameTable(typed, key)) {
                ++results.equivalentKeys;
                continue;
            }
            const bool refused = TimedCheck(Joined(typed), name, results) == KeyVerdict::LooksWrong;
            results.all.Add(refused);
            results.byMistake[mistake].Add(refused);
            results.byKind[file.kind].Add(refused);
        }
    }
    std::remove(name.c_str());
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void Print(const Results& results, std::size_t files) {
    std::printf("corpus: %zu files, %zu with names that set no expectation (left out)\n", files, results.noExpectation);
    std::printf("\nrefused, by kind of file (mistyped keys):\n");
    for (const auto& [kind, tally] : results.byKind) {
        std::printf("  %-8s %5.1f %% of %zu\n", kind.c_str(), 100 * tally.Rate(), tally.checked);
    }
    std::printf("\nrefused, by kind of mistake (target >= %.0f %% each):\n", 100 * kTargetEachMistake);
    bool eachMet = true;
    for (const auto& [mistake, tally] : results.byMistake) {
        std::printf("  %-24s %5.1f %% of %zu\n", KeyMistakeName(mistake), 100 * tally.Rate(), tally.checked);
        eachMet = eachMet && tally.Rate() >= kTargetEachMistake;
    }
    std::printf("  (%zu mistyped keys gave the right key's own table and were left out)\n", results.equivalentKeys);
    std::printf("\nall mistyped keys: %.1f %% refused of %zu (target >= %.0f %%): %s\n", 100 * results.all.Rate(),
                results.all.checked, 100 * kTargetAll, Verdict(results.all.Rate() >= kTargetAll));
    std::printf("each kind of mistake >= %.0f %%: %s\n", 100 * kTargetEachMistake, Verdict(eachMet));
    std::printf("right key refused: %.2f %% of %zu files (target <= %.0f %%): %s\n", 100 * results.right.Rate(),
                results.right.checked, 100 * kTargetRightRefused, Verdict(results.right.Rate() <= kTargetRightRefused));
    for (const std::string& path : results.rightRefused) std::printf("  right key refused: %s\n", path.c_str());
    std::printf("cost of a check (open, read, decipher the head, decide): %.3f ms per file\n",
                1000 * results.checkSeconds / static_cast<double>(results.checks));
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t perKind = argc > 1 ? std::stoul(argv[1]) : 40;
    const std::vector<CorpusFile> corpus = SampleCorpus(kKinds, perKind);
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "keycheck_bench: no folder in /dev/shm\n");
        return 1;
    }
    // The database is loaded once per process; that is not a check's cost.
    CheckKeyOnFile("warm up", SourceFile::Open("koD_warm-up.txt"), "koD_warm-up.txt");
    std::mt19937 random(7);
    Results results;
    for (std::size_t i = 0; i < corpus.size(); ++i) CheckFile(corpus[i], i, random, results);
    Print(results, corpus.size());
    return 0;
}
