#pragma once
// The part factory of the battle screens built from layouts: labels and picture forms for layout
// type 3 by variant, 60-column text lines (5), groups with a zeroed record table (6); the
// server's defaults for the rest. One instance for the program's life.
#include <cstdint>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsTextBase.h"

// A group part with a table of 32 records of three words, zeroed.
class SlgIfRecordGroup : public IfPartsGroup {
  public:
    static constexpr int kRecords = 32;
    using IfPartsGroup::IfPartsGroup;
    const int32_t* GetRecord(int i) const { return i >= 0 && i < kRecords ? records_[i] : nullptr; }

  private:
    int32_t records_[kRecords][3] = {};
};

// The text part of layout type 3, variant 104: a font text with a changed word and a list item
// (both 0 at first).
class SlgIfListText : public IfPartsFontText {
  public:
    using IfPartsFontText::IfPartsFontText;
    void MarkChanged() { changed_ = 1; }
    int32_t IsChanged() const { return changed_; }
    int32_t GetListItem() const { return listItem_; }

  private:
    int32_t changed_ = 0;
    int32_t listItem_ = 0;
};

class SlgIfPartFactory : public IfPartsFactoryEx {
  public:
    static SlgIfPartFactory& Instance();

    // Type 3 by variant: 100 a label, 102 a picture with a colour factor (1, 1, 1), 103 a
    // picture with four zeroed fields, 104 the list text; the default part for the others
    // (layouts give 100 with sprite data and 0 without, and a sprite-less element keeps its
    // picture).
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    // Type 5: a line of 60 columns of font text.
    IfParts* CreateText(const IfPartsDesc& desc) override;
    // Type 6.
    IfParts* CreateListGroup(const IfPartsDesc& desc) override;
};
