#pragma once
// The part factory of the battle result screen: labels and text for layout type 3, count-up
// numbers (4), 60-column text lines (5), groups with a zeroed record table (6) and the
// server's kind-13 part; one instance for the program's life.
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

class SlgIfResultPartFactory : public IfPartsFactoryEx {
  public:
    static SlgIfResultPartFactory& Instance();

    // Type 3: a label over a sprite set with its texture, or without a texture; a text part
    // for a texture without sprite set.
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    // Type 4: a number revealed one glyph at a time (message 9 when it is whole).
    IfParts* CreateNumber(const IfPartsDesc& desc) override;
    // Type 5: a line of 60 columns of font text.
    IfParts* CreateText(const IfPartsDesc& desc) override;
    // Type 6.
    IfParts* CreateListGroup(const IfPartsDesc& desc) override;
};
