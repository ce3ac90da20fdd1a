#pragma once
// A buffer record of the application's data: a share of a block it does not own, with four
// words and four halfwords of its own. A table of 21 shares one block of 13104 bytes.
#include <cstdint>

constexpr int32_t kDataSlotCount = 21;
constexpr uint32_t kDataSlotShareSize = 624;
constexpr uint32_t kDataSlotBlockSize = 13104;

class DataSlot {
  public:
    DataSlot() = default;
    // The block stays its owner's.
    virtual ~DataSlot() { buffer = nullptr; }
    DataSlot(const DataSlot&) = delete;
    DataSlot& operator=(const DataSlot&) = delete;

    uint8_t* buffer = nullptr;
    int32_t values[4] = {};
    int16_t halves[4] = {};
};

// Hands a block of 13104 bytes to a table: clears it and gives slot i the share at i x 624.
void DataSlotAssignBlock(DataSlot (&slots)[kDataSlotCount], void* block);
