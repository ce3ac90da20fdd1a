/*
 * Runs a year-end award ceremony as a state machine stepped once per Update call. SetParams copies
 * the winners into plate records and two best-eleven blocks, then builds the screens and one child
 * plate controller per record. After Start, Update walks through the individual winners, the
 * player-by-player reveal of the first eleven, the plate of its best player and a closing talk by
 * the secretary, which may bring in a second eleven. Most steps wait for an acknowledged message,
 * a screen status or a finished fade. The narration counter is shared by nearly all steps, so
 * adding or dropping a narration shifts the texts that follow.
 */
#include "standard/menu/event/MenuCtrl_YearendAward.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/event/BestElevenScreen.h"
#include "standard/menu/event/NamePlateScreen.h"
#include "standard/menu/event/ReportTexts.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuScreen.h"

namespace {

// Setting these flags keeps a screen from being drawn; they are cleared just before the screen is
// opened.
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kAwardBank = 11;
// These three values index tables_ and also match the speaker kinds 0 to 2, which lets Jump use
// speaker_ as a table number.
constexpr int32_t kNarration = 0;
constexpr int32_t kComments = 1;
constexpr int32_t kOwnTalk = 2;
constexpr int32_t kStyleTalk = 2;
// Plate message bases of records 1..4 (any other index 110) and plate kinds of records 0..4.
constexpr int32_t kPlateBase[5] = {110, 110, 210, 310, 410};
constexpr int32_t kPlateKind[5] = {0, 0, 1, 2, 3};
// The closing talk by own honour 0..4.
constexpr int32_t kHonourTalk[5] = {100, 130, 140, 120, 110};

// Copies with memcpy, so the block needs no particular alignment. A null block or one shorter than
// four bytes gives the fallback.
int32_t ReadInt(const void* block, uint32_t size, int32_t fallback) {
    int32_t v = fallback;
    if (block != nullptr && size >= sizeof v) {
        std::memcpy(&v, block, sizeof v);
    }
    return v;
}

}  // namespace

// --- name plate

MenuCtrl_AwardNamePlate::~MenuCtrl_AwardNamePlate() = default;

// The league matters only for plate kind 3, the one used by record 4: league 8 gives pose 7, while
// a league outside 7 to 9 gives 5.
int32_t MenuCtrl_AwardNamePlate::Pose(int32_t plateKind, int32_t leagueKind) {
    switch (plateKind) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 2;
        default:
            return leagueKind == 7 ? 8 : leagueKind == 8 ? 7 : leagueKind == 9 ? 6 : 5;
    }
}

// A null or short block leaves params_ as it was, and the screen is still created. The copy is
// shallow: member and record remain pointers into the caller's data, and Start reads member again
// later.
void MenuCtrl_AwardNamePlate::Setup(const void* block, uint32_t size) {
    if (block != nullptr && size >= sizeof params_) {
        std::memcpy(&params_, block, sizeof params_);
    }
    CreateScreens();
}

void MenuCtrl_AwardNamePlate::CreateScreens() {
    AllocScreenHandles(1);
    screen_ = AddSystemScreen<NamePlateScreen>(*this);
    if (auto* plate = static_cast<NamePlateScreen*>(GetScreen(screen_))) {
        NamePlateParams p{};
        p.kind = params_.plateKind;
        if (params_.member != nullptr) {
            p.member = *params_.member;
        }
        if (params_.record != nullptr) {
            std::memcpy(p.record, params_.record, sizeof p.record);
        }
        p.club = params_.club;
        plate->SetParams(&p);
    }
    state_ = 0;
    status_ = 0;
}

// A plate that is closing or closed (state 4 and up) goes back to state 1 and fades in once its
// person is ready. In earlier states its progress is kept.
void MenuCtrl_AwardNamePlate::Open() {
    OpenScreens();
    if (state_ >= 4) {
        state_ = 1;
    }
}

void MenuCtrl_AwardNamePlate::ReleaseScreens() {
    ReleaseScreenHandles();
    screen_ = -1;
}

// The plate stays hidden here while the person loads; Update reveals both together. Without a
// member, player id 0 is used.
void MenuCtrl_AwardNamePlate::Start() {
    StartScreens();
    SetScreenFlags(screen_, kAllFlags);
    const int32_t player = params_.member != nullptr ? params_.member->player_id : 0;
    const int32_t person[4] = {0, MenuPerson::kPlayer, player,
                               Pose(params_.plateKind, params_.leagueKind)};
    person_.Setup(person, TaskEventHuman::StartParams{2, 1, 1});
    state_ = 1;
}

void MenuCtrl_AwardNamePlate::Close() {
    CloseScreens();
    person_.FadeOut();
    state_ = 4;
    status_ = 3;
}

// Returns 1 once loaded, 2 while running and 3 when closed. State 3 has no case of its own: the
// plate simply stands until Close moves it to state 4.
int32_t MenuCtrl_AwardNamePlate::Update() {
    switch (state_) {
        case 0:
            return IsScreenStatus(screen_, 1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            if (person_.IsReady()) {
                ClearScreenFlags(screen_, kAllFlags);
                OpenScreen(screen_);
                person_.SetParam3(0);
                person_.FadeIn();
                state_ = 2;
            }
            break;
        case 2:
            // Both the screen and the person must have finished appearing before the sound plays
            // and the status becomes 2, which is the value the ceremony waits for in PlateShown.
            if (IsScreenStatus(screen_, 3) && person_.IsFadeDone()) {
                sound_play_se(kAwardBank, 0);
                state_ = 3;
                status_ = 2;
            }
            break;
        case 4:
            if (IsScreenStatus(screen_, 6) && person_.IsFadeDone()) {
                // A closed plate is not drawn any more.
                SetScreenFlags(screen_, kAllFlags);
                state_ = 6;
                status_ = 4;
                person_.Release();
            }
            break;
        case 5:
        case 6:
            return 3;
        default:
            break;
    }
    return 2;
}

// --- ceremony

MenuCtrl_YearendAward::~MenuCtrl_YearendAward() = default;

void MenuCtrl_YearendAward::Setup(const void* block, uint32_t size) {
    SetParams(ReadInt(block, size, 1));
}

// n is the record number and must be 0 to 4. A negative comment variant means the player says
// nothing: the message id falls back to the base, but comment stays false, so Comment skips it.
// Record 2 with variant 3 gives message 213.
void MenuCtrl_YearendAward::FillPlate(int32_t n, const AwardWinner& winner) {
    AwardPlateRecord& r = plates_[n];
    r.club = winner.club;
    AwardMember(&r.member, winner.club, winner.player);
    const int32_t variant = AwardCommentVariant(winner.player);
    r.comment = variant >= 0;
    r.messageId = kPlateBase[n] + (variant >= 0 ? variant : 0);
    std::memcpy(r.record, &winner.record, sizeof r.record);
}

void MenuCtrl_YearendAward::SetParams(int32_t leagueKind) {
    kind_ = leagueKind;
    SetAwardLeagueArg(leagueKind);
    // Leagues 7 to 9 have award blocks of their own and any other league reads block 1. kind_
    // keeps the original value, because the later branches test it rather than the block number.
    const int32_t blockKind = leagueKind >= 7 && leagueKind <= 9 ? leagueKind : 1;
    const AwardRecord* awards = YearEndAwards();
    const AwardLeague league = ReadAwardLeague(awards, blockKind);
    // Records are cleared first so that nothing from an earlier call remains in those that get no
    // winner this time.
    for (AwardPlateRecord& r : plates_) {
        r = AwardPlateRecord{};
    }
    // Winners go to records 1 and up; record 0 keeps its defaults. Record 4 is filled afterwards
    // from the best eleven and would replace a winner stored there.
    for (int32_t i = 0; i < league.winners; ++i) {
        FillPlate(i + 1, league.winner[i]);
    }
    block_ = league.eleven;
    // An index outside 0 to 10 falls back to slot 0, so an mvp of -1 puts the first player of the
    // eleven on plate 4.
    const int32_t mvp = block_.mvp >= 0 && block_.mvp < 11 ? block_.mvp : 0;
    const BestElevenSlot& best = block_.slots[mvp];
    AwardWinner w{};
    w.club = best.club;
    w.player = best.player;
    // If no competition record is found, the plate gets the zeroed one from w.
    if (const PlayerCompetitionRecord* c =
            sim_player_competition_record_of(blockKind, best.club, best.player)) {
        w.record = *c;
    }
    FillPlate(4, w);
    block7_ = ReadAwardLeague(awards, 7).eleven;
    CreateScreens();
}

MenuCtrl_AwardNamePlate* MenuCtrl_YearendAward::PlateCtrl(int32_t i) const {
    return dynamic_cast<MenuCtrl_AwardNamePlate*>(GetChild(i));
}

// Needs plates_, block_ and block7_ filled beforehand. The first eleven is built in mode 1 for the
// ceremony's league, the second in mode 0 for league 7.
void MenuCtrl_YearendAward::CreateScreens() {
    AllocScreenHandles(5);
    const BestElevenBlock* blocks[2] = {&block_, &block7_};
    const int32_t modes[2] = {1, 0};
    const int32_t kinds[2] = {kind_, 7};
    for (int32_t i = 0; i < 2; ++i) {
        // The parameters are built in the shared scratch buffer when one is available and on the
        // stack otherwise. The buffer is returned only after SetParams has used it, and only if it
        // was really taken.
        void* scratch = GetMemoryManager().TakeScratchBuffer();
        BestElevenParams local;
        auto* params = scratch != nullptr ? static_cast<BestElevenParams*>(scratch) : &local;
        static_assert(sizeof(BestElevenParams) <= 128 * 1024);
        BuildBestElevenParams(params, *blocks[i], modes[i], kinds[i]);
        eleven_[i] = AddSystemScreen<BestElevenScreen>(*this);
        if (auto* s = static_cast<BestElevenScreen*>(GetScreen(eleven_[i]))) {
            s->SetParams(params);
        }
        SetScreenLayer(eleven_[i], 0);
        if (scratch != nullptr) {
            GetMemoryManager().ReturnScratchBuffer();
        }
    }
    CreateMessageWindow(Heap());
    pack_ = AcquireMenuTextFile(*this, kPack);
    AllocChildren(kPlates);
    // Creation order matters, since PlateCtrl and RunChild address a plate by its record number.
    // The children receive pointers into plates_, so those records must stay in place as long as
    // the children exist.
    for (int32_t i = 0; i < kPlates; ++i) {
        const MenuCtrl_AwardNamePlate::Params p{kind_, kPlateKind[i], &plates_[i].member,
                                                plates_[i].club, plates_[i].record};
        CreateChild<MenuCtrl_AwardNamePlate>(&p, sizeof p);
    }
    state_ = 0;
}

void MenuCtrl_YearendAward::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_YearendAward::Open() {
    OpenScreens();
    if (state_ == 41 || state_ == 42) {
        state_ = 1;
    }
}

// The children go before the records and texts they work with, and the tables are emptied because
// they were taken from the text pack released just above.
void MenuCtrl_YearendAward::ReleaseScreens() {
    person_.Release();
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, pack_);
    for (MessageTable& t : tables_) {
        t = MessageTable();
    }
    eleven_[0] = eleven_[1] = -1;
}

// Only the second eleven and the message window receive the pad: the first eleven is advanced by
// Update, whereas the second waits for a decision by the user.
void MenuCtrl_YearendAward::Start() {
    SetScreenInput(eleven_[1], GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    SetScreenFlags(eleven_[0], kAllFlags);
    SetScreenFlags(eleven_[1], kAllFlags);
    for (int32_t t = 0; t < 3; ++t) {
        tables_[t] = ReportPackTable(pack_, static_cast<uint32_t>(t));
    }
    // NextNarration increments before showing, so starting at -1 makes the first text id 0.
    narration_ = -1;
    CloseMessageWindow();
    state_ = 1;
}

// --- helpers

void MenuCtrl_YearendAward::Show(int32_t table, int32_t id) {
    // The window shows the table's id base + page: base 0, page the id.
    message_ = MessageWindow::Message{&tables_[table], 0};
    SetMessage(&message_, id, id);
    // Keeps a log of the messages shown, with table and id packed into one number: table 2 with id
    // 150 is stored as 2150. Once the log is full, further messages are shown but not recorded.
    if (shownCount_ < kLogSize) {
        shown_[shownCount_++] = table * 1000 + id;
    }
}

void MenuCtrl_YearendAward::NextNarration() {
    ++narration_;
    Show(kNarration, narration_);
}

// Changes state and, unless id is -1, restarts the narration counter at id. The text comes from
// the table of the current speaker, so Speaker has to be called first if that should change.
void MenuCtrl_YearendAward::Jump(int32_t state, int32_t id) {
    state_ = state;
    if (id != -1) {
        narration_ = id;
        Show(speaker_, id);
    }
}

// The kind is stored even when there is no window, because Jump depends on it. value is a player
// id for kind 1, a secretary for kind 2 and ignored for kind 0.
void MenuCtrl_YearendAward::Speaker(int32_t kind, int32_t value) {
    speaker_ = kind;
    MessageWindow* w = GetMessageWindow();
    if (w == nullptr) {
        return;
    }
    switch (kind) {
        case 0:
            w->SetNameText(SysMsgTable27Text(1));
            break;
        case 1:
            w->SetNameText(PersonName(value));
            break;
        default:
            w->SetNameText(SysMsgTable21Text(value));
            break;
    }
}

void MenuCtrl_YearendAward::WinnerArgs(int32_t record) {
    const AwardPlateRecord& r = plates_[record];
    SetAwardWinnerArgs(0, r.member.player_id, r.club);
}

void MenuCtrl_YearendAward::ElevenArgs(const BestElevenSlot& slot) {
    SetAwardPlayerArgs(0, slot.player, slot.club);
}

void MenuCtrl_YearendAward::ShowPerson() {
    person_.SetParam3(0);
    person_.FadeIn();
}

void MenuCtrl_YearendAward::HidePerson() {
    person_.FadeOut();
}

void MenuCtrl_YearendAward::Play() {
    person_.PlayMotion();
}

// Called every frame in the talking states; it ends the gesture once the message window is open
// and does nothing if no motion is playing.
void MenuCtrl_YearendAward::StopWhileOpen() {
    if (IsMessageWindowOpen() && person_.IsMotionPlaying()) {
        person_.StopMotion();
    }
}

void MenuCtrl_YearendAward::LoadPlayer(int32_t player, int32_t pose) {
    const int32_t person[4] = {0, MenuPerson::kPlayer, player, pose};
    person_.Setup(person, TaskEventHuman::StartParams{2, 1, 1});
}

// Unlike LoadPlayer, the pose goes into the start parameters and the person block ends in 0.
void MenuCtrl_YearendAward::LoadOwnStaff(int32_t pose) {
    const int32_t person[4] = {3, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    person_.Setup(person, TaskEventHuman::StartParams{pose, 1, 1});
}

// Returns false without touching speaker or message if the winner has no comment. After true the
// player is the speaker, so the caller must set the narrator again before the next narration.
bool MenuCtrl_YearendAward::Comment(int32_t n) {
    const AwardPlateRecord& r = plates_[n];
    if (!r.comment) {
        return false;
    }
    Speaker(1, r.member.player_id);
    Show(kComments, r.messageId);
    Play();
    return true;
}

bool MenuCtrl_YearendAward::PlateShown(int32_t n) const {
    const MenuCtrl_AwardNamePlate* p = PlateCtrl(n);
    return p != nullptr && p->StatusWord() == 2;
}

void MenuCtrl_YearendAward::ClosePlate(int32_t n) {
    if (MenuCtrl_AwardNamePlate* p = PlateCtrl(n)) {
        p->Close();
    }
}

// Picks one honour for the closing talk when the own club has several, in the order 4, 3, 1, 2. A
// club on plates 1 and 2 gets 1, which selects talk 130.
int32_t MenuCtrl_YearendAward::OwnHonour() const {
    if (sim_is_own_club(plates_[4].club)) {
        return 4;
    }
    // Record 3 counts only for league 1, since state 13 skips its presentation in the other
    // leagues.
    if (kind_ == 1 && sim_is_own_club(plates_[3].club)) {
        return 3;
    }
    if (sim_is_own_club(plates_[1].club)) {
        return 1;
    }
    if (sim_is_own_club(plates_[2].club)) {
        return 2;
    }
    return 0;
}

// The second eleven is that of league 7. A ceremony for league 7 has already shown it as the first
// one, and league 1 adds it only when the own club's lower league is 0.
bool MenuCtrl_YearendAward::SecondElevenDue() const {
    return (kind_ == 1 && sim_own_club_lower_league() == 0) || (kind_ != 1 && kind_ != 7);
}

// --- update

int32_t MenuCtrl_YearendAward::Update() {
    // Read once, so a message shown during this call cannot change the answer for the same frame.
    // At most one state is handled per call.
    const bool ack = IsMessageAcknowledged();
    auto* best = static_cast<BestElevenScreen*>(GetScreen(eleven_[0]));
    switch (state_) {
        case 0: {
            bool ready = AreScreensStatus(1) && AreResourcesLoaded();
            // A missing plate counts as loaded. The state stays 0 here; Start is what sets it to
            // 1.
            for (int32_t i = 0; i < kPlates && ready; ++i) {
                const MenuCtrl_AwardNamePlate* p = PlateCtrl(i);
                ready = p == nullptr || p->IsLoaded();
            }
            return ready ? 1 : 2;
        }
        case 1:
            Speaker(0, 0);
            OpenMessageWindow(kStyleTalk);
            NextNarration();
            state_ = 2;
            break;
        // Records 1 to 3 share one pattern of six states: 2 to 7, 8 to 13 and 14 to 19. Shared
        // cases therefore derive the record from the state and advance with ++state_, which ties
        // them to this numbering.
        case 2:
        case 8:
        case 14:
        case 20:
            if (ack) {
                NextNarration();
                ++state_;
            }
            break;
        case 3:
        case 9:
        case 15:
            if (ack) {
                RunChild(state_ == 3 ? 1 : state_ == 9 ? 2 : 3, 0);
                ++state_;
            }
            break;
        case 4:
        case 10:
        case 16: {
            const int32_t n = state_ == 4 ? 1 : state_ == 10 ? 2 : 3;
            if (PlateShown(n)) {
                WinnerArgs(n);
                NextNarration();
                ++state_;
            }
            break;
        }
        case 5:
        case 11:
        case 17:
            if (ack) {
                const int32_t n = state_ == 5 ? 1 : state_ == 11 ? 2 : 3;
                if (Comment(n)) {
                    ++state_;
                } else {
                    // Without a comment the talking state is skipped: from 5 the ceremony goes
                    // straight to 7.
                    ClosePlate(n);
                    state_ += 2;
                }
            }
            break;
        case 6:
        case 12:
        case 18:
            StopWhileOpen();
            if (ack) {
                ClosePlate(state_ == 6 ? 1 : state_ == 12 ? 2 : 3);
                ++state_;
            }
            break;
        case 7:
        case 19:
            // Waits until the plate has ended as active child, so the narrator does not speak over
            // it and the next plate can be run.
            if (GetActiveChild() == nullptr) {
                Speaker(0, 0);
                NextNarration();
                ++state_;
            }
            break;
        case 13:
            if (GetActiveChild() == nullptr) {
                Speaker(0, 0);
                if (kind_ == 1) {
                    NextNarration();
                    state_ = 14;
                } else {
                    // Skips record 3. Narration 9 is the text that state 19 would have reached, so
                    // both routes enter state 20 with the same counter.
                    Jump(20, 9);
                }
            }
            break;
        case 21:
            if (ack) {
                NextNarration();
                reveal_ = 0;
                ClearScreenFlags(eleven_[0], kAllFlags);
                OpenScreen(eleven_[0]);
                state_ = 22;
            }
            break;
        // Introduces one player of the eleven. The first waits for an acknowledgement; later ones
        // enter through nextPlayer_. Narration is 12 + reveal_, so the third player (reveal_ 2)
        // gets text 14.
        case 22:
            // A further player follows without a new narration to acknowledge.
            if (ack || nextPlayer_) {
                nextPlayer_ = false;
                const BestElevenSlot& s = block_.slots[reveal_ < 11 ? reveal_ : 10];
                ElevenArgs(s);
                NextNarration();
                LoadPlayer(s.player, 1);
                state_ = 23;
            }
            break;
        // The person fades in only when the window is open and loading is complete, which keeps
        // text and figure together.
        case 23:
            if (IsMessageWindowOpen() && person_.IsReady()) {
                ShowPerson();
                state_ = 24;
            }
            break;
        case 24:
            if (person_.IsFadeDone() && ack) {
                HidePerson();
                state_ = 25;
            }
            break;
        case 25:
            if (person_.IsFadeDone()) {
                // Advance steps the board and reports whether that was the last player. A missing
                // screen also counts as last, and the reveal_ test limits the loop to eleven
                // players in any case.
                const bool last = best == nullptr || best->Advance();
                sound_play_se(kAwardBank, 1);
                if (last || reveal_ >= 10) {
                    NextNarration();
                    state_ = 26;
                } else {
                    ++reveal_;
                    nextPlayer_ = true;
                    state_ = 22;
                    OpenMessageWindow(kStyleTalk);
                }
                // Released on both branches: the next pass through state 22 loads another player
                // into the same person_, and state 34 later loads the secretary.
                person_.Release();
            }
            break;
        case 26:
            // An acknowledgement first closes the board, when it has status 4. Moving on needs an
            // acknowledgement in a frame where the board has reached status 6.
            if (ack) {
                if (IsScreenStatus(eleven_[0], 6)) {
                    NextNarration();
                    state_ = 27;
                } else if (IsScreenStatus(eleven_[0], 4)) {
                    CloseScreen(eleven_[0]);
                }
            }
            break;
        case 27:
            if (ack) {
                RunChild(4, 0);
                state_ = 28;
            }
            break;
        case 28:
            if (PlateShown(4)) {
                WinnerArgs(4);
                NextNarration();
                state_ = 29;
            }
            break;
        case 29:
            if (ack) {
                NextNarration();
                state_ = 30;
            }
            break;
        case 30:
            if (ack) {
                // State 31 is set in advance for the case that the winner comments. Otherwise the
                // narrator continues at once and 32 replaces it, with the same narration state 31
                // would show.
                state_ = 31;
                if (Comment(4)) {
                    break;
                }
                Speaker(0, 0);
                NextNarration();
                state_ = 32;
            }
            break;
        case 31:
            StopWhileOpen();
            if (ack) {
                Speaker(0, 0);
                NextNarration();
                state_ = 32;
            }
            break;
        case 32:
            if (ack) {
                ClosePlate(4);
                state_ = 33;
            }
            break;
        case 33:
            if (GetActiveChild() == nullptr) {
                NextNarration();
                state_ = 34;
            }
            break;
        case 34:
            // The fade-in is requested right after loading; state 35 then waits for both readiness
            // and the fade before the secretary speaks.
            if (ack) {
                LoadOwnStaff(2);
                ShowPerson();
                state_ = 35;
            }
            break;
        case 35:
            if (person_.IsReady() && person_.IsFadeDone()) {
                Speaker(2, MenuPerson::CurrentSecretary());
                const int32_t h = OwnHonour();
                // With an honour, the message arguments name the winner of that plate. Without one
                // there is nobody to name, and the secretary uses motion 3 instead.
                if (h > 0) {
                    WinnerArgs(h);
                } else {
                    person_.SetMotion(3);
                }
                Play();
                Show(kOwnTalk, kHonourTalk[h]);
                state_ = 36;
            }
            break;
        case 36:
            StopWhileOpen();
            if (ack) {
                if (SecondElevenDue()) {
                    const int32_t mvp = block7_.mvp >= 0 && block7_.mvp < 11 ? block7_.mvp : 0;
                    ElevenArgs(block7_.slots[mvp]);
                    Show(kOwnTalk, 150);
                    person_.SetMotion(0);
                    Play();
                    ClearScreenFlags(eleven_[1], kAllFlags);
                    OpenScreen(eleven_[1]);
                    state_ = 37;
                } else {
                    // The speaker is still the secretary, so Jump takes text 160 from table 2, the
                    // same closing text state 38 shows after the second eleven.
                    Jump(39, 160);
                }
            }
            break;
        case 37:
            StopWhileOpen();
            // Both are needed: the message acknowledged and a decision made on the screen. Text
            // 160 then waits in state 38 until the screen has closed.
            if (ack && GetScreenDecision(eleven_[1]) >= 0) {
                CloseScreen(eleven_[1]);
                state_ = 38;
            }
            break;
        case 38:
            StopWhileOpen();
            if (IsScreenStatus(eleven_[1], 6)) {
                Play();
                Show(kOwnTalk, 160);
                state_ = 39;
            }
            break;
        case 39:
            if (ack) {
                HidePerson();
                CloseMessageWindow();
                CloseScreens();
                state_ = 40;
            }
            break;
        // The person is released only after its fade has ended. State 41 then reports 3, the end
        // of the ceremony, once all screens have status 6.
        case 40:
            if (person_.IsFadeDone()) {
                person_.Release();
                PopAndCloseScreens();
                state_ = 41;
            }
            break;
        case 41:
            return AreScreensStatus(6) ? 3 : 2;
        case 42:
            return 3;
        default:
            break;
    }
    return 2;
}
