#include "tools/tarnfixtures/NodeCellBuilder.h"

#include "platform/mem/GuestMemory.h"

namespace tarnfix {

uint32_t NodeCellBuilder::Words(const std::vector<uint32_t>& words) {
    const uint32_t bytes = uint32_t(words.size() * 4 + 15) & ~15u;
    if (used_ + bytes > size_ || words.empty())
        return 0;
    const uint32_t at = base_ + used_;
    std::memcpy(guest::toHost(at), words.data(), words.size() * 4);
    used_ += bytes;
    return at;
}

uint32_t NodeCellBuilder::Cells(const std::vector<uint32_t>& values) {
    std::vector<uint32_t> words;
    for (uint32_t v : values) {
        words.push_back(0);
        words.push_back(v);
    }
    return Words(words);
}

uint32_t NodeCellBuilder::KeyList(const std::vector<std::vector<uint32_t>>& records) {
    std::vector<uint32_t> keyCells;
    for (const auto& r : records)
        keyCells.push_back(Cells({Cells(r)}));
    const uint32_t cells = records.empty() ? 0 : Cells(keyCells);
    return Words({uint32_t(records.size()), cells});
}

uint32_t NodeCellBuilder::Definition(uint32_t flags, float start, float end, uint32_t params) {
    return Words({flags, 0, 0, cellFloat(start), cellFloat(end), 0, params});
}

}  // namespace tarnfix
