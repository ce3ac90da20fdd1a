#pragma once
// GameOptionScreen: the menu form of the match option panel ("game_option_layout" and
// "game_option_parts" of the match resources' option pack): it opens on the season's seven
// match option bytes and its option choice, and once the panel has finished it answers the
// column taken; its result bytes are what the match preview copies back into the season.
// Module of the match menus; it uses the match option panel and the match layout packs.
#include <cstdint>

#include "standard/matchui/MatchOptionControl.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"

class FileBase;

class GameOptionScreen : public MenuScreen, public MatchOptionControl {
  public:
    // The index of the option pack among the match layout packs.
    static constexpr int32_t kLayoutPack = 1;

    GameOptionScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~GameOptionScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override { DrawPanel(); }
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return PanelState() == kFinished ? Answer() : -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return Answer(); }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    // The panel's close: the answer record written, the panel hidden.
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float[2]) override {}
    int32_t GetPageRow() override { return -1; }
    // Ready once the option pack has loaded (at once, said once, when the pack is not open).
    int32_t IsReady() override;

    // Every row and the choice again from the season data; unconfirmed toggles are dropped.
    void Reopen();
    int32_t GetRow() const { return CursorRow(); }
    int32_t GetCursorArea() const { return CursorArea(); }
    int32_t Phase() const { return phase_; }
    const int32_t* AnswerRecord() const { return record_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    int32_t record_[10] = {};
    int32_t second_ = 0;
    int32_t phase_ = 7;
    int32_t layer_ = 0;
};
