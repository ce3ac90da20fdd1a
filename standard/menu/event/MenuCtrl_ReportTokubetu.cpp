/*
 * Reports finished special trainings player by player and, where a style was learnt, settles which
 * play styles the member keeps. CreateScreens counts the entries and Start hides the screens;
 * Update then advances state_ after SharedSteps has had its turn. States 13 and 14 cover the talk
 * and the growth card, 15 and 16 the learnt styles, 17 to 20 the question of giving up a slot, 21
 * and 22 the resulting list, and 23 and 24 the exit. member_ points into the live squad record, so
 * a style added or removed here changes the squad itself.
 */
#include "standard/menu/event/MenuCtrl_ReportTokubetu.h"

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/event/GrowthCard.h"
#include "standard/menu/event/PlayStyleScreens.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TextFormat.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kPracticeTable = 0;
constexpr int32_t kTrainingFlag = 36;
constexpr int32_t kCardFrames = 20;
constexpr int32_t kAskText = 10000;
constexpr int32_t kKeepAllText = 10002;
constexpr int32_t kGiveUpText = 10001;
constexpr int32_t kYes = 0;
constexpr int32_t kNo = 1;
constexpr uint32_t kAllFlags = 31;

// Decides for both the count in CreateScreens and the walk in NextEntry. The two must agree,
// because SharedSteps works with the count while the walk picks the entries.
bool Counts(const SpecialTrainingEntry& e) {
    return e.player != 0 && sim_member_flag_test_by_player(e.player, kTrainingFlag);
}

}  // namespace

MenuCtrl_ReportTokubetu::MenuCtrl_ReportTokubetu(TaskBase* owner, CHeap* heap)
    : ReportPersonCtrl(owner, heap, kMessageFile, kCloseState) {}

MenuCtrl_ReportTokubetu::~MenuCtrl_ReportTokubetu() = default;

GrowthCard* MenuCtrl_ReportTokubetu::Card() const {
    return static_cast<GrowthCard*>(GetScreen(card_));
}
PlayStyleView* MenuCtrl_ReportTokubetu::View() const {
    return static_cast<PlayStyleView*>(GetScreen(view_));
}
PlayStyleListScreen* MenuCtrl_ReportTokubetu::List() const {
    return static_cast<PlayStyleListScreen*>(GetScreen(list_));
}
YesNoPrompt* MenuCtrl_ReportTokubetu::Prompt() const {
    return static_cast<YesNoPrompt*>(GetScreen(prompt_));
}

// The practice is tested before the level, so practice 30 at level 5 gives 430 and not 400.
// Practice 5 at level 12 with message kind 0 falls through to 410.
int32_t MenuCtrl_ReportTokubetu::Explanation(const SpecialTrainingEntry& e) {
    if (e.practice >= 17 && e.practice <= 29) {
        return 440;
    }
    if (e.practice == 30) {
        return 430;
    }
    return e.level < 10 ? 400 : e.message_kind != 0 ? 420 : 410;
}

void MenuCtrl_ReportTokubetu::CreateScreens() {
    AllocScreenHandles(5);
    card_ = AddSystemScreen<GrowthCard>(*this);
    view_ = AddSystemScreen<PlayStyleView>(*this);
    list_ = AddSystemScreen<PlayStyleListScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    AcquireTexts();
    squad_ = &sim_state().own.squad;
    entries_ = sim_special_training_list();
    trained_ = 0;
    for (int32_t i = 0; i < kSimSpecialTrainingEntries; ++i) {
        trained_ += Counts(entries_[i]) ? 1 : 0;
    }
    state_ = 0;
}

void MenuCtrl_ReportTokubetu::SetLayer(int32_t layer) {
    layer_ = layer;
    if (!started_) {
        return;
    }
    // The common layer comes first because the calls below override it. With layer 10 the card and
    // view are on 10, the list on 11, the prompt on 17 and the messages on 200.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(card_, layer);
    SetScreenLayer(view_, layer);
    SetScreenLayer(list_, layer + 1);
    SetScreenLayer(prompt_, layer + 7);
}

void MenuCtrl_ReportTokubetu::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseTexts();
    card_ = view_ = list_ = prompt_ = -1;
}

void MenuCtrl_ReportTokubetu::Start() {
    // The list, the prompt and the message window are given the pad here; the card and the view
    // are not, as they just display.
    SetScreenInput(list_, GetPadState());
    SetScreenInput(prompt_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    started_ = true;
    SetScreensLayer(layer_);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    for (const int32_t h : {card_, view_, list_, prompt_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    CloseMessageWindow();
    StartTexts();
    state_ = 1;
}

// Steps on before testing, so the entry just reported is not found again. Once the list is used up
// position_ lies outside it, which Update allows for when it sets e.
bool MenuCtrl_ReportTokubetu::NextEntry() {
    while (++position_ < kSimSpecialTrainingEntries) {
        if (Counts(entries_[position_])) {
            return true;
        }
    }
    return false;
}

void MenuCtrl_ReportTokubetu::OnManagerIn() {
    // Counts the players besides the first: four trained players put 3 in the text. The size
    // passed is in characters, 12, not in bytes.
    FormatInt(count_, sizeof count_ / sizeof count_[0], trained_ - 1);
    MessageArgA(count_, 0);
}

void MenuCtrl_ReportTokubetu::OnPlayerIn() {
    Reveal(card_);
}

void MenuCtrl_ReportTokubetu::Reveal(int32_t handle) {
    ClearScreenFlags(handle, kAllFlags);
    OpenScreen(handle);
}

// Sets the member anew on each showing, after any change to his slots. Mode 2 is used for picking
// the slot to give up, 1 after the new style was added and 0 after it was declined.
void MenuCtrl_ReportTokubetu::ShowList(int32_t mode) {
    if (PlayStyleListScreen* l = List()) {
        l->SetMember(member_);
        l->SetMode(mode);
    }
    Reveal(list_);
}

void MenuCtrl_ReportTokubetu::AskPrompt(int32_t text) {
    if (YesNoPrompt* p = Prompt()) {
        // If the text is not found the prompt keeps the one it had, but it still opens, so the
        // states waiting for its decision can go on.
        if (const char16_t* t = MessageTable::GetText(&table_, text, nullptr)) {
            p->SetMessageText(t);
        }
    }
    Reveal(prompt_);
}

// The decision of a decided screen (status 4), else -1.
int32_t MenuCtrl_ReportTokubetu::Decided(int32_t handle) {
    return IsScreenStatus(handle, 4) ? GetScreenDecision(handle) : -1;
}

int32_t MenuCtrl_ReportTokubetu::Update() {
    // Null while position_ lies outside the list, so the states below test e before they read the
    // entry.
    const SpecialTrainingEntry* e =
        position_ >= 0 && position_ < kSimSpecialTrainingEntries ? &entries_[position_] : nullptr;
    int32_t result = 2;
    if (SharedSteps(trained_, &result)) {
        return result;
    }
    switch (state_) {
        case kNextEntry: {
            if (!EntryNext()) {
                break;
            }
            // Fetched again, because EntryNext has moved position_ since e was set at the top.
            e = &entries_[position_];
            SquadRecord& squad = sim_state().own.squad;
            member_ = &squad.members[sim_squad_slot_of_player(squad, e->player)];
            player_ = member_->player_id;
            MessageArgB(PersonName(e->player), 0);
            if (GrowthCard* card = Card()) {
                card->SetMember(*member_, squad_->club_id);
                // Starts zeroed, so any field not filled below is zero on the card.
                GrowthRecord old{};
                for (int32_t i = 0; i < 6; ++i) {
                    old.ratings[i] = e->old_ratings[i];
                }
                old.points_gained = e->figure;
                card->SetOldRatings(old);
            }
            if (PlayStyleView* view = View()) {
                view->ShowStyle(e->new_style);
            }
            MeetPerson();
            break;
        }
        case kPlayerSpeaks:
            if (person_.IsReady() && person_.IsFadeDone() && e != nullptr) {
                person_.PlayMotion();
                MessageArgD(PracticeText(kPracticeTable, e->practice), 0);
                Say(2, 0);
                state_ = 13;
            }
            break;
        case 13:
            if (StopWhileOpen() && e != nullptr) {
                person_.PlayMotion();
                SayDirect(Explanation(*e), 2);
                if (GrowthCard* card = Card()) {
                    card->StartAnimation();
                }
                state_ = 14;
            }
            break;
        case 14: {
            const GrowthCard* card = Card();
            // Goes on when the message is done and the card has counted to 20; at 19 it still
            // waits. A card that is not there does not hold the report up.
            if (!StopWhileOpen() || e == nullptr ||
                (card != nullptr && card->AnimationCounter() < kCardFrames)) {
                break;
            }
            CloseScreen(card_);
            person_.PlayMotion();
            // With no new style the view and the list stay hidden for this player and the talk
            // goes straight to its closing line in state 23.
            if (e->new_style != 0) {
                Reveal(view_);
                Say(2, 1);
                state_ = 15;
            } else {
                counter_ = 7;
                Say(2, 7);
                state_ = 23;
            }
            break;
        }
        case 15:
            if (StopWhileOpen()) {
                // State 16 steps on before it reads, so -1 makes it begin at index 0.
                extra_ = -1;
                state_ = 16;
            }
            break;
        case 16: {
            if (!StopWhileOpen() || e == nullptr || member_ == nullptr) {
                break;
            }
            // Skips empty slots and stops at the next further style. The state does not change
            // while styles are left, so each gets its own message: with 0, 7, 0, 9, 0 the stops
            // are index 1, then 3, and then 5, which ends the walk.
            while (++extra_ < 5 && e->further_styles[extra_] == 0) {
            }
            person_.PlayMotion();
            if (extra_ < 5) {
                if (PlayStyleView* view = View()) {
                    view->ShowStyle(e->further_styles[extra_]);
                }
                Say(2, 2);
                break;
            }
            // A style he holds already costs no slot: no question for full slots.
            if (sim_member_styles_full(*member_) && !sim_member_has_style(*member_, e->new_style)) {
                Say(2, 3);
                state_ = 17;
                break;
            }
            // Must come before ShowList, so that the member handed to the list already has the
            // style.
            sim_member_add_style(*member_, e->new_style);
            CloseScreen(view_);
            if (PlayStyleListScreen* l = List()) {
                l->ClearHighlights();
                l->AddHighlight(e->new_style);
                for (const int32_t s : e->further_styles) {
                    l->AddHighlight(s);
                }
            }
            ShowList(1);
            // Applies the single offsets again, so the list stands one layer above the card and
            // the view.
            SetLayer(layer_);
            Say(2, 6);
            state_ = 22;
            break;
        }
        case 17:
            if (StopWhileOpen()) {
                AskPrompt(kAskText);
                state_ = 18;
            }
            break;
        case 18: {
            const int32_t d = Decided(prompt_);
            if (d < 0) {
                break;
            }
            if (d == kYes) {
                CloseScreen(prompt_);
                ShowList(2);
                person_.PlayMotion();
                Say(2, 4);
                state_ = 19;
            } else if (d == kNo) {
                CloseScreen(prompt_);
                person_.PlayMotion();
                Say(2, 5);
                state_ = 21;
            } else {
                // Any decision other than yes or no opens the prompt again, so the question cannot
                // be passed without an answer.
                OpenScreen(prompt_);
            }
            break;
        }
        case 19: {
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            const int32_t d = Decided(list_);
            if (d < 0) {
                break;
            }
            // Decisions 0 to 4 are the slot to give up; a higher one means keeping all five.
            // Decision 2 asks with the give-up text, decision 5 stores kNoSlot and asks with the
            // keep-all text.
            chosen_ = d >= 0 && d < 5 ? d : kNoSlot;
            AskPrompt(chosen_ == kNoSlot ? kKeepAllText : kGiveUpText);
            state_ = 20;
            break;
        }
        case 20: {
            const int32_t d = Decided(prompt_);
            if (d < 0) {
                break;
            }
            CloseScreen(prompt_);
            // Anything but yes goes back to the list for another choice. The member has not been
            // changed yet, so nothing needs undoing.
            if (d != kYes) {
                OpenScreen(list_);
                state_ = 19;
            } else if (chosen_ == kNoSlot) {
                person_.PlayMotion();
                Say(2, 5);
                state_ = 21;
            } else {
                // The new style goes in only if the removal reports success; otherwise the slots
                // were full and none has come free.
                if (e != nullptr && member_ != nullptr &&
                    sim_member_remove_style_slot(*member_, chosen_) != 0) {
                    sim_member_add_style(*member_, e->new_style);
                }
                CloseScreen(view_);
                ShowList(1);
                person_.PlayMotion();
                Say(2, 6);
                state_ = 22;
            }
            break;
        }
        // Reached when the player keeps his styles, either at the first question or after the
        // list, so the list is shown without a change to his slots.
        case 21:
            if (StopWhileOpen()) {
                CloseScreen(view_);
                ShowList(0);
                person_.PlayMotion();
                Say(2, 6);
                state_ = 22;
            }
            break;
        case 22:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (Decided(list_) >= 0) {
                CloseScreen(list_);
                person_.PlayMotion();
                Say(2, 7);
                state_ = 23;
            }
            break;
        case 23:
            if (StopWhileOpen()) {
                person_.FadeOut();
                state_ = 24;
            }
            break;
        case 24: {
            // The view and the list stay hidden for a player who learnt nothing and then have no
            // closing to wait for, so hidden counts as shut. The card was opened for each player
            // and has to reach status 6.
            const auto shut = [&](int32_t h) {
                return TestScreenFlags(h, MenuScreen::kFlagHidden) || IsScreenStatus(h, 6);
            };
            if (person_.IsFadeDone() && IsScreenStatus(card_, 6) && shut(view_) && shut(list_)) {
                for (const int32_t h : {card_, view_, list_}) {
                    SetScreenFlags(h, MenuScreen::kFlagHidden);
                }
                person_.Release();
                state_ = 6;
            }
            break;
        }
        default:
            break;
    }
    return 2;
}
