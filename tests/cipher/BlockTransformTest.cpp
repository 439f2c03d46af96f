#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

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

struct Setting {
    const char* value;
    std::optional<TransformPath> named;
};

// What each value of ZENFIL_TRANSFORM names, written out by hand.
const Setting kSettings[] = {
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

// A named path the processor has is taken; one it lacks, an unknown name or
// no setting at all give the fastest path.
TransformPath ExpectedPathFor(const Setting& setting) {
    return setting.named && IsTransformPathSupported(*setting.named) ? *setting.named : FastestTransformPath();
}

TEST(BlockTransformTest, TheSettingNamesAPath) {
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.value ? setting.value : "(none)");
        EXPECT_EQ(TransformPathFor(setting.value), ExpectedPathFor(setting));
    }
}

// ctest runs this once more under each value of the setting (see the
// table); a value the table lacks is a test run set up wrongly.
TEST(BlockTransformTest, TheProcessTakesThePathItsSettingNames) {
    const char* value = std::getenv("ZENFIL_TRANSFORM");
    const auto setting = std::find_if(std::begin(kSettings), std::end(kSettings), [value](const Setting& known) {
        return value == nullptr ? known.value == nullptr
                                : known.value != nullptr && std::string_view(known.value) == value;
    });
    ASSERT_NE(setting, std::end(kSettings)) << "ZENFIL_TRANSFORM=" << value << " is not in the table";
    EXPECT_EQ(ChosenTransformPath(), ExpectedPathFor(*setting)) << TransformPathName(ChosenTransformPath());
}

}  // namespace
