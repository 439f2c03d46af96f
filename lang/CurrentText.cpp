/*
 * Defines the current text table; {} leaves every slot an empty string.
 */
#include "lang/TextTable.h"

TextTable g_textCurrent{};
