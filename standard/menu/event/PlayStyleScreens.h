#pragma once
// The play-style screens of the special training report, on pack 253 ("playstyle_layout",
// "playstyle_parts") and the play-style icon of the common pack 155: PlayStyleView shows one
// style (icon, kind, name and the names of its five skills); PlayStyleListScreen lists a
// member's five slots and decides a slot 0..4 or 10000 for none.
// Module of the event menus; it uses the season's play-style master.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/match/tactics/PlayStyleTexts.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class PlayStyleView : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 253;

    PlayStyleView(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~PlayStyleView() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Stores the style and redraws.
    void ShowStyle(int32_t style);
    int32_t Style() const { return texts_.style; }
    const PlayStyleTexts& Texts() const { return texts_; }

  private:
    void Redraw();
    ScreenLayoutPack pack_;
    CommonPackLayout icon_;
    FileBase* names_ = nullptr;
    FileBase* skills_ = nullptr;
    FileBase* icons_ = nullptr;
    PlayStyleIconTexture texture_;
    PlayStyleTexts texts_;
    bool built_ = false;
};

class PlayStyleListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kNone = 10000;

    PlayStyleListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~PlayStyleListScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The member's five slots (kept; a started list shows them at once).
    void SetMember(const SquadMember* member);
    // 0 shows the slots, 1 the slots after a new style went in, 2 asks for the slot to give up.
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Mode() const { return mode_; }
    void ClearHighlights();
    // The first free of five highlights takes a non-zero style.
    void AddHighlight(int32_t style);
    int32_t Highlight(int32_t k) const { return k >= 0 && k < kRows ? highlights_[k] : 0; }
    bool IsHighlighted(int32_t style) const;
    const PlayStyleTexts& Row(int32_t r) const { return rows_[r < 0 || r >= kRows ? 0 : r]; }

  private:
    void Build();
    void FillRows();
    ScreenLayoutPack pack_;
    CommonPackLayout icon_;
    FileBase* names_ = nullptr;
    FileBase* skills_ = nullptr;
    ListPart parts_[kRows];
    PlayStyleTexts rows_[kRows];
    int32_t styles_[kRows] = {};
    int32_t highlights_[kRows] = {};
    int32_t mode_ = 0;
    bool built_ = false;
};
