// The terminal program says what the window says for every outcome.

#include <gtest/gtest.h>

#include "outcome/OutcomeText.h"
#include "ui/OutcomeMessage.h"

namespace {

TEST(OutcomeText, NamesTheWindowsTextForEveryOutcomeAndDirection) {
    for (int result = JR_DONE; result <= JR_LINK_REFUSED; ++result) {
        for (const bool encrypting : {true, false}) {
            EXPECT_EQ(OutcomeTextSlot(static_cast<JobResult>(result), encrypting),
                      OutcomeMessageFor(static_cast<JobResult>(result), encrypting).slot)
                << "outcome " << result << (encrypting ? " enciphering" : " deciphering");
        }
    }
}

}  // namespace
