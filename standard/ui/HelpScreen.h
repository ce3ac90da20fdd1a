#pragma once
// HelpScreen: the help panel of the common pack with one or two button hints. Each of the 20
// help entries has a pad button and two hint parts (one for a single hint, one for a pair);
// the panel opens, waits for the button of a shown entry, reports that entry as its decision
// and closes on request (status 3 waiting, 4 decided, 5 closing, 6 closed).
// Module of the screen framework; it uses the layouts of the common pack (file 155), the pad
// input and the menus' sounds.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class HelpScreen : public MenuScreen {
  public:
    static constexpr int32_t kEntries = 20;
    static constexpr int32_t kHints = 27;
    enum Status : int32_t { kWaiting = 3, kDecided = 4, kClosing = 5, kClosed = 6, kIdle = 7 };
    enum Phase : int32_t {
        kPhaseWaiting = 0,
        kPhaseOpening = 1,
        kPhaseClosing = 2,
        kPhaseFinished = 6
    };

    HelpScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~HelpScreen() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    // The controllers' open: a decided or closed panel waits again.
    void Open() override { ResetDecision(); }
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // The requested entries (-1 none); paired hints when both are given. Outside 0..19 counts
    // as none.
    void SetEntries(int32_t a, int32_t b);

    // The hint index (0..26) of an entry, single or paired; -1 outside 0..19.
    static int32_t HintOf(int32_t entry, bool paired);
    // The pad button of an entry; -1 outside 0..19.
    static int32_t ButtonOf(int32_t entry);
    // The "help_parts" item of a hint index; -1 outside 0..26.
    static int32_t HintItem(int32_t hint);

    // The hint shown in place 0 or 1 (-1 none) and the base instance's part it sits on.
    int32_t GetShownHint(int32_t place) const;
    int32_t GetPhase() const { return phase_; }
    const DrawObjectQlvBase* GetBase() const { return base_; }
    const DrawObjectQlvBase* GetHintInstance(int32_t hint) const;
    bool IsHintVisible(int32_t hint) const;
    // Part id of the base instance that carries a hint (2 for hints 0..7, 3 for the others).
    static int32_t HintAnchor(int32_t hint) { return hint < 8 ? 2 : 3; }

  private:
    void ShowHints();
    void ResetInstances();

    CommonPackLayout layoutLayout_;
    CommonPackLayout partsLayout_;
    DrawObjectQlvBase* base_ = nullptr;
    DrawObjectQlvBase* hints_[kHints] = {};
    int32_t visible_[kHints] = {};
    int32_t status_ = kIdle;
    int32_t phase_ = kPhaseOpening;
    int32_t entries_[2] = {-1, -1};
    int32_t shown_[2] = {-1, -1};
    int32_t decided_ = -1;
    float offset_[2] = {0, 0};
};
