/*
 * Runs a debug page that edits script values, opens the flag and talk editors and jumps the story
 * to a chosen month. The constructor builds the item tree, and afterwards the items are reached by
 * id alone. Each frame Phase1Begin updates the tree and passes a decided item to Activate, and
 * DrawBegin draws the page under the same conditions. The current page number and the menu
 * instance are file-wide state, so the page can be selected before a menu exists. The jump is a
 * free function that works without a menu.
 */
#include "tarn/script/adv/ScriptDebugMenu.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/MainSequence.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmCharacterProgress.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/script/talk/BmTalkDebugView.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/vok/DebugFlagEditor.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

ScriptDebugMenu* g_menu = nullptr;
// Starts at 0, so the menu stays hidden until SetCurrentPage selects kPage.
int32_t g_page = 0;

// The jump applies `first` and flag127First to a month that has been entered, and `second`,
// flag127Second and flag119 only to months already passed. The flag fields are values for system
// flags 127 and 119, not flag numbers.
struct MonthRow {
    uint16_t first[5];
    uint16_t second[5];
    int32_t flag127First;
    int32_t flag127Second;
    int32_t flag119;
};

// One row a month; a list is applied up to its first 0 (the ids after it are never applied).
constexpr MonthRow kMonths[14] = {
    {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 0, 0, 0},
    {{2, 3, 4, 0, 0}, {7, 0, 0, 0, 0}, 0, 115, 2},
    {{8, 9, 12, 13, 15}, {16, 0, 0, 0, 0}, 119, 206, 4},
    {{18, 0, 19, 20, 21}, {22, 0, 0, 0, 0}, 208, 304, 3},
    {{25, 26, 27, 0, 28}, {29, 0, 0, 0, 0}, 310, 404, 3},
    {{32, 33, 34, 35, 36}, {36, 0, 0, 0, 0}, 406, 504, 3},
    {{38, 39, 40, 0, 41}, {42, 43, 0, 0, 0}, 506, 602, 3},
    {{46, 47, 48, 49, 50}, {51, 0, 0, 0, 0}, 606, 705, 0},
    {{61, 62, 63, 0, 64}, {65, 0, 0, 0, 0}, 709, 805, 0},
    {{67, 68, 69, 0, 70}, {71, 0, 0, 0, 0}, 810, 904, 0},
    {{76, 77, 78, 0, 79}, {80, 0, 0, 0, 0}, 906, 1001, 0},
    {{14, 95, 85, 87, 88}, {89, 0, 0, 0, 0}, 1005, 1102, 0},
    {{85, 91, 92, 93, 94}, {96, 97, 98, 0, 0}, 1106, 1202, 0},
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1215, 1215, 0},
};

void setSystem(int32_t index, int32_t value) {
    SetScriptFlag(ScriptParamManager::kSystem, index, ScriptValue::Int(value));
}

// The constructor passes the count 3 by hand, so a new name needs that number changed too.
constexpr const char* kFlagColours[] = {"Default", "Reverse", "Slide"};

}  // namespace

ScriptDebugMenu::ScriptDebugMenu(Task* parent) : DebugMenu(nullptr, 0, "Script Debug", parent) {
    SetTag(YqMakeTag("SCRD"));
    g_menu = this;
    // Item ids (1 to 9) and submenu ids (101 to 105) must stay distinct across the whole tree,
    // because FindById is given nothing but the id.
    auto* progress = new DebugMenu(this, 101, "Progress");
    new DebugIntItem(progress, kMonth, "Month", "%d", 0, 13, 0, 1, 1);
    new DebugIntItem(progress, kSection, "Section", "%d", 0, 20, 0, 1, 1);
    auto* script = new DebugMenu(this, 102, "Script");
    new DebugSwitchItem(script, kLogPrint, "Log Print", 0, 1);
    new DebugIntItem(script, kScriptNumber, "", "%03d", 0, 999, 0, 1, 0);
    auto* academy = new DebugMenu(this, 103, "Academy");
    new DebugSwitchItem(academy, kDrawCursorPos, "Draw Cursor Pos", 0, 1);
    auto* flags = new DebugMenu(this, 104, "Flag Edit");
    new DebugCommandItem(flags, kFlagRun, "Run");
    auto* flagColour = new DebugEnumItem(flags, kFlagColor, "Color", kFlagColours, 3, 1);
    auto* talk = new DebugMenu(this, 105, "Talk Edit");
    new DebugCommandItem(talk, kTalkRun, "Run");
    new DebugIntItem(talk, kTalkColor, "Color", "%d", 0, 7, 0, 1, 1);
    talkEditor_ = BmTalkDebugViewCreate(this);
    flagEditor_ = new DebugFlagEditor(this);
    flagEditor_->SetColourEntry(flagColour);
    // Stepped in phase 1 and drawn only while its page is current.
    ClearFlags(kSkipPhase1);
    // The page starts with these steps skipped; Phase1Begin clears the flags once the page is
    // current and sets them again when it is not.
    SetFlags(kSkipDerivedA | kSkipDerivedB);
}

ScriptDebugMenu::~ScriptDebugMenu() {
    for (Task*& t : slots_)
        if (t) {
            t->Kill();
            t = nullptr;
        }
    // If a newer menu has registered itself in the meantime, its registration is kept.
    if (g_menu == this)
        g_menu = nullptr;
}

ScriptDebugMenu* ScriptDebugMenu::GetInstance() {
    return g_menu;
}

void ScriptDebugMenu::SetCurrentPage(int32_t page) {
    g_page = page;
}

int32_t ScriptDebugMenu::GetCurrentPage() {
    return g_page;
}

// An unknown id reads as 0, the same as an item whose value is 0. The cast is needed because
// FindById is not const.
int32_t ScriptDebugMenu::GetItemInt(int32_t id) const {
    DebugMenuItem* item = const_cast<ScriptDebugMenu*>(this)->FindById(id);
    return item ? item->GetValue().GetInt() : 0;
}

void ScriptDebugMenu::SetItemInt(int32_t id, int32_t value) {
    if (DebugMenuItem* item = FindById(id))
        item->SetValue(DebugValue::Int(value));
}

void ScriptDebugMenu::SetScriptNumber(const char* label, int32_t value) {
    DebugMenuItem* item = FindById(kScriptNumber);
    if (!item)
        return;
    char text[64];
    // A label longer than 63 bytes is cut, and a null one becomes empty.
    std::snprintf(text, sizeof(text), "%s", label ? label : "");
    item->SetLabel(text);
    item->SetValue(DebugValue::Int(value));
}

void ScriptDebugMenu::Activate(int32_t id) {
    switch (id) {
        case kMonth:
        // Deciding either item jumps with the current values of both, so the other one should be
        // set first.
        case kSection:
            ScriptDebugJumpProgress(GetItemInt(kMonth), GetItemInt(kSection));
            break;
        case kFlagRun:
            if (flagEditor_) {
                flagEditor_->Show();
                // The menu hides while the editor is up; Phase1Begin shows it again once neither
                // editor is active.
                shown_ = false;
            }
            break;
        case kTalkRun:
            if (talkEditor_) {
                talkEditor_->Open();
                shown_ = false;
            }
            break;
        default:
            break;
    }
}

void ScriptDebugMenu::Phase1Begin() {
    if (!KdSystemGetDebugSwitch())
        return;
    const bool talkActive = talkEditor_ && talkEditor_->IsOpen();
    const bool flagActive = flagEditor_ && flagEditor_->IsVisible();
    // Done before the page check, so the menu also recovers from a closed editor while another
    // page is selected.
    if (!shown_ && !talkActive && !flagActive)
        shown_ = true;
    if (g_page != kPage) {
        SetFlags(kSkipDerivedA | kSkipDerivedB);
        return;
    }
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
    if (!shown_)
        return;
    Update();
    // Read after Update, so a decision is acted on in the same frame.
    DebugMenuContext* c = GetContext();
    if (c && c->decisionKind == 1)
        Activate(c->decidedId);
}

void ScriptDebugMenu::DrawBegin() {
    if (!KdSystemGetDebugSwitch() || g_page != kPage || !shown_)
        return;
    Draw();
    FinishDraw();
}

ScriptDebugMenu* ScriptDebugMenuCreate(Task* parent) {
    return new ScriptDebugMenu(parent);
}

// Only whether `section` is above 0 matters to the result: 1 and 20 set up the same state. Without
// game info the flags and character progress are still rebuilt, but no month is stored and no
// restart is requested.
void ScriptDebugJumpProgress(int32_t month, int32_t section) {
    SetScriptFlag(ScriptParamManager::kGame, 64, ScriptValue::Int(0));
    // The flags are cleared first because a jump may go backwards: after month 5, a jump to month
    // 1 must not keep flag 5.
    for (int32_t i = 1; i <= 6; ++i)
        setSystem(i, 0);
    ResetCharacterProgress();
    if (BmGameInfoIsCreated())
        BmGameInfoSetWord(kBmSaveMonth, month);
    setSystem(129, section == 0 ? 1 : 0);
    // Replays the months in order, so the last write to flags 127 and 119 wins. For month 2,
    // section 1, rows 0 and 1 are applied in full and row 2 only with its first list, leaving flag
    // 127 at 119 and flag 119 at 2. With section 0 row 2 is skipped and flag 127 stays at 115. The
    // bound of 14 keeps a larger month inside the table.
    for (int32_t i = 0; i <= month && i < 14; ++i) {
        if (i >= month && section <= 0)
            continue;
        const MonthRow& row = kMonths[i];
        RaiseCharacterProgress(row.first, 5);
        setSystem(127, row.flag127First);
        if (i < month) {
            RaiseCharacterProgress(row.second, 5);
            setSystem(127, row.flag127Second);
            setSystem(119, row.flag119);
        }
    }
    if (month >= 2 || section > 0)
        for (int32_t i : {1, 2, 3, 4, 6, 11, 20})
            setSystem(i, 1);
    if (month >= 2)
        setSystem(5, 1);
    if (!BmGameInfoIsCreated())
        return;
    // The destination is written before the running part is marked finished, so it is in place
    // when the game sequence moves on. If no "Academy Part" is running, only the two fields are
    // left behind.
    BmGameInfoSetWord(kBmGameInfoNextSequenceId, kSeqAcademy);
    BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 2);
    if (Task* academy = KdProcessFindProcess("Academy Part"))
        TaskSystem::MarkFinished(academy);
}
