// The profile and looks steps of the player edit.
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/VolatileHeap.h"
#include "standard/menu/player/AbilityPointsScreen.h"
#include "standard/menu/player/ColorGridScreen.h"
#include "standard/menu/player/FaceSliderScreen.h"
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"
#include "standard/menu/player/PlayerEditDialScreen.h"
#include "standard/menu/player/PlayerEditPickScreens.h"
#include "standard/menu/player/PlayerEditSheetScreen.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kCancel = kEditCancel;
constexpr int32_t kTable1 = 1;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
// A screen given these flags stays open but takes no input and shows no active cursor. The face
// memory is parked this way while another menu has the pad.
constexpr uint32_t kStrip = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;

// Help lines of the looks sub-screens, by screen.
int32_t SubScreenHelp(int32_t s) {
    static constexpr struct {
        int32_t screen;
        int32_t line;
    } kLines[] = {{29, 1800}, {25, 1801}, {26, 1802}, {27, 1803}, {28, 1804}, {30, 1805},
                  {40, 1806}, {41, 1807}, {42, 1808}, {43, 1809}, {44, 1810}, {45, 1811},
                  {46, 1812}, {38, 1813}, {31, 1814}, {32, 1815}, {34, 1816}, {33, 1817},
                  {35, 1818}, {36, 1819}, {37, 1820}, {39, 1821}};
    for (const auto& l : kLines) {
        if (l.screen == s) {
            return l.line;
        }
    }
    return 0;
}

}  // namespace

// The decided row indexes kItems, so row 1 goes to state 12 and sets panel step 2. Picking a row
// leaves this menu open under the next step; cancel is the path that closes it and goes back to
// state 5.
void MenuCtrl_PlayerEdit::ProfileMenu() {
    if (entered_ != 0) {
        PreviewSetDrawFlag(1);
        OpenIt(kSheet);
        SetScreenFlags(handles_[kSheet], kInputOff);
        OpenIt(kProfileMenu);
        SetPanelStep(-1);
        // The points panel is not opened here. Its input is switched off so that the pad drives
        // the profile menu alone.
        SetScreenFlags(handles_[kPoints], kInputOff);
    }
    static constexpr struct {
        int32_t state;
        int32_t step;
    } kItems[7] = {{26, 1}, {12, 2}, {7, 3}, {8, 4}, {10, 5}, {9, 6}, {11, 7}};
    const int32_t d = Decision(kProfileMenu);
    if (d >= 0 && d < 7) {
        GoTo(kItems[d].state);
        SetPanelStep(kItems[d].step);
    } else if (d == kCancel) {
        CloseIt(kProfileMenu);
        GoTo(5);
    }
    SetHelpLine(kTable1, 350 + Cursor(kProfileMenu));
}

// Height and age share this step. The dial's confirmed field holds the last accepted value, and
// both reopening and cancelling go back to it.
void MenuCtrl_PlayerEdit::Dial(bool height) {
    const int32_t screen = height ? kHeightDial : kAgeDial;
    auto* dial = static_cast<PlayerEditDialScreen*>(ScreenAt(screen));
    if (dial == nullptr) {
        Return();
        return;
    }
    if (entered_ != 0) {
        OpenIt(screen);
        // Starts from the accepted value, so a number that was dialled and then cancelled does not
        // come back.
        dial->SetValue(dial->confirmed);
    }
    // The preview follows the height while it is being dialled, before anything is accepted. A
    // dial value of zero or less is not sent to it.
    if (height && dial->GetValue() > 0) {
        PreviewSetHeight(dial->GetValue());
    }
    const int32_t v = Decision(screen);
    PadState* pad = GetPadState();
    // Accepting needs a positive decision other than kCancel. Cancel is read from the pad instead,
    // and only while the decision is still negative.
    if (v > 0 && v != kCancel) {
        dial->confirmed = v;
        if (PlayerEditSheetScreen* sheet = Sheet()) {
            // An accepted value is kept in three places: the dial for reopening, the sheet for
            // display and the record for the player's data. They have to change together or the
            // steps will disagree.
            height ? sheet->SetHeight(v) : sheet->SetAge(v);
        }
        if (EditPlayerRecord* r = EditRecord()) {
            height ? sim_edit_set_height(*r, v) : sim_edit_set_age(*r, v);
        }
        CloseIt(screen);
        Return();
    } else if (v < 0 && pad != nullptr && pad->IsCancelPressed()) {
        CloseIt(screen);
        if (height) {
            // Takes back the height that the live preview was given during dialling.
            PreviewSetHeight(dial->confirmed);
        }
        Return();
    }
    SetHelpLine(kTable1, height ? 500 : 450);
}

void MenuCtrl_PlayerEdit::FootList() {
    if (entered_ != 0) {
        OpenIt(kFootList);
    }
    const int32_t d = Decision(kFootList);
    // A negative decision means nothing has been chosen yet. Cancel is sorted out inside this
    // branch, so it shares the closing and return with an accepted row but writes nothing.
    if (d >= 0) {
        if (d != kCancel) {
            if (EditPlayerRecord* r = EditRecord()) {
                sim_edit_set_word20(*r, static_cast<uint32_t>(d));
            }
            if (PlayerEditSheetScreen* sheet = Sheet()) {
                sheet->SetFoot(d);
            }
        }
        CloseIt(kFootList);
        Return();
    }
    SetHelpLine(kTable1, 600 + Cursor(kFootList));
}

// buildRow_ stores a row index, not a build value. RowValue turns it into the value that the
// preview, the sheet and the record take, and Confirmation uses the same index to restore the
// preview.
void MenuCtrl_PlayerEdit::BuildList() {
    MenuScreen* list = ScreenAt(kBuildList);
    if (list == nullptr) {
        Return();
        return;
    }
    if (entered_ != 0) {
        // The list's earlier decision is read before the list is opened again, and a real row
        // among them becomes the starting cursor. Cancel and negative values leave buildRow_ as it
        // was.
        const int32_t held = list->GetDecidedIndex();
        if (held >= 0 && held != kCancel) {
            buildRow_ = held;
        }
        OpenIt(kBuildList);
        SetScreenCursor(handles_[kBuildList], buildRow_);
    }
    const int32_t cursor = list->GetCursor();
    if (cursor >= 0) {
        // The preview changes with the cursor in each pass, before a decision. That is why the
        // cancel branch below has to send the accepted row's value again.
        PreviewSetBuild(ChoiceListScreen::RowValue(cursor));
    }
    const int32_t d = Decision(kBuildList);
    if (d >= 0) {
        if (d != kCancel) {
            const int32_t value = ChoiceListScreen::RowValue(d);
            if (EditPlayerRecord* r = EditRecord()) {
                sim_edit_set_word52(*r, value);
            }
            if (PlayerEditSheetScreen* sheet = Sheet()) {
                sheet->SetBuild(value);
            }
            buildRow_ = d;
        } else {
            PreviewSetBuild(ChoiceListScreen::RowValue(buildRow_));
        }
        CloseIt(kBuildList);
        Return();
    }
    SetHelpLine(kTable1, 550 + Cursor(kBuildList));
}

// An accepted colour and a cancel are treated alike: the grid is closed and nothing is copied to
// the sheet or the record. Confirmation later asks the grid itself to apply its committed colour.
void MenuCtrl_PlayerEdit::ModelColor() {
    if (entered_ != 0) {
        OpenIt(kModelColor);
    }
    if (Decision(kModelColor) >= 0) {
        CloseIt(kModelColor);
        Return();
    }
    SetHelpLine(kTable1, 650);
}

// The sheet's picks seed the grid, and they are replaced only when the grid is accepted. From the
// accepted picks come the aptitudes, the main position and the rows enabled on the points screen.
void MenuCtrl_PlayerEdit::Positions() {
    auto* grid = static_cast<PositionGridScreen*>(ScreenAt(kPositions));
    if (grid == nullptr) {
        Return();
        return;
    }
    if (entered_ != 0) {
        OpenIt(kPositions);
        int32_t picks[3];
        SheetPicks(picks);
        grid->SetPicks(picks);
    }
    const int32_t d = Decision(kPositions);
    if (d >= 0) {
        if (d != kCancel) {
            int32_t picks[3];
            std::memcpy(picks, grid->Picks(), sizeof picks);
            if (PlayerEditSheetScreen* sheet = Sheet()) {
                sheet->SetPicks(picks);
            }
            // Tallies how often each of the 13 positions was picked, skipping values outside 0 to
            // 12. Picks of 4, 4 and -1 give counts[4] = 2 and zero elsewhere.
            int32_t counts[13] = {};
            for (int32_t p : picks) {
                if (p >= 0 && p < 13) {
                    ++counts[p];
                }
            }
            EditPlayerRecord* r = EditRecord();
            if (r != nullptr) {
                sim_edit_set_aptitudes(*r, counts);
                // A main pick of -1 means none was made, so the record keeps its present position.
                if (grid->GetMainPick() != -1) {
                    sim_edit_set_position(*r, grid->GetMainPick());
                }
            }
            // The points screen needs to know just whether a position was picked, so a count of 2
            // becomes 1 here.
            int32_t enabled[13];
            for (int32_t i = 0; i < 13; ++i) {
                enabled[i] = counts[i] != 0 ? 1 : 0;
            }
            if (AbilityPointsScreen* p = Points()) {
                p->SetEnabledRows(enabled);
            }
        }
        CloseIt(kPositions);
        Return();
    }
    SetHelpLine(kTable1, 400);
}

// This step works in two parts. The entry pass pushes the text input on top of this controller and
// returns; later passes wait until this controller is current again and then act on nameResult_.
void MenuCtrl_PlayerEdit::NameInput() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (entered_ != 0) {
        PreviewSetDrawFlag(0);
        SetScreensFlags(MenuScreen::kFlagHidden);
        nameResult_ = 0;
        // The text input's block: result, buffer, length, keyboard limit, kind, initial text.
        uint32_t block[10] = {};
        // The text input is given guest addresses of nameResult_ and name_ themselves, so both
        // members must stay where they are while it runs.
        block[1] = guest::toGuest(&nameResult_);
        block[2] = guest::toGuest(name_);
        block[3] = 18;
        block[4] = 14;
        block[5] = 2;
        // An empty name is passed as address 0, not as a pointer to an empty string.
        block[8] = name_[0] != 0 ? guest::toGuest(name_) : 0u;
        MenuCtrl* input = menu != nullptr ? CreateMenuCtrl("MenuCtrl_TextInput", menu, block,
                                                           sizeof block, Heap())
                                          : nullptr;
        // With no menu, input is null as well, so the first test stops the second from using a
        // null menu. When the push fails, the new controller still belongs to this step and is
        // destroyed below.
        if (input == nullptr || !menu->PushScreenBgMode(input, 3, 0, -1)) {
            if (input != nullptr) {
                // The controller was created on Heap(), so the same heap has to be in scope when
                // it is destroyed.
                HeapScope scope(Heap());
                MenuCtrl::Destroy(input);
            }
            ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
            Return();
            return;
        }
        finished_ = 1;
        return;
    }
    // A missing menu or a menu with no current entry also counts as being back, so the step cannot
    // wait forever on them.
    const bool back =
        menu == nullptr || menu->Current() == nullptr || menu->Current()->controller == this;
    if (!back || GetVolatileHeap().IsReleasedForDialog()) {
        return;
    }
    // The text input's decisions: 5 a text entered, 3 the text emptied; others keep the name.
    if (nameResult_ == 3 || nameResult_ == 5) {
        // Result 3 empties name_ here. For result 5 the name is already in name_, because the text
        // input was given that buffer.
        if (nameResult_ == 3) {
            name_[0] = 0;
        }
        if (PlayerEditSheetScreen* sheet = Sheet()) {
            sheet->SetName(name_);
        }
        if (EditPlayerRecord* r = EditRecord()) {
            static const uint16_t kEmpty[1] = {0};
            // The whole field is cleared first, so a shorter name leaves no characters of a longer
            // one behind it.
            std::memset(r->name, 0, sizeof r->name);
            sim_edit_set_name(*r, name_[0] != 0 ? name_ : kEmpty);
        }
    }
    Return();
    ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    OpenMessageWindow(0);
}

void MenuCtrl_PlayerEdit::LooksMenu() {
    auto frames = [&](bool show) {
        for (int32_t s : {kPreviewFrame, kTagFrame}) {
            if (auto* f = static_cast<PlayerEditPreviewFrameScreen*>(ScreenAt(s))) {
                show ? f->ShowTag() : f->HideTag();
            }
        }
    };
    if (entered_ != 0) {
        PreviewSetMode(1);
        OpenIt(kPreviewFrame);
        OpenIt(kTagFrame);
        OpenIt(kLooksMenu);
        // The face memory is opened next to the looks menu but made inert, so it can be seen
        // without competing for the pad. The FaceMemory step opens it for use and parks it again
        // afterwards.
        OpenIt(kFaceMemory);
        SetScreenFlags(handles_[kFaceMemory], kStrip);
        frames(false);
        // Stays set through the submenus and sub-screens reached from here. The cancel branch
        // clears it again.
        faceKeys_ = 1;
    }
    const int32_t d = Decision(kLooksMenu);
    // Rows 0 and 2 lead to a submenu. For row 0 that is menu 23 with help base 1200, whose first
    // row goes to state 17 with screen 38 and whose second goes to state 16 with screen 29. The
    // two -1 entries are rows that SubmenuState ignores.
    if (d == 0 || d == 2) {
        CloseIt(kLooksMenu);
        static constexpr int32_t kTargets[4] = {17, 16, 5, 5};
        const int32_t screens0[4] = {38, 29, -1, -1};
        const int32_t screens2[4] = {39, 30, -1, -1};
        OpenSubmenu(d == 0 ? 23 : 24, kTargets, d == 0 ? screens0 : screens2, d == 0 ? 1200 : 1250);
    } else if (d == 1) {
        CloseIt(kLooksMenu);
        // This row has no submenu, so the screen number is put straight where SubScreen reads it.
        submenu_.chosen = 40;
        GoTo(18);
    } else if (d == 3) {
        CloseIt(kLooksMenu);
        GoTo(14);
    } else if (d == kCancel) {
        // Cancel closes all four screens opened on entry. The other branches close just the menu,
        // because the frames and the face memory stay up during the sub-screens.
        CloseIt(kFaceMemory);
        CloseIt(kPreviewFrame);
        CloseIt(kTagFrame);
        CloseIt(kLooksMenu);
        GoTo(5);
        faceKeys_ = 0;
    }
    SetHelpLine(kTable1, 750 + Cursor(kLooksMenu));
}

void MenuCtrl_PlayerEdit::FacePartsMenu() {
    if (entered_ != 0) {
        PreviewSetMode(1);
        OpenIt(kFacePartsMenu);
        for (int32_t s : {kPreviewFrame, kTagFrame}) {
            if (auto* f = static_cast<PlayerEditPreviewFrameScreen*>(ScreenAt(s))) {
                f->HideTag();
            }
        }
    }
    const int32_t d = Decision(kFacePartsMenu);
    // One row's arguments for OpenSubmenu: the menu screen, the next state and sub-screen for its
    // four rows, and the first help line.
    struct Sub {
        int32_t menu;
        int32_t targets[4];
        int32_t screens[4];
        int32_t help;
    };
    // Indexed by menu rows 0 to 3. Row 2 opens menu 18, where the first row leads to state 17 with
    // screen 34, the second to state 18 with screen 43, and the last two lead nowhere.
    static constexpr Sub kSubs[4] = {{16, {17, 16, 18, 5}, {31, 25, 41, -1}, 850},
                                     {17, {17, 16, 18, 5}, {32, 26, 42, -1}, 900},
                                     {18, {17, 18, 5, 5}, {34, 43, -1, -1}, 950},
                                     {19, {17, 18, 5, 5}, {33, 44, -1, -1}, 1000}};
    static constexpr Sub kSub6 = {21, {17, 16, 17, 16}, {35, 27, 36, 28}, 1050};
    if (d >= 0 && d < 8) {
        CloseIt(kFacePartsMenu);
        if (d < 4 || d == 6) {
            const Sub& s = d == 6 ? kSub6 : kSubs[d];
            OpenSubmenu(s.menu, s.targets, s.screens, s.help);
        } else {
            // Rows 4, 5 and 7 skip the submenu. Row 4 takes screen 45 and row 7 screen 46, both in
            // state 18, while row 5 takes screen 37 in state 17.
            submenu_.chosen = d == 4 ? 45 : d == 5 ? 37 : 46;
            GoTo(d == 5 ? 17 : 18);
        }
    } else if (d == kCancel) {
        CloseIt(kFacePartsMenu);
        Return();
    }
    SetHelpLine(kTable1, 800 + Cursor(kFacePartsMenu));
}

// The arrays are copied into submenu_ because a caller may pass locals, as LooksMenu does, and
// SubmenuState reads them in later passes.
void MenuCtrl_PlayerEdit::OpenSubmenu(int32_t menu, const int32_t targets[4],
                                      const int32_t screens[4], int32_t helpBase) {
    submenu_.menu = menu;
    for (int32_t k = 0; k < 4; ++k) {
        submenu_.targets[k] = targets[k];
        submenu_.screens[k] = screens[k];
    }
    submenuHelpBase_ = helpBase;
    GoTo(15);
}

void MenuCtrl_PlayerEdit::SubmenuState() {
    if (entered_ != 0) {
        OpenIt(submenu_.menu);
        for (int32_t s : {kPreviewFrame, kTagFrame}) {
            if (auto* f = static_cast<PlayerEditPreviewFrameScreen*>(ScreenAt(s))) {
                f->HideTag();
            }
        }
    }
    const int32_t d = Decision(submenu_.menu);
    // A row whose screen is -1 is ignored, and the submenu stays as it is.
    if (d >= 0 && d < 4 && submenu_.screens[d] >= 0) {
        const int32_t target = submenu_.targets[d];
        // A grid opens over its menu; a list or sliders replace it.
        if (target == 17 || target == 18) {
            CloseIt(submenu_.menu);
        }
        // Must be set before the next state runs, since SubScreen takes its screen number from
        // here.
        submenu_.chosen = submenu_.screens[d];
        GoTo(target);
    } else if (d == kCancel) {
        CloseIt(submenu_.menu);
        Return();
    }
    SetHelpLine(kTable1, submenuHelpBase_ + Cursor(submenu_.menu));
}

// Runs whichever screen submenu_.chosen names. A negative number means none was chosen, and the
// step returns at once.
void MenuCtrl_PlayerEdit::SubScreen() {
    const int32_t s = submenu_.chosen;
    if (s < 0) {
        Return();
        return;
    }
    if (entered_ != 0) {
        OpenIt(s);
        // State 18 is the slider state. Sliders are loaded from the face on each entry, the cast
        // skips that for other screens, and the tags that the menus had hidden are shown again.
        if (state_ == 18) {
            if (auto* sliders = dynamic_cast<FaceSliderScreen*>(ScreenAt(s))) {
                sliders->LoadFromFace();
            }
            for (int32_t f : {kPreviewFrame, kTagFrame}) {
                if (auto* frame = static_cast<PlayerEditPreviewFrameScreen*>(ScreenAt(f))) {
                    frame->ShowTag();
                }
            }
        }
        SetHelpLine(kTable1, SubScreenHelp(s));
    }
    // Accept and cancel end the step in the same way; no value is handled here. The screen number
    // is held in a local, so the close still reaches the right screen after Return.
    if (Decision(s) >= 0) {
        Return();
        CloseIt(s);
    }
}

// Turns the parked face memory into an active screen. Each way out through a decision opens it
// again and parks it with kStrip, the condition LooksMenu set up.
void MenuCtrl_PlayerEdit::FaceMemory() {
    auto* memory = static_cast<FaceMemoryScreen*>(ScreenAt(kFaceMemory));
    if (memory == nullptr) {
        Return();
        return;
    }
    if (entered_ != 0) {
        OpenIt(kFaceMemory);
    }
    const int32_t d = Decision(kFaceMemory);
    if (d == kCancel) {
        Return();
        OpenIt(kFaceMemory);
        SetScreenFlags(handles_[kFaceMemory], kStrip);
        return;
    }
    if (d < 0) {
        return;
    }
    // A used slot needs a yes before it is applied, with a question that depends on the store
    // mode; an unused one is applied at once. Ask gives a negative value until it is answered, so
    // this branch repeats in each pass. Answer 1 skips ApplySlot but still leaves the step.
    if (memory->IsSlotUsed()) {
        const int32_t a = Ask(memory->StoreMode() != 0 ? 5503 : 5504, true);
        if (a < 0) {
            return;
        }
        if (a == 0) {
            memory->ApplySlot();
        }
    } else {
        memory->ApplySlot();
    }
    CloseAsk();
    OpenIt(kFaceMemory);
    SetScreenFlags(handles_[kFaceMemory], kStrip);
    Return();
}
