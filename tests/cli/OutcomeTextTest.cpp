// What the terminal program says for each way a job ends, in both
// directions: the sentences the window says too, since both take the slot
// from one function; the table here is written out by hand, so that a slot
// moved to another outcome shows.

#include <gtest/gtest.h>

#include "outcome/OutcomeText.h"

namespace {

TEST(OutcomeText, EachOutcomeHasItsOwnSentenceInEachDirection) {
    const struct Case {
        JobResult result;
        TextSlot enciphering;
        TextSlot deciphering;
    } cases[] = {
        {JR_DONE, TXT_ENCRYPTED, TXT_DECRYPTED},
        {JR_KEY_TOO_SHORT, TXT_KEY_TOO_SHORT, TXT_KEY_TOO_SHORT},
        {JR_NO_PREFIX, TXT_NO_PREFIX, TXT_NO_PREFIX},
        {JR_INPUT_OPEN_FAILED, TXT_NOTHING_TO_ENCRYPT, TXT_NOTHING_TO_DECRYPT},
        {JR_OUTPUT_OPEN_FAILED, TXT_OPEN_ERROR, TXT_OPEN_ERROR},
        {JR_IO_FAILED, TXT_IO_FAILED, TXT_IO_FAILED},
        {JR_KEY_INVALID, TXT_KEY_INVALID, TXT_KEY_INVALID},
        {JR_STOPPED, TXT_STOPPED, TXT_STOPPED},
        {JR_LINK_REFUSED, TXT_LINK_REFUSED, TXT_LINK_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "outcome " << c.result);
        EXPECT_EQ(OutcomeTextSlot(c.result, true), c.enciphering);
        EXPECT_EQ(OutcomeTextSlot(c.result, false), c.deciphering);
    }
}

}  // namespace
