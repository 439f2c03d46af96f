#include "res/LanguageMenus.h"

#include "res/ResourceIds.h"

namespace {

struct MenuTexts {
    int menuId;
    const char* languageMenu;
    const char* helpMenu;
    const char* helpItem;
    const char* aboutItem;
};

// The language commands read the same in every menu, each in its own
// language, so that a user who cannot read the current one still finds his.
MenuTemplate MakeMenu(const MenuTexts& texts) {
    return MenuTemplate{
        texts.menuId,
        {
            {texts.languageMenu,
             0,
             {{"&Slovensky", ID_LANG_SLOVAK, {}}, {"&English", ID_LANG_ENGLISH, {}}, {"&Deutch", ID_LANG_GERMAN, {}}}},
            {texts.helpMenu, 0, {{texts.helpItem, ID_HELP_INFO, {}}, {texts.aboutItem, ID_HELP_ABOUT, {}}}},
        },
    };
}

}  // namespace

std::vector<MenuTemplate> MakeLanguageMenus() {
    return {
        MakeMenu({IDR_MENU_EN, "&Language", "&Help", "&Help && info", "&About programme Zenfil"}),
        MakeMenu({IDR_MENU_SK, "&Jazyk", "&Pomoc", "&Pomoc a info", "&O programe Zenfil"}),
        MakeMenu({IDR_MENU_DE, "&Sprache", "&Hilfe", "&Hilfe", "&Um programm Zenfil"}),
    };
}
