#include "cipher/KeyedTransform.h"

#include <utility>

#include "cipher/BlockTransformPaths.h"
#include "cipher/ByteCipher.h"

namespace {

// Up to this key length the AVX2 path applies the passes directly: each
// pass costs two operations per vector, the triangular table a fixed 29,
// of which its eight shuffles compete for fewer execution ports.
constexpr std::size_t kLongestKeyForPasses = 10;

bool PathHasMethod(TransformPath path, TransformMethod method) {
    switch (path) {
    case TransformPath::Scalar: return method == TransformMethod::ByteTable || method == TransformMethod::PairTable;
    case TransformPath::Avx2: return method == TransformMethod::KeyPasses || method == TransformMethod::TriangularTable;
    case TransformPath::Avx512Vbmi: return method == TransformMethod::ByteTable;
    }
    return false;
}

TransformPath SupportedOrFastest(TransformPath path) {
    return IsTransformPathSupported(path) ? path : FastestTransformPath();
}

}  // namespace

// Only the form the method needs is built; the byte table is the ground
// every table is derived from.
struct KeyedTransform::Forms {
    ByteTable bytes{};
    std::shared_ptr<const PairTable> pairs;
    TriangularTable triangular;
    KeyPasses passes;
};

const char* TransformMethodName(TransformMethod method) {
    switch (method) {
    case TransformMethod::ByteTable: return "byte table";
    case TransformMethod::PairTable: return "pair table";
    case TransformMethod::KeyPasses: return "key passes";
    case TransformMethod::TriangularTable: return "triangular table";
    }
    return "unknown";
}

TransformMethod PickedTransformMethod(TransformPath path, std::size_t keyLength) {
    switch (path) {
    case TransformPath::Scalar: return TransformMethod::ByteTable;
    case TransformPath::Avx2:
        return keyLength <= kLongestKeyForPasses ? TransformMethod::KeyPasses : TransformMethod::TriangularTable;
    case TransformPath::Avx512Vbmi: return TransformMethod::ByteTable;
    }
    return TransformMethod::ByteTable;
}

KeyedTransform::KeyedTransform(TransformPath path, TransformMethod method, std::shared_ptr<const Forms> forms)
    : m_path(path), m_method(method), m_forms(std::move(forms)) {}

KeyedTransform KeyedTransform::Enciphering(const CipherKey& key) { return Enciphering(key, ChosenTransformPath()); }

KeyedTransform KeyedTransform::Deciphering(const CipherKey& key) { return Deciphering(key, ChosenTransformPath()); }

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
    case TransformMethod::ByteTable: break;
    case TransformMethod::PairTable: forms->pairs = BuildPairTable(forms->bytes); break;
    case TransformMethod::KeyPasses: forms->passes = BuildKeyPasses(key, direction); break;
    case TransformMethod::TriangularTable: forms->triangular = BuildTriangularTable(forms->bytes, direction); break;
    }
    return KeyedTransform(supported, chosen, std::move(forms));
}

void KeyedTransform::Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const {
    const Forms& forms = *m_forms;
    switch (m_method) {
    case TransformMethod::ByteTable:
        if (m_path == TransformPath::Avx512Vbmi) return TransformAvx512Vbmi(forms.bytes, in, out, size);
        return TransformWithBytes(forms.bytes, in, out, size);
    case TransformMethod::PairTable: return TransformWithPairs(*forms.pairs, forms.bytes, in, out, size);
    case TransformMethod::KeyPasses: return TransformAvx2Passes(forms.passes, in, out, size);
    case TransformMethod::TriangularTable: return TransformAvx2Triangular(forms.triangular, in, out, size);
    }
}
