/*
 * Edits the shirt numbers of one squad through a member list, a number grid and a yes/no prompt.
 * Setup chooses the squad and builds the rows before creating the screens, which are filled from
 * those rows. Start enters the state machine in Update either at the secretary's introduction or
 * straight at the list. Control then loops from list to grid and back, with AssignNumber writing
 * each choice to the squad and the rows, until the prompt's leave answer closes the screens. A
 * list decision is used as an index into the rows, so their order must hold while the menu runs.
 */
#include "standard/menu/player/MenuCtrl_SebangoSetting.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kMusic = 6;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kMaxNumber = 99;

}  // namespace

// A null or short block leaves the parameters zeroed, which selects mode 0 and the own squad; mode
// 1 without a squad falls back the same way. Either way squad_ points at a squad before BuildRows
// dereferences it.
void MenuCtrl_SebangoSetting::Setup(const void* block, uint32_t size) {
    SebangoParams params{};
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    mode_ = params.mode == 1 && params.squad != nullptr ? 1 : 0;
    squad_ = mode_ == 1 ? params.squad : &sim_state().own.squad;
    BuildRows();
    if (mode_ == 0) {
        musicId = kMusic;
    }
    CreateScreens();
}

// Empty slots are skipped, so a row's index can differ from its slot; each row keeps the slot
// because SetNumber writes back through it. The order is settled here once. Later changes edit
// rows in place, so a member given his first number stays among the top rows.
void MenuCtrl_SebangoSetting::BuildRows() {
    sim_numbers_in_use(*squad_, inUse_);
    kitColour_ = sim_club_record(squad_->club_id)->kit1_colours[0];
    NumberRow all[kNumberRows];
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSimSquadSlots; ++slot) {
        const SquadMember& m = squad_->members[slot];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        // A member without a registered number (0, or beyond 99) has none.
        const int32_t number =
            m.shirt_number >= 1 && m.shirt_number <= kMaxNumber ? m.shirt_number : -1;
        all[n++] = NumberRow{m.player_id, slot, number, sim_position_line(m.position)};
    }
    // The members without a number first, then by line, each in slot order.
    count_ = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (all[i].number < 0) {
            rows_[count_++] = all[i];
        }
    }
    for (int32_t line = 0; line < 4; ++line) {
        for (int32_t i = 0; i < n; ++i) {
            if (all[i].number >= 0 && all[i].line == line) {
                rows_[count_++] = all[i];
            }
        }
    }
}

// Row i of both blocks is rows_[i], which is what lets Update use the list's decision directly as
// a row index. The blocks start zeroed, so entries past count_ are passed as zeros.
void MenuCtrl_SebangoSetting::FillScreens(bool refresh) {
    NumberListBlock list{};
    NumberGridBlock grid{};
    for (int32_t i = 0; i < count_; ++i) {
        list.rows[i] = {rows_[i].playerId, rows_[i].line, rows_[i].number};
        grid.rows[i] = {rows_[i].playerId, rows_[i].number};
    }
    list.kitColour = kitColour_;
    grid.kitColour = kitColour_;
    auto* l = static_cast<NumberListScreen*>(GetScreen(handles_[kList]));
    auto* g = static_cast<NumberGridScreen*>(GetScreen(handles_[kGrid]));
    if (refresh) {
        if (l != nullptr) {
            l->Refresh(list);
        }
        if (g != nullptr) {
            g->Refresh(grid);
        }
        return;
    }
    if (l != nullptr) {
        l->SetRows(list);
    }
    if (g != nullptr) {
        g->SetTaken(grid);
    }
}

void MenuCtrl_SebangoSetting::CreateScreens() {
    AllocScreenHandles(5);
    handles_[kList] = AddSystemScreen<NumberListScreen>(*this);
    handles_[kGrid] = AddSystemScreen<NumberGridScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    FillScreens(false);
    state_ = 0;
}

// State 17 is the end of leaving, so a menu opened again from there resumes at the list instead of
// reporting itself finished at once.
void MenuCtrl_SebangoSetting::Open() {
    OpenScreens();
    if (state_ == 17) {
        state_ = 5;
    }
}

void MenuCtrl_SebangoSetting::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    person_.Release();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

// Asking for the message already shown does nothing. message_ is a member because its address is
// handed on and must outlive this call.
void MenuCtrl_SebangoSetting::Say(int32_t id) {
    if (id == said_) {
        return;
    }
    said_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_SebangoSetting::Start() {
    for (int32_t h : {handles_[kList], handles_[kGrid], handles_[kPrompt], messageWindowHandle_,
                      helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(-1, -1);
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Current());
    }
    // The common layer goes first because it would overwrite the separate ones. With layer_ at 10
    // the grid stays at 10, the list gets 11, the prompt 13, and the two windows keep 200 and 201.
    SetScreensLayer(layer_);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kList], layer_ + 1);
    SetScreenLayer(handles_[kPrompt], layer_ + 3);
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    if (mode_ == 1) {
        messageId_ = 101;
        Say(messageId_);
        OpenMessageWindow(0);
        state_ = 5;
        return;
    }
    // The introduction uses a pair of messages: this one with the secretary, then the next id over
    // the list, so 100 leads to 101 and 110 to 111. Mode 1 starts directly with 101.
    messageId_ = sim_state().date.month == 0 ? 100 : 110;
    person_.ShowSecretary();
    SetScreensFlags(MenuScreen::kFlagHidden);
    ClearScreenFlags(messageWindowHandle_, kAllFlags);
    state_ = 1;
}

int32_t MenuCtrl_SebangoSetting::GiveFreeNumber(int32_t n) const {
    for (int32_t c = 1; c <= kMaxNumber; ++c) {
        if (!sim_number_in_use(inUse_, c)) {
            return c;
        }
    }
    return n;
}

// The set of used numbers and the row are both read again from the squad after the write, so the
// row shows what was really stored. Values outside 1..99 become -1, as in BuildRows.
void MenuCtrl_SebangoSetting::SetNumber(NumberRow& row, int32_t n) {
    sim_set_shirt_number(*squad_, inUse_, row.slot, n);
    sim_numbers_in_use(*squad_, inUse_);
    const int32_t now = squad_->members[row.slot].shirt_number;
    row.number = now >= 1 && now <= kMaxNumber ? now : -1;
}

// A row outside the list is clamped to its first or last entry, and an empty list is left alone.
// Example: a member with 7 picks 10, held by another, while 3 is the lowest free number. The
// holder moves to 3, the member takes 10, which frees 7, and the holder then moves from 3 to 7.
// Had the member had no number, the holder would keep 3.
void MenuCtrl_SebangoSetting::AssignNumber(int32_t row, int32_t n) {
    if (count_ <= 0) {
        return;
    }
    NumberRow& r = rows_[row < 0 ? 0 : (row >= count_ ? count_ - 1 : row)];
    const int32_t old = r.number;
    NumberRow* holder = nullptr;
    for (int32_t i = 0; i < count_ && holder == nullptr; ++i) {
        if (sim_is_valid_player_id(rows_[i].playerId) && rows_[i].number == n) {
            holder = &rows_[i];
        }
    }
    if (holder == &r && old == n) {
        return;
    }
    // The holder moves away first, so that with a free number left, n is unused when the member
    // takes it. His old number can go to the holder only after that, once it has been given up.
    if (holder != nullptr) {
        SetNumber(*holder, GiveFreeNumber(n));
    }
    SetNumber(r, n);
    if (holder != nullptr && old > 0) {
        SetNumber(*holder, old);
    }
}

int32_t MenuCtrl_SebangoSetting::Update() {
    const int32_t list = handles_[kList];
    const int32_t grid = handles_[kGrid];
    const int32_t prompt = handles_[kPrompt];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            if (person_.IsReady() && person_.IsFadeDone()) {
                Say(messageId_);
                OpenMessageWindow(2);
                person_.PlayMotion();
                state_ = 2;
            }
            break;
        case 2:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                CloseMessageWindow();
                state_ = 3;
            }
            break;
        case 3:
            if (person_.IsFadeDone()) {
                person_.Release();
                Say(messageId_ + 1);
                OpenMessageWindow(0);
                // This reveals every screen, the prompt included, so the prompt has to be hidden
                // again right after it.
                ClearScreensFlags(MenuScreen::kFlagHidden);
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                state_ = 5;
            }
            break;
        case 5:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            SetScreenFlags(grid, MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
            state_ = 6;
            break;
        case 6: {
            if (!IsScreenStatus(list, 4)) {
                break;
            }
            const int32_t d = GetScreenDecision(list);
            auto* l = static_cast<NumberListScreen*>(GetScreen(list));
            const int32_t end = l != nullptr ? l->EndRow() : count_ + 1;
            // Whatever is not a member row counts as a wish to leave: cancel, the end row or an
            // index outside the rows. With an empty list every decision therefore ends at the
            // question, whose wording depends on whether somebody still lacks a number.
            if (d == kCancel || d == end || d < 0 || d >= count_) {
                bool unnumbered = false;
                for (int32_t i = 0; i < count_; ++i) {
                    unnumbered = unnumbered || rows_[i].number <= 0;
                }
                promptMessage_ = unnumbered ? kUnnumberedQuestion : kLeaveQuestion;
                if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt))) {
                    p->SetMessageId(promptMessage_);
                }
                next_ = 13;
            } else {
                decided_ = d;
                next_ = 9;
            }
            state_ = 7;
            break;
        }
        case 7:
            SetScreenFlags(list, MenuScreen::kFlagInputOff);
            state_ = next_;
            break;
        case 9: {
            ClearScreenFlags(grid, kAllFlags);
            OpenScreen(grid);
            const int32_t n = rows_[decided_].number;
            // Grid cells count from 0 and numbers from 1, so number 10 puts the cursor on cell 9,
            // and deciding cell 9 gives 10 again. A member without a number starts at cell 0.
            SetScreenCursor(grid, n > 0 ? n - 1 : 0);
            state_ = 10;
            break;
        }
        case 10: {
            if (!IsScreenStatus(grid, 4)) {
                break;
            }
            const int32_t g = GetScreenDecision(grid);
            if (g == kCancel) {
                next_ = 5;
            } else if (g + 1 >= 1 && g + 1 <= kMaxNumber) {
                AssignNumber(decided_, g + 1);
                next_ = 5;
            } else {
                next_ = 9;
            }
            state_ = 11;
            break;
        }
        case 11:
            SetScreenFlags(grid, MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
            // Only the way back to the list refreshes the rows and puts the list above the grid. A
            // decision outside the grid's 99 cells goes to state 9 and opens the grid again for
            // the same member.
            if (next_ == 5) {
                FillScreens(true);
                SetScreenLayer(list, layer_ + 1);
                SetScreenLayer(grid, layer_);
            }
            state_ = next_;
            break;
        case 13:
            ClearScreenFlags(prompt, kAllFlags);
            OpenScreen(prompt);
            state_ = 14;
            break;
        case 14: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            if (a < 0) {
                break;
            }
            // Answer 0 leaves and any other answer returns to the list. The choice waits in next_
            // while state 15 lets the prompt finish closing.
            next_ = a == 0 ? 17 : 5;
            CloseScreen(prompt);
            state_ = 15;
            break;
        }
        case 15:
            if (IsScreenStatus(prompt, 6)) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                if (next_ != 5) {
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            break;
        case 17:
            // PopAndCloseScreens has already been called on the way here; 3 is returned once all
            // screens have reached status 6.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
