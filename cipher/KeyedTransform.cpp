#include "cipher/KeyedTransform.h"

#include <utility>

#include "cipher/BlockTransformPaths.h"
#include "cipher/ByteCipher.h"
#include "cipher/WipeMemory.h"

namespace {

// Up to this key length the AVX2 path applies the passes directly. Each
// pass costs two operations per vector, the triangular table a fixed 26,
// eight of them shuffles, which fewer execution ports can take. Measured,
// the two cross between 9 and 10 key bytes, at about 10-11 GB/s.
constexpr std::size_t kLongestKeyForPasses = 9;

bool PathHasMethod(TransformPath path, TransformMethod method) {
    switch (path) {
    case TransformPath::Scalar:
        return method == TransformMethod::ByteLookup || method == TransformMethod::PairLookup;
    case TransformPath::Avx2:
        return method == TransformMethod::DirectPasses || method == TransformMethod::TriangularLookup;
    case TransformPath::Avx512Vbmi:
        return method == TransformMethod::ByteLookup;
    }
    return false;
}

TransformPath SupportedOrFastest(TransformPath path) {
    return IsTransformPathSupported(path) ? path : FastestTransformPath();
}

}  // namespace

// Only the form the method needs is built; the byte table is the ground
// every table is derived from. Each deciphers as well as the key itself
// does, so each is wiped when the last job that used it ends.
struct KeyedTransform::Forms {
    ByteTable bytes{};
    std::shared_ptr<const PairTable> pairs;
    TriangularTable triangular;
    KeyPasses passes;

    Forms() = default;
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;
    ~Forms() {
        WipeMemory(bytes.data(), bytes.size());
        // Built as a writable table (BuildPairTable) and shared by no one
        // else: only these forms hold it.
        if (pairs) WipeMemory(const_cast<PairTable&>(*pairs).data(), sizeof(PairTable));
        WipeMemory(triangular.entries.data(), triangular.entries.size());
        WipeMemory(passes.first.data(), passes.first.size());
        if (!passes.steps.empty()) WipeMemory(passes.steps.data(), passes.steps.size() * sizeof(KeyPasses::Step));
    }
};

const char* TransformMethodName(TransformMethod method) {
    switch (method) {
    case TransformMethod::ByteLookup:
        return "byte table";
    case TransformMethod::PairLookup:
        return "pair table";
    case TransformMethod::DirectPasses:
        return "direct passes";
    case TransformMethod::TriangularLookup:
        return "triangular table";
    }
    return "unknown";
}

TransformMethod PickedTransformMethod(TransformPath path, std::size_t keyLength) {
    switch (path) {
    // Half the lookups for 128 KiB of table: measured, 1.5 to 1.9 times the
    // byte table's speed, and built in well under a millisecond per job.
    case TransformPath::Scalar:
        return TransformMethod::PairLookup;
    case TransformPath::Avx2:
        return keyLength <= kLongestKeyForPasses ? TransformMethod::DirectPasses : TransformMethod::TriangularLookup;
    case TransformPath::Avx512Vbmi:
        return TransformMethod::ByteLookup;
    }
    return TransformMethod::ByteLookup;
}

KeyedTransform::KeyedTransform(TransformPath path, TransformMethod method, std::shared_ptr<const Forms> forms)
    : m_path(path), m_method(method), m_forms(std::move(forms)) {}

KeyedTransform KeyedTransform::Enciphering(const CipherKey& key) {
    return Enciphering(key, ChosenTransformPath());
}

KeyedTransform KeyedTransform::Deciphering(const CipherKey& key) {
    return Deciphering(key, ChosenTransformPath());
}

KeyedTransform KeyedTransform::Enciphering(const CipherKey& key, TransformPath path) {
    const TransformPath supported = SupportedOrFastest(path);
    return Make(key, TransformDirection::Encipher, supported, PickedTransformMethod(supported, key.Length()));
}

KeyedTransform KeyedTransform::Deciphering(const CipherKey& key, TransformPath path) {
    const TransformPath supported = SupportedOrFastest(path);
    return Make(key, TransformDirection::Decipher, supported, PickedTransformMethod(supported, key.Length()));
}

KeyedTransform KeyedTransform::Make(const CipherKey& key, TransformDirection direction, TransformPath path,
                                    TransformMethod method) {
    const TransformPath supported = SupportedOrFastest(path);
    const TransformMethod chosen =
        PathHasMethod(supported, method) ? method : PickedTransformMethod(supported, key.Length());
    auto forms = std::make_shared<Forms>();
    forms->bytes = direction == TransformDirection::Encipher ? BuildEncipherTable(key) : BuildDecipherTable(key);
    switch (chosen) {
    case TransformMethod::ByteLookup:
        break;
    case TransformMethod::PairLookup:
        forms->pairs = BuildPairTable(forms->bytes);
        break;
    case TransformMethod::DirectPasses:
        forms->passes = BuildKeyPasses(key, direction);
        break;
    case TransformMethod::TriangularLookup:
        forms->triangular = BuildTriangularTable(forms->bytes, direction);
        break;
    }
    return KeyedTransform(supported, chosen, std::move(forms));
}

void KeyedTransform::Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const {
    const Forms& forms = *m_forms;
    switch (m_method) {
    case TransformMethod::ByteLookup:
        if (m_path == TransformPath::Avx512Vbmi) return TransformAvx512Vbmi(forms.bytes, in, out, size);
        return TransformWithBytes(forms.bytes, in, out, size);
    case TransformMethod::PairLookup:
        return TransformWithPairs(*forms.pairs, forms.bytes, in, out, size);
    case TransformMethod::DirectPasses:
        return TransformAvx2Passes(forms.passes, in, out, size);
    case TransformMethod::TriangularLookup:
        return TransformAvx2Triangular(forms.triangular, in, out, size);
    }
}
