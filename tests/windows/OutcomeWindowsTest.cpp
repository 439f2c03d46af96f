// Why a job failed, told from Windows' error codes in the user's language.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "lang/CauseTextTable.h"
#include "outcome/OutcomeCause.h"
#include "outcome/SystemError.h"

namespace {

// Each listed Windows code maps to its slot. In each of the three tables, CauseOfError gives
// exactly that slot's text. Several codes share one slot, such as the two disk-full codes.
TEST(OutcomeWindows, TheCausesPeopleMeetHaveTheirOwnSentence) {
    struct Case {
        DWORD error;
        CauseTextSlot slot;
    };
    for (const Case& known :
         {Case{ERROR_DISK_FULL, CAUSE_NO_SPACE}, Case{ERROR_HANDLE_DISK_FULL, CAUSE_NO_SPACE},
          Case{ERROR_ACCESS_DENIED, CAUSE_NO_RIGHT}, Case{ERROR_WRITE_PROTECT, CAUSE_READ_ONLY},
          Case{ERROR_SHARING_VIOLATION, CAUSE_IN_USE}, Case{ERROR_LOCK_VIOLATION, CAUSE_IN_USE},
          Case{ERROR_NETNAME_DELETED, CAUSE_MEDIUM_GONE}, Case{ERROR_DEV_NOT_EXIST, CAUSE_MEDIUM_GONE},
          Case{ERROR_NOT_READY, CAUSE_MEDIUM_GONE}, Case{ERROR_FILENAME_EXCED_RANGE, CAUSE_NAME_TOO_LONG},
          Case{ERROR_FILE_TOO_LARGE, CAUSE_FILE_TOO_BIG}}) {
        SCOPED_TRACE(known.error);
        EXPECT_EQ(CauseSlotOfSystemError(static_cast<int>(known.error)), known.slot);
        for (const CauseTextTable* table : {&g_causeTextSlovak, &g_causeTextEnglish, &g_causeTextGerman}) {
            EXPECT_EQ(CauseOfError(static_cast<int>(known.error), *table), (*table)[known.slot]);
        }
    }
}

// ERROR_INVALID_FUNCTION has no slot, so the cause is the system's own message in the English
// frame. The checks require some text after the frame, a single line, and no doubled full stop
// where the system text's own full stop meets the frame's.
TEST(OutcomeWindows, AnyOtherErrorIsTheSystemsOwnTextInItsFrame) {
    const std::string cause = CauseOfError(ERROR_INVALID_FUNCTION, g_causeTextEnglish, "en");
    EXPECT_EQ(CauseSlotOfSystemError(ERROR_INVALID_FUNCTION), std::nullopt);
    EXPECT_TRUE(cause.starts_with("The system reports: ")) << cause;
    EXPECT_GT(cause.size(), std::string("The system reports: .").size()) << cause;
    EXPECT_EQ(cause.find('\n'), std::string::npos) << cause;
    EXPECT_EQ(cause.find(".."), std::string::npos) << cause;
}

}  // namespace
