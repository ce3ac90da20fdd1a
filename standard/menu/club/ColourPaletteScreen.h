#pragma once
// ColourPaletteScreen: the 84-colour palette of the emblem and kit designers (pack 146), a list
// of 84 swatch rows in a 12 by 7 grid. Rows are numbered in reading order, colours down the
// columns: row r shows colour r / 12 + 7 x (r % 12), colour c sits in row (c % 7) x 12 + c / 7.
#include <cstdint>

#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/TemplateMenuList.h"

class ColourPaletteScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 146;
    static constexpr int32_t kColours = 84;

    ColourPaletteScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ColourPaletteScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // A cursor set while the list opens is held until it can take it.
    void Update() override;
    int32_t GetCursor() override { return pending_ >= 0 ? pending_ : MenuListScreen::GetCursor(); }

    // The row of a colour and the colour of a row (both 0..83; others pass through).
    static int32_t RowOfColour(int32_t c);
    static int32_t ColourOfRow(int32_t r);

    // The decided row as a colour; negative values and 10000 (cancel) pass through.
    int32_t GetDecisionColour();
    // The cursor row as a colour; negative passes through.
    int32_t GetCursorColour();
    // The cursor colour's four floats (0..255); a cursor below 0 reads row 0.
    void GetCursorRgba(float out[4]);
    // A negative colour goes to the list as its cursor.
    void SetCursorColour(int32_t c);

  private:
    TemplateListPack pack_;
    ListPart* rows_ = nullptr;
    QlvPartColorModifier* tints_ = nullptr;
    int32_t made_ = 0;
    int32_t pending_ = -1;
};
