#pragma once
// The kit's compressed member format: "CRILAYLA", the unpacked size beyond the first 256
// bytes and the coded size (both little endian), the coded bits (read from their last byte
// backwards, each byte most significant bit first), then the first 256 unpacked bytes as they
// are. The code fills the output from its end: a 0 bit and 8 bits give a literal; a 1 bit, a
// 13-bit distance (plus 3, towards the end) and a length of 3 plus fields of 2, 3, 5 and 8 bits
// (each read only while the previous one is all ones), then further 8-bit fields while 255.
#include <cstddef>
#include <cstdint>

namespace kit {

constexpr size_t kCpkRawPrefix = 0x100;

bool cpkIsCompressed(const uint8_t* p, size_t size);
// Unpacked size of a compressed member, -1 when the header is malformed or does not fit.
int64_t cpkUnpackedSize(const uint8_t* p, size_t size);
// Unpacks into dst (capacity bytes). False on corrupt or truncated data or a short
// destination; nothing is written past dst + capacity and nothing read past p + size.
bool cpkDecompress(const uint8_t* p, size_t size, uint8_t* dst, size_t capacity);

}  // namespace kit
