#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "cipher/BlockTransform.h"

namespace {

const TransformPath kAllPaths[] = {TransformPath::Scalar, TransformPath::Avx2, TransformPath::Avx512Vbmi};

TEST(BlockTransformTest, TheFastestPathIsSupportedAndNoSupportedPathIsFaster) {
    const TransformPath fastest = FastestTransformPath();
    EXPECT_TRUE(IsTransformPathSupported(fastest)) << TransformPathName(fastest);
    for (TransformPath path : kAllPaths) {
        if (IsTransformPathSupported(path)) {
            EXPECT_LE(static_cast<int>(path), static_cast<int>(fastest));
        }
    }
}

// A named path the processor has is taken; one it lacks, an unknown name or
// no setting at all give the fastest path.
TEST(BlockTransformTest, TheSettingNamesAPath) {
    struct Case {
        const char* setting;
        std::optional<TransformPath> named;
    };
    const Case cases[] = {
        {"scalar", TransformPath::Scalar},
        {"avx2", TransformPath::Avx2},
        {"avx512", TransformPath::Avx512Vbmi},
        {"AVX2", TransformPath::Avx2},
        {"Scalar", TransformPath::Scalar},
        {"nonsense", std::nullopt},
        {"avx", std::nullopt},
        {"avx2 ", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        const TransformPath expected =
            c.named && IsTransformPathSupported(*c.named) ? *c.named : FastestTransformPath();
        EXPECT_EQ(TransformPathFor(c.setting), expected);
    }
}

// ctest runs this once more under each value of the setting.
TEST(BlockTransformTest, TheProcessFollowsItsSetting) {
    EXPECT_EQ(ChosenTransformPath(), TransformPathFor(std::getenv("ZENFIL_TRANSFORM")));
}

}  // namespace
