#pragma once
// StaffChangeCtrl: what the manager and the scout change controllers share. It lists the
// offers (in mode 1, the year-end renewal, the person employed first with fresh renewal terms),
// shows the person under the cursor beside the person employed and the card on request, and
// hires the chosen offer after a yes/no confirmation, paying salary x years at once; in mode 1
// the contract written is one year longer than the one paid for and the player cannot leave
// without a decision. Mode 1 opens with the secretary's year-end talk, once per opening. The
// argument block is two 32-bit words: a word that is ignored, then the mode.
// Module of the club management menus; it uses the screen framework, the staff screens and
// cards, the event person of the application frame and the season data's staff.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/club/ScheduleMessages.h"
#include "standard/menu/club/StaffOffer.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class StaffChangeCtrl : public MenuCtrl {
  public:
    static constexpr int32_t kInfoFile = 337;     // "MENU_JINJI_INFORMATION_TEXT"
    static constexpr int32_t kYearEndFile = 441;  // "YEAREND_SEQ_MESSAGE"
    static constexpr int32_t kNoFunds = 10010;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kMemberListHint = 5;
    static constexpr int32_t kMaxOffers = 12;

    // What the two kinds differ in.
    struct Kind {
        int32_t resourceSet;
        int32_t detailPack;
        int32_t offerKind;     // 0 manager, 1 scout
        int32_t cardHint;      // the help hint that opens the card
        int32_t firstMessage;  // mode 0's message of file 337
        int32_t talkMessage;   // file 441: the talk, then the list's, then the refusal
        int32_t afterTalkMessage;
        int32_t refusedMessage;
        uint32_t expense;  // funds category
        int32_t capacity;  // offers the list holds
    };

    enum State : int32_t {
        kLoading = 0,
        kLeaving = 1,
        kTalkWaiting = 2,
        kTalk = 3,
        kTalkEnding = 4,
        kOpenList = 6,
        kBrowsing = 7,
        kListClosing = 8,
        kConfirm = 10,
        kConfirmAnswer = 11,
        kPromptClosing = 12,
        kCardOpening = 14,
        kCardShown = 15,
        kCardClosed = 16,
    };

    ~StaffChangeCtrl() override;

    void Init() override;
    void Terminate() override;
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t OfferCount() const { return count_; }
    const StaffOffer& Offer(int32_t i) const { return offers_[i]; }
    int32_t PreviewedEntry() const { return previewed_; }
    int32_t CardedEntry() const { return carded_; }
    int32_t SelectedEntry() const { return selected_; }
    bool TalkDone() const { return talkDone_ != 0; }
    int32_t ListHandle() const { return list_; }
    int32_t CurrentPanelHandle() const { return current_; }
    int32_t CandidatePanelHandle() const { return candidate_; }
    int32_t PromptHandle() const { return prompt_; }
    const Kind& GetKind() const { return *kind_; }
    const MenuPerson& Secretary() const { return secretary_; }

  protected:
    StaffChangeCtrl(TaskBase* owner, CHeap* heap, const Kind& kind);
    // The kind's person employed, its offers after the renewal entry, its renewal terms, its
    // hire or renewal, its screens and its card.
    virtual StaffEntry& Employed() const = 0;
    virtual bool OffersRenewal(const StaffEntry& employed) const = 0;
    virtual void RenewalOffer(int32_t* years, int32_t* salary) const = 0;
    virtual void AddCandidates() = 0;
    virtual void Write(const StaffEntry& entry, int32_t years, bool employed) = 0;
    virtual int32_t AddCurrentPanel() = 0;
    virtual int32_t AddCandidatePanel() = 0;
    virtual MenuCtrl* CreateCard() = 0;
    virtual void SetCard(MenuCtrl* card, const StaffEntry* entry, int32_t club) = 0;
    // The START button of mode 0 (the manager's scout order); false when it does nothing.
    virtual bool OnStart() { return false; }

    // An offer from a candidate record (its entry made by the kind), into the list.
    void AddOffer(const StaffEntry& entry);
    bool IsCurrent(int32_t id) const { return id == Employed().staff_id; }
    void OpenMenu(const char* screenId, uint32_t bytes, const char* className, const void* block,
                  uint32_t size);

  private:
    int32_t BuildCandidates();
    void ShowPreview(int32_t i);
    void ShowCard(int32_t i);
    bool CanAfford(int32_t i) const;
    void Hire(int32_t i);
    void ShowMessage(ScheduleMessages& file, int32_t id);
    void Browse();
    void FollowCursor(bool emptyTest);
    void OpenClubMemberList();

    const Kind* kind_;
    int32_t state_ = kLoading;
    int32_t next_ = 0;
    int32_t list_ = -1;
    int32_t current_ = -1;
    int32_t candidate_ = -1;
    int32_t prompt_ = -1;
    int32_t previewed_ = -1;
    int32_t carded_ = -1;
    int32_t layer_ = 0;
    int32_t selected_ = -1;
    int32_t mode_ = 0;
    StaffOffer offers_[kMaxOffers] = {};
    int32_t count_ = 0;
    int32_t talkDone_ = 0;
    ScheduleMessages info_;
    ScheduleMessages yearEnd_;
    MessageWindow::Message message_ = {};
    MenuPerson secretary_;
};
