/*
 * Lays out save data as little-endian bytes at fixed or computed offsets. `saveStream` grows one
 * buffer block by block, each position depending on where the previous block ended, while
 * `playRecords` fills record 0 of a zeroed array and leaves the other records zero.
 */
#include "tools/tarnfixtures/SaveBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

// Writes in place without growing `b`, so the four bytes at `at` must already exist.
void putWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The first character lands in the high byte, so `putWord` stores "ABCD" as the bytes D, C, B, A.
// Short tags are filled with spaces, longer ones cut.
uint32_t tagWord(const std::string& tag) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | uint8_t(i < tag.size() ? tag[i] : ' ');
    return v;
}

}  // namespace

std::vector<uint8_t> saveStream(const std::vector<SaveBlock>& blocks) {
    std::vector<uint8_t> out;
    for (const SaveBlock& block : blocks) {
        // The data starts on the first 16-byte boundary that leaves room for the 12-byte head.
        const size_t data = (out.size() + 12 + 15) & ~size_t(15);
        const size_t size = block.data.size();
        // Ranges from 1 to 4, never 0: 5 bytes of data get 3 zeros, 8 bytes get 4. After a first
        // block of 5 bytes the stream is 28 long, and the next data starts at 48.
        const size_t pad = 4 - size % 4;
        out.resize(data + size + pad + 4, 0);
        putWord(out, data - 12, 0xA5A5A5A5u);
        putWord(out, data - 8, tagWord(block.tag));
        putWord(out, data - 4, uint32_t(size));
        std::copy(block.data.begin(), block.data.end(), out.begin() + long(data));
        putWord(out, data + size + pad, 0x96969696u);
    }
    return out;
}

std::vector<uint8_t> playRecords(const std::string& name, const std::vector<PlayEvent>& history,
                                 uint16_t counter, const std::vector<int16_t>& groupCounts) {
    std::vector<uint8_t> out(21 * 624, 0);
    std::memcpy(out.data(), name.data(), std::min<size_t>(name.size(), 32));
    // Twenty events fill the three arrays exactly: values end at 180, where the types begin, and
    // types end at 200, where the counter begins. Later events are dropped.
    for (size_t i = 0; i < history.size() && i < 20; ++i) {
        putWord(out, 56 + 4 * i, 20100101u);
        const uint16_t v = uint16_t(history[i].value);
        out[140 + 2 * i] = uint8_t(v);
        out[141 + 2 * i] = uint8_t(v >> 8);
        out[180 + i] = uint8_t(history[i].type);
    }
    out[200] = uint8_t(counter);
    out[201] = uint8_t(counter >> 8);
    for (size_t g = 0; g < groupCounts.size() && g < 11; ++g) {
        const uint16_t v = uint16_t(groupCounts[g]);
        out[334 + 2 * g] = uint8_t(v);
        out[335 + 2 * g] = uint8_t(v >> 8);
    }
    return out;
}

}  // namespace tarnfix
