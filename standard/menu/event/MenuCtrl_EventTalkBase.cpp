/*
 * Talk scripts act on the game through numbered records: the first byte picks a command or a
 * condition, and its operands come mostly from params_, which a season event fills beforehand. A
 * command that has to wait starts its work, enters the kOwn state with a mode number and returns
 * true. UpdateOwn then polls the condition belonging to that mode and puts the state back to kRun
 * once it is met. Panels are reached through a single child, and where that child is missing the
 * waits count as met, so a script can still go on.
 */
#include "standard/menu/event/MenuCtrl_EventTalkBase.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/event/MenuCtrl_EventTalkScreens.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/TextFormat.h"

namespace {

[[maybe_unused]] constexpr int32_t kStream = 5;  // the talks' random stream

// Codes 0..255 are commands, 1000 + n the parts of command n, 2000 + n argument layout n,
// 3000 + n condition n.
void LogCommandOnce(int32_t code) {
    // The table is static, so a code is reported once per run of the program, whichever talk meets
    // it first. Codes outside 0..4095 are dropped silently. The message prints the code without
    // its thousands: 2013 appears as "argument layout 13".
    static bool logged[4096] = {};
    if (code >= 0 && code < 4096 && !logged[code]) {
        logged[code] = true;
        const char* what = code >= 3000   ? "condition"
                           : code >= 2000 ? "argument layout"
                                          : "talk command";
        std::fprintf(stderr, "MenuCtrl_EventTalkBase: %s %d is not served in full\n", what,
                     static_cast<int>(code % 1000));
    }
}

// Placeholder groups of the talk texts.
enum ArgGroup : int32_t {
    kArgA = 0,
    kArgB = 1,
    kArgGroup2 = 2,
    kArgGroup3 = 3,
    kArgC = 6,
    kArgTag66 = 7,
    kArgGroup8 = 8,
    kArgGroup12 = 12,
    kArgGroup13 = 13,
};

constexpr int32_t kOwnClubCode = 226;  // "the own club" as a subject club

// Takes the slot before the text, while MessageArgSlots::Set wants the text first; mind the swap
// when calling either directly.
void SetArg(int32_t group, int32_t slot, const char16_t* text) {
    MessageArgSlots::Set(group, text, slot);
}

void SetMoneyArg(int32_t slot, int32_t amount) {
    char16_t text[MessageArgSlots::kSlotUnits];
    FormatMoneyOrNone(text, MessageArgSlots::kSlotUnits, amount);
    SetArg(kArgA, slot, text);
}

int32_t OwnClub() {
    return sim_state().own.club_record.club_id;
}

int32_t OwnPlacing(int32_t competition) {
    // Value-initialised, so the place is defined even if the query writes nothing.
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, OwnClub());
    return r.place;
}

// The competition kind (word at byte 12) and prize in thousands (byte 33) of its master.
int32_t CompetitionKind(int32_t id) {
    // The id must have a master row, since the result is dereferenced at once. The same holds for
    // the prize below.
    return sim_competition_master(id)->format;
}

int32_t CompetitionPrize(int32_t id) {
    return sim_competition_master(id)->fee_thousands;
}

// One rule: talks of this kind whose script id lies in first..last, both ends included, put this
// person in cast row 15.
struct CastRule {
    int32_t kind;
    int32_t first;
    int32_t last;
    int32_t person;
};

// The first match wins, but the ranges of one kind do not overlap, so the order of rows has no
// effect. Keep it so when adding a row. For kind 1, script 187 gives person 5, while its
// neighbours 186 and 188 give person 0.
constexpr CastRule kCastRules[] = {
    {1, 8, 8, 5},     {1, 190, 210, 5}, {1, 186, 186, 0}, {1, 188, 189, 0}, {1, 187, 187, 5},
    {1, 211, 214, 2}, {1, 215, 217, 1}, {1, 218, 222, 3}, {2, 85, 87, 0},   {2, 88, 88, 4},
    {3, 106, 110, 0}, {3, 111, 115, 5}, {3, 116, 120, 4}, {3, 121, 125, 2}, {3, 126, 130, 1},
    {3, 131, 135, 3}, {4, 25, 25, 4},   {6, 4, 4, 0},     {6, 5, 6, 5},     {6, 7, 10, 4},
    {6, 11, 11, 2},   {6, 12, 13, 1},   {7, 10, 12, 0},   {7, 13, 15, 5},   {7, 46, 46, 5},
    {7, 16, 18, 1},   {7, 47, 48, 3},   {10, 23, 23, 5},
};

}  // namespace

MenuCtrl_EventTalkBase::MenuCtrl_EventTalkBase(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventBase(owner, heap) {}

void MenuCtrl_EventTalkBase::CreateEventScreens() {
    TaskBase* task = Owner();
    // Without an owner neither the name files nor the screens exist; the panel commands then
    // return false and NameText gives blanks.
    if (task == nullptr) {
        return;
    }
    playStyleNames_ = task->AcquireFileResource(kPlayStyleNames, Heap(), 0);
    abilityNames_ = task->AcquireFileResource(kAbilityNames, Heap(), 0);
    for (FileBase* f : {playStyleNames_, abilityNames_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
    {
        // The scope closes straight after the allocation, so binding and initialising below run
        // outside it. With no heap of its own the event falls back on the current one.
        HeapScope scope(Heap() != nullptr ? Heap() : MemCurrentHeap());
        screens_ = new MenuCtrl_EventTalkScreens(task, Heap());
    }
    if (screens_ != nullptr) {
        screens_->Bind(this, GetPadState(), 1);
        screens_->Init();
        screens_->SetTalkScreenFlags(screenFlags_);
        // Room for exactly one child: the screens become child 0, the index that Panels() runs.
        AllocChildren(1);
        AddChild(screens_);
    }
}

MenuCtrl_EventTalkScreens* MenuCtrl_EventTalkBase::Panels() {
    // The screens stay idle until the first panel command needs them. RunChild is skipped while a
    // child is already active, so later commands do not start it again.
    if (screens_ != nullptr && GetActiveChild() == nullptr) {
        RunChild(0, 0);
    }
    return screens_;
}

bool MenuCtrl_EventTalkBase::PanelCommand(int32_t code, const uint8_t* record) {
    MenuCtrl_EventTalkScreens* p = Panels();
    // With no screens the state stays untouched and false is returned, so no wait is entered that
    // a panel would have to end.
    if (p == nullptr) {
        LogCommandOnce(code);
        return false;
    }
    int32_t mode = 0;
    switch (code) {
        case 25:
            p->ShowCard(params_[kSubjectId], params_[kSubjectClub], subjectValues_[0],
                        subjectValues_[1]);
            mode = 1;
            break;
        case 26:
            p->CloseCard();
            mode = 2;
            break;
        case 27:
            p->ShowSponsor(params_[kSponsor]);
            mode = 4;
            break;
        case 28:
            p->CloseSponsor();
            mode = 5;
            break;
        case 29:
            p->ShowCompetition(params_[kCompetition]);
            mode = 7;
            break;
        case 30:
            p->CloseCompetition();
            mode = 8;
            break;
        case 47:
            p->ShowTitle(record[2]);
            mode = 11;
            break;
        case 58: {
            // The details are fetched for the member in kMemberIndex, and UpdateOwn stores the
            // answered promise under the same parameter. It must therefore not change while mode
            // 13 is waiting.
            Promise details{};
            sim_concern_promise(&details, params_[kMemberIndex]);
            p->AskRequest(details);
            SetGuide(0, nullptr, 0);
            mode = 13;
            break;
        }
        case 63:
            p->AskChoice();
            SetGuide(0, nullptr, 0);
            mode = 16;
            break;
        case 66:
            p->ShowPlayers();
            SetGuide(0, nullptr, 0);
            mode = 19;
            break;
        case 89:
            p->ShowTutorial(record[2], record[3]);
            mode = 20;
            break;
        case 90:
            p->CloseTutorial();
            mode = 21;
            break;
        // This branch relies on RunCommand forwarding just the codes listed there. A new panel
        // code added to that list without a case here would emphasize the card.
        default:  // 94
            p->EmphasizeCard();
            mode = 3;
            break;
    }
    EnterOwnUpdate(mode);
    return true;
}

void MenuCtrl_EventTalkBase::ReleaseEvent() {
    DestroyChildren();
    // Cleared together with the children, so that Panels() returns null afterwards and UpdateOwn
    // reads no panel that is gone.
    screens_ = nullptr;
    // Walks the addresses of the members, not their values, so that each can be nulled. A second
    // call then finds nothing to release. The wait is removed while the file is still held.
    for (FileBase** f : {&playStyleNames_, &abilityNames_}) {
        if (*f != nullptr) {
            RemoveResourceWait(*f);
            if (Owner() != nullptr) {
                Owner()->ReleaseResource(*f);
            }
            *f = nullptr;
        }
    }
}

int32_t MenuCtrl_EventTalkBase::TalkCastPerson(int32_t kind, int32_t script) {
    for (const CastRule& r : kCastRules) {
        if (r.kind == kind && script >= r.first && script <= r.last) {
            return r.person;
        }
    }
    return -1;
}

// Call this after SelectScript, as ChooseScript of the queue talk does, because the id is read
// from the start of the current script. Where no rule fits, row 15 keeps the person it had. No
// rule has kind 0, the initial talkKind_, so a derived class must set its kind for this to take
// effect.
void MenuCtrl_EventTalkBase::SetTalkCastByScript() {
    const uint8_t* script = CurrentScript();
    if (script == nullptr) {
        return;
    }
    const int32_t id = static_cast<int32_t>(EventScriptU32(script));
    const int32_t person = TalkCastPerson(talkKind_, id);
    if (person >= 0) {
        Cast(15).personId = person;
    }
}

// The placeholder number and the cast row are independent: the layouts below pair 0 with row 2, 1
// with row 14, and 2 with row 16 or 22.
void MenuCtrl_EventTalkBase::SetTalkPerson(int32_t n, int32_t row, int32_t personId) {
    SetArg(kArgB, n, PersonName(personId));
    Cast(row).personId = personId;
    SetPlayerVariant(row);
}

void MenuCtrl_EventTalkBase::SetEventArguments(const SimEvent& event) {
    // The type's master row must exist, as its presentation_kind selects the layout.
    SetTalkArguments(sim_event_type_master(event.type)->presentation_kind, event);
}

void MenuCtrl_EventTalkBase::SetTalkArguments(int32_t layout, const SimEvent& event) {
    int32_t e[17];
    uint16_t h[34];
    // The event is read as plain words, once as 17 of 32 bits and once as 34 of 16 bits, 68 bytes
    // either way. SimEvent must be at least that large, and moving one of its fields changes what
    // the layouts read. Halves h[2n] and h[2n+1] share the bytes of e[n]: h[8] lies in e[4], and
    // h[14] with h[15] makes up e[7].
    std::memcpy(e, &event, sizeof e);
    std::memcpy(h, &event, sizeof h);
    const SeasonState& season = sim_state();
    char16_t text[MessageArgSlots::kSlotUnits];

    // These defaults come before the switch so that a layout can overwrite them, as 1, 2, 8 and 14
    // do with the club in group C. Entries of params_ get no such reset: what a layout does not
    // set keeps its value from an earlier event.
    FormatRank(text, MessageArgSlots::kSlotUnits, OwnPlacing(sim_own_club_division()));
    SetArg(kArgGroup13, 0, text);
    SetArg(kArgGroup3, 0, SysMsgTable6Current());
    const bool second = e[0] == 515 || e[0] == 516;
    SetArg(kArgC, 0, ClubNameTable2(second ? season.rival_club_2 : season.rival_club_id));
    // Cleared for each event, since only layouts 1 and 2 fill them and command 25 hands them to
    // the card.
    subjectValues_[0] = subjectValues_[1] = 0;

    switch (layout) {
        case 1:
            SetTalkPerson(0, 2, e[1]);
            SetArg(kArgC, 0, ClubNameTable2(e[3]));
            params_[kSubjectId] = e[1];
            params_[kSubjectClub] = kOwnClubCode;
            subjectValues_[0] = h[4];
            subjectValues_[1] = h[8];
            break;
        case 2:
            SetTalkPerson(0, 2, e[2]);
            SetTalkPerson(1, 14, e[3]);
            // For types 311 and 313 the subject is e[1], although the first person named in the
            // talk is still e[2].
            params_[kSubjectId] = e[0] == 311 || e[0] == 313 ? e[1] : e[2];
            subjectValues_[0] = h[14];
            subjectValues_[1] = h[15];
            // The third person is e[6] when that is a valid player id, shown in row 22; otherwise
            // e[1] takes the same placeholder but stands in row 16.
            if (sim_is_valid_player_id(e[6])) {
                SetTalkPerson(2, 22, e[6]);
            } else {
                SetTalkPerson(2, 16, e[1]);
            }
            SetArg(kArgTag66, 0, SysMsgTable30Text(e[5]));
            SetArg(kArgC, 0, ClubNameTable2(e[8]));
            params_[kSubjectClub] = kOwnClubCode;
            break;
        case 3:
        case 4:
        case 7:
        case 12:
            SetTalkPerson(0, 2, e[1]);
            params_[kSubjectId] = e[1];
            params_[kSubjectClub] = kOwnClubCode;
            // Only layout 4 has a sponsor and an amount. The text shows the same e[3] that command
            // 48 later counts on the top bar.
            if (layout == 4) {
                params_[kSponsor] = e[2];
                params_[kAmountA] = e[3];
                SetMoneyArg(0, e[3]);
            }
            break;
        case 5:
            SetTalkPerson(0, 2, e[2]);
            // Person 2 follows person 0 directly here, so placeholder B 1 keeps whatever text it
            // had.
            SetTalkPerson(2, 16, e[1]);
            params_[kSubjectId] = e[2];
            params_[kSubjectClub] = kOwnClubCode;
            break;
        case 8:
            SetTalkPerson(0, 2, e[2]);
            SetArg(kArgC, 0, ClubNameTable2(e[1]));
            params_[kSubjectId] = e[2];
            // The subject club comes from the event here, not from the own-club code.
            params_[kSubjectClub] = e[1];
            break;
        case 10:
            SetTalkPerson(0, 2, e[1]);
            SetTalkPerson(1, 14, e[2]);
            SetArg(kArgGroup2, 0, SysMsgTable31Text(e[4]));
            SetArg(kArgTag66, 0, SysMsgTable30Text(e[5]));
            params_[kSubjectId] = e[1];
            params_[kSubjectClub] = kOwnClubCode;
            break;
        case 11:
            SetTalkPerson(0, 2, e[1]);
            SetArg(kArgGroup2, 0, SysMsgTable32Text(e[2]));
            FormatInt(text, MessageArgSlots::kSlotUnits, e[4]);
            SetArg(kArgA, 0, text);
            Variable(14) = e[4];
            params_[kSubjectId] = e[1];
            params_[kSubjectClub] = kOwnClubCode;
            break;
        case 13: {
            const int32_t c = e[1];
            params_[kCompetition] = c;
            SetArg(kArgGroup12, 0, SysMsgTable11Text(c));
            // The master holds thousands, so a stored 50 is shown as 50000. Command 40 counts the
            // same product, which keeps the text and the money in step.
            SetMoneyArg(0, CompetitionPrize(c) * 1000);
            // Last month's result bytes of the competition are not kept by the season data:
            // the stage reads as not reached.
            LogCommandOnce(2000 + 13);
            Variable(10) = 0;
            FormatStage(text, MessageArgSlots::kSlotUnits, CompetitionKind(c), 0, 0);
            SetArg(kArgGroup13, 1, text);
            params_[kSubjectId] = 1;
            params_[kSubjectClub] = kOwnClubCode;
            break;
        }
        case 14: {
            const int32_t c = e[1];
            const int32_t kind = CompetitionKind(c);
            params_[kCompetition] = c;
            params_[kAmountB] = e[4];
            SetArg(kArgGroup12, 0, SysMsgTable11Text(c));
            SetMoneyArg(0, e[4]);
            SetArg(kArgC, 0, ClubNameTable2(e[5]));
            if (kind == 2) {
                // The comparison binds before the choice: 5 if e[3] is 1 or the own place is 7 or
                // lower down the table, else 4. With e[3] = 2, place 7 gives 5 and place 6 gives
                // 4.
                Variable(11) = e[3] == 1 || OwnPlacing(c) >= 7 ? 5 : 4;
            } else if (kind == 3) {
                // Competitions 3 and 13 give 6 for e[3] = 1 alone, the others for anything below
                // 3. So e[3] = 2 yields 7 in competition 3 but 6 elsewhere in this kind. Kinds
                // other than 2, 3 and 4 leave the variable as it was.
                Variable(11) = (c == 3 || c == 13) ? (e[3] == 1 ? 6 : 7) : (e[3] < 3 ? 6 : 7);
            } else if (kind == 4) {
                Variable(11) = e[3] == 1 ? 1 : e[3] == 2 ? 2 : 3;
            }
            FormatStage(text, MessageArgSlots::kSlotUnits, kind, e[3], e[6]);
            SetArg(kArgGroup13, 1, text);
            params_[kSubjectId] = 1;
            params_[kSubjectClub] = e[5];
            break;
        }
        default:
            break;
    }
    // Placed after the switch so that it wins over the club a layout has put in group C.
    if (e[0] == 404) {
        SetArg(kArgC, 0, ClubNameTable2(season.rival_club_id));
    }
}

void MenuCtrl_EventTalkBase::EnterOwnUpdate(int32_t mode) {
    SetState(kOwn);
    ownMode_ = mode;
}

// The commands pass different modes, yet UpdateOwn treats all of these alike and waits for the top
// bar.
void MenuCtrl_EventTalkBase::CountOnTopBar(int32_t amount, int32_t mode) {
    AddToTopBarFunds(amount, 1, 1);
    EnterOwnUpdate(mode);
}

void MenuCtrl_EventTalkBase::PickTopicClubs() {
    // Five distinct club positions of 0..37.
    int32_t picked = 0;
    // A repeated draw is thrown away and drawn again: 4, 9, 4, 20 keeps 4, 9, 20. With 38
    // positions for 5 places a free one is always left. The number of draws taken from the stream
    // thus varies from call to call.
    while (picked < 5) {
        const int32_t c = static_cast<int32_t>(RandomStreams::Next(kStream) % 38u);
        bool seen = false;
        for (int32_t k = 0; k < picked; ++k) {
            seen = seen || topicClubs_[k] == c;
        }
        if (!seen) {
            topicClubs_[picked++] = c;
        }
    }
    topicClub_ = 0;
}

const char16_t* MenuCtrl_EventTalkBase::NameText(const FileBase* file, int32_t id) {
    // Static, so the returned pointer outlives the call.
    static const char16_t kBlank[1] = {};
    // The size is checked while still signed; a negative one would turn into a huge length in the
    // cast below.
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0) {
        return kBlank;
    }
    const MessageTable table(file->GetData(), static_cast<uint32_t>(file->GetSize()));
    return MessageTableGetTextOrBlank(table, id);
}

void MenuCtrl_EventTalkBase::NextTopic() {
    const TalkTopic& t = topics_[topicPos_];
    int32_t variant = t.variant;
    if (t.kind == kTalkTopicComment) {
        // A comment topic is worked out only now, from the squad as it stands, whereas the other
        // topics carry values prepared by command 95.
        const TalkComment c = PickTalkComment(sim_state().own.squad);
        // With a negative kind the three placeholders keep their former texts, but the variant of
        // the comment is still used.
        if (c.kind >= 0) {
            SetArg(kArgB, 0, PersonName(c.player));
            SetArg(kArgTag66, 0, NameText(abilityNames_, c.kind));
            SetArg(kArgGroup8, 0, NameText(playStyleNames_, c.playStyle));
        }
        variant = c.variant;
    } else {
        SetArg(kArgC, 0, ClubNameTable2(t.value1));
        SetArg(kArgB, 0, PersonName(t.value2));
    }
    Variable(5) = variant;
    // Wraps round, so asking for more topics than there are starts again at the first.
    topicPos_ = (topicPos_ + 1) % kTalkTopics;
}

void MenuCtrl_EventTalkBase::RemoveMember() {
    const int32_t slot = params_[kMemberIndex];
    if (slot < 0 || slot >= kSimSquadSlots) {
        return;
    }
    const int32_t player = sim_state().own.squad.members[slot].player_id;
    // An empty slot holds no valid player id and is left alone.
    if (sim_is_valid_player_id(player)) {
        // Kind 2: to the pool of unattached players.
        sim_member_depart(player, 2, 0);
    }
}

// Commands that return true have entered the own-update state, apart from 54, which returns true
// without a wait. Panel commands return what PanelCommand reports. Unknown codes change nothing
// and return false.
bool MenuCtrl_EventTalkBase::RunCommand(const uint8_t* record) {
    const int32_t code = record[0];
    switch (code) {
        case 44:
            // UpdateOwn lowers the counter before testing it, so the script resumes on the 30th
            // update.
            wait_ = 30;
            EnterOwnUpdate(12);
            return true;
        case 48:
            CountOnTopBar(params_[kAmountA], 6);
            return true;
        case 53:
            CountOnTopBar(params_[kAmountB], 10);
            return true;
        case 54:
            return true;
        case 55:
        case 68:
            CountOnTopBar(params_[kAmountC], 14);
            return true;
        case 59:
            Variable(4) = static_cast<int32_t>(RandomStreams::Next(kStream) % 16u);
            return false;
        case 61:
            // Steps through the five clubs drawn by command 95 and begins again after the fifth.
            // Before any 95 the array is zeroed and each read gives 0.
            Variable(6) = topicClubs_[topicClub_];
            topicClub_ = (topicClub_ + 1) % 5;
            return false;
        case 64:
            CountOnTopBar(params_[kAmountD], 17);
            return true;
        case 65:
            CountOnTopBar(params_[kAmountE], 18);
            return true;
        case 80:
            sim_event_flag_set(396);
            sim_event_flag_set(397);
            return false;
        case 81:
            sim_event_flag_set(396);
            return false;
        case 84:
            sim_state().options[0] = 1;
            return false;
        case 85:
        case 86:
        case 87:
        case 88:
            if (gTutorialTrigger != nullptr) {
                // Codes 85..88 become marks 0..3.
                gTutorialTrigger->MarkShown(code - 85);
            }
            return false;
        case 91:
            // Values of the operand other than 0 and 2 do nothing.
            if (record[2] == 0) {
                sim_game_flag_set(4);
            }
            if (record[2] == 2) {
                sim_talk_toggle_flip();
            }
            return false;
        case 93:
            sim_game_flag_set(32);
            return false;
        case 95:
            // Commands 60 and 61 read what is prepared here, so a script has to run 95 before
            // them. The topic position is reset along with the list.
            topicPos_ = 0;
            BuildTalkTopics(topics_, sim_state().own.squad);
            PickTopicClubs();
            return false;
        case 60:
            NextTopic();
            return false;
        case 56:
        case 69:
            // Both remove only a member of slots 0..22.
            RemoveMember();
            return false;
        case 62: {
            const int32_t count = sim_tutorial_talk_count();
            // The order of the tests matters: flag 33 wins over any count, and the limit is tested
            // before 12. With a limit above 12, a count of 11 gives 1, 12 gives 2 and the limit
            // itself gives 4.
            Variable(7) = sim_game_flag_test(33)           ? 3
                          : count == 0                     ? 0
                          : count >= kSimTutorialTalkLimit ? 4
                          : count < 12                     ? 1
                                                           : 2;
            return false;
        }
        case 92:
            // One talk object raises the count at most five times, however often its scripts
            // repeat the command.
            if (tutorialCounter_ < 5) {
                ++tutorialCounter_;
                sim_tutorial_talk_count_up();
            }
            return false;
        case 40:
            CountOnTopBar(CompetitionPrize(params_[kCompetition]) * 1000, 9);
            return true;
        case 57: {
            const int32_t slot = params_[kMemberIndex];
            // Negated because the call adds its amount: a cost of 300 is passed as -300.
            AddToTopBarFunds(-params_[kCost], 1, 1);
            if (slot >= 0 && slot < kSimSquadSlots) {
                sim_member_concern_pay(slot, params_[kCost]);
            }
            EnterOwnUpdate(15);
            return true;
        }
        case 67: {
            const int32_t slot = params_[kMemberIndex];
            if (slot >= 0 && slot < kSimSquadSlots) {
                sim_member_concerns_reset(sim_state().own.squad.members[slot].player_id, true);
            }
            return false;
        }
        case 70: {
            const int32_t player = params_[kMemberPlayer];
            const int32_t slot = sim_squad_slot_of_player(sim_state().own.squad, player);
            // Read before the clear below, because kMemberFlag may name the leader concern itself
            // and a later test would then miss it.
            const bool leader = (sim_personal(slot).concerns & kSimConcernLeader) != 0;
            sim_member_concern_clear(player, static_cast<uint32_t>(params_[kMemberFlag]));
            if (leader) {
                sim_member_concerns_reset(player, true);
            }
            return false;
        }
        case 71:
            sim_member_slump_meter_add(params_[kMemberIndex], -100);
            return false;
        case 72:
            sim_member_peak_meter_add(params_[kMemberIndex], -100);
            return false;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 47:
        case 58:
        case 63:
        case 66:
        case 89:
        case 90:
        case 94:
            return PanelCommand(code, record);
        default:
            return false;
    }
}

// Condition numbers are a set of their own: 16, 21 or 28 here have nothing to do with commands of
// the same number. An unknown condition counts as not met.
bool MenuCtrl_EventTalkBase::TestCondition(const uint8_t* record) {
    switch (record[0]) {
        case 0:
            return true;
        case 16:
            // Holds after request answer 0, the one for which UpdateOwn stores the promise. It
            // also holds before any request, since the parameter starts at 0.
            return params_[kChoiceResult] == 0;
        case 21:
            return params_[kAmountB] == 0;
        case 32:
            return params_[kAmountD] == 0;
        case 33:
            return params_[kAmountE] == 0;
        case 12:
            return sim_state().extra_club_flag == 0;
        case 20:
            return CompetitionPrize(params_[kCompetition]) == 0;
        case 18:
            return sim_registered_player_in_squad();
        case 28:
            // For a limit above zero this is true in just the case where command 62 sets variable
            // 7 to 4.
            return !sim_game_flag_test(33) && sim_tutorial_talk_count() >= kSimTutorialTalkLimit;
        default:
            return false;
    }
}

// Polls the wait of the current mode without blocking. The result is 2 whether or not the script
// resumes; the change shows only in the state.
int32_t MenuCtrl_EventTalkBase::UpdateOwn() {
    bool resume = false;
    using Screens = MenuCtrl_EventTalkScreens;
    const Screens* p = screens_;
    switch (ownMode_) {
        case 1:
            resume = p == nullptr || p->CardWord() == Screens::kCardShown;
            break;
        case 2:
            resume = p == nullptr || p->CardWord() == Screens::kCardClosed;
            break;
        case 3:
            resume = p == nullptr || p->CardWord() == Screens::kCardEmphasized;
            break;
        case 4:
            resume = p == nullptr || p->SponsorWord() == Screens::kShown;
            break;
        case 5:
            resume = p == nullptr || p->SponsorWord() == Screens::kClosed;
            break;
        case 7:
            resume = p == nullptr || p->LogoWord() == Screens::kLogoShown;
            break;
        case 8:
            resume = p == nullptr || p->LogoWord() == Screens::kLogoClosed;
            break;
        case 11:
            resume = p == nullptr || p->TitleWord() == Screens::kShown;
            // No command closes the title, so it is closed here as soon as it is fully shown. The
            // script goes on without waiting for the closing. The member pointer is used because p
            // is const.
            if (resume && screens_ != nullptr) {
                screens_->CloseTitle();
            }
            break;
        case 13: {
            // A negative answer means that none has been given yet. A missing panel counts as
            // answer 1, which ends the wait without storing a promise.
            const int32_t answer = p != nullptr ? p->GetRequestAnswer() : 1;
            resume = answer >= 0;
            if (resume) {
                params_[kChoiceResult] = answer;
                if (answer == 0 && p != nullptr) {
                    sim_promise_store(params_[kMemberIndex], &p->RequestDetails());
                }
            }
            break;
        }
        case 16: {
            // The answer goes to the talk answer flag and not to kChoiceResult, so condition 16
            // does not see it.
            const int32_t answer = p != nullptr ? p->GetChoiceAnswer() : 1;
            resume = answer >= 0;
            if (resume) {
                sim_talk_answer_flag_set(answer != 0);
            }
            break;
        }
        case 19:
            resume = p == nullptr || p->PlayersWord() == Screens::kDone;
            break;
        case 20:
            resume = p == nullptr || p->TutorialWord() == Screens::kShown;
            break;
        case 21:
            resume = p == nullptr || p->TutorialWord() == Screens::kClosed;
            break;
        case 12:
            if (wait_ > 0) {
                --wait_;
            }
            resume = wait_ == 0;
            break;
        case 6:
        case 9:
        case 10:
        case 14:
        case 15:
        case 17:
        case 18: {
            // Without a resident top bar nothing counts: the script goes on.
            const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
            // The hook itself may be unset, so it is tested before being called.
            const bool bar = hooks.residentTopBar != nullptr && hooks.residentTopBar() != nullptr;
            resume = !bar || IsTopBarStatus4();
            break;
        }
        default:
            // Mode 0 and the modes without a rule of their own (22 and above among them)
            // resume the script at once rather than holding the event for ever.
            resume = ownMode_ == 0 || ownMode_ >= 22 || ownMode_ < 0;
            break;
    }
    if (resume) {
        // ownMode_ is left alone, so OwnMode() still reports the last wait after the script has
        // resumed.
        SetState(kRun);
    }
    return 2;
}
