// Why a job failed, in the window's message box, in the window's language.

#include <filesystem>
#include <string>

#include "ZenfilDialogFixture.h"
#include "cipher/FileJob.h"
#include "lang/CauseTextTable.h"
#include "lang/CliTextTable.h"
#include "res/ResourceIds.h"

namespace fs = std::filesystem;

namespace {

class OutcomeCauseWindowTest : public ZenfilDialogTest {};

// A name one byte longer than the file system takes once "koD_" is before
// it: refused before the first byte, with the limit, in each language.
TEST_F(OutcomeCauseWindowTest, ANameTooLongForTheFileSystemIsRefusedWithItsLimit) {
    const std::string name(255 - EncryptPrefix.size() + 1, 'n');
    const fs::path file = WriteFile(name, "data");
    const struct {
        const char* setting;
        UiLanguage language;
    } cases[] = {{"eng", UILANG_ENGLISH}, {"svk", UILANG_SLOVAK}, {"deu", UILANG_GERMAN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        dialog.reset();
        messages.clear();
        WriteSetting(c.setting);
        OpenDialog();
        Command(IDC_ENCRYPT);
        ChooseNext(file);
        Command(IDC_OPEN);
        TypeKey("Kľúč");
        Command(IDC_START);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, WithDetail((*CauseTextsOf(c.language))[CAUSE_REFUSED_NAME_TOO_LONG], "255"));
        EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONWARNING));
    }
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path(), file) << "nothing but the source";
    }
}

}  // namespace
