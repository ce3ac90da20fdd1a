#pragma once
// Builders of tarn_psp save data for tests, fuzz seeds and tools: tagged save blocks laid out
// from a buffer start on a 16-byte boundary (zero padding, head marker 0xA5A5A5A5, tag, size,
// the data, zero tail padding to the next word, tail marker 0x96969696), and the 21 play
// records of 624 bytes.
// Tool module; it may use the C++ standard library.
#include <cstdint>
#include <string>
#include <vector>

namespace tarnfix {

struct SaveBlock {
    std::string tag;  // four characters
    std::vector<uint8_t> data;
};

// The blocks one after the other, as the game writes them into a 16-aligned buffer.
std::vector<uint8_t> saveStream(const std::vector<SaveBlock>& blocks);

struct PlayEvent {
    int8_t type;
    int16_t value;
};
// 13,104 bytes of play records: record 0 holds `name` and its history (newest first), its
// counter and its group counters.
std::vector<uint8_t> playRecords(const std::string& name, const std::vector<PlayEvent>& history,
                                 uint16_t counter, const std::vector<int16_t>& groupCounts);

}  // namespace tarnfix
