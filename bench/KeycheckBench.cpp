// How well the wrong-key check tells a mistyped key from the right one, and
// what it costs: files of many kinds (real ones of this machine and made
// ones of the kinds it lacks), each enciphered with a random key and then
// checked with the right key and with seven kinds of mistyped key; the
// worst case of one check; a batch of small documents deciphered, each
// checked, against the same batch enciphered.
//
//   keycheck_bench [files per kind] [seed] [machine|batch|home]
//
// "machine" leaves the made files out: a second corpus of this machine's
// own files only, picked with another seed. "home" takes only the files
// made like a home folder's (office documents, archives, keys, legacy code
// pages, Windows files, names that promise nothing). "batch" times only the batch of
// small documents, for comparing the check's cost before and after a
// change. Needs some 100 MiB in /dev/shm. KEYCHECK_BENCH_MISSES=1 lists the
// mistyped keys that passed; KEYCHECK_BENCH_NO_CHECK=1 deciphers the batch
// unchecked, which tells the jobs' own ratio from the check's cost.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/KeyMistakes.h"
#include "bench/Median.h"
#include "bench/SampleCorpus.h"
#include "bench/SampleCorpusHome.h"
#include "bench/SampleCorpusSynthetic.h"
#include "cipher/ByteCipher.h"
#include "cipher/CipherKey.h"
#include "cipher/FileJob.h"
#include "cipher/JobObserver.h"
#include "cipher/KeyedTransform.h"
#include "keycheck/KeyCheck.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetAll = 0.97;
constexpr double kTargetEachKind = 0.85;
constexpr double kTargetRightRefused = 0.005;
constexpr double kTargetGarbage = 0.02;
constexpr double kTargetBatchRatio = 1.15;
constexpr std::size_t kSmallDocument = 256 << 10;
constexpr std::size_t kBatchFiles = 300;
// Enough rounds for their median to hold still on a machine whose speed
// changes from one second to the next.
constexpr int kBatchRounds = 25;

const std::vector<std::string> kKinds = {
    "png", "jpg", "jpeg", "gif",     "ico", "bmp",  "xpm", "svg",  "svgz", "gz",  "xz",   "bz2", "zip",
    "jar", "ttf", "otf",  "so",      "mo",  "pdf",  "ps",  "html", "htm",  "xml", "json", "txt", "md",
    "py",  "c",   "h",    "cpp",     "hpp", "sh",   "css", "js",   "pl",   "pm",  "rst",  "tex", "yaml",
    "yml", "ini", "conf", "desktop", "csv", "page", "a",   "dat",  "ogg",  "mp3", "wav",  "tar"};

// What a user keeps in a folder of documents: letters, notes, tables,
// papers, pictures, settings, backups.
const std::vector<std::string> kDocumentKinds = {
    "txt",       "md",         "csv",      "pdf",     "doc",     "png",    "jpg",    "svg",    "html",
    "xml",       "json",       "ini",      "conf",    "ogg",     "mp3",    "txt-ru", "txt-el", "csv-num",
    "txt-ctrlz", "noext-text", "noext-ru", "bak-doc", "bak-zip", "sqlite", "opus"};

// Random bytes are here for the right key alone: no key, right or wrong,
// can be told from them, so their mistyped keys are not counted.
const std::vector<std::string> kRandomKinds = {"dat-random", "noext-random"};

bool IsRandomKind(const std::string& kind) {
    return std::find(kRandomKinds.begin(), kRandomKinds.end(), kind) != kRandomKinds.end();
}

struct Sample {
    std::string name;  // as it is named, without "koD_"
    std::string kind;
    std::string source;  // where it came from, for the report
    std::string content;
};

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
    std::map<std::string, std::size_t> noExpectationByKind;
    Tally right;
    // Mistyped keys that passed and would write other bytes than the file's:
    // garbage reported as success.
    Tally garbage;
    std::size_t equivalentKeys = 0;  // a mistake that gives the right key's very table
    std::vector<std::string> rightRefused;
    double checkSeconds = 0.0;
    std::size_t checks = 0;
};

class QuietObserver : public IJobObserver {
public:
    void OnJobStarted() override {}
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string& name, const std::string& content) {
    std::ofstream file(name, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file);
}

bool WriteEnciphered(const std::string& name, std::string content, const CipherKey& key) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(content.data());
    KeyedTransform::Enciphering(key).Apply(bytes, bytes, content.size());
    return WriteFile(name, content);
}

std::vector<Sample> Corpus(std::size_t perKind, std::uint32_t seed, bool machineOnly, bool homeOnly) {
    std::vector<Sample> samples;
    if (homeOnly) {
        for (SyntheticFile& file : HomeFolderCorpus(perKind, seed)) {
            samples.push_back({file.name, file.kind, "made: " + file.name, std::move(file.content)});
        }
        return samples;
    }
    for (const CorpusFile& file : SampleCorpus(kKinds, perKind, seed)) {
        samples.push_back({file.path.substr(file.path.rfind('/') + 1), file.kind, file.path, ReadWhole(file.path)});
    }
    if (machineOnly) return samples;
    for (SyntheticFile& file : SyntheticCorpus(perKind, seed)) {
        samples.push_back({file.name, file.kind, "made: " + file.name, std::move(file.content)});
    }
    return samples;
}

KeyVerdict TimedCheck(const std::string& typedKey, const std::string& name, Results& results) {
    const Clock::time_point start = Clock::now();
    const SourceFile source = SourceFile::Open(name);
    const KeyVerdict verdict = CheckKeyOnFile(typedKey, source, name).verdict;
    results.checkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++results.checks;
    return verdict;
}

// Whether the typed key would write other bytes than the file holds: it
// deciphers some value the file has otherwise than the right key does.
bool WritesGarbage(const Sample& sample, const TypedKey& right, const TypedKey& typed) {
    const ByteTable rightTable = BuildDecipherTable(*CipherKey::FromTypedText(Joined(right)));
    const ByteTable typedTable = BuildDecipherTable(*CipherKey::FromTypedText(Joined(typed)));
    std::array<bool, 256> present{};
    for (const char byte : sample.content) present[static_cast<std::uint8_t>(byte)] = true;
    for (unsigned value = 0; value < 256; ++value) {
        if (present[rightTable[value]] && typedTable[value] != rightTable[value]) return true;
    }
    return false;
}

bool SameTable(const TypedKey& one, const TypedKey& other) {
    return BuildDecipherTable(*CipherKey::FromTypedText(Joined(one))) ==
           BuildDecipherTable(*CipherKey::FromTypedText(Joined(other)));
}

void CheckSample(const Sample& sample, std::size_t index, std::mt19937& random, Results& results) {
    const TypedKey key = RandomKey(random);
    const std::string name = "koD_" + std::to_string(index) + "-" + sample.name;
    if (!WriteEnciphered(name, sample.content, *CipherKey::FromTypedText(Joined(key)))) return;

    const KeyVerdict rightVerdict = TimedCheck(Joined(key), name, results);
    results.right.Add(rightVerdict == KeyVerdict::LooksWrong);
    if (rightVerdict == KeyVerdict::LooksWrong) results.rightRefused.push_back(sample.source);
    if (rightVerdict == KeyVerdict::NoExpectation) {
        ++results.noExpectationByKind[sample.kind];
    } else if (!IsRandomKind(sample.kind)) {
        for (const KeyMistake mistake : kAllKeyMistakes) {
            const TypedKey typed = Mistyped(key, mistake, random);
            if (SameTable(typed, key)) {
                ++results.equivalentKeys;
                continue;
            }
            const bool refused = TimedCheck(Joined(typed), name, results) == KeyVerdict::LooksWrong;
            if (!refused && std::getenv("KEYCHECK_BENCH_MISSES") != nullptr) {
                std::printf("  missed: [%s] %s (%zu bytes), %s\n", sample.kind.c_str(), sample.source.c_str(),
                            sample.content.size(), KeyMistakeName(mistake));
            }
            results.all.Add(refused);
            results.garbage.Add(!refused && WritesGarbage(sample, key, typed));
            results.byMistake[mistake].Add(refused);
            results.byKind[sample.kind].Add(refused);
        }
    }
    std::remove(name.c_str());
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void PrintCatches(const Results& results, std::size_t files) {
    std::printf("corpus: %zu files\n", files);
    std::printf("\nmistyped keys refused, by kind of file (target >= %.0f %% each):\n", 100 * kTargetEachKind);
    double lowest = 1.0;
    for (const auto& [kind, tally] : results.byKind) {
        const auto none = results.noExpectationByKind.find(kind);
        std::printf("  %-13s %5.1f %% of %4zu", kind.c_str(), 100 * tally.Rate(), tally.checked);
        if (none != results.noExpectationByKind.end()) std::printf("   (%zu files nothing to tell by)", none->second);
        std::printf("\n");
        lowest = std::min(lowest, tally.Rate());
    }
    for (const auto& [kind, count] : results.noExpectationByKind) {
        if (!results.byKind.contains(kind) && !IsRandomKind(kind))
            std::printf("  %-13s nothing to tell by in %zu files\n", kind.c_str(), count);
    }
    for (const std::string& kind : kRandomKinds)
        std::printf("  %-13s random bytes: the right key only\n", kind.c_str());
    std::printf("\nrefused, by kind of mistake:\n");
    for (const auto& [mistake, tally] : results.byMistake) {
        std::printf("  %-24s %5.1f %% of %zu\n", KeyMistakeName(mistake), 100 * tally.Rate(), tally.checked);
    }
    std::printf("  (%zu mistyped keys gave the right key's own table and were left out)\n", results.equivalentKeys);
    std::printf("\nall mistyped keys: %.1f %% refused of %zu (target >= %.0f %%): %s\n", 100 * results.all.Rate(),
                results.all.checked, 100 * kTargetAll, Verdict(results.all.Rate() >= kTargetAll));
    std::printf("garbage reported as success: %.2f %% of %zu mistyped keys (target <= %.0f %%): %s\n",
                100 * results.garbage.Rate(), results.garbage.checked, 100 * kTargetGarbage,
                Verdict(results.garbage.Rate() <= kTargetGarbage));
    std::printf("lowest kind of file: %.1f %% (target >= %.0f %%): %s\n", 100 * lowest, 100 * kTargetEachKind,
                Verdict(lowest >= kTargetEachKind));
    std::printf(
        "right key refused: %.2f %% of %zu files, those with nothing to tell by included (target <= %.1f %%): "
        "%s\n",
        100 * results.right.Rate(), results.right.checked, 100 * kTargetRightRefused,
        Verdict(results.right.Rate() <= kTargetRightRefused));
    for (const std::string& path : results.rightRefused) std::printf("  right key refused: %s\n", path.c_str());
    std::printf("mean cost of a check (open, read, decipher the head, decide): %.3f ms\n",
                1000 * results.checkSeconds / static_cast<double>(results.checks));
}

// A random head that no near key explains, under a key of 19 characters:
// the most near keys there are (each character changed, one inserted at
// each place, each one left out, each pair swapped), none of them ending
// the search early.
void PrintWorstCase() {
    std::vector<std::uint8_t> head(64 << 10);
    std::mt19937 random(11);
    for (std::uint8_t& byte : head) byte = static_cast<std::uint8_t>(random());
    const CipherKey key = *CipherKey::FromTypedText("pomaly Kôň 2024 ide");
    std::vector<double> seconds;
    for (int run = 0; run < 15; ++run) {
        const Clock::time_point start = Clock::now();
        const KeyVerdict verdict = CheckKeyOnHead("noise", head, key).verdict;
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (verdict == KeyVerdict::LooksWrong) std::printf("  (a near key explained random bytes)\n");
    }
    std::printf(
        "\nworst case of one check (64 KiB of random bytes, a name that says nothing, a key of 19 "
        "characters): %.2f ms\n",
        1000 * Median(seconds));
}

struct BatchTimes {
    double enciphering = 0.0;
    double deciphering = 0.0;
    std::size_t refused = 0;  // files the right key was refused for, told after the timing
};

// Small documents as a user deciphers a folder of them: each one checked
// with the right key, then deciphered; against enciphering the same. A few
// documents are enciphered, then deciphered, then the next few: on a shared
// machine, whose load changes from one millisecond to the next, both sides
// then meet the same load.
BatchTimes TimeBatch(const std::vector<Sample>& documents, const std::string& key) {
    constexpr std::size_t kDocumentsAtATime = 10;
    const bool check = std::getenv("KEYCHECK_BENCH_NO_CHECK") == nullptr;
    QuietObserver observer;
    BatchTimes times;
    for (std::size_t first = 0; first < documents.size(); first += kDocumentsAtATime) {
        const std::size_t end = std::min(documents.size(), first + kDocumentsAtATime);
        Clock::time_point start = Clock::now();
        for (std::size_t i = first; i < end; ++i) {
            if (RunEncryptJob(key, documents[i].name, documents[i].name, observer) != JR_DONE)
                std::printf("  enciphering failed\n");
        }
        times.enciphering += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (std::size_t i = first; i < end; ++i) {
            const std::string name = "koD_" + documents[i].name;
            // One open per file, as the programs do: the check and the job read it.
            SourceFile source = SourceFile::Open(name);
            if (check && CheckKeyOnFile(key, source, name).verdict == KeyVerdict::LooksWrong) ++times.refused;
            if (RunDecryptJob(key, source, name, observer) != JR_DONE) std::printf("  deciphering failed\n");
        }
        times.deciphering += std::chrono::duration<double>(Clock::now() - start).count();
    }
    for (const Sample& document : documents) {
        std::remove(("koD_" + document.name).c_str());
        std::remove(("DekoD_koD_" + document.name).c_str());
    }
    return times;
}

// A folder on the machine's own disk, where a user's documents live: there
// the jobs wait for the disk as they do for a user.
class DiskFolder {
public:
    DiskFolder() {
        char path[] = "/var/tmp/keycheck-bench-XXXXXX";
        if (::mkdtemp(path) == nullptr) return;
        m_path = path;
        char* previous = ::getcwd(nullptr, 0);
        if (previous != nullptr) m_previous = previous;
        std::free(previous);
        if (::chdir(m_path.c_str()) != 0) m_path.clear();
    }
    ~DiskFolder() {
        if (m_path.empty()) return;
        if (::chdir(m_previous.c_str()) != 0) return;
        ::rmdir(m_path.c_str());
    }
    DiskFolder(const DiskFolder&) = delete;
    DiskFolder& operator=(const DiskFolder&) = delete;

    bool IsReady() const { return !m_path.empty(); }

private:
    std::string m_path;
    std::string m_previous;
};

void PrintBatch(const std::vector<Sample>& corpus, const char* where) {
    std::vector<Sample> documents;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < corpus.size() && documents.size() < kBatchFiles; ++i) {
        const bool isDocument =
            std::find(kDocumentKinds.begin(), kDocumentKinds.end(), corpus[i].kind) != kDocumentKinds.end();
        if (!isDocument || corpus[i].content.size() > kSmallDocument || corpus[i].content.empty()) continue;
        Sample document = corpus[i];
        document.name = std::to_string(documents.size()) + "-" + document.name;
        if (!WriteFile(document.name, document.content)) continue;
        bytes += document.content.size();
        documents.push_back(std::move(document));
    }
    if (documents.empty()) return;
    const std::string key = "Tajné heslo 7";
    // The first round loads what a process loads once (the database, the
    // code page's tables) and is not counted; the ratio is the median of the
    // rounds' own.
    const std::size_t refused = TimeBatch(documents, key).refused;
    std::vector<double> enciphering, deciphering, ratios;
    for (int round = 0; round < kBatchRounds; ++round) {
        const BatchTimes times = TimeBatch(documents, key);
        enciphering.push_back(times.enciphering);
        deciphering.push_back(times.deciphering);
        ratios.push_back(times.deciphering / times.enciphering);
    }
    for (const Sample& document : documents) std::remove(document.name.c_str());
    const double ratio = Median(ratios);
    std::printf("batch of %zu small documents (%.1f MiB, each at most %zu KiB), %s:\n", documents.size(),
                static_cast<double>(bytes) / (1 << 20), kSmallDocument >> 10, where);
    std::printf(
        "  enciphered: %.1f ms; deciphered, each checked: %.1f ms (%zu refused); ratio %.3f (target <= %.2f): "
        "%s\n",
        1000 * Median(enciphering), 1000 * Median(deciphering), refused, ratio, kTargetBatchRatio,
        Verdict(ratio <= kTargetBatchRatio));
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t perKind = argc > 1 ? std::stoul(argv[1]) : 20;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::stoul(argv[2]) : 20240601);
    const bool machineOnly = argc > 3 && std::strcmp(argv[3], "machine") == 0;
    const bool batchOnly = argc > 3 && std::strcmp(argv[3], "batch") == 0;
    const bool homeOnly = argc > 3 && std::strcmp(argv[3], "home") == 0;
    const std::vector<Sample> corpus = Corpus(perKind, seed, machineOnly, homeOnly);
    BenchFolder folder;
    if (!folder.IsReady()) {
        std::fprintf(stderr, "keycheck_bench: no folder in /dev/shm\n");
        return 1;
    }
    // The database is loaded once per process; that is not a check's cost.
    CheckKeyOnFile("warm up", SourceFile::Open("koD_warm-up.txt"), "koD_warm-up.txt");
    if (!batchOnly) {
        std::mt19937 random(7);
        Results results;
        for (std::size_t i = 0; i < corpus.size(); ++i) CheckSample(corpus[i], i, random, results);
        PrintCatches(results, corpus.size());
    }
    PrintWorstCase();
    PrintBatch(corpus, "in memory (/dev/shm)");
    const DiskFolder disk;
    if (disk.IsReady()) PrintBatch(corpus, "on the machine's disk (/var/tmp)");
    return 0;
}
