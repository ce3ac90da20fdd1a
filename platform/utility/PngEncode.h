#pragma once
// PNG pictures built in memory (the utilities write them through sceIo), with text chunks.
// Part of platform/utility.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host::utility {

// 8-bit RGB rows (width x height x 3) with UTF-8 text chunks (keyword, text); empty on failure.
// The picture is built in host memory.
HostVector<uint8_t> encodePng(const uint8_t* rgb, int width, int height,
                              const std::vector<std::pair<std::string, std::string>>& texts);

}  // namespace host::utility
