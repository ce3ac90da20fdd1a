/*
 * Runs the kit designer as a state machine, one step per frame: states 4 to 11 cover the top menu,
 * a side's menu, the four group menus, the icon lists and the palette, while 0, 2 and 3 wait for
 * loading and closing. Steps move through SwitchTo and Return, which keep a stack of the states to
 * go back to. A new state opens its screens on the next frame, when firstFrame_ is set. Edits go
 * to the global gUniformEditView, and StepTop alone copies them to gNewGameSetup. Start needs the
 * loaded text file, so it belongs after Update has returned 1.
 */
#include "standard/menu/club/MenuCtrl_ClubEditSub.h"

#include <cstring>

#include "standard/app/NewGameSetup.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/EmblemEditScreens.h"
#include "standard/menu/club/KitEditRules.h"
#include "standard/menu/club/KitEditScreens.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// The decision of a cancelled screen. It lies far above the row numbers, so a range test such as d
// < count can't mistake it for a row.
constexpr int32_t kCancel = 10000;
constexpr int32_t kMenuTable = 6;
constexpr int32_t kViewHint = 17;

// The page tabs of the seven grids and the grid of each element.
constexpr int32_t kTabCounts[7] = {6, 3, 2, 6, 1, 2, 1};
// Elements 4 and 5 share grid 4, and elements 6 and 8 share grid 6. That works because one element
// is open at a time: StepOption closes the grid again before it returns to the group menu.
constexpr int32_t kTabsOfElement[kKitElements] = {0, 1, 2, 3, 4, 4, 6, 5, 6};
// The guide number of each element.
constexpr int32_t kElementGuides[kKitElements] = {0, 1, 3, 2, 5, 4, 6, 7, 8};

// A group menu's row: an element (0..8) or a colour slot (100 + slot).
constexpr int32_t kSlotRow = 100;
// The four entries serve states 6 to 9 in order. detail holds the preview mode for home and away,
// and rows is indexed by the menu's decision. count must bound that index, since the unfilled tail
// of rows is 0 and would read as element 0. guide is the message of row 0; the cursor is added to
// it.
struct GroupMenu {
    int32_t screen;
    int32_t detail[2];
    int32_t rows[8];
    int32_t count;
    int32_t guide;
};
constexpr GroupMenu kGroups[4] = {
    {MenuCtrl_ClubEditSub::kGroup100, {4, 5}, {8, 0, 1, 100, 101, 102, 4, 5}, 8, 2030},
    {MenuCtrl_ClubEditSub::kGroup101, {7, 8}, {3, 103, 104, 105, 6}, 5, 2040},
    {MenuCtrl_ClubEditSub::kGroup102, {10, 11}, {2, 106, 107}, 3, 2050},
    {MenuCtrl_ClubEditSub::kGroup103, {4, 5}, {7, 110, 108, 109}, 4, 2060},
};
// The palette title (table 6 of file 417) of each colour slot.
constexpr int32_t kSlotTitles[kKitColourSlots] = {113, 114, 115, 113, 114, 115,
                                                  113, 114, 117, 118, 116};

}  // namespace

int32_t MenuCtrl_ClubEditSub::TabsOfElement(int32_t e) {
    // An element outside 0..8 falls back to element 0's grid, which keeps the index inside the
    // array.
    return kTabsOfElement[e >= 0 && e < kKitElements ? e : 0];
}

MenuCtrl_ClubEditSub::MenuCtrl_ClubEditSub(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    for (int32_t& h : handles_) {
        h = -1;
    }
    // The preview task belongs to this object rather than to its screens: it is created here and
    // deleted in the destructor. It stays undrawn until StepTop first opens the top menu.
    if (gTaskManager != nullptr) {
        gTaskManager->CreateTask(kPreviewRow, 0, nullptr);
    }
    SetPreviewDrawn(0);
}

MenuCtrl_ClubEditSub::~MenuCtrl_ClubEditSub() {
    ReleaseScreens();
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kPreviewRow, 0);
    }
}

void MenuCtrl_ClubEditSub::Setup(const void* /*block*/, uint32_t /*size*/) {
    CreateScreens();
}

void MenuCtrl_ClubEditSub::SetPreviewDrawn(int32_t flag) {
    if (gTaskManager != nullptr) {
        if (auto* t = dynamic_cast<TaskUniformEdit3D*>(gTaskManager->GetTask(kPreviewRow))) {
            t->enabled = flag;
        }
    }
}

void MenuCtrl_ClubEditSub::SetLayer(int32_t layer) {
    layer_ = layer;
    // The call for all screens comes first, because the calls below then give single screens their
    // own layer. The prompt gets the highest one, as it opens over the menus.
    SetScreensLayer(layer + 1);
    SetScreenLayer(handles_[kPrompt], layer + 5);
    for (int32_t v = kHomeView; v <= kAwayModel; ++v) {
        SetScreenLayer(handles_[v], layer);
    }
    for (int32_t t = 0; t < 7; ++t) {
        SetScreenLayer(handles_[kTabs + t], layer + 3);
    }
    SetScreenLayer(helpWindowHandle_, layer + 3);
    SetScreenLayer(messageWindowHandle_, layer + 2);
}

void MenuCtrl_ClubEditSub::CreateScreens() {
    AllocScreenHandles(100);
    if (TaskBase* task = Owner()) {
        handles_[kTopMenu] = task->AddNode<KitMenuList>(Heap(), KitMenuList::kTop);
        handles_[kPrompt] = task->AddNode<YesNoPrompt>(Heap());
        handles_[kSwatch] = task->AddNode<ColourSwatchScreen>(Heap());
        handles_[kHomeView] = task->AddNode<KitSidePreviewScreen>(Heap(), 0);
        handles_[kAwayView] = task->AddNode<KitSidePreviewScreen>(Heap(), 1);
        for (int32_t side = 0; side < 2; ++side) {
            // Home and away handles alternate: side 0 fills 5 and 6, side 1 fills 7 and 8. Loops
            // from kHomePanel to kAwayModel rely on these four being adjacent.
            handles_[kHomePanel + 2 * side] = task->AddNode<KitPanelScreen>(Heap(), side);
            handles_[kHomeModel + 2 * side] = task->AddNode<KitModelPanelScreen>(Heap(), side);
        }
        for (int32_t m = KitMenuList::kHome; m < KitMenuList::kMenus; ++m) {
            handles_[kHomeMenu + m - 1] = task->AddNode<KitMenuList>(Heap(), m);
        }
        for (int32_t e = 0; e < kKitElements; ++e) {
            handles_[kIcons + e] = task->AddNode<KitOptionIconList>(Heap());
        }
        handles_[kPalette] = task->AddNode<ColourPaletteScreen>(Heap());
        for (int32_t t = 0; t < 7; ++t) {
            handles_[kTabs + t] = task->AddNode<PageTabGrid>(Heap(), kTabCounts[t]);
        }
        handles_[kSideOption] = task->AddNode<KitSideOptionList>(Heap(), 0);
        for (int32_t h : handles_) {
            AddScreenHandle(h);
        }
        for (int32_t e = 0; e < kKitElements; ++e) {
            if (KitOptionIconList* icons = Icons(e)) {
                icons->SetElement(e, 1);
            }
            SetScreenDrawLayer(handles_[kIcons + e], 0);
        }
        // Under the preview figures, which scene slot 1 draws between slots 0 and 6.
        SetScreenDrawLayer(handles_[kHomeView], 0);
        SetScreenDrawLayer(handles_[kAwayView], 0);
        // Both files join the resource wait, which holds state 0 until they are loaded. Start
        // relies on this when it builds table_ from texts_. A file that can't be acquired stays
        // null and isn't waited for.
        for (FileBase** f : {&record_, &texts_}) {
            *f = ScreenAcquireFile(task, f == &record_ ? kRecordFile : kTextFile, Heap());
            if (*f != nullptr) {
                AddResourceWait(*f);
            }
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    state_ = 0;
}

void MenuCtrl_ClubEditSub::ReleaseScreens() {
    EditorReleaseFile(*this, record_);
    EditorReleaseFile(*this, texts_);
    // table_ was built from texts_, so it is emptied along with that file.
    table_ = MessageTable();
    EditorReleaseScreens(*this, handles_, kScreens);
}

void MenuCtrl_ClubEditSub::Start() {
    table_ = PackMessageTable(texts_, kMessageEntry);
    StartScreens();
    SetLayer(layer_);
    state_ = 4;
    depth_ = 0;
    // State 0 lies at the bottom of the stack. The deepest path, into an icon list or the palette,
    // makes it 0, 4, 5 and a group state: four entries of the ten.
    stack_[depth_++] = 0;
    entered_ = 1;
    detailMode_ = 13;
    overallMode_ = 13;
    for (int32_t s = 0; s < kScreens; ++s) {
        SetScreenInput(handles_[s], GetPadState());
        SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
    }
    SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    SetScreenDrawLayer(handles_[kHomeModel], 0);
    SetScreenDrawLayer(handles_[kAwayModel], 0);
    OpenMessageWindow(0);
    SetHelp(kViewHint, -1);
}

// Going to the state on top of the stack counts as going back and pops it; another state pushes
// the current one. From state 5 with the stack 0, 4, SwitchTo(6) leaves 0, 4, 5, and a later
// Return lands on 5. When the stack is full the change still happens, but the state left behind
// isn't recorded.
void MenuCtrl_ClubEditSub::SwitchTo(int32_t state) {
    if (state == state_) {
        // Again the current state: entered afresh, the stack unchanged.
    } else if (depth_ > 0 && stack_[depth_ - 1] == state) {
        state_ = stack_[--depth_];
    } else if (depth_ < kStackSize) {
        stack_[depth_++] = state_;
        state_ = state;
    } else {
        state_ = state;
    }
    entered_ = 1;
}

void MenuCtrl_ClubEditSub::Return() {
    // With an empty stack the current state stays and is entered afresh.
    if (depth_ > 0) {
        state_ = stack_[--depth_];
    }
    entered_ = 1;
}

int32_t MenuCtrl_ClubEditSub::Decision(int32_t screen) const {
    return EditorAnswer(*this, handles_[screen]);
}

void MenuCtrl_ClubEditSub::OpenOne(int32_t screen) {
    EditorShow(*this, handles_[screen]);
}

void MenuCtrl_ClubEditSub::Guide(int32_t id) {
    guide_.Show(*this, &table_, id);
}

void MenuCtrl_ClubEditSub::Ask(int32_t id) {
    EditorAsk(*this, handles_[kPrompt], table_, id);
}

bool MenuCtrl_ClubEditSub::PromptClosed() const {
    return EditorPromptClosed(*this, handles_[kPrompt]);
}

// Asks message id while no question is open; then the prompt's answer once given (0 yes, 1 no
// or cancel), else -1.
int32_t MenuCtrl_ClubEditSub::Answer(int32_t id) {
    // The caller has to call this each frame with the same id and close kPrompt once it gets 0 or
    // 1. Until it is closed the same answer comes back, and a call after it has closed asks the
    // question again.
    if (PromptClosed()) {
        Ask(id);
        return -1;
    }
    const int32_t a = Decision(kPrompt);
    return a < 0 ? -1 : a == 0 ? 0 : 1;
}

KitOptionIconList* MenuCtrl_ClubEditSub::Icons(int32_t e) const {
    return dynamic_cast<KitOptionIconList*>(GetScreen(handles_[kIcons + e]));
}

void MenuCtrl_ClubEditSub::SlidePanels(bool open) {
    for (int32_t p = kHomePanel; p <= kAwayModel; ++p) {
        if (auto* panel = dynamic_cast<KitPanelScreen*>(GetScreen(handles_[p]))) {
            if (open) {
                panel->RestartSlide();
            } else {
                panel->CloseSlide();
            }
        }
    }
}

// Kits finished before come back from the set-up record's block (all zero until then).
void MenuCtrl_ClubEditSub::SeedPreview() {
    // Raised before the checks so that the block is read once. Seeding again on a later return to
    // the top menu would overwrite the player's edits with the stored kits.
    seeded_ = 1;
    if (gNewGameSetup == nullptr || gUniformEditView == nullptr) {
        return;
    }
    if (gNewGameSetup->KitBlockWritten()) {
        std::memcpy(&gUniformEditView->appearance, gNewGameSetup->block,
                    sizeof gUniformEditView->appearance);
        // The copy bypasses SetKitField, so both kits are flagged for rebuilding here.
        gUniformEditView->rebuild[0] = gUniformEditView->rebuild[1] = 1;
    }
}

void MenuCtrl_ClubEditSub::StepTop() {
    if (seeded_ == 0) {
        SeedPreview();
    }
    // Also runs when the player comes back from a side menu, after a random roll and after a
    // refused question, because each of these enters state 4 again.
    if (firstFrame_ != 0) {
        SetPreviewDrawn(1);
        OpenOne(kTopMenu);
        OpenOne(kHomeView);
        OpenOne(kAwayView);
        SetScreenDrawLayer(handles_[kHomePanel], 6);
        detailMode_ = 0;
        overallMode_ = 0;
    }
    const int32_t d = Decision(kTopMenu);
    if (d == 0 || d == 1) {
        SwitchTo(5);
        CloseScreen(handles_[kTopMenu]);
        // Both modes get the same value, 1 for home or 2 for away. StepView ignores Square while
        // they are equal, so the toggle has no effect until a group menu sets its own detail mode.
        detailMode_ = overallMode_ = d == 0 ? 1 : 2;
        if (d == 1) {
            SetScreenDrawLayer(handles_[kHomePanel], 0);
        }
        // The other side's panels and both kit views go.
        for (int32_t v : {d == 0 ? kAwayPanel : kHomePanel, d == 0 ? kAwayModel : kHomeModel,
                          kHomeView, kAwayView}) {
            CloseScreen(handles_[v]);
        }
        side_ = d;
        for (int32_t e = 0; e < kKitElements; ++e) {
            if (KitOptionIconList* icons = Icons(e)) {
                icons->SetSide(d);
            }
        }
    } else if (d == 2) {
        // modified_ rises as soon as a side menu is entered, whether or not something was changed
        // there. A roll straight after Start therefore needs no question, while one after a visit
        // to the home menu asks first. A yes lowers the flag again, so the next roll goes straight
        // through.
        if (modified_ == 0) {
            if (gUniformEditView != nullptr) {
                gUniformEditView->ApplyRandomPreset();
            }
            SwitchTo(4);
        } else if (const int32_t a = Answer(2203); a >= 0) {
            if (a == 0) {
                modified_ = 0;
                if (gUniformEditView != nullptr) {
                    gUniformEditView->ApplyRandomPreset();
                }
            }
            CloseScreen(handles_[kPrompt]);
            SwitchTo(4);
        }
    } else if (d == 3 || d == kCancel) {
        // Row 3 and cancel both leave on a yes, but cancel leaves without copying the kits. Answer
        // gives -1 while the question is open, so this branch has to run again on later frames
        // with the menu's decision still in place.
        if (const int32_t a = Answer(d == 3 ? 2200 : 2203); a == 0) {
            if (d == 3 && gNewGameSetup != nullptr && gUniformEditView != nullptr) {
                // SeedPreview copies the same block in the other direction, so the equal size
                // matters to both copies.
                static_assert(sizeof gNewGameSetup->block == sizeof(TeamAppearance));
                std::memcpy(gNewGameSetup->block, &gUniformEditView->Appearance(),
                            sizeof gNewGameSetup->block);
            }
            CloseScreen(handles_[kPrompt]);
            CloseScreen(handles_[kTopMenu]);
            SwitchTo(2);
        } else if (a == 1) {
            CloseScreen(handles_[kPrompt]);
            SwitchTo(4);
        }
    }
    const int32_t cursor = GetScreenCursor(handles_[kTopMenu]);
    Guide(2000 + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_ClubEditSub::StepSide() {
    const int32_t menu = side_ == 0 ? kHomeMenu : kAwayMenu;
    if (firstFrame_ != 0) {
        modified_ = 1;
        OpenOne(menu);
        detailMode_ = side_ == 0 ? 1 : 2;
        OpenOne(side_ == 0 ? kHomePanel : kAwayPanel);
        OpenOne(side_ == 0 ? kHomeModel : kAwayModel);
        SlidePanels(true);
    }
    // The away menu has one more row: there 4 copies the home kit and 5 goes back, while on the
    // home menu 4 goes back.
    const int32_t back = side_ == 0 ? 4 : 5;
    const int32_t d = Decision(menu);
    if (d >= 0 && d <= 3) {
        CloseScreen(handles_[menu]);
        // Rows 0 to 3 become states 6 to 9; row 2, for example, gives state 8 and so kGroups[2].
        SwitchTo(6 + d);
    } else if (d == back || d == kCancel) {
        for (int32_t p = kHomePanel; p <= kAwayModel; ++p) {
            CloseScreen(handles_[p]);
        }
        CloseScreen(handles_[menu]);
        Return();
    } else if (d == 4 && side_ == 1) {
        if (const int32_t a = Answer(2204); a >= 0) {
            CloseScreen(handles_[kPrompt]);
            // The state doesn't change here, so no first frame will open the menu again. With row
            // 4 still standing as its decision, the question would come back on the next frame.
            OpenOne(menu);
            if (a == 0 && gUniformEditView != nullptr) {
                gUniformEditView->CopyKit0ToKit1();
            }
        }
    }
    const int32_t cursor = GetScreenCursor(handles_[menu]);
    Guide((side_ == 0 ? 2010 : 2020) + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_ClubEditSub::OpenElement(int32_t e) {
    element_ = e;
    KitRecord kit{};
    if (gUniformEditView != nullptr) {
        kit = gUniformEditView->Appearance().kits[side_];
    }
    // Read before the list opens: StepOption puts this value back on cancel and derives the
    // opening page and row from it. Without a view the zeroed kit supplies it.
    elementValue_ = KitElementValue(kit, e);
    if (KitOptionIconList* icons = Icons(e)) {
        icons->SetSide(side_);
        icons->lastCursor = KitElementRow(kit, e);
        icons->SetPage(KitElementPage(kit, e));
    }
    SwitchTo(10);
}

void MenuCtrl_ClubEditSub::OpenSlot(int32_t s) {
    slot_ = s;
    KitRecord kit{};
    if (gUniformEditView != nullptr) {
        kit = gUniformEditView->Appearance().kits[side_];
    }
    // The kit's present colour serves twice in StepColour, as the palette's opening cursor and as
    // the value that cancel restores.
    colours_[s] = KitColourValue(kit, s);
    if (auto* w = dynamic_cast<ColourSwatchScreen*>(GetScreen(handles_[kSwatch]))) {
        w->SetTitle(
            MessageTableGetTextOrBlank(PackMessageTable(texts_, kMenuTable), kSlotTitles[s]));
    }
    SwitchTo(11);
}

void MenuCtrl_ClubEditSub::StepGroup(int32_t state) {
    // state must be 6 to 9, as Update ensures; another value would index outside the table.
    const GroupMenu& g = kGroups[state - 6];
    if (firstFrame_ != 0) {
        OpenOne(g.screen);
        detailMode_ = g.detail[side_];
        SlidePanels(false);
        // Elements 4 and 5 are both in this group, and each list excludes the value the other one
        // holds. The values are read again on each entry, so a change just made in one list
        // reaches the other when the player returns here.
        if (state == 6) {
            KitRecord kit{};
            if (gUniformEditView != nullptr) {
                kit = gUniformEditView->Appearance().kits[side_];
            }
            if (KitOptionIconList* e4 = Icons(4)) {
                e4->SetExcluded(KitElementValue(kit, 5));
            }
            if (KitOptionIconList* e5 = Icons(5)) {
                e5->SetExcluded(KitElementValue(kit, 4));
            }
        }
    }
    const int32_t d = Decision(g.screen);
    if (d >= 0 && d < g.count) {
        SlidePanels(true);
        CloseScreen(handles_[g.screen]);
        const int32_t row = g.rows[d];
        // In state 6, decision 1 finds row 0 and opens element 0, while decision 3 finds row 100
        // and opens colour slot 0.
        if (row >= kSlotRow) {
            const int32_t s = row - kSlotRow;
            if (state == 9) {
                // Slots 10, 8 and 9 get preview modes 15, 16 and 17 for home and 18, 19 and 20 for
                // away. Other rows keep the group's mode while their editor is open.
                detailMode_ = (s == 10 ? 15 : s == 8 ? 16 : 17) + 3 * side_;
            }
            OpenSlot(s);
        } else {
            OpenElement(row);
        }
    } else if (d == kCancel) {
        CloseScreen(handles_[g.screen]);
        Return();
    }
    const int32_t cursor = GetScreenCursor(handles_[g.screen]);
    Guide(g.guide + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_ClubEditSub::StepOption() {
    const int32_t tabs = kTabs + TabsOfElement(element_);
    KitOptionIconList* icons = Icons(element_);
    if (firstFrame_ != 0) {
        OpenOne(kIcons + element_);
        OpenOne(tabs);
        // The cursors go on the value's page and row once the screens are open.
        SetScreenCursor(handles_[tabs], elementValue_ / KitOptionIconList::kRows);
        SetScreenCursor(handles_[kIcons + element_], elementValue_ % KitOptionIconList::kRows);
    }
    const int32_t page = GetScreenCursor(handles_[tabs]);
    // The tab grid leads and the icon list follows. Comparing first avoids setting the page again
    // on each frame, and a negative cursor is ignored.
    if (icons != nullptr && page >= 0 && page != icons->Page()) {
        icons->SetPage(page);
    }
    const int32_t d = Decision(kIcons + element_);
    if (d >= 0) {
        if (d == kCancel && icons != nullptr) {
            icons->Apply(elementValue_);
        }
        CloseScreen(handles_[kIcons + element_]);
        CloseScreen(handles_[tabs]);
        Return();
    }
    Guide(2090 + kElementGuides[element_]);
}

void MenuCtrl_ClubEditSub::StepColour() {
    auto* palette = dynamic_cast<ColourPaletteScreen*>(GetScreen(handles_[kPalette]));
    if (palette == nullptr) {
        Return();
        return;
    }
    auto apply = [this](int32_t colour) {
        if (gUniformEditView != nullptr) {
            gUniformEditView->SetKitField(KitColourField(slot_), side_, colour);
        }
    };
    if (firstFrame_ != 0) {
        // The cursor must stand on the kit's own colour first, because this same call goes on to
        // apply the cursor's colour. A cursor left over from another slot would repaint the kit.
        palette->SetCursorColour(colours_[slot_]);
        OpenOne(kPalette);
        OpenOne(kSwatch);
    }
    const int32_t status = palette->GetStatus();
    const int32_t d = status == 4 || status == 5 ? palette->GetDecisionColour() : -1;
    if (d >= 0) {
        if (d == kCancel) {
            apply(colours_[slot_]);
        } else {
            colours_[slot_] = d;
            apply(d);
        }
        CloseScreen(handles_[kPalette]);
        CloseScreen(handles_[kSwatch]);
        Return();
    } else {
        // Without a decision the colour under the cursor goes onto the kit each frame, which gives
        // the live preview. This is why cancel has to write the old colour back.
        apply(palette->GetCursorColour());
    }
    if (auto* s = dynamic_cast<ColourSwatchScreen*>(GetScreen(handles_[kSwatch]))) {
        float rgba[4];
        palette->GetCursorRgba(rgba);
        s->SetColour(rgba);
    }
    Guide(2070 + slot_);
}

void MenuCtrl_ClubEditSub::StepView() {
    PadState* pad = GetPadState();
    // The stick turns the figure in the states below the top menu; state 4 is left out.
    if (state_ != 4 && pad != nullptr && gUniformEditView != nullptr) {
        const int32_t turn = KitPreviewTurn(state_, static_cast<float>(pad->GetAnalog(0)) / 100.0f);
        if (turn != 0) {
            gUniformEditView->Rotate(turn);
        }
    }
    MenuScreen* help = GetScreen(helpWindowHandle_);
    // The modes differ inside a group menu and the editors it opens. In the first group on the
    // home side, Square switches between detail mode 4 and overall mode 1. Once the modes are
    // equal again, showDetail_ returns to 1, so the next group opens on its detail.
    if (detailMode_ != overallMode_) {
        if (pad != nullptr && pad->IsPressed(kPadSquare)) {
            MenuPlaySe(3);
            showDetail_ = showDetail_ != 0 ? 0 : 1;
            if (help != nullptr &&
                (help->TestFlags(MenuScreen::kFlagHidden) != 0 || help->GetStatus() == 6)) {
                EditorShow(*this, helpWindowHandle_);
            }
        }
    } else {
        if (help != nullptr && help->TestFlags(MenuScreen::kFlagHidden) == 0 &&
            help->GetStatus() == 3) {
            CloseScreen(helpWindowHandle_);
        }
        showDetail_ = 1;
    }
    const int32_t mode = showDetail_ != 0 ? detailMode_ : overallMode_;
    // SetMode is called on a change only; appliedMode_ starts at -1, so the first mode counts as
    // one.
    if (mode != appliedMode_) {
        if (gUniformEditView != nullptr) {
            gUniformEditView->SetMode(mode);
        }
        appliedMode_ = mode;
    }
}

int32_t MenuCtrl_ClubEditSub::Update() {
    if (PadState* pad = GetPadState()) {
        pad->consumed = 0;
    }
    switch (state_) {
        // Returns 0 while loading, 1 when ready for Start, 2 while running and 3 when finished.
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            SetPreviewDrawn(0);
            // The prompt that confirmed leaving may still be closing, so the remaining screens
            // wait for it.
            if (PromptClosed()) {
                CloseMessageWindow();
                CloseScreens();
                state_ = 3;
            }
            break;
        case 3:
            if (AreScreensStatus(6)) {
                PopAndCloseScreens();
                return 3;
            }
            break;
        case 4:
            StepTop();
            break;
        case 5:
            StepSide();
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            StepGroup(state_);
            break;
        case 10:
            StepOption();
            break;
        case 11:
            StepColour();
            break;
        default:
            break;
    }
    // This hand-over makes firstFrame_ true for exactly one step. It comes after the switch, so a
    // state chosen in this frame sees it on the next.
    firstFrame_ = entered_;
    entered_ = 0;
    // A screen that has reached status 6 is hidden here, so the steps need only close their
    // screens.
    for (int32_t h : handles_) {
        if (MenuScreen* s = GetScreen(h); s != nullptr && s->GetStatus() == 6) {
            SetScreenFlags(h, MenuScreen::kFlagHidden);
        }
    }
    StepView();
    return 2;
}
