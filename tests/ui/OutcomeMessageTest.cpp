// The outcomes a dialog cannot easily provoke: a read or write that fails
// during the job, a key the job refuses, and a job stopped while it runs.

#include <gtest/gtest.h>

#include "lang/TextTable.h"
#include "ui/OutcomeMessage.h"

namespace {

TEST(OutcomeMessage, NewOutcomesHaveTheirOwnTextInEveryLanguage) {
    const struct {
        JobResult result;
        TextSlot slot;
        UINT style;
    } cases[] = {{JR_IO_FAILED, TXT_IO_FAILED, MB_ICONWARNING},
                 {JR_KEY_INVALID, TXT_KEY_INVALID, MB_ICONWARNING},
                 {JR_STOPPED, TXT_STOPPED, MB_ICONINFORMATION},
                 {JR_LINK_REFUSED, TXT_LINK_REFUSED, MB_ICONWARNING}};
    for (const auto& c : cases) {
        for (const bool encrypting : {true, false}) {
            const OutcomeMessage message = OutcomeMessageFor(c.result, encrypting);
            EXPECT_EQ(message.slot, c.slot);
            EXPECT_EQ(message.style, c.style);
        }
        for (const TextTable* table : {&g_textEnglish, &g_textSlovak, &g_textGerman}) {
            EXPECT_FALSE((*table)[c.slot].empty());
            EXPECT_NE((*table)[c.slot], (*table)[TXT_OPEN_ERROR]);
        }
    }
    EXPECT_EQ(g_textEnglish[TXT_IO_FAILED], "The file could not be read or written completely. Nothing was changed.");
}

}  // namespace
