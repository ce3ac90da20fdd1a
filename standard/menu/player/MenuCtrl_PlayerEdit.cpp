/*
 * Runs the player edit mode as a state machine over 56 screens whose handles sit in one array.
 * Update() calls the handler of the current state once a frame; the handler opens its screens on
 * entry, polls them for a decision and moves on through GoTo(), which also keeps the way back on a
 * small stack. A transition raises changed_, which the end of Update() turns into entered_ for the
 * next frame, so a handler does its entry work once. Loading comes first: CreateScreens() builds
 * the screens and requests the texts, Update() reports when they are loaded, and Start() then
 * enters the top menu.
 */
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/AbilityPointsScreen.h"
#include "standard/menu/player/ColorGridScreen.h"
#include "standard/menu/player/FaceSliderScreen.h"
#include "standard/menu/player/FaceTypeListScreen.h"
#include "standard/menu/player/PlayerEditDialScreen.h"
#include "standard/menu/player/PlayerEditMenus.h"
#include "standard/menu/player/PlayerEditPickScreens.h"
#include "standard/menu/player/PlayerEditRollPanels.h"
#include "standard/menu/player/PlayerEditSheetScreen.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kCancel = kEditCancel;
// Covers flag bits 0 to 4. OpenIt() clears them together, so a flag a screen needs while open has
// to be set again after OpenIt().
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
// Leaves a screen visible but dead to the pad, as Update() does with the screens under the face
// memory.
constexpr uint32_t kStrip = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
constexpr int32_t kTable1 = 1;

// AddSystemScreen() is given just the controller, so the list number travels in the type instead
// of as a constructor argument. The four templates below work the same way.
template <int N>
class Menu : public PlayerEditMenuList {
  public:
    Menu(TaskBase* o, int32_t i, CHeap* h) : PlayerEditMenuList(o, i, h, N) {}
};
template <int N>
class Values : public FaceValueListScreen {
  public:
    Values(TaskBase* o, int32_t i, CHeap* h) : FaceValueListScreen(o, i, h, N) {}
};
template <int N>
class Sliders : public FaceSliderScreen {
  public:
    Sliders(TaskBase* o, int32_t i, CHeap* h) : FaceSliderScreen(o, i, h, N) {}
};
template <int B>
class FaceColors : public FaceColorGridScreen {
  public:
    FaceColors(TaskBase* o, int32_t i, CHeap* h) : FaceColorGridScreen(o, i, h, B) {}
};
template <int R>
class Choices : public ChoiceListScreen {
  public:
    Choices(TaskBase* o, int32_t i, CHeap* h) : ChoiceListScreen(o, i, h, R) {}
};

// Growth thresholds by growth type; 0 ends a row.
constexpr int32_t kGrowthAges[8][5] = {{21, 30},         {18, 24, 33},     {21, 30, 36},
                                       {21, 30, 36},     {21, 27, 33, 36}, {21, 30, 36, 39},
                                       {18, 24, 30, 36}, {21, 25, 33, 34}};

// Draw layers over the controller's layer, by screen.
int32_t LayerOffset(int32_t s) {
    // These offsets go by screen number, so they must follow any renumbering in CreateScreens().
    // With a controller layer of 10, the height dial (9) lands on 12, a slider screen (40) on 13
    // and a value list (31) on 14.
    if ((s >= 7 && s <= 12) || (s >= 25 && s <= 30)) {
        return 2;
    }
    if (s >= 40 && s <= 46) {
        return 3;
    }
    if (s >= 31 && s <= 39) {
        return 4;
    }
    switch (s) {
        case 5:
            return 5;
        case 47:
            // The Yes/No prompt gets the largest offset of all, so no other screen of this
            // controller shares its layer.
            return 9;
        case 55:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

// The panel task (13) lives as long as the controller and is deleted in the destructor, whereas
// the face preview task (10) lives from CreateScreens() to ReleaseScreens().
MenuCtrl_PlayerEdit::MenuCtrl_PlayerEdit(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    for (int32_t& h : handles_) {
        h = -1;
    }
    if (gTaskManager != nullptr) {
        if (auto* panel = dynamic_cast<TaskPanel*>(gTaskManager->CreateTask(13, 0, nullptr))) {
            panel->CreatePanel(2);
        }
    }
}

MenuCtrl_PlayerEdit::~MenuCtrl_PlayerEdit() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(13, 0);
    }
}

void MenuCtrl_PlayerEdit::CreateFacePreview() {
    // An existing preview task is reused rather than created twice. Drawing starts switched off;
    // EditMenu() turns it on when it is entered.
    if (gTaskManager != nullptr && gTaskManager->GetTask(10) == nullptr) {
        gTaskManager->CreateTask(10, 0, nullptr);
    }
    PreviewSetDrawFlag(0);
}

void MenuCtrl_PlayerEdit::DeleteFacePreview() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(10, 0);
    }
}

void MenuCtrl_PlayerEdit::CreateScreens() {
    if (TopBar* bar = MenuCtrlGetTaskHooks().residentTopBar != nullptr
                          ? MenuCtrlGetTaskHooks().residentTopBar()
                          : nullptr) {
        bar->SetMode(0);
    }
    CreateFacePreview();
    AllocScreenHandles(100);
    // The index is the screen's identity: it must agree with the Screen enum, the ranges in
    // LayerOffset() and the list of screens without pad input in Start(). Adding or moving a
    // screen means changing all of them, and kScreens with them.
    int32_t* h = handles_;
    h[0] = AddSystemScreen<Menu<1>>(*this);
    h[1] = AddSystemScreen<Menu<2>>(*this);
    h[2] = AddSystemScreen<Menu<3>>(*this);
    h[3] = AddSystemScreen<Menu<4>>(*this);
    h[4] = AddSystemScreen<Menu<5>>(*this);
    h[5] = CreateHelpWindow(Heap());
    h[6] = AddSystemScreen<PlayerEditSheetScreen>(*this);
    h[7] = AddSystemScreen<Choices<2>>(*this);
    h[8] = AddSystemScreen<Choices<5>>(*this);
    h[9] = AddSystemScreen<HeightDialScreen>(*this);
    h[10] = AddSystemScreen<AgeDialScreen>(*this);
    h[11] = AddSystemScreen<ModelColorGridScreen>(*this);
    h[12] = AddSystemScreen<PositionGridScreen>(*this);
    h[13] = AddSystemScreen<PlayerEditPreviewFrameScreen>(*this);
    h[14] = AddSystemScreen<PlayerEditTagFrameScreen>(*this);
    h[15] = AddSystemScreen<FaceMemoryScreen>(*this);
    h[16] = AddSystemScreen<Menu<6>>(*this);
    h[17] = AddSystemScreen<Menu<7>>(*this);
    h[18] = AddSystemScreen<Menu<8>>(*this);
    h[19] = AddSystemScreen<Menu<9>>(*this);
    h[20] = AddSystemScreen<Menu<10>>(*this);
    h[21] = AddSystemScreen<Menu<11>>(*this);
    // Screens 21 and 22 are built from the same list 11, but they are separate screens with their
    // own handles, cursor and status.
    h[22] = AddSystemScreen<Menu<11>>(*this);
    h[23] = AddSystemScreen<Menu<12>>(*this);
    h[24] = AddSystemScreen<Menu<13>>(*this);
    h[25] = AddSystemScreen<FaceColors<12>>(*this);
    h[26] = AddSystemScreen<FaceColors<16>>(*this);
    h[27] = AddSystemScreen<FaceColors<21>>(*this);
    h[28] = AddSystemScreen<FaceColors<23>>(*this);
    h[29] = AddSystemScreen<FaceColors<9>>(*this);
    h[30] = AddSystemScreen<FaceColors<4>>(*this);
    h[31] = AddSystemScreen<Values<1>>(*this);
    h[32] = AddSystemScreen<Values<2>>(*this);
    h[33] = AddSystemScreen<Values<3>>(*this);
    h[34] = AddSystemScreen<Values<4>>(*this);
    h[35] = AddSystemScreen<Values<5>>(*this);
    h[36] = AddSystemScreen<Values<6>>(*this);
    h[37] = AddSystemScreen<Values<7>>(*this);
    h[38] = AddSystemScreen<Values<8>>(*this);
    h[39] = AddSystemScreen<FaceTypeListScreen>(*this);
    h[40] = AddSystemScreen<Sliders<1>>(*this);
    h[41] = AddSystemScreen<Sliders<2>>(*this);
    h[42] = AddSystemScreen<Sliders<3>>(*this);
    h[43] = AddSystemScreen<Sliders<4>>(*this);
    h[44] = AddSystemScreen<Sliders<5>>(*this);
    h[45] = AddSystemScreen<Sliders<6>>(*this);
    h[46] = AddSystemScreen<Sliders<7>>(*this);
    h[47] = AddSystemScreen<YesNoPrompt>(*this);
    h[48] = AddSystemScreen<AbilityRollPanelScreen>(*this);
    h[49] = AddSystemScreen<GridCellRollPanelScreen>(*this);
    h[50] = AddSystemScreen<GrowthTypeRollPanelScreen>(*this);
    h[51] = AddSystemScreen<FeatureRollPanelScreen>(*this);
    h[52] = AddSystemScreen<PlayStyleRollPanelScreen>(*this);
    h[53] = AddSystemScreen<CommentRollPanelScreen>(*this);
    h[54] = AddSystemScreen<AbilityPointsScreen>(*this);
    h[55] = AddSystemScreen<PlayerEditBannerScreen>(*this);
    auto* ability = static_cast<AbilityRollPanelScreen*>(GetScreen(h[48]));
    // The ability panel and the points screen are each handed the other's figures: the panel gets
    // the points added, the points screen gets the panel's values as its base. This has to wait
    // until both h[48] and h[54] are filled, since Points() looks its screen up through handles_.
    if (ability != nullptr && Points() != nullptr) {
        ability->SetPoints(Points()->Added());
        Points()->SetBase(ability->Current());
    }
    texts_ = AcquireMenuTextFile(*this, kEditTextFile);
    CreateMessageWindow(Heap());
    SetHelp(14, 13);
    // State 0 means loading. Update() dispatches no handler until Start() leaves it.
    state_ = 0;
}

void MenuCtrl_PlayerEdit::SetLayer(int32_t layer) {
    layer_ = layer;
    for (int32_t s = 0; s < kScreens; ++s) {
        SetScreenLayer(handles_[s], layer + LayerOffset(s));
    }
    SetScreenLayer(messageWindowHandle_, layer + 2);
}

void MenuCtrl_PlayerEdit::Open() {
    OpenScreens();
}

void MenuCtrl_PlayerEdit::ReleaseScreens() {
    DeleteFacePreview();
    ReleaseMenuTextFile(*this, texts_);
    // The table was packed from the text file released just above, so it is emptied with it
    // instead of being kept past its source.
    table1_ = MessageTable();
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PlayerEdit::Start() {
    StartScreens();
    // Packing waits for Start() because the text file is still loading when CreateScreens()
    // returns. It must precede the message window and the first help line, which take their texts
    // from table1_.
    table1_ = PackMessageTable(texts_, kTable1);
    // Pushes state 0 and raises changed_. The push does no harm, as TopMenu() empties the stack on
    // entry.
    GoTo(4);
    for (int32_t s = 0; s < kScreens; ++s) {
        // The sheet, the two frames, the six roll panels and the banner get no pad; the other
        // screens share the controller's.
        const bool own = s == 6 || s == 13 || s == 14 || (s >= 48 && s <= 53) || s == 55;
        if (!own) {
            SetScreenInput(handles_[s], GetPadState());
        }
        // Screens start hidden, so Decision() answers -1 for them until OpenIt() clears the flag.
        SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
    }
    SetScreenFlags(handles_[kPoints], kStrip | MenuScreen::kFlagHidden);
    // The sheet, the preview frame, the face memory and the banner draw before the 3D preview
    // of scene slot 1.
    for (int32_t s : {kSheet, kPreviewFrame, kFaceMemory, kBanner}) {
        SetScreenDrawLayer(handles_[s], 0);
    }
    OpenMessageWindow(0);
    // The work records are cleared here once per start, and only if both exist.
    if (EditRecord() != nullptr && EditMember() != nullptr) {
        sim_edit_player_clear(*EditMember(), *EditRecord());
    }
}

// ---- helpers ----

void MenuCtrl_PlayerEdit::SetState(int32_t n) {
    state_ = n;
    changed_ = 1;
}

void MenuCtrl_PlayerEdit::GoTo(int32_t n) {
    // Going to the state on top of the stack counts as going back and pops it; any other target
    // pushes the current state. From state 5 with stack [4], GoTo(4) pops to state 4 with an empty
    // stack. GoTo(5) from there instead re-enters 5 and gives [4, 5], and a second GoTo(5) pops
    // back to [4].
    if (depth_ > 0 && stack_[depth_ - 1] == n) {
        state_ = stack_[--depth_];
    } else {
        if (depth_ == kStackDepth) {
            // A full stack forgets its oldest state rather than run past its end.
            std::memmove(stack_, stack_ + 1, sizeof(int32_t) * (kStackDepth - 1));
            // With ten entries the move drops entry 0 and depth_ becomes 9, so the push below
            // writes index 9, the last valid one.
            --depth_;
        }
        stack_[depth_++] = state_;
        state_ = n;
    }
    changed_ = 1;
}

void MenuCtrl_PlayerEdit::Return() {
    if (depth_ > 0) {
        state_ = stack_[--depth_];
    }
    // Raised even when the stack is empty, in which case the current state is simply entered
    // again.
    changed_ = 1;
}

void MenuCtrl_PlayerEdit::SetHelpLine(int32_t table, int32_t id) {
    // Handlers call this every frame, so an unchanged line returns early and the message is not
    // set again.
    if (table == helpTable_ && id == helpId_) {
        return;
    }
    helpTable_ = table;
    helpId_ = id;
    // The window is given the address of a member, not of a local, so the message outlives this
    // call.
    message_ = MessageWindow::Message{&table1_, id};
    SetMessage(&message_, 0, 0);
}

int32_t MenuCtrl_PlayerEdit::GrowthHelpLine(int32_t growthType, int32_t age) {
    // An unknown growth type falls back to row 0, which keeps the table index in range.
    const int32_t t = growthType >= 0 && growthType < 8 ? growthType : 0;
    int32_t phase = 0;
    while (phase < 5 && kGrowthAges[t][phase] != 0 && kGrowthAges[t][phase] <= age) {
        ++phase;
    }
    return 6000 + 5 * t + phase;
}

void MenuCtrl_PlayerEdit::ShowGrowthHelp() {
    const EditPlayerRecord* r = EditRecord();
    SetHelpLine(kTable1, GrowthHelpLine(r != nullptr ? r->extension.growth_curve : 0,
                                        r != nullptr ? r->age : 0));
}

PlayerEditSheetScreen* MenuCtrl_PlayerEdit::Sheet() const {
    return static_cast<PlayerEditSheetScreen*>(ScreenAt(kSheet));
}

AbilityPointsScreen* MenuCtrl_PlayerEdit::Points() const {
    return static_cast<AbilityPointsScreen*>(ScreenAt(kPoints));
}

bool MenuCtrl_PlayerEdit::IsReadyToFinish() const {
    const auto* grid = static_cast<PositionGridScreen*>(ScreenAt(kPositions));
    const PlayerEditSheetScreen* sheet = Sheet();
    // Finishing needs a name, exactly three picked positions and a complete sheet. A missing
    // screen counts as not ready.
    return name_[0] != 0 && grid != nullptr && grid->PickCount() == 3 && sheet != nullptr &&
           sheet->IsComplete();
}

void MenuCtrl_PlayerEdit::OpenIt(int32_t screen) {
    // Clearing comes before opening because Update() hides screens once they are closed; with the
    // hidden flag left on, Decision() would never report a choice.
    ClearScreenFlags(handles_[screen], kAllFlags);
    OpenScreen(handles_[screen]);
}

void MenuCtrl_PlayerEdit::CloseAll() {
    for (int32_t h : handles_) {
        CloseScreen(h);
    }
}

int32_t MenuCtrl_PlayerEdit::Status(int32_t screen) const {
    MenuScreen* s = ScreenAt(screen);
    // A missing screen reports 6, the closed status, so code waiting for it to close does not wait
    // forever.
    return s != nullptr ? s->GetStatus() : 6;
}

int32_t MenuCtrl_PlayerEdit::Decision(int32_t screen) const {
    MenuScreen* s = ScreenAt(screen);
    // A hidden screen has no decision, whatever its status says, so an old choice is not read
    // again before the screen is reopened.
    if (s == nullptr || TestScreenFlags(handles_[screen], MenuScreen::kFlagHidden)) {
        return -1;
    }
    const int32_t status = s->GetStatus();
    // The decided index counts only in status 4 or 5. It may also be kCancel, which the handlers
    // test beside the row numbers.
    return status == 4 || status == 5 ? s->GetDecidedIndex() : -1;
}

int32_t MenuCtrl_PlayerEdit::Cursor(int32_t screen) const {
    const int32_t c = GetScreenCursor(handles_[screen]);
    // A negative cursor becomes row 0, so sums such as 690 + cursor do not fall below the first
    // help line of a menu.
    return c < 0 ? 0 : c;
}

bool MenuCtrl_PlayerEdit::AllClosed() const {
    for (int32_t h : handles_) {
        if (!IsScreenStatus(h, 6)) {
            return false;
        }
    }
    return true;
}

// Meant to be polled each frame while the caller's own decision stands. The first call that finds
// the prompt free sets the text and opens it; later calls ignore id and only read the answer.
// After 0 or 1 the caller must call CloseAsk(), or asking_ stays set and the next question is
// never put up.
int32_t MenuCtrl_PlayerEdit::Ask(int32_t id, bool yesFirst) {
    auto* prompt = static_cast<YesNoPrompt*>(ScreenAt(kPrompt));
    if (prompt == nullptr) {
        // Without a prompt the answer is no, so nothing is confirmed unasked.
        return 1;
    }
    if (!asking_) {
        // The prompt opens once it is put away (hidden, or closed after its last answer).
        if (!TestScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden) && Status(kPrompt) != 6) {
            return -1;
        }
        prompt->SetMessageText(MessageTable::GetText(&table1_, id, nullptr));
        // The cursor starts on no unless yesFirst is given, so a hasty press does not confirm.
        prompt->SetDefaultCursor(yesFirst ? 0 : 1);
        OpenIt(kPrompt);
        asking_ = true;
        promptId_ = id;
        return -1;
    }
    const int32_t d = Decision(kPrompt);
    return d == 0 || d == 1 ? d : -1;
}

void MenuCtrl_PlayerEdit::CloseAsk() {
    CloseIt(kPrompt);
    asking_ = false;
}

void MenuCtrl_PlayerEdit::ShowTimed(int32_t id) {
    timedId_ = id;
    timed_ = MessageWindow::Message{&table1_, id};
    ShowTimedMessage(&timed_, 0, 0);
}

void MenuCtrl_PlayerEdit::SetPanelStep(int32_t n) {
    if (TaskPanel* panel = GetPanelTask()) {
        panel->SetStep(n);
    }
}

int32_t MenuCtrl_PlayerEdit::SheetPicks(int32_t* picks) const {
    const PlayerEditSheetScreen* sheet = Sheet();
    for (int32_t k = 0; k < 3; ++k) {
        // picks must have room for three entries; each is -1 when there is no sheet. The first one
        // is also the return value.
        picks[k] = sheet != nullptr ? sheet->Picks()[k] : -1;
    }
    return picks[0];
}

// ---- the frame ----

int32_t MenuCtrl_PlayerEdit::Update() {
    if (state_ == 0) {
        // While loading, the result is 0, then 1 once resources and screens are ready. Afterwards
        // 2 means running and 3 finished.
        return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
    }
    EnableInput();
    PadState* pad = GetPadState();
    // State 27 is left out so that the keys cannot open the face memory from within itself.
    const bool keys = state_ != 27 && faceKeys_ != 0 && PreviewReady();
    if (keys) {
        const bool store = pad != nullptr && pad->IsPressed(2);
        const bool recall = pad != nullptr && pad->IsPressed(3);
        if (store || recall) {
            // The open screens stay where they are but lose pad input and cursor, so the presses
            // meant for the face memory do not also reach them.
            for (int32_t h : handles_) {
                SetScreenFlags(h, kStrip);
            }
            if (auto* memory = static_cast<FaceMemoryScreen*>(ScreenAt(kFaceMemory))) {
                // If both buttons are pressed in the same frame, store wins.
                memory->SetStoreMode(store ? 1 : 0);
            }
            // GoTo() stacks the interrupted state as the way back. As this happens before the
            // switch, FaceMemory() already runs in this frame, but its entry frame is the next
            // one.
            GoTo(27);
        } else if (Status(kGuide) == 6) {
            OpenIt(kGuide);
        }
    } else if (Status(kGuide) == 3) {
        CloseIt(kGuide);
    }
    switch (state_) {
        case 2:
            // Leaving takes two steps: state 2 waits until the prompt is put away and then closes
            // everything, and state 3 waits for the screens to finish closing.
            if (Status(kPrompt) == 6 ||
                TestScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                CloseAll();
                state_ = 3;
            }
            break;
        case 3:
            if (AllClosed()) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->PopScreen();
                }
                // Moving to state 1 makes the pop happen once; further calls just return 3.
                state_ = 1;
                return 3;
            }
            break;
        case 1:
            return 3;
        case 4:
            TopMenu();
            break;
        case 5:
            EditMenu();
            break;
        case 6:
            ProfileMenu();
            break;
        case 7:
            Dial(false);
            break;
        case 8:
            Dial(true);
            break;
        case 9:
            FootList();
            break;
        case 10:
            BuildList();
            break;
        case 11:
            ModelColor();
            break;
        case 12:
            Positions();
            break;
        case 13:
            LooksMenu();
            break;
        case 14:
            FacePartsMenu();
            break;
        case 15:
            SubmenuState();
            break;
        case 16:
        case 17:
        case 18:
            SubScreen();
            break;
        case 19:
            AbilityStart();
            break;
        case 20:
            Spinning();
            break;
        case 21:
            Stopping();
            break;
        case 22:
            Allotment();
            break;
        case 23:
            EditingRow();
            break;
        case 24:
            AllotmentEnd();
            break;
        case 25:
            ApplyResults();
            break;
        case 26:
            NameInput();
            break;
        case 27:
            FaceMemory();
            break;
        case 28:
            Confirmation(false);
            break;
        case 29:
            Photo();
            break;
        case 30:
            Store();
            break;
        case 31:
            AfterStore();
            break;
        case 32:
            Confirmation(true);
            break;
        case 33:
            StoredPlayers();
            break;
        default:
            break;
    }
    // Handlers ran before this point, so a transition made in this frame shows as entered_ in the
    // next frame and is gone in the one after.
    entered_ = changed_;
    changed_ = 0;
    for (int32_t h : handles_) {
        if (MenuScreen* s = GetScreen(h)) {
            // Hiding closed screens here is what Decision() and Ask() rely on when they test the
            // hidden flag.
            if (s->GetStatus() == 6) {
                SetScreenFlags(h, MenuScreen::kFlagHidden);
            }
        }
    }
    if (PreviewAlive() && pad != nullptr) {
        const int32_t x = pad->GetAnalog(0);
        if (x != 0) {
            // Only the sign of the stick axis matters: the face turns by a fixed 50 per frame, in
            // whatever state the controller is, as long as the preview exists.
            PreviewRotate(x < 0 ? -50 : 50);
        }
    }
    // A one-shot flag: 3 is returned once, and the flag is cleared so that later frames report
    // running again.
    if (finished_ != 0) {
        finished_ = 0;
        return 3;
    }
    return 2;
}

// ---- the top and edit menus ----

void MenuCtrl_PlayerEdit::TopMenu() {
    if (entered_ != 0) {
        if (TopBar* bar = MenuCtrlGetTaskHooks().residentTopBar != nullptr
                              ? MenuCtrlGetTaskHooks().residentTopBar()
                              : nullptr) {
            bar->SetMode(0);
        }
        // Entering the top menu starts a new player, so all remembered states are dropped,
        // including those pushed by re-entering the edit menu.
        depth_ = 0;
        OpenIt(kTopMenu);
        PreviewResetFace();
        if (AbilityPointsScreen* p = Points()) {
            p->ResetAndClearGrades();
        }
        if (PlayerEditSheetScreen* sheet = Sheet()) {
            sheet->Reset();
        }
        if (auto* age = static_cast<PlayerEditDialScreen*>(ScreenAt(kAgeDial))) {
            // The shown and the confirmed value are set together, so a dial does not start out
            // with two different values. The height of 180 is also given to the preview below.
            age->SetValue(22);
            age->confirmed = 22;
        }
        if (auto* height = static_cast<PlayerEditDialScreen*>(ScreenAt(kHeightDial))) {
            height->SetValue(180);
            height->confirmed = 180;
        }
        SetScreenCursor(handles_[kFootList], 0);
        // The list cursor, buildRow_ and the preview must agree: row 2 of the build list goes with
        // build 0 on the preview.
        SetScreenCursor(handles_[kBuildList], 2);
        buildRow_ = 2;
        const uint8_t zero[kFaceBlockBytes] = {};
        PreviewSetFaceParams(zero);
        PreviewSetHeight(180);
        PreviewSetBuild(0);
        PreviewSetModelColor(0);
        PreviewRender();
        PreviewSetMode(1);
        PreviewRender();
        // An empty name keeps IsReadyToFinish() false until the user has entered one.
        name_[0] = 0;
    }
    const int32_t d = Decision(kTopMenu);
    if (d == 0) {
        CloseIt(kTopMenu);
        GoTo(5);
    } else if (d == 1) {
        CloseAll();
        GoTo(33);
    } else if (d == kCancel) {
        CloseAll();
        GoTo(2);
    }
    SetHelpLine(kTable1, 690 + Cursor(kTopMenu));
}

void MenuCtrl_PlayerEdit::EditMenu() {
    if (entered_ != 0) {
        PreviewSetDrawFlag(1);
        PreviewSetMode(0);
        OpenIt(kEditMenu);
        OpenIt(kSheet);
        // Has to follow OpenIt(), which clears the flags. The sheet is only shown here; the pad
        // belongs to the edit menu.
        SetScreenFlags(handles_[kSheet], kInputOff);
        if (PlayerEditSheetScreen* sheet = Sheet()) {
            sheet->UseEditLayout();
        }
        SetPanelStep(-1);
    }
    const int32_t d = Decision(kEditMenu);
    if (d == 0) {
        CloseIt(kEditMenu);
        GoTo(6);
    } else if (d == 1) {
        CloseIt(kEditMenu);
        CloseIt(kSheet);
        GoTo(13);
        SetPanelStep(0);
    } else if (d == 2) {
        if (!IsReadyToFinish()) {
            ShowTimed(6100);
            // Re-entering the same state runs the entry block again, which reopens the menu for a
            // new choice. Declined questions below end the same way.
            GoTo(5);
        } else {
            // The menu's decision stands while the prompt is up, so this branch is reached every
            // frame and Ask() is polled until it answers.
            const int32_t a = Ask(5501);
            if (a == 0) {
                if (EditPlayerRecord* r = EditRecord()) {
                    // The face exists only in the preview until now; it is copied into the work
                    // record before the state moves on to the ability roll.
                    PreviewGetFaceParams(r->face_settings);
                }
                CloseIt(kEditMenu);
                GoTo(19);
                CloseAsk();
                CloseIt(kSheet);
            } else if (a == 1) {
                CloseAsk();
                GoTo(5);
            }
        }
    } else if (d == kCancel) {
        const int32_t a = Ask(5502);
        if (a == 0) {
            PreviewSetDrawFlag(0);
            CloseIt(kEditMenu);
            CloseIt(kSheet);
            CloseAsk();
            // Giving up returns to the top menu, whose entry resets the face, sheet, dials and
            // name, so the player made so far is discarded.
            GoTo(4);
        } else if (a == 1) {
            CloseAsk();
            GoTo(5);
        }
    }
    SetHelpLine(kTable1, 700 + Cursor(kEditMenu));
}
