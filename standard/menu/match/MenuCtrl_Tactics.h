#pragma once
// MenuCtrl_Tactics: the tactics menu the tactics menu task (task row 3) opens on the menu task
// in its four modes (0 the club menus, 1 before a match, 2 during a match, 3 a versus club).
// Its screens edit the task's work copy of the live squad record: confirming copies the whole
// work copy into the live record, cancelling copies the live record back. Leaving checks the
// line-up in modes 1 and 2 and refuses with the failed rule's message; in mode 2 the task's
// exit request makes it leave on the next frame, the uncommitted edits dropped for the squad
// the match plays with, whatever the check answers.
// Module of the match menus; it uses the screen framework, the tactics menu task, the tactics
// screens and the line-up check of the system services.
#include <cstdint>

#include "standard/app/TaskMenuTactics.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class TopWindowFormationScreen;

class MenuCtrl_Tactics : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 340;
    static constexpr int32_t kExitState = 56;
    static constexpr int32_t kMainRows = 7;

    MenuCtrl_Tactics(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_Tactics() override = default;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The factory's set-up: the task's TacticsControllerParams (a null or short block keeps the
    // current ones), then the screens.
    void Setup(const void* block, uint32_t size);

    // The work copy into the live record, and back.
    void Commit();
    void Revert();
    // Leaves when the line-up may play (modes 0 and 3 always may); `forced` (the task's exit
    // request) first restores the squad the match plays with and leaves whatever the check
    // says. The check's answer (0 when it passed or was not run).
    int32_t CheckLineupAndExit(bool forced);
    // The timed message of file 340 for a check answer; -1 for none.
    static int32_t LineupMessage(int32_t result);

    int32_t State() const { return state_; }
    int32_t MainMenuHandle() const { return mainMenu_; }
    const TacticsControllerParams& Params() const { return params_; }
    int32_t LastMessage() const { return lastMessage_; }
    // The strategy screens: the strategy menu, the pages, views 0 and 1, the info, the group A
    // and B presets and the detail, in this order.
    enum StrategyScreen : int32_t {
        kStrategyMenu,
        kStrategyPages,
        kStrategyView0,
        kStrategyView1,
        kStrategyInfo,
        kPresetsA,
        kPresetsB,
        kDetail,
        kStrategyScreens
    };
    int32_t StrategyHandle(int32_t which) const {
        return which >= 0 && which < kStrategyScreens ? strategy_[which] : -1;
    }
    // The formation system list and the formation lists of groups 0-2.
    int32_t SystemsHandle() const { return systems_; }
    int32_t FormationsHandle(int32_t group) const {
        return group >= 0 && group < 3 ? formations_[group] : -1;
    }
    // The priority lists' tabs and member list.
    int32_t ListTabsHandle() const { return listTabs_; }
    int32_t MemberListHandle() const { return memberList_; }
    // The line-up set and pattern screens.
    int32_t LineupSetHandle() const { return lineupSet_; }
    int32_t PatternHandle() const { return pattern_; }
    // The line-up set is offered unless play is restricted.
    bool CanChooseLineupSet() const { return params_.flagB == 0; }
    // The automatic selection's popup and its confirmation prompt.
    int32_t AutoSelectHandle() const { return autoSelect_; }
    int32_t PromptHandle() const { return prompt_; }
    // The criterion of the automatic line-up for a popup answer.
    static int32_t AutoCriterion(int32_t answer);
    // The cursor card, and the select and compare cards of a comparison on the board.
    int32_t CursorCardHandle() const { return cards_[0]; }
    int32_t SelectCardHandle() const { return cards_[1]; }
    int32_t CompareCardHandle() const { return cards_[2]; }
    int32_t PlayStyleHandle() const { return playStyle_; }
    // The game plans: the switch popup, the plan menu, the editors of plans 0-2 and the choice
    // lists of kinds 0-3.
    int32_t PlanSwitchHandle() const { return planSwitch_; }
    int32_t PlansHandle() const { return plans_; }
    int32_t EditorHandle(int32_t plan) const { return plan >= 0 && plan < 3 ? editors_[plan] : -1; }
    int32_t ChoiceHandle(int32_t kind) const { return kind >= 0 && kind < 4 ? choices_[kind] : -1; }
    // The member slot each card shows, -1 none (the card is not drawn then).
    int32_t CardSlot(int32_t card) const { return card >= 0 && card < 3 ? cardSlots_[card] : -1; }
    // The tutorial waiting to be shown (0-6), -1 none.
    int32_t PendingTutorial() const { return tutorial_; }
    // Whether main-menu row r takes a decision now.
    bool RowEnabled(int32_t r) const { return r >= 0 && r < kMainRows && rows_[r] != 0; }
    // The guide text shown last (file 340), -1 none.
    int32_t GuideText() const { return text_.Page(); }
    bool GraphVisible() const { return graphVisible_; }
    bool PairLines() const { return pairLines_; }
    // The member slot the player-card child shows, -1 while it does not run.
    int32_t DetailSlot() const { return detailSlot_; }

  private:
    TaskMenuTactics* Task() const;
    SquadRecord* Live() const;
    int32_t UpdateState();
    void UpdateMenuRows();
    void ReopenMenu();
    void ShowScreen(int32_t handle);
    void HideScreen(int32_t handle);
    bool Closed(int32_t handle) const { return IsScreenStatus(handle, 6); }
    void RefreshViews();
    void OpenStrategyGroup();
    void CloseStrategyGroup();
    bool StrategyGroupClosed() const;
    void HideStrategyGroup();
    void UpdateStrategyPage();
    int32_t UpdateStrategy();
    int32_t UpdateSystems();
    int32_t UpdatePriorityLists();
    int32_t UpdatePatterns();
    void BackToMenu(int32_t handle);
    // Undecided: a cursor move of `handle` refreshes the views.
    void FollowCursor(int32_t handle);
    // The pop, the closes and the exit state of leaving.
    void Leave();
    // The task's board when it is the formation board; null for another board.
    TopWindowFormationScreen* Board() const;
    // Logs once that the club menus' board takes no tactics modes; false then.
    bool HaveBoard();
    void OpenBoard(int32_t mode, const float* near);
    int32_t UpdateBoard();
    // Feeds the cards from the board's cursor and pick (or a member list row).
    void FollowCards();
    // The member under the board's or the member list's cursor: fed to the running player-card
    // child, which the help window's detail answer starts.
    void ShowPlayerDetail();
    void ShowCard(int32_t card, int32_t slot);
    void CloseCards();
    bool CardsClosed() const;
    void HideCards();
    int32_t UpdatePlayStyles();
    int32_t UpdateAutoSelect();
    int32_t UpdateGamePlans();
    int32_t UpdatePlanMembers();
    void TakeMemberListAnswer(int32_t decision);
    int32_t UpdatePlanBoard();
    // The plan's on/off byte (its first word's first byte) of the work copy; null without one.
    uint8_t* PlanSwitch(int32_t plan) const;
    void RefreshEditor(int32_t plan);
    void ReopenEditor();
    // The tactic the editor's cell 6 names (1-3) made active for the board; restored after.
    void PreviewTactic();
    void EndPreviewTactic();
    void FindPendingTutorial();
    // Opens the pending tutorial when it is `index`; true when it did.
    bool TryTutorial(int32_t index, int32_t parameter);
    void UpdateOverlays();
    void UpdateGuide();
    void ApplyLayers();
    void ShowMessage(int32_t id);

    TacticsControllerParams params_ = {};
    int32_t mainMenu_ = -1;
    int32_t state_ = 0;
    int32_t menuCursor_ = 0;
    int32_t layer_ = 0;
    int32_t lastMessage_ = -1;
    MenuGuideFile text_;
    FileBase* texts_ = nullptr;  // file 437, the strategy and game-plan texts
    int32_t strategy_[kStrategyScreens] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t followedCursor_ = -1;
    int32_t systems_ = -1;
    int32_t formations_[3] = {-1, -1, -1};
    int32_t systemRow_ = -1;
    int32_t formationGroup_ = -1;
    int32_t listTabs_ = -1;
    int32_t memberList_ = -1;
    int32_t listTab_ = -1;
    int32_t lineupSet_ = -1;
    int32_t pattern_ = -1;
    int32_t lineupAnswer_ = -1;
    int32_t autoSelect_ = -1;
    int32_t prompt_ = -1;
    int32_t cards_[3] = {-1, -1, -1};
    int32_t cardSlots_[3] = {-1, -1, -1};
    int32_t playStyle_ = -1;
    int32_t planSwitch_ = -1;
    int32_t plans_ = -1;
    int32_t editors_[3] = {-1, -1, -1};
    int32_t choices_[4] = {-1, -1, -1, -1};
    int32_t plan_ = -1;
    int32_t planCell_ = -1;
    int32_t choiceKind_ = -1;
    int32_t savedTactic_ = -1;
    int32_t detailSlot_ = -1;
    bool detailRunning_ = false;
    int32_t styleSlot_ = -1;
    bool styleCommitted_ = false;
    int32_t tutorial_ = -1;
    int32_t savedState_ = 1;
    uint8_t rows_[kMainRows] = {1, 1, 1, 1, 1, 1, 1};
    bool shortcuts_ = true;
    bool graphVisible_ = false;
    bool graphClosing_ = false;
    bool pairLines_ = false;
};
