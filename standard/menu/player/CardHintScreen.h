#pragma once
// CardHintScreen: the bar under the player card that offers its extra pages: START alone (the
// profile page) or START and SELECT (the profile and the directory page), or nothing. Three
// instances of the card pack (230): the bar (item 0 of "layout") and the two hints (items 302
// and 301 of "parts") drawn at the bar's child part 10.
// Module of the player management screens; it uses the screen framework.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class CardHintScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 230;
    enum Phase : int32_t { kOpening = 2, kWaiting = 3, kDecided = 4, kClosing = 5, kClosed = 6 };

    CardHintScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~CardHintScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    // -1, 0 (START) or 1 (SELECT).
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return decided_ >= 0 ? 1 : 0; }
    int32_t GetCursor() override { return decided_; }
    // 0 not started, 1 ready, the phase once started, 7 gone.
    int32_t GetStatus() override;
    void ResetDecision() override { decided_ = -1; }
    // From opening or closed back to opening; from decided back to waiting.
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // 0 = START only (hint A), 1 = START and SELECT (hint B), -1 = nothing shown, no input;
    // other values read as -1.
    void SetOffer(int32_t offer);
    int32_t GetOffer() const { return offer_; }
    int32_t Phase() const { return phase_; }
    // The hint drawn: 0 (A), 1 (B) or -1.
    int32_t DrawnHint() const;

  private:
    void PlayAll(int32_t animation);
    void DestroyInstances();

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* bar_ = nullptr;
    DrawObjectQlvBase* hintA_ = nullptr;
    DrawObjectQlvBase* hintB_ = nullptr;
    int32_t phase_ = kOpening;
    int32_t offer_ = -1;
    int32_t decided_ = -1;
    int32_t layer_ = 0;
    float offset_[2] = {0, 0};
};
