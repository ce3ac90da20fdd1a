#pragma once
// Sample pictures of the save data and the install data: the icons (files 88 and 90) and the
// picture (file 92) as PNG files.
// Tool module; it uses zlib.
#include <cstdint>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// An 8-bit RGB PNG of width x height filled with `rgb` (0xRRGGBB).
Bytes solidPng(int32_t width, int32_t height, uint32_t rgb);

}  // namespace stdfix
