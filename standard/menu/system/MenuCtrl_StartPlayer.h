#pragma once
// MenuCtrl_StartPlayer: the first-squad contract step of a taken-over club. The club's start
// contract list gives up to 30 players; the player chooses between 8 and 23 of them, each
// costing his contract years x salary from the set-up budget (a cost above what is left gets
// notice 10000; choosing a chosen player again refunds him). "Done" with fewer than 8 shows
// notice 10100, with more than 23 notice 10110; otherwise the budget and the chosen players in
// list order (contract entry and age) go to the set-up and the manager step follows.
// Module of the start and system menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

// A row entry of a club's start contract list.
struct StartContractEntry {
    int32_t playerId;
    uint8_t years;
    uint8_t reserved5[3];
    int32_t salary;
    uint8_t unused[8];
};
static_assert(sizeof(StartContractEntry) == 20);

class MenuCtrl_StartPlayer : public MenuCtrl {
  public:
    static constexpr int32_t kMembers = 30;
    static constexpr int32_t kMessageFile = 398;
    static constexpr int32_t kFewMessage = 10100;
    static constexpr int32_t kManyMessage = 10110;
    static constexpr int32_t kOverBudgetMessage = 10000;
    static constexpr int32_t kMinChosen = 8;
    static constexpr int32_t kMaxChosen = 23;
    enum Screen : int32_t { kList = 0, kCard = 1, kTopMenu = 2, kSummary = 3 };

    MenuCtrl_StartPlayer(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The members from the club's start contract list, sorted by line.
    void Setup();
    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The contract entry of a valid player id among the 30; -1 otherwise.
    int32_t FindContract(int32_t playerId) const;
    int32_t CountChosen() const;
    void AddLineCount(int32_t i);
    void RemoveLineCount(int32_t i);
    void UpdateSummary(int32_t i);
    void ShowOnCardScreen(int32_t i);
    void ShowOnCardChild(int32_t i);
    void ShowGuide(int32_t n);
    // The budget and the chosen players go to the set-up; the manager step follows.
    void Commit();

    int32_t GetState() const { return state_; }
    int32_t GetBudget() const { return budget_; }
    int32_t MemberCount() const { return count_; }
    const PlayerListEntry& Member(int32_t i) const { return members_[i]; }
    const StartContractEntry& Contract(int32_t k) const { return contracts_[k]; }
    bool IsChosen(int32_t k) const { return chosen_[k] != 0; }
    int32_t LineCount(int32_t line) const { return line >= 0 && line < 4 ? lines_[line] : 0; }
    int32_t GuideShown() const { return guideShown_; }
    int32_t Handle(Screen s) const { return handles_[s]; }

  private:
    // Option 1 set: new ages for the members in list order, with the salary and years of
    // their class at that age.
    void GenerateAges();
    int32_t LineOf(int32_t i) const;

    int32_t state_ = 0;
    int32_t handles_[4] = {-1, -1, -1, -1};
    int32_t cardMember_ = -1;
    int32_t childMember_ = -1;
    int32_t topDecision_ = -1;
    int32_t chosenMember_ = -1;
    int32_t lines_[4] = {};
    int32_t layer_ = 0;
    int32_t budget_ = 0;
    int32_t count_ = 0;
    PlayerListEntry members_[kMembers] = {};
    int32_t chosen_[kMembers] = {};
    StartContractEntry contracts_[kMembers] = {};
    FileBase* textFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message guide_;
    MessageWindow::Message notice_;
    int32_t guideShown_ = -1;
    bool setUp_ = false;
};
