#pragma once
// Scalar types of the console's system interfaces, as the platform's calls use them.
// Module of the host layer's base; it may use only the C++ standard library.
#include <cstddef>
#include <cstdint>

using SceUID = int32_t;
using SceSize = uint32_t;
using SceSSize = int32_t;
using SceUInt = uint32_t;
using SceInt32 = int32_t;
using SceUInt32 = uint32_t;
using SceInt64 = int64_t;
using SceUInt64 = uint64_t;
using SceOff = int64_t;
using SceMode = int32_t;
using SceChar8 = char;
using SceUChar8 = uint8_t;
using SceUShort16 = uint16_t;
using SceWChar16 = uint16_t;
