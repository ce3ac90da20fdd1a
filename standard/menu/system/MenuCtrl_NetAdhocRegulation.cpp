/*
 * Steps one side of the rule exchange through the numbered states of Update. Start reads the role
 * and chooses the entry: states 1 to 3 edit and send the rules, state 4 receives them, and both
 * paths join at state 5 for the summary. values_ carries the result across the states, filled from
 * the value grids on one side and from the received message on the other. The versus block is
 * written in state 8, after the sync has succeeded, and state 9 then ends the menu.
 */
#include "standard/menu/system/MenuCtrl_NetAdhocRegulation.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionVersusMatch.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/system/NetVersusLinks.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// kValues is the first of four consecutive slots, 1 to 4, one for each rule. Rule 2, for example,
// has its value grid in slot 3, so a change to the number of rules moves kSummary and kPrompt and
// the size of screens_.
enum Screen : int32_t { kGrid = 0, kValues = 1, kSummary = 5, kPrompt = 6 };

}  // namespace

MenuCtrl_NetAdhocRegulation::MenuCtrl_NetAdhocRegulation(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {
    musicId = 8;
}

void MenuCtrl_NetAdhocRegulation::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    for (int32_t r = 0; r < kNetRules; ++r) {
        // Set after the general call, so that the value grids keep their own layer: with priority
        // 10 they end on 11.
        SetScreenLayer(screens_[kValues + r], priority + 1);
    }
}

void MenuCtrl_NetAdhocRegulation::CreateScreens() {
    AllocScreenHandles(9);
    screens_[kGrid] = AddSystemScreen<NetRegulationGrid>(*this);
    for (int32_t r = 0; r < kNetRules; ++r) {
        screens_[kValues + r] = AddSystemScreen<NetRegulationValueGrid>(*this);
        if (auto* g = static_cast<NetRegulationValueGrid*>(GetScreen(screens_[kValues + r]))) {
            g->SetKind(r);
        }
    }
    screens_[kSummary] = AddSystemScreen<NetRegulationSummary>(*this);
    screens_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    sequenceFile_ = AcquireMenuTextFile(*this, kSequenceFile);
    state_ = 0;
}

void MenuCtrl_NetAdhocRegulation::Open() {
    OpenScreens();
    ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
}

void MenuCtrl_NetAdhocRegulation::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, sequenceFile_);
}

void MenuCtrl_NetAdhocRegulation::Start() {
    for (int32_t h : screens_) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    sequence_ = MenuTextFileTable(sequenceFile_);
    // Without a mission role_ keeps its initial 0, and this side takes the waiting path below.
    if (MissionVersusMatch* m = NetVersusMission()) {
        m->GetRegulation(&role_, reinterpret_cast<uint8_t*>(&opponent_));
    }
    char16_t name[kNetPeerNameChars + 1];
    NetPeerName(opponent_.hello, name);
    if (auto* g = static_cast<NetRegulationGrid*>(GetScreen(screens_[kGrid]))) {
        g->texts.SetOpponentName(name);
    }
    if (auto* s = static_cast<NetRegulationSummary*>(GetScreen(screens_[kSummary]))) {
        s->texts.SetOpponentName(name);
    }
    // Hiding comes first, so that the flag cleared for the grid below is not set again.
    SetScreensFlags(MenuScreen::kFlagHidden);
    if (role_ != 0) {
        ClearScreenFlags(screens_[kGrid], MenuScreen::kFlagHidden);
        std::memset(values_, 0, sizeof values_);
        WriteValues();
        state_ = 1;
    } else {
        NetShowLoading(2, 0);
        state_ = 4;
    }
}

// A row that matches no rule, such as -1, hides all the value grids; row 2 shows the third and
// hides the other three.
void MenuCtrl_NetAdhocRegulation::ShowValueGrid(int32_t row) {
    for (int32_t r = 0; r < kNetRules; ++r) {
        if (r == row) {
            ClearScreenFlags(screens_[kValues + r], MenuScreen::kFlagHidden);
        } else {
            SetScreenFlags(screens_[kValues + r], MenuScreen::kFlagHidden);
        }
    }
}

void MenuCtrl_NetAdhocRegulation::WriteValues() {
    if (auto* g = static_cast<NetRegulationGrid*>(GetScreen(screens_[kGrid]))) {
        g->texts.SetValues(values_[0], values_[1], values_[2], values_[3]);
    }
    if (auto* s = static_cast<NetRegulationSummary*>(GetScreen(screens_[kSummary]))) {
        s->texts.SetValues(values_[0], values_[1], values_[2], values_[3]);
    }
}

int32_t MenuCtrl_NetAdhocRegulation::Update() {
    CTaskAdhoc* link = CTaskAdhoc::Find();
    const int32_t grid = screens_[kGrid];
    const int32_t summary = screens_[kSummary];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(grid, 3)) {
                currentRow_ = 0;
                ShowValueGrid(0);
                guide_ = {&sequence_, 13};
                SetGuide(1, &guide_, 0);
                state_ = 2;
            }
            break;
        case 2: {
            if (IsScreenStatus(grid, 4)) {
                // The rules go out once the kind's previous message has gone.
                if (link == nullptr || link->Send(kAdhocRegulation, values_) != 0) {
                    // State 2 is kept, so the same rules are offered again on the next call. The
                    // cursors below are not read meanwhile, and the rules cannot change between
                    // tries.
                    break;
                }
                SetGuide(0, nullptr, 0);
                ShowValueGrid(-1);
                CloseScreen(grid);
                state_ = 3;
                break;
            }
            const int32_t row = GetScreenCursor(grid);
            if (row >= 0 && row <= NetRegulationGrid::kConfirmRow && row != currentRow_) {
                currentRow_ = row;
                // Rows from kNetRules up have no value grid, so -1 hides them all there.
                ShowValueGrid(row < kNetRules ? row : -1);
            }
            // This test also keeps currentRow_ from indexing past the end of values_ while the
            // cursor is on the confirm row.
            if (currentRow_ < kNetRules) {
                const int32_t c = GetScreenCursor(screens_[kValues + currentRow_]);
                if (c >= 0 && c < kNetRuleValues[currentRow_] && c != values_[currentRow_]) {
                    values_[currentRow_] = c;
                    WriteValues();
                }
            }
            break;
        }
        case 3:
            if (IsScreenStatus(grid, 6)) {
                // The closed grid stays drawn unless hidden: it would cover the summary.
                SetScreenFlags(grid, MenuScreen::kFlagHidden);
                state_ = 5;
            }
            break;
        case 4:
            if (link == nullptr) {
                break;
            }
            // The mask picks the one kind: kind 6 gives 1 << 6, or 64. The data is copied out
            // before Release ends the receipt.
            if (AdhocReceipt r = link->Take(1u << kAdhocRegulation)) {
                std::memcpy(values_, r.Message().data, sizeof values_);
                // Clamping here means that the summary and the versus block are given the
                // corrected numbers, not the received ones.
                const int32_t changed = NetClampRules(values_);
                if (changed != 0) {
                    clamped_ += changed;
                    std::fprintf(stderr,
                                 "NET_ADHOCREGULATION: %d received rules out of range, clamped\n",
                                 static_cast<int>(changed));
                }
                state_ = 5;
                r.Release();
                NetHideLoading();
            }
            break;
        case 5:
            ClearScreenFlags(summary, MenuScreen::kFlagHidden);
            OpenScreen(summary);
            // Needed by the receiving side, whose values_ were filled in state 4 without touching
            // the texts.
            WriteValues();
            guide_ = {&sequence_, 14};
            SetGuide(1, &guide_, 0);
            state_ = 6;
            break;
        case 6:
            if (IsScreenStatus(summary, 4)) {
                SetGuide(0, nullptr, 0);
                CloseScreen(summary);
                state_ = 7;
            }
            break;
        case 7:
            if (IsScreenStatus(summary, 6)) {
                NetShowLoading(2, 1);
                state_ = 8;
            }
            break;
        case 8:
            // Polled on each call: a missing link or a zero result keeps state 8 and leaves the
            // versus block as it was.
            if (link != nullptr && link->Sync(kSyncValue, 0) != 0) {
                sim_vsmatch_set_value_a(values_[0]);
                sim_vsmatch_set_value_b(values_[1]);
                sim_vsmatch_set_record_a(values_[2]);
                sim_vsmatch_set_record_b(values_[3]);
                NetHideLoading();
                state_ = 9;
            }
            break;
        case 9:
            return 3;
        default:
            break;
    }
    return 2;
}
