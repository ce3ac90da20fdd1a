#pragma once
// The part factory of the battle screens built from layouts: labels for layout type 3 with
// variant 100, 60-column text lines (5), groups with a zeroed record table (6); the server's
// defaults for the rest. One instance for the program's life.
#include <cstdint>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"

// A group part with a table of 32 records of three words, zeroed.
class SlgIfRecordGroup : public IfPartsGroup {
  public:
    static constexpr int kRecords = 32;
    using IfPartsGroup::IfPartsGroup;
    const int32_t* GetRecord(int i) const { return i >= 0 && i < kRecords ? records_[i] : nullptr; }

  private:
    int32_t records_[kRecords][3] = {};
};

class SlgIfPartFactory : public IfPartsFactoryEx {
  public:
    static SlgIfPartFactory& Instance();

    // Type 3: a label for variant 100, else the default part.
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    // Type 5: a line of 60 columns of font text.
    IfParts* CreateText(const IfPartsDesc& desc) override;
    // Type 6.
    IfParts* CreateListGroup(const IfPartsDesc& desc) override;
};
