#pragma once
// MatchHudView: the drawn head-up display of a match: the panel frame, its five visible rows
// with the row background of each row's kind, the goal marks and event icons, the two arrows,
// the scroll bar, and the pop-up that announces an event, made from the "game" and "game2"
// match layouts and drawn each frame from the display's event list (PkbMatchHud). Each row
// carries its event's text (message table 0 of the match message pack, the player's name as
// its first argument) between its parts 72 (74 for the icon types 46-52) and 73, and the
// event's minute right-aligned between parts 186 and 187; the texts are made again whenever
// the list or its first shown row changed.
// Module of the match interface; it uses the engine's head-up display and the screen framework.
#include <cstdint>

#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"

class CHeap;
class DrawObjectQlvBase;
class PkbMatchHud;
class PkbResourceManager;

class MatchHudView {
  public:
    static constexpr int32_t kRows = 5;

    MatchHudView() = default;
    MatchHudView(const MatchHudView&) = delete;
    MatchHudView& operator=(const MatchHudView&) = delete;
    ~MatchHudView() { Release(); }

    // Makes every object on the heap; the display's pop-ups start once all three exist.
    void Build(const PkbResourceManager& manager, CHeap* heap, PkbMatchHud& hud);
    void Release();
    // One frame: the display steps (marks, arrows), then everything shown is drawn; the flag
    // chooses the pop-up frame's animation for pop-ups B and C. True when the running pop-up
    // finished in this frame.
    bool Draw(PkbMatchHud& hud, bool flag);

    DrawObjectQlvBase* Panel() const { return panel_; }
    DrawObjectQlvBase* Row(int32_t i) const { return Pick(rows_, i); }
    // Row i's background of row kind 0, 1 or 2.
    DrawObjectQlvBase* RowBackground(int32_t kind, int32_t i) const {
        return kind >= 0 && kind < 3 ? Pick(backgrounds_[kind], i) : nullptr;
    }
    DrawObjectQlvBase* Mark(int32_t side, int32_t i) const {
        return side == 1 ? Pick(marks1_, i) : side == 2 ? Pick(marks2_, i) : nullptr;
    }
    DrawObjectQlvBase* Icon(int32_t i) const { return Pick(icons_, i); }
    DrawObjectQlvBase* Arrow(int32_t i) const { return i == 0 || i == 1 ? arrows_[i] : nullptr; }
    DrawObjectQlvBase* ScrollBar() const { return bar_; }
    DrawObjectQlvBase* PopupFrame() const { return popupFrame_; }
    // Row i's event text and minute; null when the row has no such box.
    const ControlTextBox* RowText(int32_t i) const {
        return i >= 0 && i < kRows ? texts_[i] : nullptr;
    }
    const ControlTextBox* RowTime(int32_t i) const {
        return i >= 0 && i < kRows ? times_[i] : nullptr;
    }
    // The thumb's offset from the bar's top in the last frame (-1 when the bar was not drawn).
    float ThumbOffset() const { return thumb_; }
    int32_t ObjectCount() const;
    // A row's minute: the match time in frames as whole minutes and a mark ("37'"), 0 for a
    // negative or not-a-number time, at most 999.
    static void MinuteText(float frames, char16_t out[8]);

  private:
    static DrawObjectQlvBase* Pick(DrawObjectQlvBase* const (&list)[kRows], int32_t i) {
        return i >= 0 && i < kRows ? list[i] : nullptr;
    }
    void BuildTexts(CHeap* heap);
    void RebuildTexts(PkbMatchHud& hud);
    void DrawRows(const PkbMatchHud& hud);
    void DrawArrows(const PkbMatchHud& hud, const int32_t states[2]);
    void DrawScrollBar(const PkbMatchHud& hud);
    bool DrawPopup(PkbMatchHud& hud, bool flag);

    DrawObjectQlvBase* panel_ = nullptr;
    DrawObjectQlvBase* rows_[kRows] = {};
    DrawObjectQlvBase* backgrounds_[3][kRows] = {};
    DrawObjectQlvBase* marks1_[kRows] = {};
    DrawObjectQlvBase* marks2_[kRows] = {};
    DrawObjectQlvBase* icons_[kRows] = {};
    DrawObjectQlvBase* positions_[kRows] = {};
    DrawObjectQlvBase* arrows_[2] = {nullptr, nullptr};
    DrawObjectQlvBase* bar_ = nullptr;
    DrawObjectQlvBase* popupFrame_ = nullptr;
    DrawObjectQlvBase* popups_[3] = {nullptr, nullptr, nullptr};  // A, B, C
    CHeap* heap_ = nullptr;
    ControlAttachSlots rowSlots_[kRows];
    ControlTextBoxSet boxes_;
    ControlTextBox* texts_[kRows] = {};
    ControlTextBox* times_[kRows] = {};
    uint8_t textsMade_ = 0;
    int32_t shown_[2] = {-1, -1};  // the event count and first entry the texts were made for
    uint8_t pressing_[2] = {0, 0};
    int32_t popupShown_ = 0;
    float thumb_ = -1;
};
