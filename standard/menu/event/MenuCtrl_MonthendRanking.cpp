/*
 * Shows a division's best eleven and two ten-row rankings behind a page selector. CreateScreens
 * builds the best-eleven data at once, while each ranking table is merely cleared and given its
 * division; its entries are loaded on the first IsReady call and turned into rows in OnStart. The
 * controller then runs as a small state machine in Update: state 0 waits for resources, 1 reopens
 * the selector, 2 follows its cursor, 3 waits to act on a decision and 5 waits for the screens to
 * close. A global magazine flag, read when the rows are filled, makes the tables alter their
 * values first.
 */
#include "standard/menu/event/MenuCtrl_MonthendRanking.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MagazineGlobals.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/event/NegotiationPanels.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCommonPack = 155;
constexpr int32_t kCellItem = 166;
constexpr int32_t kNoExclusion = 10000;
constexpr int32_t kMessageFile = 339;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
// Has the low five bits set, so clearing it takes off whatever state 3 of Update put on the
// selector.
constexpr uint32_t kAllFlags = 31;
// Skip draw, input off and input to the controls.
constexpr uint32_t kPageOff = 14;
constexpr int32_t kRandomStream = 5;
constexpr int32_t kNameChars = 18;

}  // namespace

// The flag is global and read in FillRows, so it has to be set before a table's OnStart; changing
// it later leaves rows already filled as they are.
void SetRankingMagazineFlag(bool on) {
    gMagazineOpen = on ? 1 : 0;
}

bool RankingMagazineFlag() {
    return gMagazineOpen != 0;
}

// --- ranking tables

RankingTableScreen1::RankingTableScreen1(TaskBase* owner, int32_t id, CHeap* heap)
    : RankingTableScreen(owner, id, heap, {4, 3, 0, sim_top_members_stat1}) {}

// The numbers follow Desc: name boxes from 87, icons from 86, main item 83. As in the first table
// (4 and 3), the icon comes directly before the name, so a row's seven positions are one icon and
// three box pairs.
RankingTableScreen2::RankingTableScreen2(TaskBase* owner, int32_t id, CHeap* heap)
    : RankingTableScreen(owner, id, heap, {87, 86, 83, sim_top_members_stat2}) {}

// Resetting loaded_ matters as much as zeroing the rows: it makes the next IsReady call load
// again, with the division set by then.
void RankingTableScreen::ClearEntries() {
    std::memset(entries_, 0, sizeof entries_);
    loaded_ = false;
}

void RankingTableScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

int32_t RankingTableScreen::IsReady() {
    // Once the pack is in, the ten entries of the division are loaded.
    if (!loaded_) {
        LoadEntries();
        loaded_ = true;
    }
    return 1;
}

void RankingTableScreen::LoadEntries() {
    RankingEntry ascending[kRows] = {};
    // Without a loader the list stays zeroed, and club 0 fails the check in FillRows, so the table
    // shows ten empty rows.
    if (desc_.load != nullptr) {
        desc_.load(ascending, division_);
    }
    // Stored best first: from the tenth of the returned list to the first.
    for (int32_t i = 0; i < kRows; ++i) {
        entries_[i] = ascending[kRows - 1 - i];
    }
}

// The destructor calls this too. The control goes before the cells and icons that were added to
// it, and the pack goes last because the control and cells were created from its items.
void RankingTableScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (ListPart& c : cells_) {
        c.Release();
    }
    for (StatePart& p : icons_) {
        p.Release();
    }
    iconLayout_.Close();
    pack_.Release(*this);
}

const char16_t* RankingTableScreen::RowText(int32_t row, int32_t column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= 3) {
        return nullptr;
    }
    return texts_[row][column];
}

// Adds 2 to 9 to each value, then sorts best first. A value of 250 with 9 added wraps to 3 and
// drops down the list. The rows are changed in place, and the same seed with the same input gives
// the same result.
void RankingTableScreen::Perturb(RankingEntry* rows, uint32_t seed) {
    RandomStreams::Seed(kRandomStream, seed);
    for (int32_t i = 0; i < kRows; ++i) {
        // Values are bytes: the addition wraps.
        rows[i].value =
            static_cast<uint8_t>(rows[i].value + (RandomStreams::Next(kRandomStream) & 7u) + 2u);
    }
    for (int32_t i = 0; i < kRows; ++i) {
        // The inner loop runs over the whole list, not just the part after i, and that is why
        // swapping on "smaller than row i" ends in descending order: 3, 5, 4 becomes 5, 3, 4 at i
        // = 1 and 5, 4, 3 at i = 2.
        for (int32_t j = 0; j < kRows; ++j) {
            if (rows[j].value < rows[i].value) {
                const RankingEntry t = rows[i];
                rows[i] = rows[j];
                rows[j] = t;
            }
        }
    }
}

void RankingTableScreen::OnStart() {
    HeapScope scope(heap);
    // If either layout fails to open, the screen starts without cells, boxes or rows.
    if (!pack_.Open(kLayout, "layout", heap) || !pack_.Open(kParts, "parts", heap)) {
        return;
    }
    iconLayout_.Open(kCommonPack, "position_icon", heap);
    control.Create(pack_.Item(kParts, desc_.mainItem), pack_.Set(kParts), Input(), 0, 1, 0,
                   kNoExclusion, 3, heap, 2);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), desc_.iconFirst);
    control.AllocCells(kRows);
    for (int32_t i = 0; i < kRows; ++i) {
        char name[24];
        // Cell names count from one: ranking_cursor_01 to ranking_cursor_10.
        std::snprintf(name, sizeof name, "ranking_cursor_%02d", static_cast<int>(i + 1));
        cells_[i].Create(pack_.Item(kParts, kCellItem), pack_.Set(kParts), heap);
        control.AddCellNamed(i, name, &cells_[i], name, 0);
    }
    control.AllocAttachSlots(40);
    // Three columns of ten rows; AddRowBoxes adds exactly this many.
    control.AllocTextBoxes(30);
    control.AllocFixedParts(kRows);
    // The boxes and icons must exist before FillRows, which addresses the boxes by the order in
    // which they were added.
    AddRowBoxes();
    FillRows();
}

void RankingTableScreen::AddRowBoxes() {
    // Columns form the outer loop, so boxes 0 to 9 are names, 10 to 19 clubs and 20 to 29 values;
    // FillRows relies on this order. In the first table, the club of row index 2 uses positions 4
    // + 14 + 2 = 20 and 21.
    for (int32_t column = 0; column < 3; ++column) {
        for (int32_t i = 0; i < kRows; ++i) {
            const int32_t a = desc_.nameFirst + 7 * i + 2 * column;
            control.AddEmptyTextBox(a, a + 1, column == 2 ? 2 : 0, kNameChars);
        }
    }
    // Every row carries its icon, shown only for a filled row (an icon without its item would
    // hold the grid's opening and closing for good).
    if (iconLayout_.FirstItem() == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kRows; ++i) {
        icons_[i].Create(iconLayout_.FirstItem(), iconLayout_.Set(), heap);
        icons_[i].SetEnabled(0);
        control.AddFixedPart(desc_.iconFirst + 7 * i, &icons_[i]);
    }
}

void RankingTableScreen::FillRows() {
    if (gMagazineOpen != 0) {
        const SeasonDate& d = sim_state().date;
        // The seed is a plain sum, so both tables get the same one within a month, and year index
        // 2 with month 5 seeds like year index 3 with month 4. Entry() returns the altered values
        // afterwards.
        Perturb(entries_, static_cast<uint32_t>(d.year_index + d.month));
    }
    std::memset(texts_, 0, sizeof texts_);
    for (int32_t i = 0; i < kRows; ++i) {
        shown_[i] = false;
        icons_[i].SetEnabled(0);
    }
    // The mark and the clear at the end bracket the use of the shared squad record, so the loop
    // skips bad rows with continue and must not return early.
    sim_match_squads_mark();
    SquadRecord* work = sim_match_squad(0);
    for (int32_t i = 0; i < kRows; ++i) {
        const RankingEntry& e = entries_[i];
        // Valid clubs are 1 to 237. A rejected row keeps its cleared text, its disabled icon and
        // its false shown_ entry.
        if (!(e.club > 0 && e.club < 238) || !sim_is_valid_player_id(e.player) || work == nullptr) {
            continue;
        }
        // One work record serves all rows and is rebuilt for each, so the member reference below
        // holds only until the next row.
        sim_build_squad(e.club, work);
        const SquadMember& m = sim_squad_member_by_player(*work, e.player);
        icons_[i].SetEnabled(1);
        icons_[i].PlayAnimation(PositionIconAnimId(sim_position_line(m.position)));
        const char16_t* name = PersonName(e.player);
        const char16_t* club = ClubNameTable2(e.club);
        // Copying stops at 23 characters, so the last of the 24 stays zero from the memset and
        // ends the text. A null name leaves the text empty.
        for (int32_t k = 0; k < 23 && name != nullptr && name[k] != 0; ++k) {
            texts_[i][0][k] = name[k];
        }
        for (int32_t k = 0; k < 23 && club != nullptr && club[k] != 0; ++k) {
            texts_[i][1][k] = club[k];
        }
        FormatInt(texts_[i][2], 24, e.value);
        for (int32_t column = 0; column < 3; ++column) {
            // Follows the order of AddRowBoxes: the club (column 1) of row index 3 is box 13.
            control.SetText(column * kRows + i, texts_[i][column]);
        }
        shown_[i] = true;
    }
    sim_match_squads_clear();
}

// --- controller

MenuCtrl_MonthendRanking::~MenuCtrl_MonthendRanking() = default;

// A null or too short block leaves mode 0. SetMode creates the screens as well, so the message
// base is already in place when they are built.
void MenuCtrl_MonthendRanking::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    SetMode(&mode);
}

void MenuCtrl_MonthendRanking::SetMode(const int32_t* mode) {
    base_ = *mode != 0 ? 240 : 220;
    CreateScreens();
}

void MenuCtrl_MonthendRanking::CreateScreens() {
    AllocScreenHandles(8);
    handles_[kSelector] = AddSystemScreen<RankingKindSelector>(*this);
    const int32_t division = sim_own_club_division();
    // The parameters go into the shared scratch buffer when there is one and otherwise onto the
    // stack. Either way they are gone soon after SetParams, so the screen must not hold on to the
    // pointer.
    void* scratch = GetMemoryManager().TakeScratchBuffer();
    sim_build_best_eleven(&block_, division, 45);
    BestElevenParams local;
    auto* params = scratch != nullptr ? static_cast<BestElevenParams*>(scratch) : &local;
    static_assert(sizeof(BestElevenParams) <= 128 * 1024);
    elevenCount_ = BuildBestElevenParams(params, block_, 0, division);
    handles_[kBestEleven] = AddSystemScreen<BestElevenScreen>(*this);
    if (auto* eleven = static_cast<BestElevenScreen*>(GetScreen(handles_[kBestEleven]))) {
        eleven->SetParams(params);
    }
    if (scratch != nullptr) {
        GetMemoryManager().ReturnScratchBuffer();
    }
    handles_[kRanking1] = AddSystemScreen<RankingTableScreen1>(*this);
    handles_[kRanking2] = AddSystemScreen<RankingTableScreen2>(*this);
    for (int32_t p : {kRanking1, kRanking2}) {
        if (auto* table = static_cast<RankingTableScreen*>(GetScreen(handles_[p]))) {
            // Clearing first and then setting the division prepares the load that IsReady does
            // later; nothing is read from the season data here.
            table->ClearEntries();
            table->SetDivision(division);
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    state_ = 0;
}

// In state 0 the layer is only recorded. Later the common layer is set first, so that the
// rankings' offsets and the two windows' fixed layers override it.
void MenuCtrl_MonthendRanking::SetLayer(int32_t layer) {
    layer_ = layer;
    if (state_ == 0) {
        return;
    }
    SetScreensLayer(layer);
    SetScreenLayer(handles_[kRanking1], layer + 1);
    SetScreenLayer(handles_[kRanking2], layer + 2);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_MonthendRanking::Open() {
    OpenScreens();
    // Opening again after a leave goes through state 1, which takes the blocking flags off the
    // selector.
    if (state_ == 5) {
        state_ = 1;
    }
}

void MenuCtrl_MonthendRanking::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    // The table was obtained from the message file just released, so it is reset along with it.
    table_ = MessageTable();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_MonthendRanking::Start() {
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    // The three content pages start hidden; Update uncovers the one under the cursor.
    for (int32_t p : {kBestEleven, kRanking1, kRanking2}) {
        SetScreenFlags(handles_[p], kPageOff);
    }
    table_ = MenuTextFileTable(messages_);
    // Forgetting the last number makes ShowMessage send 220 even if it was the last one shown
    // before.
    shown_ = -1;
    ShowMessage(220);
    OpenMessageWindow(0);
    state_ = 2;
}

// Update calls this on each pass of state 2, so an unchanged number is dropped. The message is a
// member because the window is given its address.
void MenuCtrl_MonthendRanking::ShowMessage(int32_t n) {
    if (n == shown_) {
        return;
    }
    shown_ = n;
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

int32_t MenuCtrl_MonthendRanking::Update() {
    const int32_t selector = handles_[kSelector];
    switch (state_) {
        case 0:
            // Nothing here leaves state 0; Start does that by setting state 2.
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(selector, kAllFlags);
            OpenScreen(selector);
            OpenScreen(handles_[kBestEleven]);
            state_ = 2;
            break;
        case 2: {
            const int32_t a = GetScreenCursor(selector);
            if (a >= 0) {
                // In mode 1 with the cursor on the third entry this shows 240 + 2 = 242.
                ShowMessage(base_ + a);
            }
            const int32_t d = IsScreenStatus(selector, 4) ? GetScreenDecision(selector) : -1;
            if (d >= 0) {
                // Decisions 0 to 2 are pages and lead back to state 1; a higher one leaves through
                // state 5. The early break keeps the current page drawn meanwhile.
                next_ = d <= 2 ? 1 : 5;
                state_ = 3;
                break;
            }
            for (int32_t p : {kBestEleven, kRanking1, kRanking2}) {
                SetScreenFlags(handles_[p], kPageOff);
            }
            if (a >= 0 && a <= 2) {
                // Cursor 0, 1 or 2 maps to the page handles that follow kBestEleven. Only the
                // no-draw flag is lifted, so the visible page still takes no input and the
                // selector keeps control.
                ClearScreenFlags(handles_[kBestEleven + a], MenuScreen::kFlagNoDraw);
            }
            break;
        }
        case 3:
            if (IsScreenStatus(selector, 4)) {
                SetScreenFlags(selector,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
                if (next_ == 5) {
                    // Leave is virtual: the base pops the controller and closes its screens, while
                    // the magazine's variant just closes them and reports idle once state_ is 5.
                    Leave();
                }
                state_ = next_;
            }
            break;
        case 5:
            // Returns 3 when all screens have reached status 6, and 2 until then.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
