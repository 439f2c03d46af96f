#pragma once

#include <vector>

#include "platform/Resources.h"

std::vector<StringResource> MakeStringTable();
