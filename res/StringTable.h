/*
 * Declares the builder of the program's string table.
 */
#pragma once

#include <vector>

#include "platform/core/Resources.h"

std::vector<StringResource> MakeStringTable();
