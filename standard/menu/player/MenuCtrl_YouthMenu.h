#pragma once
// MenuCtrl_YouthMenu ("YOUTH_MENU"): the club's youth team beside a player card panel, in one
// of three modes chosen from a small menu: promotion (a yes puts the player on the incoming
// list for 480, category 10), marking (at most three marked players) and analysis (the analysis
// view of the player under the cursor). Triangle opens the full player card in every mode.
// Module of the player management menus; the analysis view belongs to the club menus and comes
// through the hooks they install.
#include <cstdint>

#include "standard/menu/player/YouthScreens.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

// The analysis view of the club menus: made as a screen of the controller (its handle, -1
// when none), given the messages and the club at start, and shown a member.
struct AnalysisViewHooks {
    int32_t (*add)(MenuCtrl& ctrl) = nullptr;
    void (*start)(MenuCtrl& ctrl, int32_t handle, FileBase* messages, int32_t club) = nullptr;
    void (*show)(MenuCtrl& ctrl, int32_t handle, const SquadMember* members,
                 int32_t index) = nullptr;
};
void SetAnalysisViewHooks(const AnalysisViewHooks& hooks);

class MenuCtrl_YouthMenu : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kAnalysisFile = 414;
    static constexpr int32_t kCost = 480;
    static constexpr uint32_t kFundsCategory = 10;
    static constexpr int32_t kMaxMarked = 3;
    enum Screen : int32_t { kModes = 0, kList = 1, kAnalysis = 2, kPrompt = 3, kCard = 4 };
    // Why a promotion is refused: the squad cannot take him (0, 1: a quota), the funds (2), or
    // without a word (3).
    enum Refusal : int32_t { kNoRoom = 0, kQuota = 1, kFunds = 2, kSilent = 3, kAllowed = -1 };

    MenuCtrl_YouthMenu(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: the youth team copied from the season data, then the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // kAllowed, or why the row's member cannot be promoted.
    int32_t CanPromote(int32_t row) const;
    bool CanToggleMark(int32_t row) const;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t Promoted(int32_t member) const { return promoted_[member]; }
    const YouthTeamData& Team() const { return team_; }
    int32_t ShownRow() const { return shown_; }
    bool AnalysisOpen() const { return analysisOpen_; }
    // The message for a member: 1110..1113.
    int32_t MemberMessage(int32_t member) const;

  private:
    void FillList();
    void ShowInfo(int32_t row);
    void Promote(int32_t row);
    void SetMark(int32_t member, int32_t row, int32_t value);
    void OpenCard();
    void Say(int32_t id);
    void Notice(int32_t id);
    int32_t ListDecision() const;
    void OpenHelp();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t cardReturn_ = 0;
    int32_t layer_ = 0;
    int32_t shown_ = -1;
    int32_t chosen_ = -1;
    int32_t said_ = -1;
    bool analysisOpen_ = false;
    bool cardClosing_ = false;
    int32_t handles_[5] = {-1, -1, -1, -1, -1};
    YouthTeamData team_{};
    int32_t promoted_[kSimYouthMembers] = {};
    FileBase* analysisData_ = nullptr;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    MessageWindow::Message notice_;
};
