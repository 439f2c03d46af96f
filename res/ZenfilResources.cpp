/*
 * Gathers every resource builder into a single set that is made once and then shared.
 */
#include "res/ZenfilResources.h"

#include "res/AboutPicture.h"
#include "res/AppIcon.h"
#include "res/DialogTemplates.h"
#include "res/LanguageMenus.h"
#include "res/StringTable.h"

namespace {

ResourceSet MakeResources() {
    ResourceSet set;
    set.dialogs = {MakeAboutDialogTemplate(), MakeMainDialogTemplate(), MakeHelpSkTemplate(), MakeHelpEnTemplate(),
                   MakeHelpDeTemplate()};
    set.menus = MakeLanguageMenus();
    set.strings = MakeStringTable();
    set.icons = {MakeAppIcon()};
    set.bitmaps = {MakeAboutPicture()};
    return set;
}

}  // namespace

const ResourceSet& ZenfilResources() {
    // A function-local static: built on the first call under C++'s thread-safe initialization,
    // then returned by reference to every later caller.
    static const ResourceSet resources = MakeResources();
    return resources;
}
