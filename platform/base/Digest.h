#pragma once
// Message digests: MD5 (RFC 1321) and SHA-256 (FIPS 180-4), over a whole buffer at once.
// Module of the host layer's base; it may use only the C++ standard library and the C library.
#include <cstddef>
#include <cstdint>

namespace host {

void md5(const void* data, size_t size, uint8_t out[16]);
// On the CPU's SHA instructions where it has them (chosen once at start), else portable code.
void sha256(const void* data, size_t size, uint8_t out[32]);

namespace digest {

// A SHA-256 block routine: `count` whole 64-byte blocks into the eight state words.
using Sha256Blocks = void (*)(uint32_t state[8], const uint8_t* blocks, size_t count);
Sha256Blocks sha256Portable();
// Null when the CPU lacks the SHA instructions.
Sha256Blocks sha256Extensions();
// The digest through one routine (tests compare them).
void sha256With(Sha256Blocks blocks, const void* data, size_t size, uint8_t out[32]);

}  // namespace digest

}  // namespace host
