/*
 * Plays one short scene, driven by Update: the manager fades in, speaks the message for the
 * combination's type, and fades out again. CreateScreens takes a copy of the combination record
 * but only a pointer to the own squad, so the squad is read live during the scene. The player
 * names go into message slots B0 and B1 before the message is shown, and the type decides which
 * player gets which slot. Start must come after CreateScreens, because it makes the message table
 * from the file acquired there.
 */
#include "standard/menu/info/MenuCtrl_TrinfoCombo.h"

#include "standard/app/MenuTextFile.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kSpeechStyle = 2;
constexpr int32_t kPairTypes = 16;
constexpr int32_t kLastType = 23;

// Linear search by player id. The slot is written only on a hit, so callers preset it to -1; a
// miss returns null.
const SquadMember* MemberOf(const SquadRecord& squad, int32_t playerId, int32_t* slot) {
    for (int32_t s = 0; s < kSimSquadSlots; ++s) {
        if (squad.members[s].player_id == playerId) {
            *slot = s;
            return &squad.members[s];
        }
    }
    return nullptr;
}

// Types 17..22: whether the entry's player goes to B1.
bool TakesSecondSlot(int32_t type, const SquadRecord& squad, int32_t playerId) {
    int32_t slot = -1;
    // A player who is no longer in the squad cannot be tested and goes to B0.
    const SquadMember* m = MemberOf(squad, playerId, &slot);
    if (m == nullptr) {
        return false;
    }
    switch (type) {
        case 17: {
            // Only the value 1 selects the second lineup; any other value falls back to the first.
            const int32_t set = squad.active_lineup == 1 ? 1 : 0;
            // The order list holds squad slots, not player ids, which is why the member's slot is
            // compared.
            return squad.lineups[set].order_lists[0][0] == slot;
        }
        case 18:
            return (m->status & (1 << 6)) != 0;
        case 19:
            return sim_age_class(m->age) == 2;
        case 20:
            return (m->flags & (1u << 25)) != 0;
        case 21:
            return (m->status & (1 << 5)) != 0;
        case 22:
            return sim_member_has_full_traits(*m);
        default:
            return false;
    }
}

}  // namespace

MenuCtrl_TrinfoCombo::~MenuCtrl_TrinfoCombo() {
    MenuCtrl_TrinfoCombo::ReleaseScreens();
}

// Writes indices into record.entries, not player ids, packed to the front. With entries 0 and 2
// counted, out starts with 0, 2 and the result is 2; out[2] is left untouched, so read only as
// many as the result says.
int32_t MenuCtrl_TrinfoCombo::ValidEntries(const TrainingComboRecord& record, int32_t out[3]) {
    int32_t n = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (record.entries[i].player_id != 0 && record.entries[i].tier != 0) {
            out[n++] = i;
        }
    }
    return n;
}

void MenuCtrl_TrinfoCombo::SetPairNames(const TrainingComboRecord& record, const int32_t valid[3],
                                        int32_t trainingPlayer) {
    const int32_t first = record.entries[valid[0]].player_id;
    const int32_t second = record.entries[valid[1]].player_id;
    // Only the first player is compared. With players 12 and 30 and training player 12, 12 goes to
    // B1 and 30 to B0; with any other training player, 12 goes to B0 and 30 to B1. The two never
    // share a slot.
    const bool firstSecond = first == trainingPlayer;
    MessageArgB(PersonName(first), firstSecond ? 1 : 0);
    MessageArgB(PersonName(second), firstSecond ? 0 : 1);
}

void MenuCtrl_TrinfoCombo::SetComboNames(const TrainingComboRecord& record,
                                         const SquadRecord& squad, int32_t trainingPlayer) {
    int32_t valid[3] = {};
    const int32_t n = ValidEntries(record, valid);
    // Two counted entries are the minimum, since the branches for pairs read valid[0] and valid[1]
    // without a further check.
    if (n < 2 || record.type < 0 || record.type > kLastType) {
        return;
    }
    if (record.type <= kPairTypes) {
        SetPairNames(record, valid, trainingPlayer);
        return;
    }
    if (record.type == kLastType) {
        int32_t slot = -1;
        const int32_t first = record.entries[valid[0]].player_id;
        const int32_t second = record.entries[valid[1]].player_id;
        const SquadMember* a = MemberOf(squad, first, &slot);
        const SquadMember* b = MemberOf(squad, second, &slot);
        // The higher exp_grade goes to B1: grades 5 and 3 put the first player there. On a tie, or
        // when either player is missing from the squad, the first gets B0 and the second B1.
        const bool firstLarger = a != nullptr && b != nullptr && a->exp_grade > b->exp_grade;
        MessageArgB(PersonName(first), firstLarger ? 1 : 0);
        MessageArgB(PersonName(second), firstLarger ? 0 : 1);
        return;
    }
    // Types 17 to 22 test each counted player on his own, up to three of them, instead of
    // comparing two.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = record.entries[valid[i]].player_id;
        MessageArgB(PersonName(id), TakesSecondSlot(record.type, squad, id) ? 1 : 0);
    }
}

void MenuCtrl_TrinfoCombo::SetLayer(int32_t layer) {
    layer_ = layer;
    // In state 0 the layer is only remembered; Start sets the message window's own layer itself.
    if (state_ != 0) {
        SetScreensLayer(layer);
        SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    }
}

void MenuCtrl_TrinfoCombo::CreateScreens() {
    AllocScreenHandles(1);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    squad_ = &sim_state().own.squad;
    record_ = sim_training_combo_record();
    shown_ = false;
    state_ = 0;
}

void MenuCtrl_TrinfoCombo::Open() {
    OpenScreens();
    // Opening the menu again after it has finished replays the scene from the manager's set-up.
    if (state_ == 7 || state_ == 8) {
        state_ = 1;
    }
}

void MenuCtrl_TrinfoCombo::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    // The table was made from the file just released, so it must not outlive it.
    table_ = MessageTable();
}

void MenuCtrl_TrinfoCombo::Start() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    // The window stays closed until the manager is ready; state 2 opens it.
    CloseMessageWindow();
    table_ = PackMessageTable(messages_, kMessageTable);
    state_ = 1;
}

void MenuCtrl_TrinfoCombo::ShowComboMessage() {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable6Text(squad_->manager.staff_id));
    }
    // Held in a member because its address is handed to SetMessage and must stay valid after this
    // method returns.
    message_ = MessageWindow::Message{&table_, 0};
    SetMessage(&message_, record_.type, record_.type);
    shown_ = true;
}

int32_t MenuCtrl_TrinfoCombo::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1: {
            // The set-up belongs to this state rather than to Start, so that Open can repeat it by
            // going back to state 1.
            const int32_t descriptor[4] = {0, MenuPerson::kManager, squad_->manager.staff_id, 1};
            manager_.Setup(descriptor, TaskEventHuman::StartParams{2, 1, 1}, 0);
            state_ = 2;
            break;
        }
        case 2:
            if (manager_.IsReady()) {
                manager_.SetParam3(0);
                manager_.FadeIn();
                OpenMessageWindow(kSpeechStyle);
                state_ = 3;
            }
            break;
        case 3:
            // Nothing is said until the fade-in is over.
            if (manager_.IsReady() && manager_.IsFadeDone()) {
                int32_t valid[3];
                // Without a counted entry the speech is skipped: the scene goes straight to the
                // fade-out and state 5.
                if (ValidEntries(record_, valid) > 0) {
                    // The names must be in their slots before the message that uses them is shown.
                    SetComboNames(record_, *squad_, sim_state().own.training.study.player_id);
                    manager_.PlayMotion();
                    ShowComboMessage();
                    state_ = 4;
                } else {
                    manager_.FadeOut();
                    CloseMessageWindow();
                    state_ = 5;
                }
            }
            break;
        case 4:
            if (IsMessageWindowOpen() && manager_.IsMotionPlaying()) {
                manager_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                manager_.FadeOut();
                CloseMessageWindow();
                state_ = 5;
            }
            break;
        case 5:
            // The person is released only after the fade-out has ended, as releasing earlier would
            // cut it short.
            if (manager_.IsFadeDone()) {
                manager_.Release();
                state_ = 6;
            }
            break;
        case 6:
            // The menu pops itself only when the message window has also reached status 6.
            if (IsScreenStatus(messageWindowHandle_, 6) && manager_.IsFadeDone()) {
                manager_.Release();
                PopAndCloseScreens();
                state_ = 7;
            }
            break;
        case 7:
            return AreScreensStatus(6) ? 3 : 2;
        case 8:
            return 3;
        default:
            break;
    }
    return 2;
}
