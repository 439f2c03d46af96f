#include "res/StringTable.h"

#include "res/ResourceIds.h"

// The system menu's About item stays Slovak whatever the language: it is
// added once, when the window opens, and never renamed.
std::vector<StringResource> MakeStringTable() {
    return {
        {IDS_SYS_ABOUT, "O programe Z&enfil..."},
    };
}
