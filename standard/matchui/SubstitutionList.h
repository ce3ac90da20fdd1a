#pragma once
// SubstitutionList: the two pick lists of a substitution batch, StarterList (control 4, the 11
// starters, outgoing picks) and BenchList (control 3, the 7 substitutes, incoming picks),
// drawn on layer 6 from the match layout "game" and taking input only in match state 6. Rows
// without a player, rows already picked and players who may not go off (starters) or come on
// (substitutes) are disabled and skipped by the cursor. Up and down move the cursor; a first
// press past an end hands the focus to the substitution panel; enter picks the row (kind 2 or
// 3 with the row), cancel takes back the other list's last pick (kind 4 or 5), each once the
// row's animation has ended.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchCursorPart.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"

class PkbTeam;
class PkbPlayer;

class SubstitutionList : public MatchControl {
  public:
    static constexpr int32_t kMaxRows = 11;
    enum Phase : int32_t { kInput = 2, kDecided = 3, kDone = 4, kCancelled = 5 };
    enum Move : int32_t { kMoved = 0, kHitEnd = 1, kUnchanged = 2 };

    SubstitutionList(TaskBase* owner, int32_t id, CHeap* heap, bool starters);
    ~SubstitutionList() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    int32_t GetCursor() override { return cursor_; }
    void ResetBatch() override;
    // Match state 6 only: the panel, every row cursor at its row and a pick marker at each
    // row this list has picked.
    void DrawContents() override;

    int32_t Rows() const { return rows_; }
    bool IsRowDisabled(int32_t row) const { return row >= 0 && row < rows_ && disabled_[row] != 0; }
    int32_t GetPhase() const { return phase_; }
    DrawObjectQlvBase* Panel() const { return panel_; }
    DrawObjectQlvBase* PickMarker(int32_t i) const {
        return i >= 0 && i < 3 ? pickMarkers_[i] : nullptr;
    }
    int32_t GetRowState(int32_t row) const {
        return row >= 0 && row < rows_ ? cursors_[row].GetState() : -1;
    }
    // Marks the rows that cannot be picked.
    void UpdateDisabled();
    // Moves the cursor by -1, 0 or +1 past disabled rows.
    int32_t MoveCursor(int32_t delta, bool reportUnchanged);

    // Row i's name text (null without its box).
    const Font* RowName(int32_t row) const {
        return row >= 0 && row < rows_ ? names_.FontAt(rowObjects_[row].nameBox) : nullptr;
    }
    // Row i's object of layout item id (384 base, 392 frame, 395 role, 421 marks, 406
    // position, 424 cannot-leave sign); null for none.
    DrawObjectQlvBase* RowObject(int32_t row, int32_t id) {
        return row >= 0 && row < rows_ ? rowObjects_[row].Object(id) : nullptr;
    }

  private:
    struct Row {
        DrawObjectQlvBase* base = nullptr;
        DrawObjectQlvBase* frame = nullptr;
        DrawObjectQlvBase* role = nullptr;
        DrawObjectQlvBase* marks = nullptr;
        DrawObjectQlvBase* position = nullptr;
        DrawObjectQlvBase* cannotLeave = nullptr;
        ControlAttachSlots slots;
        int32_t nameBox = -1;
        DrawObjectQlvBase*& Object(int32_t id);
    };
    PkbTeam* Team();
    PkbPlayer* RowPlayer(int32_t row);
    void ResetCursors();
    int32_t Input();
    int32_t Conclude(MatchRequest& request, int32_t& nextFocus);

    const bool starters_;
    const int32_t rows_;
    DrawObjectQlvBase* panel_ = nullptr;
    MatchCursorPart cursors_[kMaxRows];
    DrawObjectQlvBase* pickMarkers_[3] = {};
    Row rowObjects_[kMaxRows];
    ControlTextBoxSet names_;
    uint8_t disabled_[kMaxRows] = {};
    int32_t phase_ = kInput;
    int32_t cursor_ = 0;
    int32_t cancelRow_ = -1;
    int32_t endRow_ = -1;
};

class StarterList : public SubstitutionList {
  public:
    StarterList(TaskBase* owner, int32_t id, CHeap* heap)
        : SubstitutionList(owner, id, heap, true) {}
};

class BenchList : public SubstitutionList {
  public:
    BenchList(TaskBase* owner, int32_t id, CHeap* heap)
        : SubstitutionList(owner, id, heap, false) {}
};
