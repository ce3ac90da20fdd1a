#pragma once
// Component 22 of the match engine: a fixed table of 62 entries in seven categories, each on a
// page of at most 12 slots of its category with one flag, and one state word per entry.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

struct PkbSlotEntry {
    int32_t category;  // 0-6
    int32_t flag;      // 0 or 1
    int32_t page;
    int32_t slot;  // 0-11
};

class PkbSlotTable : public PkbComponent {
  public:
    static constexpr int32_t kId = 22;
    static constexpr int32_t kEntries = 62;
    static constexpr int32_t kCategories = 7;
    static constexpr int32_t kPages = 5;
    static constexpr int32_t kSlotsPerPage = 12;

    PkbSlotTable();

    const PkbSlotEntry& Entry(int32_t i) const { return entry_[i]; }
    int32_t& State(int32_t i) { return state_[i]; }
    int32_t CurrentPage(int32_t category) const { return currentPage_[category]; }
    int32_t SlotCount(int32_t category, int32_t page) const { return slotCount_[category][page]; }
    // Makes the component of id 22 for the registry.
    static PkbComponent* Make();

  private:
    uint8_t spare_ = 0;
    int32_t words_[3] = {0, 0, 0};
    int32_t state_[kEntries] = {};
    PkbSlotEntry entry_[kEntries] = {};
    int32_t currentPage_[kCategories] = {};
    int32_t slotCount_[kCategories][kPages] = {};
};
