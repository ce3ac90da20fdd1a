/*
 * Turns season records about squad members and arrivals into talk scripts. A call of ChooseScript
 * selects at most one script and keeps its place in the object (index_, phase_ or done_), so the
 * next call goes on from there; a call that selects nothing leaves the talk without a further
 * script. With the script go its cast, message slots, Param fields and Variables. The two outburst
 * talks share the walk in MenuCtrl_EvMemberListTalk and supply only the list, the script numbers
 * and the amounts; their Setup has to fill list_ before the first choice.
 */
#include "standard/menu/event/MenuCtrl_EvMemberTalks.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kMemberScripts = 77;
constexpr int32_t kMemberMessages = 319;
constexpr int32_t kOtherScripts = 76;
constexpr int32_t kOtherMessages = 318;
constexpr int32_t kArrivalSize = 44;
constexpr int32_t kArrivals = 8;
constexpr int32_t kReportSize = 28;
constexpr int32_t kReports = 3;

// Copies the bytes instead of casting the pointer, so the table offsets need no alignment.
int32_t WordAt(const uint8_t* p) {
    int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The text buffer has the size of one message slot, and the formatter is given that same limit.
void MoneyArg(int32_t slot, int32_t amount) {
    char16_t text[MessageArgSlots::kSlotUnits];
    FormatMoneyOrNone(text, MessageArgSlots::kSlotUnits, amount);
    MessageArgA(text, slot);
}

// A record whose third word is the player: the talk's subject by layout 8.
SimEvent PlayerRecord(int32_t playerId) {
    // Value-initialised, so that no field other than the player is left indeterminate.
    SimEvent e{};
    e.args[0] = playerId;
    return e;
}

SquadRecord& OwnSquad() {
    return sim_state().own.squad;
}

}  // namespace

// ---- new arrivals

MenuCtrl_EvNyudan::MenuCtrl_EvNyudan(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    talkKind_ = 8;
}

void MenuCtrl_EvNyudan::CreateEventScreens() {
    LoadEventFiles(kOtherScripts, kOtherMessages);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EvNyudan::Greet(int32_t playerId) {
    SetTalkCastByScript();
    SetTalkArguments(8, PlayerRecord(playerId));
}

// Walks the arrival records and skips those without a valid player. The first valid record is used
// twice, for the introduction and for its own greeting. With players in records 0 and 2 the calls
// give the introduction, script 5 for record 0, script 5 for record 2, then nothing.
void MenuCtrl_EvNyudan::ChooseScript() {
    const uint8_t* table = sim_state().own.personnel_list;
    for (; index_ < kArrivals; ++index_) {
        const int32_t player = WordAt(table + index_ * kArrivalSize);
        if (!sim_is_valid_player_id(player)) {
            continue;
        }
        if (phase_ == 0) {
            // The introduction; the index stays on its record for the first greeting.
            SelectScript(sim_count_arrivals(nullptr) < 2 ? 3u : 4u, 0);
            Greet(player);
            phase_ = 1;
            return;
        }
        // Returning skips the loop's own increment, so the index moves on here; otherwise the same
        // player would be greeted again on the next call.
        ++index_;
        SelectScript(5, 0);
        Greet(player);
        // Cycles through 0, 1, 2 and back to 0 from one greeting to the next.
        Variable(12) = counter_;
        counter_ = (counter_ + 1) % 3;
        return;
    }
}

// ---- transfer reports

MenuCtrl_EvIsekiHoukoku::MenuCtrl_EvIsekiHoukoku(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    talkKind_ = 9;
}

void MenuCtrl_EvIsekiHoukoku::CreateEventScreens() {
    LoadEventFiles(kOtherScripts, kOtherMessages);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

// Reports one record per call. A record counts only with a valid player at byte 0 and the value 4
// at byte 16; the club is at byte 4 and the two amounts are at bytes 12 and 24.
void MenuCtrl_EvIsekiHoukoku::ChooseScript() {
    const uint8_t* table = sim_state().own.personnel_records_28;
    while (index_ < kReports) {
        // The index advances before the tests, so a rejected record is passed over for good.
        const uint8_t* r = table + index_++ * kReportSize;
        const int32_t player = WordAt(r);
        if (!sim_is_valid_player_id(player) || WordAt(r + 16) != 4) {
            continue;
        }
        const int32_t first = WordAt(r + 12);
        const int32_t second = WordAt(r + 24);
        SelectScript(6, 0);
        SetTalkCastByScript();
        MessageArgB(PersonName(player), 0);
        // Written after SetTalkCastByScript, so that the reported player is what remains in this
        // cast entry.
        Cast(2).personId = player;
        SetPlayerVariant(2);
        MessageArgC(ClubNameTable2(WordAt(r + 4)), 1);
        MoneyArg(0, first);
        MoneyArg(1, second);
        // The amounts go out twice: as text in the money slots and as plain numbers in the Param
        // fields.
        Param(kAmountD) = first;
        Param(kAmountE) = second;
        return;
    }
}

// ---- a talk with one player

MenuCtrl_EvTalk::MenuCtrl_EvTalk(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    screenFlags_ = 0x1f;
}

// A null or short block leaves the player at 0, and the lookups still run with that id. Because
// the records are copied, ChooseScript judges the player as he was when the talk opened.
void MenuCtrl_EvTalk::Setup(const void* block, uint32_t size) {
    int32_t player = 0;
    if (block != nullptr && size >= sizeof player) {
        std::memcpy(&player, block, sizeof player);
    }
    const int32_t slot = sim_squad_slot_of_player(OwnSquad(), player);
    Param(kMemberPlayer) = player;
    Param(kMemberIndex) = slot;
    member_ = sim_squad_member_by_player(OwnSquad(), player);
    condition_ = sim_personal(slot);
    CreateScreens();
}

void MenuCtrl_EvTalk::CreateEventScreens() {
    LoadEventFiles(kMemberScripts, kMemberMessages);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

// Plays a single script; done_ makes later calls select nothing. Bit 30 of the concerns opens the
// list of complaints, where the first match wins: with bits 1 and 2 both set, the result is script
// 15 and topic 2. The member flags are looked at only when bit 30 is clear.
void MenuCtrl_EvTalk::ChooseScript() {
    if (done_ != 0) {
        return;
    }
    done_ = 1;
    const uint32_t w = condition_.concerns;
    int32_t script = 0;
    int32_t topic = 0;
    if ((w & (1u << 30)) != 0) {
        if ((w & 0x200u) != 0) {
            script = 18, topic = 1;
        } else if ((w & 0x1u) != 0) {
            script = 13, topic = 1;
        } else if ((w & 0x2u) != 0) {
            script = 15, topic = 2;
        } else if ((w & 0x4u) != 0) {
            script = 14, topic = 4;
        } else if ((w & 0x38u) != 0) {
            script = 16, topic = 56;
        } else if ((w & 0x80u) != 0) {
            script = 17, topic = 128;
        }
    } else if ((member_.flags & (1u << 18)) != 0) {
        script = 19;
    } else if ((member_.flags & (1u << 27)) != 0) {
        script = 20;
    }
    Param(kMemberFlag) = topic;
    // This names the player of the stored promise, while the person spoken to is set through
    // Cast(2) below.
    MessageArgB(PersonName(condition_.promise.player_id), 0);
    if (script == 0) {
        // With no complaint or flag matched, the remainder 0 to 9 picks one of the scripts 21 to
        // 30.
        script = 21 + static_cast<int32_t>(RandomStreams::Next(5) % 10u);
    }
    SelectScript(static_cast<uint32_t>(script), 0);
    Cast(2).personId = Param(kMemberPlayer);
    SetPlayerVariant(2);
}

// ---- outbursts

MenuCtrl_EvMemberListTalk::MenuCtrl_EvMemberListTalk(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    screenFlags_ = 0x1f;
    // Replaces the zeros of the declaration, which would read as squad slot 0.
    for (int32_t& s : list_) {
        s = -1;
    }
}

// Clamps the count to the size of list_, which keeps the reads in ChooseScript within the array,
// and starts again at the first slot.
void MenuCtrl_EvMemberListTalk::SetList(int32_t count) {
    count_ = count < 0 ? 0 : count > kSimSquadSlots ? kSimSquadSlots : count;
    index_ = 0;
    phase_ = 0;
}

void MenuCtrl_EvMemberListTalk::CreateEventScreens() {
    LoadEventFiles(kMemberScripts, kMemberMessages);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EvMemberListTalk::Arguments(int32_t slot) {
    SetTalkArguments(8, PlayerRecord(Param(kMemberPlayer)));
    Param(kAmountC) = sim_member_remaining_pay(slot);
    MoneyArg(0, Param(kAmountC));
}

// Takes two calls per slot, phase 0 and then phase 1. For the list {4, 9} the order is 4, 4, 9, 9,
// and the fifth call selects nothing. The Param fields are written first because ScriptFor and
// Arguments may rely on them.
void MenuCtrl_EvMemberListTalk::ChooseScript() {
    if (index_ >= count_) {
        return;
    }
    const int32_t slot = list_[index_];
    Param(kMemberIndex) = slot;
    Param(kMemberPlayer) = sim_squad_slot_player(OwnSquad(), slot);
    const int32_t phase = phase_;
    const int32_t script = ScriptFor(slot, phase);
    // The cursor moves before the test for script 0, so a phase without a script is not asked for
    // again.
    if (phase == 0) {
        phase_ = 1;
    } else {
        phase_ = 0;
        ++index_;
    }
    if (script == 0) {
        return;
    }
    SelectScript(static_cast<uint32_t>(script), 0);
    // The cast is set with the slot's first script and stays for its second.
    if (phase == 0) {
        SetTalkCastByScript();
    }
    Arguments(slot);
}

MenuCtrl_EvFumanBakuhatsu::MenuCtrl_EvFumanBakuhatsu(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EvMemberListTalk(owner, heap) {}

void MenuCtrl_EvFumanBakuhatsu::Setup(const void*, uint32_t) {
    SetList(sim_concern_candidates(list_));
    CreateScreens();
}

// Opens with script 3, then takes the first matching concern. For concerns 0x84, bit 2 is tested
// before bit 7, so script 6 is chosen. Scripts 4 and 8 also get the promised player's name or the
// facility kind.
int32_t MenuCtrl_EvFumanBakuhatsu::ScriptFor(int32_t slot, int32_t phase) {
    if (phase == 0) {
        return 3;
    }
    Promise details{};
    sim_concern_promise(&details, slot);
    const uint32_t w = sim_personal(slot).concerns;
    if ((w & 0x1u) != 0) {
        MessageArgB(PersonName(details.player_id), 1);
        return 4;
    }
    if ((w & 0x2u) != 0) {
        return 5;
    }
    if ((w & 0x4u) != 0) {
        return 6;
    }
    if ((w & 0x38u) != 0) {
        return 7;
    }
    if ((w & 0x80u) != 0) {
        Variable(15) = details.facility_kind;
        return 8;
    }
    return 0;
}

// Unlike the base version, money slot 0 holds the payment value here and the remaining pay moves
// to slot 1.
void MenuCtrl_EvFumanBakuhatsu::Arguments(int32_t slot) {
    SetTalkArguments(8, PlayerRecord(Param(kMemberPlayer)));
    Param(kCost) = sim_member_payment_value(slot);
    Param(kAmountC) = sim_member_remaining_pay(slot);
    MoneyArg(0, Param(kCost));
    MoneyArg(1, Param(kAmountC));
}

MenuCtrl_EvFumanBakuhatsuResult::MenuCtrl_EvFumanBakuhatsuResult(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EvMemberListTalk(owner, heap) {}

void MenuCtrl_EvFumanBakuhatsuResult::Setup(const void*, uint32_t) {
    SetList(sim_promise_outcomes(list_));
    CreateScreens();
}

// A fulfilled promise is told by scripts 9 and 10, any other by 11 and 12.
int32_t MenuCtrl_EvFumanBakuhatsuResult::ScriptFor(int32_t slot, int32_t phase) {
    const bool flagged = sim_member_promise(slot)->fulfilled != 0;
    if (phase == 0) {
        return flagged ? 9 : 11;
    }
    return flagged ? 10 : 12;
}
