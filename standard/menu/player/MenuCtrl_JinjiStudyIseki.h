#pragma once
// The study transfer: a player of the own squad goes to a club of another region for a stay,
// at a price. Three controllers, each pushed on the one before:
// - MenuCtrl_JinjiStudyIsekiPlList ("STUDYISEKI_PL_LIST"): the own squad; a player who may go
//   opens the region chooser. With three players away every row is unavailable.
// - MenuCtrl_JinjiStudyIsekiRegion ("STUDYISEKI_REGION"): the 14 areas; an area without
//   destinations is refused (notice 11400).
// - MenuCtrl_JinjiStudyIsekiClubList ("STUDYISEKI_CLUBLIST"): the region's destinations (at
//   most 36) beside the club's view and detail panel; a club's three plans, the manager's word
//   on the level gap, the question, and on yes the stay booked under funds category 19. The
//   done word then closes the region chooser too.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/MenuCtrl_SelectListBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

class MenuCtrl_JinjiStudyIsekiPlList : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kMessageId = 1400;
    static constexpr int32_t kMaxAway = 3;

    MenuCtrl_JinjiStudyIsekiPlList(TaskBase* owner, CHeap* heap)
        : MenuCtrl_PlayerList(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    int32_t IsUnavailable(const PlayerListEntry& e) override;
    int32_t OnDecide() override;
    int32_t OnResume() override;
    void OnCursor(int32_t index) override;

    // The row message of a member: 1415, 1420, 1400 or 1410 + reason.
    static int32_t CursorMessage(const SquadMember& member);
};

struct StudyRegionParams {
    PlayerListEntry* entry;
};

class MenuCtrl_JinjiStudyIsekiRegion : public MenuCtrl_SelectListBase {
  public:
    static constexpr int32_t kRefusedMessage = 11400;

    MenuCtrl_JinjiStudyIsekiRegion(TaskBase* owner, CHeap* heap);

    void Setup(const void* block, uint32_t size);

    bool IsRefused(int32_t area) override;
    bool IsSelectable(int32_t area) override { return !IsRefused(area); }
    int32_t OnDecide() override;
    int32_t OnResume() override;
    void OnRefused() override;

    int32_t Done() const { return done_; }
    const PlayerListEntry* Entry() const { return entry_; }

  private:
    PlayerListEntry* entry_ = nullptr;
    int32_t done_ = 0;
    int32_t refused_[15] = {};
    MessageWindow::Message notice_;
};

struct StudyClubListParams {
    int32_t* done;
    PlayerListEntry* entry;
    int32_t region;
};

class MenuCtrl_JinjiStudyIsekiClubList : public MenuCtrl {
  public:
    static constexpr int32_t kMaxClubs = 36;
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kStudyFile = 435;
    static constexpr int32_t kMessageId = 1402;
    static constexpr int32_t kFundsMessage = 11401;
    static constexpr uint32_t kFundsCategory = 19;
    static constexpr int32_t kPlanCancel = 3;
    enum Screen : int32_t { kList = 0, kView = 1, kPlans = 2, kPrompt = 3 };

    struct Plan {
        int32_t kind;
        int32_t price;
    };

    MenuCtrl_JinjiStudyIsekiClubList(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The line of file 435 table 2 for a level gap: the first i whose threshold 20, 40, 60, 80,
    // 100 is not below the gap.
    static int32_t LevelGapLine(int32_t gap);

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t ClubCount() const { return count_; }
    int32_t ClubAt(int32_t i) const { return clubs_[i]; }
    const Plan& PlanOf(int32_t k) const { return plans_[k]; }

  private:
    void ShowClub(int32_t row);
    void CarryOut();
    void Say(const MessageTable* table, int32_t id, int32_t style);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[4] = {-1, -1, -1, -1};
    PlayerListEntry* entry_ = nullptr;
    int32_t region_ = 0;
    int32_t clubs_[kMaxClubs] = {};
    int32_t count_ = 0;
    FileBase* messages_ = nullptr;
    FileBase* study_ = nullptr;
    int32_t decided_ = -1;
    int32_t plan_ = 0;
    int32_t shown_ = -1;
    Plan plans_[3] = {};
    int32_t layer_ = 0;
    int32_t* done_ = nullptr;
    bool motionStopped_ = false;
    MessageTable table_;
    MessageTable gapLines_;
    MessageWindow::Message message_;
};
