#pragma once
// Lays out node parameter data in a block of guest memory: cell arrays (cell k's value is the
// word at byte 8k + 4), key lists {key count, address of the key cells} whose cells point at a
// cell holding the key record's address, and node definitions. Addresses are guest addresses.
// Tool module; it may use platform/mem and the C++ standard library.
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarnfix {

// The bits of a float as a cell value.
inline uint32_t cellFloat(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

class NodeCellBuilder {
  public:
    // Over `size` bytes of guest memory at `base` (16-byte aligned).
    NodeCellBuilder(uint32_t base, uint32_t size) : base_(base), size_(size) {}

    // A cell array with these values; its address (0 when the block is full).
    uint32_t Cells(const std::vector<uint32_t>& values);
    // Raw words; their address.
    uint32_t Words(const std::vector<uint32_t>& words);
    // A key list of these key records (each a cell array); the list's address.
    uint32_t KeyList(const std::vector<std::vector<uint32_t>>& records);
    // A node definition {flags, type 0, value 0, start, end, cell count 0, parameter cells};
    // its address.
    uint32_t Definition(uint32_t flags, float start, float end, uint32_t params);

  private:
    uint32_t base_;
    uint32_t size_;
    uint32_t used_ = 0;
};

}  // namespace tarnfix
