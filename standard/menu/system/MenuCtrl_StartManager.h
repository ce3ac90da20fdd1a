#pragma once
// The manager and scout steps of the new-game set-up, built alike: a list of candidates, each
// costing contract years x salary from the set-up budget, with the candidate under the cursor on
// the detail screen and, from the help button, on the profile card child. A candidate above the
// budget gets notice 10000 and the list again; otherwise a yes/no confirmation, and "yes" pays
// the contract, counts the top bar down, stores the candidate's table row in the set-up and
// leads on (the manager step to "STARTSCOUT", the scout step to the rival choice or back to the
// club set-up menu). Cancel in the list picks the first candidate.
// Module of the start and system menus.
#include <cstdint>

#include "standard/menu/system/StartStaffCandidates.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class StaffHireCtrl : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 398;
    static constexpr int32_t kOverBudgetMessage = 10000;
    static constexpr uint32_t kLoadFlags = 0x20;

    // The step's resource set with its three packs and the message file.
    void Init() override;
    void Terminate() override;
    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetBudget() const { return budget_; }
    int32_t GetChosen() const { return chosen_; }
    int32_t CandidateCount() const { return count_; }
    const StaffOffer& Candidate(int32_t i) const { return candidates_[i]; }
    int32_t ListHandle() const { return list_; }
    int32_t DetailHandle() const { return detail_; }
    int32_t PromptHandle() const { return prompt_; }
    // The candidate shown on the detail screen and on the card (-1 none).
    int32_t DetailShown() const { return detailShown_; }
    int32_t CardShown() const { return cardShown_; }
    int32_t ResourceSetId() const { return setId_; }
    // Times the yes/no confirmation was opened.
    int32_t Confirmations() const { return confirmations_; }

  protected:
    // What tells the two steps apart.
    struct StepTraits {
        int32_t step;
        int32_t firstMessage;
        int32_t resourceSet;
        int32_t detailPack;
        int32_t screenHandles;
        int32_t helpEntry;  // the help entry that opens the card, also its answer
    };
    StaffHireCtrl(TaskBase* owner, CHeap* heap, const StepTraits& traits)
        : MenuCtrl(owner, heap), traits_(traits), setId_(traits.resourceSet) {}
    // After the hire is paid: the set-up takes the row; then what follows the step.
    virtual void StoreRow(int32_t row) = 0;
    virtual void LeadOn() = 0;
    // The detail screen (mode 0), its handle; the card child; showing an entry on each.
    virtual int32_t AddDetailScreen() = 0;
    virtual void CreateCard() = 0;
    virtual void ShowOnDetail(const StaffEntry& entry) = 0;
    virtual void ShowOnCard(const StaffEntry& entry) = 0;

  private:
    void ShowMessage(int32_t id);
    void ShowCandidate(int32_t i, bool onCard);

    StepTraits traits_;
    int32_t setId_;
    int32_t state_ = 0;
    int32_t list_ = -1;
    int32_t detail_ = -1;
    int32_t prompt_ = -1;
    int32_t detailShown_ = -1;
    int32_t cardShown_ = -1;
    int32_t messageWindow_ = -1;
    int32_t layer_ = 0;
    int32_t chosen_ = 0;
    int32_t answer_ = -1;
    int32_t cost_ = 0;
    int32_t budget_ = 0;
    FileBase* textFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t confirmations_ = 0;
    int32_t count_ = 0;
    StaffOffer candidates_[StartStaffCandidates::kMax] = {};
    int32_t rows_[StartStaffCandidates::kMax] = {};
};

class MenuCtrl_StartManager : public StaffHireCtrl {
  public:
    MenuCtrl_StartManager(TaskBase* owner, CHeap* heap)
        : StaffHireCtrl(owner, heap, {StartStaffCandidates::kManager, 100, 290, 204, 10, 3}) {}
    // A 2 MB slot "STARTSCOUT" with the scout step in place of this one.
    void OpenScoutStep();

  protected:
    void StoreRow(int32_t row) override;
    void LeadOn() override { OpenScoutStep(); }
    int32_t AddDetailScreen() override;
    void CreateCard() override;
    void ShowOnDetail(const StaffEntry& entry) override;
    void ShowOnCard(const StaffEntry& entry) override;
};

class MenuCtrl_StartScout : public StaffHireCtrl {
  public:
    MenuCtrl_StartScout(TaskBase* owner, CHeap* heap)
        : StaffHireCtrl(owner, heap, {StartStaffCandidates::kScout, 200, 292, 239, 9, 2}) {}
    // Back to the club set-up menu once it has been shown, else the club set-up event that leads
    // to the rival choice.
    void Leave();

  protected:
    void StoreRow(int32_t row) override;
    void LeadOn() override { Leave(); }
    int32_t AddDetailScreen() override;
    void CreateCard() override;
    void ShowOnDetail(const StaffEntry& entry) override;
    void ShowOnCard(const StaffEntry& entry) override;
};
