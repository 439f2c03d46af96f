#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/BlockTransform.h"
#include "cipher/ByteTable.h"
#include "cipher/CipherKey.h"
#include "cipher/TransformForms.h"

// How a path works through the key. The scalar path looks bytes up in a
// table of single bytes or of byte pairs; the AVX2 path applies the key's
// passes directly, which is cheaper for a short key, or looks up the
// 128-entry triangular table; the AVX-512 path permutes with the byte table.
enum class TransformMethod {
    ByteLookup,
    PairLookup,
    DirectPasses,
    TriangularLookup
};

const char* TransformMethodName(TransformMethod method);

// The method a path takes for a key of the given length.
TransformMethod PickedTransformMethod(TransformPath path, std::size_t keyLength);

// One key's transform in one direction, ready for whole blocks on one path.
// It never changes once made, so one object may serve several threads at
// once, and copies share what was built.
class KeyedTransform {
public:
    // On the path of this process (ChosenTransformPath).
    static KeyedTransform Enciphering(const CipherKey& key);
    static KeyedTransform Deciphering(const CipherKey& key);

    // On the given path, or on the fastest one if the processor lacks it.
    static KeyedTransform Enciphering(const CipherKey& key, TransformPath path);
    static KeyedTransform Deciphering(const CipherKey& key, TransformPath path);

    // With the given method too, for tests and measurements; a method the
    // path does not have gives the path's own pick.
    static KeyedTransform Make(const CipherKey& key, TransformDirection direction, TransformPath path,
                               TransformMethod method);

    // out[i] = the transform of in[i] for i < size; in and out may be the
    // same block, but must not overlap otherwise.
    void Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const;

    TransformPath Path() const { return m_path; }
    TransformMethod Method() const { return m_method; }

private:
    struct Forms;

    KeyedTransform(TransformPath path, TransformMethod method, std::shared_ptr<const Forms> forms);

    TransformPath m_path;
    TransformMethod m_method;
    std::shared_ptr<const Forms> m_forms;
};
