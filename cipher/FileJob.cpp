/*
 * These functions turn a typed key and a file name into a cipher job. The key is checked and
 * converted first, then, when deciphering, the name's prefix. Only after that is the work handed
 * to RunCipherJob or RunCipherJobUnflushed, with the output named by the direction's prefix. The
 * public overloads differ only in direction, and in whether the source is opened here from a path
 * or comes already open from the caller.
 */
#include "cipher/FileJob.h"

#include <optional>
#include <utility>

#include "cipher/CipherJob.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "codepage/Windows1250.h"

namespace {

// The length is counted in UTF-8 characters, not bytes, so three two-byte characters pass.
constexpr std::size_t kShortestKey = 3;

// The typed key as the job takes it: long enough and in the code page; not
// to be mixed up with the wrong-key check, which looks at a file's head.
struct TypedKey {
    // JR_DONE here means no failure and comes with a key; any other value comes with nullopt.
    JobResult failure = JR_DONE;
    std::optional<CipherKey> key;
};

TypedKey TakeTypedKey(const std::string& text) {
    // The length is checked before the code page, so a two-character key that also lacks a
    // Windows-1250 character is reported as too short.
    if (CountUtf8Characters(text) < kShortestKey) return {JR_KEY_TOO_SHORT, std::nullopt};
    std::optional<CipherKey> key = CipherKey::FromTypedText(text);
    if (!key) return {JR_KEY_INVALID, std::nullopt};
    return {JR_DONE, std::move(key)};
}

std::string Joined(std::string_view prefix, const std::string& name) {
    std::string joined(prefix);
    joined += name;
    return joined;
}

// The checks made before anything is opened, in their order: the key, and
// when deciphering the name's prefix. The transform of the job, or nullopt
// with the outcome that refuses it.
std::optional<KeyedTransform> TransformFor(const std::string& key, const std::string& fileName, bool encrypting,
                                           JobResult& refusal) {
    const TypedKey checked = TakeTypedKey(key);
    refusal = checked.failure;
    if (!checked.key) return std::nullopt;
    if (encrypting) return KeyedTransform::Enciphering(*checked.key);
    // The refusal is set before the prefix check and stays set even when the check passes. Callers
    // read refusal only when no transform comes back.
    refusal = JR_NO_PREFIX;
    if (!fileName.starts_with(EncryptPrefix)) return std::nullopt;
    return KeyedTransform::Deciphering(*checked.key);
}

std::string OutputNameOf(const std::string& fileName, bool encrypting) {
    // The deciphered output keeps the enciphered name whole: koD_a.txt becomes DekoD_koD_a.txt.
    return Joined(encrypting ? EncryptPrefix : DecryptPrefix, fileName);
}

JobOutcome RunJob(const std::string& key, SourceFile& source, const std::string& fileName, bool encrypting,
                  IJobObserver& observer, std::stop_token stop) {
    JobResult refusal = JR_DONE;
    const std::optional<KeyedTransform> transform = TransformFor(key, fileName, encrypting, refusal);
    if (!transform) return refusal;
    return RunCipherJob(*transform, source, OutputNameOf(fileName, encrypting), observer, std::move(stop));
}

UnflushedOutput RunJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                bool encrypting, IJobObserver& observer, std::stop_token stop) {
    JobResult refusal = JR_DONE;
    const std::optional<KeyedTransform> transform = TransformFor(key, fileName, encrypting, refusal);
    // A refused job returns only the outcome that refuses it, with no output.
    if (!transform) return {refusal, std::nullopt};
    return RunCipherJobUnflushed(*transform, source, OutputNameOf(fileName, encrypting), observer, std::move(stop));
}

}  // namespace

JobOutcome RunEncryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    return RunJob(key, source, fileName, true, observer, std::move(stop));
}

JobOutcome RunDecryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    return RunJob(key, source, fileName, false, observer, std::move(stop));
}

UnflushedOutput RunEncryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop) {
    return RunJobUnflushed(key, source, fileName, true, observer, std::move(stop));
}

UnflushedOutput RunDecryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop) {
    return RunJobUnflushed(key, source, fileName, false, observer, std::move(stop));
}

JobOutcome RunEncryptJob(const std::string& key, const std::string& pathName, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    // The source is opened even when the key will be refused. A failed open is reported by
    // RunCipherJob, after the key checks.
    SourceFile source = SourceFile::Open(pathName);
    return RunEncryptJob(key, source, fileName, observer, std::move(stop));
}

JobOutcome RunDecryptJob(const std::string& key, const std::string& fileName, IJobObserver& observer,
                         std::stop_token stop) {
    // Deciphering opens the file by its bare name, so it is read from the current folder, where
    // the output also goes.
    SourceFile source = SourceFile::Open(fileName);
    return RunDecryptJob(key, source, fileName, observer, std::move(stop));
}

std::optional<CipherKey> KeyTheJobTakes(const std::string& key) {
    // This shares TakeTypedKey with the jobs, so a caller gets exactly the key bytes a job would
    // use.
    return TakeTypedKey(key).key;
}
