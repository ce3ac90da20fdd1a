#pragma once
// CompetitionStatsListScreen: a club's players with six statistics each (appearances, rating,
// statistic 1, statistic 2, a further counter and a further flag), either of one competition
// or of the own squad's season; pack 200, 11 rows visible of at most 23, a scroll bar and
// arrows. Its decision is the row index, 10000 on cancel; its cursor is the row index.
// Module of the player management menus; it uses the list control, the common pack's
// "position_icon" and "cursor" layouts, the person names and the formats.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/CompetitionStatsRows.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

struct PlayerListEntry;

class CompetitionStatsListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = kCompetitionStatsMaxRows;
    static constexpr int32_t kVisibleRows = 11;
    static constexpr int32_t kCancelResult = 10000;

    CompetitionStatsListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~CompetitionStatsListScreen() override { ReleaseResources(); }

    // Before the screen starts: the rows of the entries in competition `competition`.
    void SetCompetitionRows(const PlayerListEntry* entries, int32_t count, int32_t competition);
    // Before the screen starts: the rows from the own squad's season records of the entries'
    // squad slots.
    void SetSeasonRows(const PlayerListEntry* entries, int32_t count);

    int32_t RowCount() const { return count_; }
    const CompetitionStatsRow& GetRow(int32_t i) const { return rows_[i]; }
    int32_t BuiltRows() const { return made_; }
    int32_t FooterItem() const { return footerItem_; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    void FillRow(int32_t i);

    ScreenLayoutPack pack_;
    int32_t count_ = 0;
    CompetitionStatsRow rows_[kMaxRows] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    int32_t footerItem_ = -1;
    bool fixedMade_ = false;
};
