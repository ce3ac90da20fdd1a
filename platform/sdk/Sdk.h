#pragma once
// SDK support libraries of the console as the games call them: deflate, zlib and gzip inflate
// with Adler-32 and CRC-32, MD5, the SFMT-11213 generator, the C library generator and
// UTF-8/UTF-16 conversion.
// Module of the host layer; it may use platform/base, platform/mem, libdeflate and zlib (streamed
// inflate only).
#include "platform/sdk/CRand.h"
#include "platform/sdk/Ccc.h"
#include "platform/sdk/Deflate.h"
#include "platform/sdk/Md5.h"
#include "platform/sdk/Sfmt11213.h"
