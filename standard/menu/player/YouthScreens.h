#pragma once
// The youth menu's screens. YouthListScreen (pack 261): the club's youth team, one row per
// player (name, age, nationality, status icon, marker, ability rank icon, position icon),
// ordered by age group (18 and older, 17, 16 and younger) and then by position line, each line
// in youth-team order. YouthModeMenuScreen: the common menu of the three modes (promotion,
// marking, analysis). Their decisions are the row (10000 on cancel) and the mode (10).
// Module of the player management menus; it uses the list control, the common pack's
// "cursor" and "position_icon" layouts and the person and country names.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

// The youth team as the season data keeps it: 15 members, then one 28-byte entry each.
struct YouthTeamData {
    SquadMember members[kSimYouthMembers];
    YouthGrowthRecord entries[kSimYouthMembers];
};
static_assert(sizeof(YouthTeamData) == 7020);

class YouthListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 261;
    static constexpr int32_t kMaxRows = kSimYouthMembers;
    static constexpr int32_t kVisibleRows = 11;
    static constexpr int32_t kCancelResult = 10000;

    struct Row {
        int32_t playerId;
        int32_t member;
        int32_t line;
        int32_t age;
        int32_t nation;
        int32_t status;
        int32_t mark;
        int32_t rank;
    };

    YouthListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~YouthListScreen() override { ReleaseResources(); }

    // The rows of the members with a player or edit-player id, in display order.
    void SetMembers(const YouthTeamData& team);
    // The member index of a row; 0 outside the list.
    int32_t GetMemberIndex(int32_t row) const;
    // A row at or past the end addresses the last row.
    void SetRowValue(int32_t row, int32_t value);
    // The entry's status, mark and rank into the row, and its marker.
    void UpdateMark(const YouthGrowthRecord& entry, int32_t row);
    // 2 from 830, 0 below 416, else 1.
    static int32_t AbilityRank(int32_t value);

    int32_t RowCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    int32_t RowValue(int32_t i) const { return values_[i]; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }
    bool HasArrows() const { return control.UpArrow() != nullptr; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    int32_t Clamp(int32_t row) const { return row < 0 ? 0 : (row >= count_ ? count_ - 1 : row); }

    ScreenLayoutPack pack_;
    int32_t count_ = 0;
    Row rows_[kMaxRows] = {};
    int32_t values_[kMaxRows] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
};

class YouthModeMenuScreen : public CmnMenuScreen {
  public:
    static constexpr int32_t kRows = 3;
    static constexpr int32_t kCancel = 10;
    YouthModeMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CmnMenuScreen(owner, id, heap) {}

  protected:
    int32_t HeaderTextId() override { return 28; }
    int32_t RowCount() override { return kRows; }
    int32_t RowTextId(int32_t row) override { return 29 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    uint32_t ListFlags() override { return 1; }
};
