// The outcomes a dialog cannot easily provoke: a read or write that fails
// during the job, a key the job refuses, and a job stopped while it runs.

#include <gtest/gtest.h>

#include <cerrno>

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

// The temporary's name may hold a right-to-left override or a newline: the
// message shows them as the path field does, so the name reads as it is.
TEST(OutcomeMessage, ATemporaryLeftBehindIsNamedWithVisibleStandIns) {
    JobOutcome outcome = JobOutcome::Failed(JR_IO_FAILED, EIO);
    outcome.leftBehind = "/media/stick/.zenfil-report\u202Efdp.exe\nx";
    const OutcomeMessage message = OutcomeMessageFor(outcome, true, g_textEnglish, UILANG_ENGLISH);
    EXPECT_NE(message.text.find("/media/stick/.zenfil-report\uFFFDfdp.exe\u240Ax"), std::string::npos) << message.text;
}

}  // namespace
