#pragma once
// MD5 digest (RFC 1321) as the console's MD5 library offers it.
// Module of the host layer (platform/sdk); it may use platform/base.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int32_t SCE_MD5_ERROR_INVALID_POINTER = int32_t(0x80000103);
constexpr int32_t SCE_MD5_ERROR_FAILED = int32_t(0x80000001);

// The 16-byte digest of `size` bytes at `data` (null data with size 0 is the empty message).
// Returns 0, or an error code with the digest untouched.
int sceMd5Digest(const void* data, SceSize size, SceUChar8 digest[16]);
