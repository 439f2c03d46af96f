#include "cipher/FileJob.h"

#include <optional>
#include <utility>

#include "cipher/CipherJob.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"
#include "codepage/Windows1250.h"

namespace {

constexpr std::size_t kShortestKey = 3;

// The typed key as the job takes it: long enough and in the code page; not
// to be mixed up with the wrong-key check, which looks at a file's head.
struct TypedKey {
    JobResult failure = JR_DONE;
    std::optional<CipherKey> key;
};

TypedKey TakeTypedKey(const std::string& text) {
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

}  // namespace

JobOutcome RunEncryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    const TypedKey checked = TakeTypedKey(key);
    if (!checked.key) return checked.failure;
    return RunCipherJob(KeyedTransform::Enciphering(*checked.key), source, Joined(EncryptPrefix, fileName), observer,
                        std::move(stop));
}

JobOutcome RunDecryptJob(const std::string& key, SourceFile& source, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    const TypedKey checked = TakeTypedKey(key);
    if (!checked.key) return checked.failure;
    if (!fileName.starts_with(EncryptPrefix)) return JR_NO_PREFIX;
    return RunCipherJob(KeyedTransform::Deciphering(*checked.key), source, Joined(DecryptPrefix, fileName), observer,
                        std::move(stop));
}

UnflushedOutput RunEncryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop) {
    const TypedKey checked = TakeTypedKey(key);
    if (!checked.key) return {checked.failure, std::nullopt};
    return RunCipherJobUnflushed(KeyedTransform::Enciphering(*checked.key), source, Joined(EncryptPrefix, fileName),
                                 observer, std::move(stop));
}

UnflushedOutput RunDecryptJobUnflushed(const std::string& key, SourceFile& source, const std::string& fileName,
                                       IJobObserver& observer, std::stop_token stop) {
    const TypedKey checked = TakeTypedKey(key);
    if (!checked.key) return {checked.failure, std::nullopt};
    if (!fileName.starts_with(EncryptPrefix)) return {JR_NO_PREFIX, std::nullopt};
    return RunCipherJobUnflushed(KeyedTransform::Deciphering(*checked.key), source, Joined(DecryptPrefix, fileName),
                                 observer, std::move(stop));
}

JobOutcome RunEncryptJob(const std::string& key, const std::string& pathName, const std::string& fileName,
                         IJobObserver& observer, std::stop_token stop) {
    SourceFile source = SourceFile::Open(pathName);
    return RunEncryptJob(key, source, fileName, observer, std::move(stop));
}

JobOutcome RunDecryptJob(const std::string& key, const std::string& fileName, IJobObserver& observer,
                         std::stop_token stop) {
    SourceFile source = SourceFile::Open(fileName);
    return RunDecryptJob(key, source, fileName, observer, std::move(stop));
}

std::optional<CipherKey> KeyTheJobTakes(const std::string& key) {
    return TakeTypedKey(key).key;
}
