#pragma once
// StartOptionScreen: the four game options of a new game (pack 249), each row at one of two
// values, and an OK position below them. Enter on a row moves to OK; enter on OK writes the rows
// into options 0, 3, 1 and 2 (and the options preset: 2 when row 1 is 1, else 0) and decides 0;
// cancel decides 1 without writing. Up/down move the cursor 0..4, left/right a row's value 0..1.
// Module of the start and system menus; it uses the layout instances, the fonts, the season
// options and the sound effects.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;
class QlvPart;

class StartOptionScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 249;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kOk = 4;
    // The option each row edits.
    static constexpr int32_t kRowOption[kRows] = {0, 3, 1, 2};
    enum Phase : int32_t { kOpening = 2, kInput = 3, kDecided = 4, kClosing = 5, kClosed = 6 };

    StartOptionScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~StartOptionScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decision_; }
    int32_t GetDecisionFlag() override { return decision_ >= 0 ? 1 : 0; }
    int32_t GetCursor() override { return cursor_; }
    int32_t GetStatus() override;
    void ResetDecision() override { decision_ = -1; }
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // Cursor 0, the rows from the current options, no decision.
    void LoadValues();
    void MoveCursorToOk() { cursor_ = kOk; }
    int32_t GetValue(int32_t row) const { return row >= 0 && row < kRows ? values_[row] : -1; }
    int32_t GetPhase() const { return phase_; }
    bool IsVisible() const { return visible_; }

  private:
    struct Anim {
        DrawObjectQlvBase* object = nullptr;
        int32_t id = -1;
        bool ended = false;
    };
    void Play(Anim& a, int32_t id);
    // Places the instance at the part, advances it and follows an ended animation with the
    // next one; true when its animation had ended.
    bool Step(Anim& a, const QlvPart* part);
    void SetPhase(int32_t phase);
    void HandleInput();
    void StepItems();
    void DestroyAnim(Anim& a);

    ScreenLayoutPack pack_;
    DrawObjectQlvBase* main_ = nullptr;
    QlvPart* mainPart_ = nullptr;
    Anim parts_;
    Anim valueItems_[kRows][2];
    Anim cursorItem_;
    ControlTextBox labels_[kRows];
    bool labelsMade_ = false;
    int32_t phase_ = 7;
    int32_t cursor_ = 0;
    int32_t values_[kRows] = {};
    int32_t decision_ = -1;
    bool visible_ = false;
};
