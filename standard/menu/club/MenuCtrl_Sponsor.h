#pragma once
// MenuCtrl_Sponsor: screen id "SPONSOR": the club signs its sponsors. The secretary greets the
// player; then one main sponsor is chosen from its candidates (skipped while the main sponsor
// is under contract) and sub sponsors, up to the free places, from the candidates offered with
// it; after the confirmation the contracts are signed and the money of the main sponsor (income
// category 0) and of every sub sponsor, kept or new (category 1), is booked. With no main
// candidate at all, cancel leaves without new contracts.
// Module of the club management menus; it uses the screen framework, the event person of the
// application frame and the season data's sponsors.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/club/SponsorScreens.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_Sponsor : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 289;
    static constexpr int32_t kCandidates = 8;
    static constexpr int32_t kSubs = 6;
    static constexpr int32_t kMessageEntry = 4;
    enum Message : int32_t {
        kGreetingFirst = 100,
        kGreeting = 101,
        kChoose = 10,
        kDecide = 20,
    };
    static constexpr int32_t kDetailHelp = 10;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_Sponsor() override;

    void Init() override;
    void Terminate() override;
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t MainCount() const { return mainCount_; }
    const SponsorCandidate& Main(int32_t i) const { return main_[i]; }
    int32_t SubCount() const { return subCount_; }
    const SponsorCandidate& Sub(int32_t i) const { return sub_[i]; }
    int32_t KeptSubCount() const { return keptCount_; }
    int32_t ChosenMain() const { return chosen_; }
    int32_t Slot(int32_t i) const { return i >= 0 && i < kSubs ? slots_[i] : -1; }
    int32_t SubSlotCount() const { return subSlots_; }
    bool MainKept() const { return mainKept_ != 0; }
    int32_t MessageShown() const { return messageShown_; }
    int32_t DetailShownId() const { return detailId_; }
    bool DetailShown() const { return detailShown_ != 0; }
    int32_t MainListHandle() const { return handles_[0]; }
    int32_t SubListHandle() const { return handles_[1]; }
    int32_t PhotoHandle() const { return handles_[2]; }
    int32_t InfoHandle() const { return handles_[3]; }
    int32_t GridHandle() const { return handles_[4]; }
    int32_t PromptHandle() const { return handles_[5]; }
    const MenuPerson& Secretary() const { return secretary_; }

  private:
    void ReadContracts();
    int32_t BuildCandidates(SponsorCandidate* records, const int32_t ids[kCandidates]);
    int32_t BuildSubCandidates();
    void ShowDetail(const SponsorCandidate& record);
    int32_t CollectSubs(SponsorCandidate* out) const;
    void UpdateSummary();
    void ShowMessage(int32_t id);
    void ResetSelection();
    bool Toggle(int32_t list, SponsorCandidate& record, int32_t row);
    void DetailToggle();
    bool SelectionFull() const;
    void AddToSelection(int32_t index);
    void RemoveFromSelection(int32_t index);
    void Commit();
    void Pay();
    void PrepareSubList();
    SponsorLogoList* List(int32_t handle) const;

    int32_t state_ = 0;
    int32_t returnState_ = 0;
    int32_t handles_[6] = {-1, -1, -1, -1, -1, -1};
    int32_t mainCount_ = 0;
    SponsorCandidate main_[kCandidates] = {};
    SponsorCandidate sub_[kCandidates] = {};
    SponsorCandidate kept_[kSubs] = {};
    int32_t keptCount_ = 0;
    int32_t subCount_ = 0;
    int32_t chosen_ = -1;
    int32_t slots_[kSubs] = {-1, -1, -1, -1, -1, -1};
    int32_t subSlots_ = 4;
    int32_t mainKept_ = 0;
    FileBase* texts_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_ = {};
    int32_t messageShown_ = -1;
    int32_t detailShown_ = 0;
    int32_t detailId_ = -1;
    int32_t layer_ = 0;
    MenuPerson secretary_;
};
