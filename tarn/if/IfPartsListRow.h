#pragma once
// The list row (kind 8): a list item that lays out one row of a unit or object list from a
// row record over its child parts 0..4 (name text, mark, member colour, icon frame, number).
#include <cstdint>

#include "tarn/if/IfPartsGroup.h"

struct IfListRowRecord {
    const char* name = nullptr;
    int16_t value = 0;
    int8_t member = 0;     // member index (0..3) for the colour mark
    uint8_t flagByte = 0;  // unit rows: the icon frame's motion; object rows: the owner side
    uint8_t digit = 0;     // object rows: the number shown as '1' + digit
    uint16_t flags = 0;    // 1 and 2: the mark's column; 4: disabled
    int32_t icon = 0;      // 0..13: the icon cell
    int32_t kind = -1;     // -1 a unit row, 0..2 object rows
};

// Whether a network match runs (the battle interface installs it; none: offline).
void IfSetNetworkMatchQuery(int (*query)());

class IfPartsListRow : public IfPartsButton {
  public:
    static constexpr uint32_t kDisabled = 0x80000;
    static constexpr int32_t kIcons = 14;

    using IfPartsButton::IfPartsButton;
    IfParts* CreateSameKind(int16_t idOffset) override;
    // Lays the row out; nothing without a record.
    void UpdateRow(const IfListRowRecord* record);
    void SetRowData(const void* row) override {
        UpdateRow(static_cast<const IfListRowRecord*>(row));
    }

  private:
    IfParts* child(int32_t i) const;
    void unitRow(const IfListRowRecord& r);
    void objectRow(const IfListRowRecord& r);
};
