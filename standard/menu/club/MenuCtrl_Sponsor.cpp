/*
 * Drives sponsor signing from the contracts in force to the booked money. Setup loads the running
 * contracts and the offers into candidate arrays, and Update walks through greeting, main sponsor,
 * sub sponsors and confirmation. The choice itself is held as indices, chosen_ into main_ and
 * slots_ into sub_, so it is valid only as long as those arrays are not rebuilt. Nothing reaches
 * the season data until the prompt is confirmed, when Commit signs the new contracts and Pay books
 * the money.
 */
#include "standard/menu/club/MenuCtrl_Sponsor.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/SponsorRows.h"
#include "standard/menu/club/TopBarIdle.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// The order is tied to handles_ and to the header's accessors, which use plain numbers: kPrompt is
// 5, the index PromptHandle reads.
enum Handle : int32_t { kMainList, kSubList, kPhoto, kInfo, kGrid, kPrompt };
constexpr int32_t kCancel = 10000;
constexpr int32_t kPromptMessage = 3;
constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
constexpr int32_t kMainMoney = 1000;

// The range check guards the array access, and an id outside the table simply counts as having no
// years left.
int32_t YearsLeft(int32_t id) {
    return id >= 0 && id < kSimSponsors ? sim_sponsor_record().years_left[id] : 0;
}

}  // namespace

MenuCtrl_Sponsor::~MenuCtrl_Sponsor() {
    ReleaseScreens();
}

void MenuCtrl_Sponsor::Init() {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    if (ResourceSetRecord* set = task->AcquireResourceSet(kResourceSet, heap, 0)) {
        task->AddResourceSetMember(set, sponsorfiles::kPack, FileBase::kFlagNoQueue, true);
        task->AddResourceSetMember(set, YesNoPrompt::kPack, FileBase::kFlagNoQueue, true);
        for (int32_t id : {sponsorfiles::kTexts, sponsorfiles::kLogos, sponsorfiles::kIcons}) {
            task->AddResourceSetMember(set, id, FileBase::kFlagNoQueue, false);
        }
    }
}

void MenuCtrl_Sponsor::Terminate() {
    if (TaskBase* task = Owner()) {
        // The heap is picked by the same rule as in Init, so the set is released with the heap it
        // was acquired with.
        task->ReleaseResourceSet(kResourceSet, Heap() != nullptr ? Heap() : task->workHeap);
    }
}

void MenuCtrl_Sponsor::Setup(const void* /*block*/, uint32_t /*size*/) {
    // The contracts come first because they set mainKept_, which stops the offers from overwriting
    // the kept sponsor in main_[0]. The screens come last because they are handed main_ and
    // mainCount_.
    ReadContracts();
    if (mainKept_ == 0) {
        int32_t ids[kCandidates] = {};
        sim_sponsor_offers_main(ids);
        mainCount_ = BuildCandidates(main_, ids);
    }
    CreateScreens();
}

void MenuCtrl_Sponsor::ReadContracts() {
    const SponsorRecord& r = sim_sponsor_record();
    keptCount_ = 0;
    // A main sponsor still under contract becomes the single candidate and is chosen at once. The
    // summary and the payment can then treat it like a freshly picked one.
    if (r.main != 0 && YearsLeft(r.main) > 0) {
        main_[0] = SponsorCandidateOf(r.main);
        main_[0].years = static_cast<uint8_t>(YearsLeft(r.main));
        main_[0].money = main_[0].moneyRank * kMainMoney;
        main_[0].selected = 1;
        main_[0].kept = 1;
        mainCount_ = 1;
        chosen_ = 0;
        mainKept_ = 1;
    }
    for (int32_t id : r.subs) {
        if (id != 0 && keptCount_ < kSubs) {
            SponsorCandidate& k = kept_[keptCount_++];
            k = SponsorCandidateOf(id);
            // Negative years are cut to 0 before the cast, as -1 would turn into 255 in a uint8_t.
            // Unlike the main sponsor, a sub sponsor with no years left still counts as kept.
            k.years = static_cast<uint8_t>(YearsLeft(id) > 0 ? YearsLeft(id) : 0);
            k.money = sim_sponsor_yearly_money(id);
            k.selected = 1;
            k.kept = 1;
        }
    }
}

// Packs the non-zero ids to the front: 0, 12, 0, 7 and then zeros gives 12 in record 0, 7 in
// record 1, and returns 2. The money is the rank times 1000, so rank 3 gives 3000. The remaining
// records are reset, so no candidate of an earlier list survives.
int32_t MenuCtrl_Sponsor::BuildCandidates(SponsorCandidate* records,
                                          const int32_t ids[kCandidates]) {
    int32_t n = 0;
    for (int32_t i = 0; i < kCandidates; ++i) {
        if (ids[i] != 0) {
            records[n] = SponsorCandidateOf(ids[i]);
            records[n].money = records[n].moneyRank * kMainMoney;
            records[n].selected = 0;
            ++n;
        }
    }
    for (int32_t i = n; i < kCandidates; ++i) {
        records[i] = SponsorCandidate{};
    }
    return n;
}

int32_t MenuCtrl_Sponsor::BuildSubCandidates() {
    int32_t ids[kCandidates] = {};
    // The offers depend on the chosen main sponsor, so this list has to be built again whenever
    // that choice changes. Without a choice the id passed is 0.
    sim_sponsor_offers_replace(ids, chosen_ >= 0 ? main_[chosen_].id : 0);
    const int32_t n = BuildCandidates(sub_, ids);
    for (int32_t i = 0; i < n; ++i) {
        // Replaces the rank-based amount that BuildCandidates wrote, which applies to main
        // sponsors only.
        sub_[i].money = sim_sponsor_yearly_money(sub_[i].id);
    }
    return n;
}

void MenuCtrl_Sponsor::CreateScreens() {
    // Eight matches the six screens in handles_ plus the message and help windows created further
    // down.
    AllocScreenHandles(8);
    if (TaskBase* task = Owner()) {
        handles_[kMainList] = task->AddNode<SponsorMainList>(Heap());
        handles_[kSubList] = task->AddNode<SponsorSubList>(Heap());
        handles_[kPhoto] = task->AddNode<SponsorPhotoView>(Heap());
        handles_[kInfo] = task->AddNode<SponsorInfoView>(Heap());
        handles_[kGrid] = task->AddNode<SponsorGrid>(Heap());
        handles_[kPrompt] = task->AddNode<YesNoPrompt>(Heap());
        for (int32_t h : handles_) {
            AddScreenHandle(h);
        }
        // The texts join the resources that state 0 of Update waits for, because Start builds the
        // message table from this file.
        texts_ = ScreenAcquireFile(task, sponsorfiles::kTexts, Heap());
        if (texts_ != nullptr) {
            AddResourceWait(texts_);
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    for (int32_t h : {handles_[kMainList], handles_[kSubList]}) {
        if (SponsorLogoList* l = List(h)) {
            // Both lists start out with the main candidates. PrepareSubList gives the sub list its
            // own rows before it is first shown.
            l->SetItems(main_, mainCount_);
        }
    }
    subSlots_ = sim_sponsor_offer_count();
    if (auto* g = static_cast<SponsorGrid*>(GetScreen(handles_[kGrid]))) {
        g->SetSubSlotCount(subSlots_);
    }
    const int32_t descriptor[4] = {0, MenuPerson::CurrentSecretary(), 0, 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 1});
    state_ = 0;
}

void MenuCtrl_Sponsor::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    if (texts_ != nullptr) {
        // The wait is removed before the file is released, so the wait list does not keep a
        // released file. The table built from the texts is reset as well.
        RemoveResourceWait(texts_);
        ScreenReleaseResource(Owner(), texts_);
        texts_ = nullptr;
    }
    table_ = MessageTable();
}

void MenuCtrl_Sponsor::SetLayer(int32_t layer) {
    layer_ = layer;
    // The common layer goes first, as it would overwrite the exceptions below. With layer 10 the
    // sub list and info view get 11 and the prompt 12, above the list it covers.
    SetScreensLayer(layer);
    SetScreenLayer(handles_[kSubList], layer + 1);
    SetScreenLayer(handles_[kInfo], layer + 1);
    SetScreenLayer(handles_[kPrompt], layer + 2);
    SetWindowLayers();
}

void MenuCtrl_Sponsor::Open() {
    OpenScreens();
    // State 18 means the screens were closed, so opening again restarts at the choice of the main
    // sponsor with the selection cleared.
    if (state_ == 18) {
        state_ = 5;
    }
}

SponsorLogoList* MenuCtrl_Sponsor::List(int32_t handle) const {
    return dynamic_cast<SponsorLogoList*>(GetScreen(handle));
}

void MenuCtrl_Sponsor::Start() {
    for (int32_t h : {handles_[kMainList], handles_[kSubList], handles_[kPrompt],
                      messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kDetailHelp, -1);
    if (auto* p = dynamic_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageId(kPromptMessage);
    }
    table_ = PackMessageTable(texts_, kMessageEntry);
    StartScreens();
    // Everything is hidden and then only the message window is shown again, since the greeting
    // runs before any list appears. State 3 of Update brings back the rest.
    SetScreensFlags(MenuScreen::kFlagHidden);
    ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    detailShown_ = 0;
    messageShown_ = -1;
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Current());
    }
    secretary_.SetParam3(0);
    secretary_.FadeIn();
    state_ = 1;
}

void MenuCtrl_Sponsor::ShowDetail(const SponsorCandidate& record) {
    // Update calls this on every pass while a list is open, so the views are touched only when the
    // id changes. detailId_ starts at -1, which lets even an empty record with id 0 through the
    // first time.
    if (record.id == detailId_) {
        return;
    }
    detailId_ = record.id;
    SponsorShown s;
    s.id = record.id;
    s.category = record.category;
    s.money = record.money;
    s.years = record.years;
    s.extra = SponsorExtraOf(record.id);
    if (auto* v = static_cast<SponsorViewBase*>(GetScreen(handles_[kPhoto]))) {
        v->SetSponsor(s);
    }
    if (auto* v = static_cast<SponsorViewBase*>(GetScreen(handles_[kInfo]))) {
        v->SetSponsor(s);
    }
}

// Gathers the kept sub sponsors first and then the new ones in slot order. With two kept and slots
// 3, 0, -1 and so on, the result is both kept records, sub_[3] and sub_[0], and the return value
// is 4. The total stops at kSubs, so out needs room for that many records.
int32_t MenuCtrl_Sponsor::CollectSubs(SponsorCandidate* out) const {
    int32_t n = 0;
    for (int32_t i = 0; i < keptCount_ && n < kSubs; ++i) {
        if (kept_[i].id != 0) {
            out[n++] = kept_[i];
        }
    }
    for (int32_t i = 0; i < kSubs && n < kSubs; ++i) {
        if (slots_[i] >= 0 && slots_[i] < kCandidates) {
            out[n++] = sub_[slots_[i]];
        }
    }
    return n;
}

void MenuCtrl_Sponsor::UpdateSummary() {
    const int32_t mainId = chosen_ >= 0 ? main_[chosen_].id : 0;
    const int32_t mainMoney = chosen_ >= 0 ? main_[chosen_].money : 0;
    SponsorCandidate subs[kSubs] = {};
    const int32_t n = CollectSubs(subs);
    int32_t ids[kSubs] = {};
    // Main and sub money are added up, kept contracts included: 3000 with subs of 500 and 200
    // shows 3700.
    int32_t total = mainMoney;
    for (int32_t i = 0; i < n; ++i) {
        ids[i] = subs[i].id;
        total += subs[i].money;
    }
    if (auto* g = static_cast<SponsorGrid*>(GetScreen(handles_[kGrid]))) {
        g->SetContents(mainId, ids, total);
    }
    SetScreenLayer(handles_[kGrid], layer_);
}

void MenuCtrl_Sponsor::ShowMessage(int32_t id) {
    // Skips a message that is already up, as Update asks for the same one on every pass. Start
    // sets messageShown_ to -1 so that the first request goes through.
    if (id == messageShown_) {
        return;
    }
    messageShown_ = id;
    // SetMessage is given the address of this member, which stays in place after the call returns.
    message_ = {&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_Sponsor::ResetSelection() {
    SponsorLogoList* mainList = List(handles_[kMainList]);
    for (int32_t i = 0; i < mainCount_; ++i) {
        main_[i].selected = 0;
        if (mainList != nullptr) {
            mainList->SetRowMark(i, 0);
        }
    }
    chosen_ = -1;
    SponsorLogoList* subList = List(handles_[kSubList]);
    for (int32_t i = 0; i < subSlots_ && i < kCandidates; ++i) {
        sub_[i].selected = 0;
        if (subList != nullptr) {
            subList->SetRowMark(i, 0);
        }
    }
    // The slots index a sub_ array built for the main sponsor just given up, so they must be
    // emptied before another one is chosen.
    for (int32_t& s : slots_) {
        s = -1;
    }
}

// Flips the record and the row mark together so that they cannot disagree. The result is the new
// condition, true when just selected, and the sub list uses it to pick between adding and
// removing.
bool MenuCtrl_Sponsor::Toggle(int32_t list, SponsorCandidate& record, int32_t row) {
    record.selected = record.selected != 0 ? 0 : 1;
    if (SponsorLogoList* l = List(list)) {
        l->SetRowMark(row, record.selected);
    }
    return record.selected != 0;
}

void MenuCtrl_Sponsor::DetailToggle() {
    if (!IsScreenStatus(helpWindowHandle_, 4) ||
        GetScreenDecision(helpWindowHandle_) != kDetailHelp) {
        return;
    }
    if (TestScreenFlags(handles_[kInfo], MenuScreen::kFlagHidden)) {
        ClearScreenFlags(handles_[kInfo], MenuScreen::kFlagHidden);
    } else {
        SetScreenFlags(handles_[kInfo], MenuScreen::kFlagHidden);
    }
    detailShown_ = detailShown_ != 0 ? 0 : 1;
    // The help window has just delivered a decision, so it is opened again to take the next press.
    OpenScreen(helpWindowHandle_);
}

bool MenuCtrl_Sponsor::SelectionFull() const {
    int32_t used = 0;
    for (int32_t i = 0; i < subSlots_ && i < kSubs; ++i) {
        used += slots_[i] >= 0 ? 1 : 0;
    }
    // Kept contracts use up places too: with four places and one kept, the selection is full at
    // three new sponsors. If the kept ones fill every place, it is full from the start.
    return used >= subSlots_ - keptCount_;
}

// Takes the first free slot and does nothing if there is none, so callers test SelectionFull
// beforehand.
void MenuCtrl_Sponsor::AddToSelection(int32_t index) {
    for (int32_t i = 0; i < subSlots_ && i < kSubs; ++i) {
        if (slots_[i] < 0) {
            slots_[i] = index;
            return;
        }
    }
}

void MenuCtrl_Sponsor::RemoveFromSelection(int32_t index) {
    for (int32_t i = 0; i < kSubs; ++i) {
        if (slots_[i] == index) {
            // Closes the gap so that the used slots stay together at the front: removing 2 from 4,
            // 2, 7 leaves 4, 7 and then -1.
            for (int32_t j = i; j + 1 < kSubs; ++j) {
                slots_[j] = slots_[j + 1];
            }
            slots_[kSubs - 1] = -1;
            return;
        }
    }
}

void MenuCtrl_Sponsor::Commit() {
    // A kept main sponsor is already under contract and is not signed again.
    if (mainKept_ == 0 && chosen_ >= 0) {
        sim_sponsor_sign_main(main_[chosen_].id);
    }
    int32_t ids[kSubs] = {};
    // Passes on only the newly selected sub sponsors, packed to the front with zeros behind them.
    // Kept ones are left out here, though Pay does include them.
    for (int32_t i = 0, n = 0; i < kSubs; ++i) {
        if (slots_[i] >= 0 && slots_[i] < kCandidates) {
            ids[n++] = sub_[slots_[i]].id;
        }
    }
    sim_sponsor_sign_subs(ids);
}

// Books the main sponsor's money and that of every sub sponsor, kept ones included, at every
// confirmation: the year's payment of the contracts in force.
void MenuCtrl_Sponsor::Pay() {
    if (chosen_ >= 0) {
        AddFunds(0, main_[chosen_].money);
    }
    SponsorCandidate subs[kSubs] = {};
    const int32_t n = CollectSubs(subs);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        sum += subs[i].money;
    }
    AddFunds(1, sum);
    ShowFundsOnTopBar(1, 1);
}

void MenuCtrl_Sponsor::PrepareSubList() {
    // The new records all come out unselected, so slots_ has to be empty already, as it is
    // initially and after ResetSelection.
    subCount_ = BuildSubCandidates();
    if (SponsorLogoList* l = List(handles_[kSubList])) {
        l->SetItems(sub_, subCount_);
        l->Refresh();
    }
    SetScreenLayer(handles_[kSubList], layer_ + 1);
}

// States 0 to 3 load and greet, 5 to 7 choose the main sponsor, 9 to 11 the sub sponsors, 13 to 15
// run the prompt, and 17 and 18 leave. The result is 1 once loading is done, 2 while busy and 3
// when all screens have closed. returnState_ records which way states 11 and 15 go on.
int32_t MenuCtrl_Sponsor::Update() {
    const int32_t mainList = handles_[kMainList];
    const int32_t subList = handles_[kSubList];
    const int32_t prompt = handles_[kPrompt];
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() && secretary_.IsReady() ? 1 : 2;
        case 1:
            if (secretary_.IsFadeDone()) {
                const SeasonDate& d = sim_state().date;
                ShowMessage(d.year_index == 0 && d.month == 0 ? kGreetingFirst : kGreeting);
                OpenMessageWindow(2);
                secretary_.PlayMotion();
                state_ = 2;
            }
            return 2;
        case 2:
            if (IsMessageWindowOpen()) {
                secretary_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                secretary_.FadeOut();
                CloseMessageWindow();
                state_ = 3;
            }
            return 2;
        case 3:
            if (!secretary_.IsFadeDone()) {
                return 2;
            }
            // The secretary is released only once the fade-out is done.
            secretary_.Release();
            ShowMessage(kChoose);
            OpenMessageWindow(0);
            ClearScreensFlags(MenuScreen::kFlagHidden);
            for (int32_t h : {subList, prompt, handles_[kInfo]}) {
                SetScreenFlags(h, MenuScreen::kFlagHidden);
            }
            SetScreenFlags(handles_[kGrid], MenuScreen::kFlagInputOff | 0x8u);
            if (mainKept_ != 0) {
                SetScreenFlags(mainList, MenuScreen::kFlagHidden);
                // With the main sponsor kept there is nothing to choose on the first list, so the
                // sub list is prepared here and states 6 and 7 are skipped.
                PrepareSubList();
                state_ = 9;
            } else {
                state_ = 6;
            }
            ShowDetail(main_[0]);
            UpdateSummary();
            return 2;
        case 5:
            ClearScreenFlags(mainList, kAllFlags);
            OpenScreen(mainList);
            // Needed before state 6 runs again: a former choice still marked as selected would be
            // switched off by Toggle, and deciding on it would merely reopen the list.
            ResetSelection();
            UpdateSummary();
            SetHelp(kDetailHelp, -1);
            state_ = 6;
            return 2;
        case 6: {
            const int32_t cursor = GetScreenCursor(mainList);
            ShowDetail(main_[cursor >= 0 && cursor < mainCount_ ? cursor : 0]);
            ShowMessage(kChoose);
            if (!IsScreenStatus(mainList, 4)) {
                DetailToggle();
                return 2;
            }
            const int32_t answer = GetScreenDecision(mainList);
            if (answer == kCancel) {
                if (mainCount_ == 0) {
                    // Nothing to choose from: leave without new contracts.
                    PopAndCloseScreens();
                    state_ = 18;
                } else {
                    OpenScreen(mainList);
                }
                return 2;
            }
            // The range tests come before Toggle, so a decision outside the candidates never
            // indexes main_.
            if (answer >= 0 && answer < mainCount_ && Toggle(mainList, main_[answer], answer)) {
                chosen_ = answer;
                state_ = 7;
                returnState_ = 9;
            } else {
                OpenScreen(mainList);
            }
            return 2;
        }
        case 7:
            if (IsScreenStatus(mainList, 4)) {
                SetScreenFlags(mainList, MenuScreen::kFlagHidden);
                PrepareSubList();
                state_ = 9;
            }
            return 2;
        // Reached from the main choice and also when the prompt is declined. The candidates are
        // not rebuilt here, so after a refusal the earlier selection is still in place.
        case 9:
            UpdateSummary();
            ClearScreenFlags(subList, kAllFlags);
            OpenScreen(subList);
            SetScreenCursor(subList, 0);
            state_ = 10;
            return 2;
        case 10: {
            SponsorLogoList* l = List(subList);
            // Without a list the fallback lies beyond the candidate rows, for instance 6 with five
            // candidates.
            const int32_t decideRow = l != nullptr ? l->GetDecideRow() : subCount_ + 1;
            const int32_t cursor = GetScreenCursor(subList);
            if (cursor == decideRow) {
                ShowMessage(kDecide);
                SetHelp(-1, -1);
            } else {
                ShowDetail(sub_[cursor >= 0 && cursor < subCount_ ? cursor : 0]);
                ShowMessage(kChoose);
                SetHelp(kDetailHelp, -1);
            }
            if (!IsScreenStatus(subList, 4)) {
                DetailToggle();
                return 2;
            }
            const int32_t answer = GetScreenDecision(subList);
            if (answer == kCancel) {
                // Cancel normally steps back to the main sponsor, but a kept one leaves no earlier
                // step, so the list just reopens.
                if (mainKept_ != 0) {
                    OpenScreen(subList);
                } else {
                    CloseScreen(subList);
                    state_ = 11;
                    returnState_ = 5;
                }
            } else if (answer == decideRow) {
                state_ = 11;
                returnState_ = 13;
            } else if (answer >= 0 && answer < subCount_) {
                SponsorCandidate& c = sub_[answer];
                // Once all places are taken, a selected row can still be switched off to free its
                // place, while deciding on an unselected row changes nothing.
                if (!SelectionFull()) {
                    if (Toggle(subList, c, answer)) {
                        AddToSelection(answer);
                    } else {
                        RemoveFromSelection(answer);
                    }
                } else if (c.selected != 0) {
                    Toggle(subList, c, answer);
                    RemoveFromSelection(answer);
                }
                UpdateSummary();
                OpenScreen(subList);
            } else {
                OpenScreen(subList);
            }
            return 2;
        }
        case 11:
            // Going back waits until the sub list has closed. Going on to the prompt leaves the
            // list visible underneath, with its input off.
            if (returnState_ == 5) {
                if (IsScreenStatus(subList, 6)) {
                    SetScreenFlags(subList, MenuScreen::kFlagHidden);
                    state_ = 5;
                }
            } else if (IsScreenStatus(subList, 4)) {
                SetScreenFlags(subList, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
                ClearScreenFlags(prompt, MenuScreen::kFlagHidden);
                OpenScreen(prompt);
                state_ = 13;
            }
            return 2;
        case 13:
            ClearScreenFlags(prompt, MenuScreen::kFlagInputOff);
            state_ = 14;
            return 2;
        case 14:
            if (IsScreenStatus(prompt, 4)) {
                // Only answer 0 confirms. Any other decision leads back to the sub list.
                returnState_ = GetScreenDecision(prompt) == 0 ? 17 : 9;
                CloseScreen(prompt);
                state_ = 15;
            }
            return 2;
        case 15:
            if (IsScreenStatus(prompt, 6)) {
                // Signing and booking wait for the prompt to close, and the state moves on in the
                // same pass, so the money is booked once per confirmation.
                if (returnState_ == 17) {
                    Commit();
                    Pay();
                }
                state_ = returnState_;
            }
            return 2;
        case 17:
            // Pay has just started the funds display on the top bar, so the screens stay up until
            // the bar is idle.
            if (TopBarIdle(*this)) {
                PopAndCloseScreens();
                state_ = 18;
            }
            return 2;
        case 18:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 2;
    }
}
