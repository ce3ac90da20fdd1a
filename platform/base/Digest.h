#pragma once
// Message digests: MD5 (RFC 1321) and SHA-256 (FIPS 180-4), over a whole buffer at once.
// Module of the host layer's base; it may use only the C++ standard library and the C library.
#include <cstddef>
#include <cstdint>

namespace host {

void md5(const void* data, size_t size, uint8_t out[16]);
void sha256(const void* data, size_t size, uint8_t out[32]);

}  // namespace host
