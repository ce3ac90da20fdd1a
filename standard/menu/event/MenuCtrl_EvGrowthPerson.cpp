/*
 * Walks the squad slots and, for a slot whose growth bit is set, fills the growth card, the
 * message arguments and a talk variable before a script is selected. ChooseScript takes at most
 * one member per call, and slot_ carries the walk from one call to the next. RunCommand starts a
 * step of the card and enters kOwn; UpdateOwn polls the card in that state and goes back to kRun
 * when the step has ended.
 */
#include "standard/menu/event/MenuCtrl_EvGrowthPerson.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/event/GrowthBlend.h"
#include "standard/menu/event/GrowthCard.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kOwnClubCode = 226;
constexpr int32_t kArgB = 1;
constexpr int32_t kArgC = 6;
constexpr int32_t kArgTag66 = 7;

// The first index of the largest positive rise; 0 when none rose.
int32_t MostRisen(const uint8_t* old6, const uint8_t* new6) {
    int32_t best = 0;
    int32_t rise = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t r = new6[i] - old6[i];
        // The strict comparison keeps the first of equal rises: rises of 2, 5 and 5 give index 1.
        // Both values are widened to int, so a drop from 40 to 38 is -2 and is passed over.
        if (r > rise) {
            rise = r;
            best = i;
        }
    }
    return best;
}

}  // namespace

void MenuCtrl_EvGrowthPerson::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    // A null or short block leaves mode 0, for which ChooseScript selects nothing.
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    mode_ = mode;
    CreateScreens();
}

void MenuCtrl_EvGrowthPerson::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    if (TaskBase* task = Owner()) {
        cardHandle_ = task->AddNode<GrowthCard>(Heap());
        AddScreenHandle(cardHandle_);
    }
}

GrowthCard* MenuCtrl_EvGrowthPerson::Card() const {
    return dynamic_cast<GrowthCard*>(GetScreen(cardHandle_));
}

void MenuCtrl_EvGrowthPerson::StartEvent() {
    SetScreenFlags(cardHandle_, 1);
}

void MenuCtrl_EvGrowthPerson::ChooseScript() {
    if (mode_ != 1) {
        return;
    }
    // The range test must stay first, so that the bit is not read for a slot past the squad. At
    // the end slot_ stays there and later calls select nothing.
    while (slot_ < kSimSquadSlots && sim_member_event_bit(slot_, kGrowthBit) == 0) {
        ++slot_;
    }
    if (slot_ >= kSimSquadSlots) {
        return;
    }
    SelectScript(1, 0);
    const SeasonState& s = sim_state();
    const SquadMember member = sim_squad_member(s.own.squad, slot_);
    const GrowthRecord record = sim_member_growth_record(slot_);
    if (GrowthCard* card = Card()) {
        card->SetMember(member, kOwnClubCode);
        card->SetGrowthRecord(record);
    }
    MessageArgSlots::Set(kArgB, PersonName(member.player_id), 0);
    Cast(2).personId = member.player_id;
    SetPlayerVariant(2);
    MessageArgSlots::Set(kArgC, ClubNameTable2(record.club_id), 0);
    uint8_t now[6];
    const int32_t mean = sim_member_ratings(now, member, &s.own.squad);
    // The rise is measured from the ratings stored in the growth record to the ratings worked out
    // now.
    MessageArgSlots::Set(kArgTag66, SysMsgTable30Text(MostRisen(record.ratings, now)), 0);
    uint8_t base[6];
    const int32_t baseMean =
        sim_player_ratings(base, member.base_params, member.position, &s.own.squad);
    const int32_t recordClass = sim_level_class(sim_club_record(record.club_id)->level);
    const int32_t ownClass = sim_level_class(sim_club_record(s.own.club_record.club_id)->level);
    // The last argument is true when the current mean lies below the mean of the member's base
    // parameters.
    Variable(13) = GrowthTalkVariant(record.amount, ownClass, recordClass, mean < baseMean);
    // Nothing here clears the member's bit, so without this step the next call would find the same
    // slot again.
    ++slot_;
}

bool MenuCtrl_EvGrowthPerson::RunCommand(const uint8_t* record) {
    GrowthCard* card = Card();
    switch (record[0]) {
        case 25:
            ClearScreenFlags(cardHandle_, 1);
            OpenScreen(cardHandle_);
            ownMode_ = 1;
            break;
        case 26:
            CloseScreen(cardHandle_);
            ownMode_ = 2;
            break;
        case 94:
            if (card != nullptr) {
                card->StartAnimation();
            }
            ownMode_ = 3;
            break;
        default:
            return false;
    }
    SetState(kOwn);
    return true;
}

int32_t MenuCtrl_EvGrowthPerson::UpdateOwn() {
    const GrowthCard* card = Card();
    // A missing card ends the wait at once, so the talk can't hang; it also keeps case 3 from
    // reaching the null pointer.
    bool resume = card == nullptr;
    switch (ownMode_) {
        case 1:
            resume = resume || IsScreenStatus(cardHandle_, 3);
            break;
        case 2:
            resume = resume || IsScreenStatus(cardHandle_, 6);
            if (resume) {
                // Once closed, the card gets back the flag that StartEvent set and command 25
                // cleared.
                SetScreenFlags(cardHandle_, 1);
            }
            break;
        case 3:
            resume = resume || card->AnimationCounter() >= GrowthBlend::kWaitSteps;
            break;
        default:
            resume = true;
            break;
    }
    if (resume) {
        SetState(kRun);
    }
    return 2;
}
