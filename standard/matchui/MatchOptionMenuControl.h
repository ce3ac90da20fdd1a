#pragma once
// MatchOptionMenuControl (control 9): the option menu panel of a match, on layer 6 from the
// match layouts "option_menu_parts" and "option_menu_layout": two levels 1-7 (the first, the
// match sound, heard at once) and OK. It runs only in match state 13, with the versus flag and
// the input lock clear and a side taking the user's orders. Up and down move between the rows,
// left and right change a level, enter goes to OK or decides, cancel closes without change.
// Once closed it asks for kind 14 with the seven on/off options of the match settings and the
// two levels: the edited ones after OK, else the ones it opened with (the sound and the
// settings' first level are then put back too). While active and open it draws the panel at
// the carrier's part 5 with the rows at its parts 75-77, the values at 82 and 83 and the two
// level captions centred over its parts 78-79 and 80-81.
// The match settings keep the seven options at bytes 0-6 and the two levels at bytes 7 and 8.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchCursorPart.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"

class MatchOptionMenuControl : public MatchControl {
  public:
    enum Phase : int32_t { kIdle = 0, kOpening, kRunning, kDecided, kClosing, kDone };
    static constexpr int32_t kRows = 3;  // level 1, level 2, OK

    MatchOptionMenuControl(TaskBase* owner, int32_t id, CHeap* heap);
    ~MatchOptionMenuControl() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    void DrawContents() override;
    int32_t GetCursor() override { return cursor_; }

    int32_t GetPhase() const { return phase_; }
    // The level of row 0 or 1 being edited, 0-6.
    int32_t GetLevel(int32_t row) const { return row == 0 || row == 1 ? levels_[row] : 0; }
    bool IsActive() const { return active_ != 0; }
    // The drawn objects: the panel, row 0-2 and the value of level 0 or 1 (null outside).
    const DrawObjectQlvBase* Panel() const { return parts_; }
    const DrawObjectQlvBase* Row(int32_t row) const {
        return row >= 0 && row < kRows ? rows_[row].Object() : nullptr;
    }
    const DrawObjectQlvBase* Value(int32_t i) const {
        return i == 0 || i == 1 ? values_[i] : nullptr;
    }
    // The caption of level 0 or 1 (common texts 242 and 243); null outside or without the panel.
    Font* Caption(int32_t i) { return captions_.FontAt(i); }

  private:
    void Input();
    void Refresh();
    void Highlight(int32_t row);
    void SetSoundLevel(int32_t level);

    DrawObjectQlvBase* layout_ = nullptr;
    DrawObjectQlvBase* parts_ = nullptr;
    DrawObjectQlvBase* values_[2] = {nullptr, nullptr};
    MatchCursorPart rows_[kRows];
    ControlAttachSlots captionSlots_;
    ControlTextBoxSet captions_;
    int32_t cursor_ = 0;
    int32_t phase_ = kIdle;
    int32_t levels_[2] = {0, 0};
    int32_t openLevels_[2] = {0, 0};
    uint8_t active_ = 0;
    int32_t side_ = -1;
    uint8_t confirmed_ = 0;
};
