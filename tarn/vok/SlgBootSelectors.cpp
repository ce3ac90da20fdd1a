/*
 * Implements two debug boot menus, one for a mission with its test equipment and one for server or
 * client. Each update takes a snapshot of the debug pad, hands it to the menu context and runs the
 * menu. A confirmed choice is copied into members before the task is marked finished, so whoever
 * waits for that status finds the results in place.
 */
#include "tarn/vok/SlgBootSelectors.h"

#include <cstdio>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugPad.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kWrap = 1, kOff = 0;

// The entries point into names of the same struct, so a copied PartList would still refer to the
// original's text. Both arrays hold twelve parts plus the leading "-1".
struct PartList {
    char names[13][8] = {};
    DebugSelectEntryDesc entries[13] = {};
    int32_t count = 0;
};

struct Lists {
    PartList armor, shoulder, backpack;
};

int32_t g_listBuilds = 0;

// Needs n of at most 12 to stay within the arrays. Entry 0 stands for -1 and entry i + 1 for first
// + i.
void fill(PartList& list, const char* prefix, int32_t n, int32_t first) {
    list.entries[0] = {"-1", DebugValue::Int(-1)};
    for (int32_t i = 0; i < n; ++i) {
        std::snprintf(list.names[i + 1], sizeof list.names[i + 1], "%s%02d", prefix,
                      static_cast<int>(i + 1));
        list.entries[i + 1] = {list.names[i + 1], DebugValue::Int(first + i)};
    }
    list.count = n + 1;
}

const Lists& lists() {
    static Lists* built = nullptr;
    if (!built) {
        static Lists storage;
        // The three value ranges follow one another without a gap: am01 to am12 are 20 to 31, sd01
        // to sd10 are 32 to 41, and bp01 to bp10 are 42 to 51.
        fill(storage.armor, "am", 12, 20);
        fill(storage.shoulder, "sd", 10, 32);
        fill(storage.backpack, "bp", 10, 42);
        built = &storage;
        ++g_listBuilds;
    }
    return *built;
}

const DebugSelectEntryDesc kArmsKinds[] = {
    {"default", DebugValue::Int(-1)},     {"Scouter", DebugValue::Int(0)},
    {"SC_HighRank", DebugValue::Int(1)},  {"SC_Jaeger", DebugValue::Int(2)},
    {"SC_Heavy", DebugValue::Int(3)},     {"SC_Sniper", DebugValue::Int(4)},
    {"SC_SnpJeg", DebugValue::Int(5)},    {"SC_SnpAtTank", DebugValue::Int(6)},
    {"StormTrooper", DebugValue::Int(7)}, {"ST_HighRank", DebugValue::Int(8)},
    {"ST_Jaeger", DebugValue::Int(9)},    {"ST_Fierce", DebugValue::Int(10)},
    {"ST_Mg", DebugValue::Int(11)},       {"ST_MgJagger", DebugValue::Int(12)},
    {"ST_MgHeavy", DebugValue::Int(13)},  {"AntiTanker", DebugValue::Int(14)},
    {"AT_HighRank", DebugValue::Int(15)}, {"AT_Jaeger", DebugValue::Int(16)},
    {"AT_Mobile", DebugValue::Int(17)},   {"AT_TMortar", DebugValue::Int(18)},
    {"AT_HeavyTM", DebugValue::Int(19)},  {"AT_MbTMoter", DebugValue::Int(20)},
    {"Supporter", DebugValue::Int(21)},   {"SP_HighRank", DebugValue::Int(22)},
    {"SP_Jaeger", DebugValue::Int(23)},   {"SP_Medic", DebugValue::Int(24)},
    {"SP_Perform", DebugValue::Int(25)},  {"SP_PfmJeg", DebugValue::Int(26)},
    {"SP_PfmArmy", DebugValue::Int(27)},  {"Enginner", DebugValue::Int(28)},
    {"EG_HighRank", DebugValue::Int(29)}, {"EG_HeavyJeg", DebugValue::Int(30)},
    {"EG_Special", DebugValue::Int(31)},  {"EG_Sword", DebugValue::Int(32)},
    {"EG_HeavySwd", DebugValue::Int(33)}, {"EG_ExpSwd", DebugValue::Int(34)},
};

}  // namespace

int32_t SlgBootSelectorListBuilds() {
    return g_listBuilds;
}

SlgMissionSelector::SlgMissionSelector(Task* parent)
    : DebugMenu(nullptr, 0, "Mission Selector", parent) {
    SetTag(YqMakeTag("SDMS"));
}

void SlgMissionSelector::build() {
    // The ids given below are the ones decide reads back through entry, so both must change
    // together. The menu order is the order of creation, which is why id 3 stands before id 2.
    const Lists& l = lists();
    new DebugIntItem(this, 1, "Mission Id", "%d", 0, 288, 0, 1, kOff);
    new DebugSwitchItem(this, 3, "Skip Briefing", 1, kWrap);
    new DebugIntItem(this, 2, "Test Mission Id", "%d", -1, 999, -1, 1, kOff);
    new DebugSwitchItem(this, 4, "Ignore MapDB File", ignoreMapDatabase_, kWrap);
    new DebugSwitchItem(this, 5, "Ignore AI Grid File", ignoreAiGrid_, kWrap);
    // 36 is the length of kArmsKinds, "default" plus the values 0 to 34, and must follow any
    // change to that table.
    new DebugSelectItem(this, 6, "Set Orwen Kind Arms", kArmsKinds, 36, kWrap);
    new DebugSelectItem(this, 7, "Set Tank Armor", l.armor.entries, l.armor.count, kWrap);
    new DebugSelectItem(this, 8, "Set Tank Shoulder", l.shoulder.entries, l.shoulder.count, kWrap);
    new DebugSelectItem(this, 9, "Set Tank Backpack", l.backpack.entries, l.backpack.count, kWrap);
}

// For a select entry this is the chosen entry's value, not its index: "am03" yields 22. An id
// without an entry yields 0.
int32_t SlgMissionSelector::entry(int32_t id) {
    DebugMenuItem* e = FindById(id);
    return e ? e->GetValue().GetInt() : 0;
}

void SlgMissionSelector::DebugUpdateBegin() {
    DebugReadPad(DebugGetDebugPad(), &pad_);
    Step();
}

void SlgMissionSelector::Step() {
    context_->pad = &pad_;
    // The entries are created on the first step and not in the constructor, so the two ignore
    // switches start from what the members hold at that moment.
    if (step_ == 0) {
        build();
        step_ = 1;
    }
    Update();
    // decide may refuse the choice and leave step_ at 1, so the menu stays open for another one.
    // Once it accepts, step_ is 2 and no second decision is taken.
    if (step_ == 1 && context_->decisionKind == 1 && context_->decided)
        decide();
}

void SlgMissionSelector::decide() {
    const int32_t mission = entry(1);
    const int32_t test = entry(2);
    // A test mission id of 0 or more skips the table check. With -1, the entry's starting value,
    // the mission id must have a table entry with a record.
    if (test < 0) {
        const BmMissionEntry* e = BmGetMissionEntry(mission);
        if (!e || !e->record)
            return;
    }
    BmArmyInfo* army = BmGetArmyInfo();
    const int32_t arms = entry(6);
    // The "default" choice of -1 leaves the member's arms kind as it is. Without an army the
    // equipment steps are skipped, yet the mission choice still completes.
    if (arms != -1 && army)
        if (BmMember* m = army->GetMemberList().FindMemberByCharId(1))
            m->Char().SetArmsKind(arms);
    if (army)
        if (BmMember* m = army->GetMemberList().FindMemberByVehicleId(1); m && m->IsVehicle())
            if (BmVehicleBuild* build = m->Vehicle().GetCustom()) {
                // The part numbers do not follow the menu order: armor goes to part 3, shoulder to
                // part 2 and backpack to part 4. Unlike the arms kind, a -1 is passed on here too.
                build->SetPart(3, entry(7));
                build->SetPart(2, entry(8));
                build->SetPart(4, entry(9));
            }
    // The entry's upper limit of 288 fits the narrower type.
    missionId_ = static_cast<int16_t>(mission);
    testMissionId_ = test;
    skipBriefing_ = entry(3) ? 1 : 0;
    ignoreMapDatabase_ = entry(4) ? 1 : 0;
    ignoreAiGrid_ = entry(5) ? 1 : 0;
    SetStatus(GetStatus() | kStatusFinished);
    step_ = 2;
}

SlgMatchingModeSelector::SlgMatchingModeSelector(Task* parent)
    : DebugMenu(nullptr, 0, "Matching Mode Selector", parent) {
    new DebugCommandItem(this, 100, "Server");
    new DebugCommandItem(this, 101, "Client");
}

void SlgMatchingModeSelector::DebugUpdateBegin() {
    DebugReadPad(DebugGetDebugPad(), &pad_);
    Step();
}

void SlgMatchingModeSelector::Step() {
    context_->pad = &pad_;
    Update();
    // The finished status stops a second decision. Any nonzero decision kind counts here, whereas
    // the mission menu requires kind 1.
    if (IsDone() || context_->decisionKind == 0 || !context_->decided)
        return;
    // 100 is the id of the "Server" command; "Client" with 101 gives 0.
    serverChosen_ = context_->decidedId == 100 ? 1 : 0;
    SetStatus(GetStatus() | kStatusFinished);
}
