/*
 * Runs the emblem designer as a state machine that Update steps once per call. The design being
 * edited lives in maker_; params_ is a byte copy, refreshed from it when the top menu is entered,
 * a colour slot opens or the design is saved. States 4 to 14 are handled by the Step methods,
 * which read the screens' decisions and move on mostly through SwitchTo and Return. Those two set
 * entered_, which Update turns into firstFrame_ for the next call, so a step can open its screens
 * once. Finish ends the editing, with or without saving, and states 2 and 3 close the screens.
 */
#include "standard/menu/club/MenuCtrl_EmblemEdit.h"

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/EditorSteps.h"
#include "standard/menu/club/EmblemEditScreens.h"
#include "standard/menu/club/EmblemMenuList.h"
#include "standard/menu/club/EmblemParams.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Decision value the step methods read as cancel. It lies far above the menu rows and the 84
// palette colours, so one result can carry either meaning.
constexpr int32_t kCancel = 10000;
constexpr int32_t kRandomStream = 5;

// The order matters, because StepLayerMenu and StepBaseColours compute slot numbers from it: 0 and
// 1 are overlay 1, 2 to 7 the base colours, 8 to 13 overlays 2 to 4 in pairs. Slot 5, for example,
// edits design byte 12 and has its swatch in row 3 of the base colour menu.
constexpr MenuCtrl_EmblemEdit::ColourSlotInfo kSlots[MenuCtrl_EmblemEdit::kColourSlots] = {
    {15, EmblemMenuList::kOverlay1, 1, 142, 216},
    {16, EmblemMenuList::kOverlay1, 2, 143, 217},
    {9, EmblemMenuList::kBaseColours, 0, 145, 210},
    {10, EmblemMenuList::kBaseColours, 1, 146, 211},
    {11, EmblemMenuList::kBaseColours, 2, 147, 212},
    {12, EmblemMenuList::kBaseColours, 3, 148, 213},
    {13, EmblemMenuList::kBaseColours, 4, 149, 214},
    {14, EmblemMenuList::kBaseColours, 5, 150, 215},
    {17, EmblemMenuList::kOverlay2, 1, 142, 218},
    {18, EmblemMenuList::kOverlay2, 2, 143, 219},
    {19, EmblemMenuList::kOverlay3, 1, 142, 220},
    {20, EmblemMenuList::kOverlay3, 2, 143, 221},
    {21, EmblemMenuList::kOverlay4, 1, 142, 222},
    {22, EmblemMenuList::kOverlay4, 2, 143, 223},
};

}  // namespace

// A slot outside the table, such as the initial -1 of slot_, gives the entry of slot 0 instead of
// a read out of bounds.
const MenuCtrl_EmblemEdit::ColourSlotInfo& MenuCtrl_EmblemEdit::SlotInfo(int32_t slot) {
    return kSlots[slot >= 0 && slot < kColourSlots ? slot : 0];
}

MenuCtrl_EmblemEdit::MenuCtrl_EmblemEdit(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // handles_ has no initialiser in the class, so without this loop a release before
    // CreateScreens would work on indeterminate handles.
    for (int32_t& h : handles_) {
        h = -1;
    }
    // The own club's block, each field bounded to its range.
    EmblemParams own;
    DecodeEmblemParams(sim_state().own.emblem, kEmblemDesignSize, &own);
    EncodeEmblemParams(own, params_);
    maker_.SetDesign(params_);
    // The build starts after SetDesign, so it begins from the club's present emblem.
    build_.Start(maker_, heap, true);
}

MenuCtrl_EmblemEdit::~MenuCtrl_EmblemEdit() {
    // Inside a destructor the call resolves to this class's version, which runs while texts_,
    // table_ and handles_ still exist.
    ReleaseScreens();
}

// The block is ignored, since the constructor has already taken the design from the simulation
// state.
void MenuCtrl_EmblemEdit::Setup(const void* /*block*/, uint32_t /*size*/) {
    CreateScreens();
}

void MenuCtrl_EmblemEdit::SetLayer(int32_t layer) {
    layer_ = layer;
    // This puts the screens on one common layer, so it has to come before the exceptions below,
    // which lift the picker, palette and views by one and the prompt by two.
    SetScreensLayer(layer);
    for (int32_t s : {kLayerView, kPicker, kPalette, kSwatch}) {
        SetScreenLayer(handles_[s], layer + 1);
    }
    SetScreenLayer(handles_[kPrompt], layer + 2);
}

void MenuCtrl_EmblemEdit::CreateScreens() {
    AllocScreenHandles(25);
    if (TaskBase* task = Owner()) {
        // The list number doubles as the index in handles_. The menu field of kSlots relies on
        // this too, so EmblemMenuList's numbering must stay in step with the first entries of
        // Screen.
        for (int32_t m = 0; m < EmblemMenuList::kMenus; ++m) {
            handles_[m] = task->AddNode<EmblemMenuList>(Heap(), m);
        }
        handles_[kLayerView] = task->AddNode<EmblemLayerViewScreen>(Heap());
        handles_[kLayerMap] = task->AddNode<EmblemLayerMapScreen>(Heap());
        handles_[kPicker] = task->AddNode<EmblemPartPickerScreen>(Heap());
        handles_[kPalette] = task->AddNode<ColourPaletteScreen>(Heap());
        handles_[kSwatch] = task->AddNode<ColourSwatchScreen>(Heap());
        handles_[kPrompt] = task->AddNode<YesNoPrompt>(Heap());
        for (int32_t h : handles_) {
            AddScreenHandle(h);
        }
        // The view, the map and the picker are given the same maker, so they work on one design
        // and a change needs no copying between them.
        if (auto* v = dynamic_cast<EmblemLayerViewScreen*>(GetScreen(handles_[kLayerView]))) {
            v->SetMaker(&maker_);
        }
        if (auto* m = dynamic_cast<EmblemLayerMapScreen*>(GetScreen(handles_[kLayerMap]))) {
            m->SetMaker(&maker_);
        }
        if (auto* p = dynamic_cast<EmblemPartPickerScreen*>(GetScreen(handles_[kPicker]))) {
            p->SetMaker(&maker_);
        }
        texts_ = ScreenAcquireFile(task, kTextFile, Heap());
        if (texts_ != nullptr) {
            AddResourceWait(texts_);
        }
    }
    CreateMessageWindow(Heap());
    state_ = 0;
}

void MenuCtrl_EmblemEdit::ReleaseScreens() {
    EditorReleaseFile(*this, texts_);
    // The table was built from texts_, so it is emptied as soon as that file is released.
    table_ = MessageTable();
    EditorReleaseScreens(*this, handles_, kScreens);
}

void MenuCtrl_EmblemEdit::Start() {
    table_ = PackMessageTable(texts_, kMessageEntry);
    StartScreens();
    SetScreensLayer(layer_);
    SetLayer(layer_);
    state_ = 4;
    // Set directly because entered_ reaches firstFrame_ at the end of an Update. This way the
    // first StepTop already opens the top menu and paints the swatches.
    firstFrame_ = 1;
    for (int32_t s = 0; s < kScreens; ++s) {
        // The layer map gets no pad: it is a display whose cursor is moved by StepLayers to follow
        // the layer menu.
        if (s != kLayerMap) {
            SetScreenInput(handles_[s], GetPadState());
        }
        if (s != kTopMenu && s != kLayerMap) {
            SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
        }
    }
    SetScreenFlags(handles_[kLayerMap], MenuScreen::kFlagCursorInactive);
    SetScreenLayer(messageWindowHandle_, layer_ + 2);
    OpenMessageWindow(0);
}

// Records the state being left for Return and marks the new one as just entered. Switching to the
// current state is allowed and re-enters it, which StepTop uses to reopen its menu after a prompt.
void MenuCtrl_EmblemEdit::SwitchTo(int32_t state) {
    previous_ = state_;
    state_ = state;
    entered_ = 1;
}

// Swaps the two states instead of keeping a stack, so just one level can be undone. Going 11 to 13
// and back leaves state_ 11 and previous_ 13, which is why the menus name their cancel target
// explicitly.
void MenuCtrl_EmblemEdit::Return() {
    const int32_t s = state_;
    state_ = previous_;
    previous_ = s;
    entered_ = 1;
}

int32_t MenuCtrl_EmblemEdit::Decision(int32_t screen) const {
    return EditorAnswer(*this, handles_[screen]);
}

void MenuCtrl_EmblemEdit::OpenOne(int32_t screen) {
    EditorShow(*this, handles_[screen]);
}

void MenuCtrl_EmblemEdit::Guide(int32_t id) {
    guide_.Show(*this, &table_, id);
}

void MenuCtrl_EmblemEdit::Ask(int32_t id) {
    EditorAsk(*this, handles_[kPrompt], table_, id);
}

bool MenuCtrl_EmblemEdit::PromptClosed() const {
    return EditorPromptClosed(*this, handles_[kPrompt]);
}

void MenuCtrl_EmblemEdit::PaintSwatches() {
    for (int32_t slot = 0; slot < kColourSlots; ++slot) {
        const ColourSlotInfo& info = kSlots[slot];
        if (auto* m = dynamic_cast<EmblemMenuList*>(GetScreen(handles_[info.menu]))) {
            m->SetRowColour(info.row, params_[info.byte]);
        }
    }
}

void MenuCtrl_EmblemEdit::OpenPicker(int32_t mode, int32_t guide) {
    SwitchTo(12);
    if (auto* p = dynamic_cast<EmblemPartPickerScreen*>(GetScreen(handles_[kPicker]))) {
        p->SetMode(mode);
    }
    pickerGuide_ = guide;
}

// Without write the maker's design is dropped and the club's block stays as it was. With it the
// bytes pass through the same decode and encode as on loading, so the stored fields are bounded
// again. The images are handed over when a manager exists and the maker is ready; the bytes are
// stored in either case.
void MenuCtrl_EmblemEdit::Finish(bool write) {
    if (write) {
        maker_.GetDesign(params_);
        EmblemParams done;
        DecodeEmblemParams(params_, kEmblemDesignSize, &done);
        EncodeEmblemParams(done, sim_state().own.emblem);
        if (gEditEmblemManager != nullptr && maker_.IsReady()) {
            gEditEmblemManager->SetEmblemImages(0, build_.Composer().LargeImage(),
                                                build_.Composer().SmallImage());
        }
    }
    state_ = 2;
}

void MenuCtrl_EmblemEdit::StepTop() {
    if (firstFrame_ != 0) {
        // A preset or random design changes the colours behind the menus' backs, so the copy is
        // refreshed and the rows repainted on each entry here.
        maker_.GetDesign(params_);
        PaintSwatches();
        OpenOne(kTopMenu);
        SetScreenFlags(handles_[kLayerMap], MenuScreen::kFlagCursorInactive);
        SetScreenCursor(handles_[kLayerMap], -1);
    }
    const int32_t d = Decision(kTopMenu);
    const int32_t answer = Decision(kPrompt);
    const bool asked = !PromptClosed();
    switch (d) {
        case 0:
            SwitchTo(5);
            CloseScreen(handles_[kTopMenu]);
            // Once the layers or presets have been opened there may be work to lose, so a later
            // random draw has to ask first.
            replaceWithoutAsking_ = 0;
            break;
        case 1:
            OpenPicker(EmblemCarousel::kPresetMode, 209);
            replaceWithoutAsking_ = 0;
            break;
        case 2:
            // The flag starts at 1, so a first draw replaces the design at once. After a yes to
            // the prompt the flag is set again and this branch does the draw on a following frame,
            // while the menu still reports row 2. A draw of 1234 gives 123 mod 20, preset 3.
            if (replaceWithoutAsking_ != 0) {
                maker_.SetPreset(PresetOfDraw(RandomStreams::Next(kRandomStream)));
                maker_.Update();
                CloseScreen(handles_[kPrompt]);
                SwitchTo(4);
            } else if (!asked) {
                Ask(232);
            } else if (answer == 0) {
                replaceWithoutAsking_ = 1;
            } else if (answer >= 0) {
                CloseScreen(handles_[kPrompt]);
                SwitchTo(4);
            }
            break;
        case 3:
        case kCancel:
            if (!asked) {
                // Row 3 and cancel share the prompt handling; d selects the question here and,
                // after a yes, whether Finish saves.
                Ask(d == 3 ? 231 : 232);
            } else if (answer == 0) {
                Finish(d == 3);
            } else if (answer >= 0) {
                CloseScreen(handles_[kPrompt]);
                SwitchTo(4);
            }
            break;
        default:
            break;
    }
    const int32_t cursor = GetScreenCursor(handles_[kTopMenu]);
    Guide(100 + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_EmblemEdit::StepLayers() {
    const int32_t menu = handles_[kLayerMenu];
    if (firstFrame_ != 0) {
        OpenOne(kLayerMenu);
        ClearScreenFlags(handles_[kLayerMap], MenuScreen::kFlagCursorInactive);
    }
    const int32_t cursor = GetScreenCursor(menu);
    if (cursor >= 0 && cursor != lastLayerCursor_) {
        SetScreenCursor(handles_[kLayerMap], cursor);
        lastLayerCursor_ = cursor;
    }
    // Rows 1 and 2 are crossed: row 1 leads to state 8, the overlay 2 menu, and row 2 to state 7,
    // overlay 1. kModes in StepLayerMenu and kLayerOfState in BeginSlot carry the same swap, so
    // the three must change together.
    static constexpr int32_t kNext[5] = {6, 8, 7, 9, 10};
    const int32_t d = Decision(kLayerMenu);
    if (d >= 0 && d < 5) {
        CloseScreen(menu);
        SwitchTo(kNext[d]);
    } else if (d == kCancel) {
        CloseScreen(menu);
        SwitchTo(4);
        SetScreenFlags(handles_[kLayerMap], MenuScreen::kFlagCursorInactive);
        // StepTop clears the map's cursor, so the remembered row is forgotten too. Otherwise
        // coming back on the same row would look unchanged and leave the map unmarked.
        lastLayerCursor_ = -1;
    }
    Guide(110 + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_EmblemEdit::StepLayerMenu(int32_t menu, int32_t cancelTo, int32_t guideBase) {
    if (firstFrame_ != 0) {
        OpenOne(menu);
    }
    const int32_t cursor = GetScreenCursor(handles_[menu]);
    const int32_t d = Decision(menu);
    if (menu == kBaseMenu) {
        static constexpr int32_t kModes[5] = {0, 9, 5, 6, 7};
        if (d >= 0 && d < 5) {
            OpenPicker(kModes[d], 200 + d);
        } else if (d == 5) {
            // The colour rows have a menu of their own, so this one closes; for the picker it is
            // left open.
            CloseScreen(handles_[menu]);
            SwitchTo(11);
        }
    } else {
        // Overlay menus: row 0 the image, rows 1 and 2 the two colours.
        static constexpr int32_t kModes[4] = {2, 1, 3, 4};
        static constexpr int32_t kFirstSlot[4] = {0, 8, 10, 12};
        const int32_t k = menu - kOverlay1Menu;
        if (d == 0) {
            OpenPicker(kModes[k], 205 + k);
        } else if (d == 1 || d == 2) {
            // Rows 1 and 2 map to neighbouring slots. Overlay 3, row 2 gives k = 2 and slot 10 + 2
            // - 1 = 11, which is byte 20.
            slot_ = kFirstSlot[k] + d - 1;
            SwitchTo(13);
        }
    }
    if (d == kCancel) {
        CloseScreen(handles_[menu]);
        SwitchTo(cancelTo);
    }
    Guide(guideBase + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_EmblemEdit::StepBaseColours() {
    if (firstFrame_ != 0) {
        OpenOne(kBaseColourMenu);
    }
    const int32_t cursor = GetScreenCursor(handles_[kBaseColourMenu]);
    const int32_t d = Decision(kBaseColourMenu);
    if (d >= 0 && d < 6) {
        // Base colours begin at slot 2, so row 3 gives slot 5.
        slot_ = 2 + d;
        SwitchTo(13);
    } else if (d == kCancel) {
        CloseScreen(handles_[kBaseColourMenu]);
        SwitchTo(6);
    }
    Guide(130 + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_EmblemEdit::StepPicker() {
    auto* picker = dynamic_cast<EmblemPartPickerScreen*>(GetScreen(handles_[kPicker]));
    if (firstFrame_ != 0) {
        OpenOne(kPicker);
    }
    PadState* pad = GetPadState();
    if (pad != nullptr && pad->IsCancelPressed()) {
        CloseScreen(handles_[kPicker]);
        Return();
        if (picker != nullptr) {
            picker->Revert();
        }
    } else if (pad != nullptr && pad->IsEnterPressed()) {
        if (picker != nullptr && picker->Carousel().Mode() == EmblemCarousel::kPresetMode) {
            // A preset replaces the whole design, so it goes to the confirmation with the picker
            // still open. The other modes commit straight away.
            MenuPlaySe(0);
            SwitchTo(14);
        } else {
            CloseScreen(handles_[kPicker]);
            Return();
            if (picker != nullptr) {
                picker->Commit();
            }
        }
    }
    Guide(pickerGuide_);
}

// Prepares a palette visit: the byte's present value goes into remembered_, from which StepColour
// restores it on cancel. previous_ must still hold the menu state, so this runs on the entry
// frame.
void MenuCtrl_EmblemEdit::BeginSlot(int32_t slot) {
    maker_.GetDesign(params_);
    const ColourSlotInfo& info = SlotInfo(slot);
    remembered_[slot] = params_[info.byte];
    if (auto* s = dynamic_cast<ColourSwatchScreen*>(GetScreen(handles_[kSwatch]))) {
        s->SetTitleId(info.title);
    }
    // The big view shows the layer of the menu the slot was opened from.
    static constexpr int32_t kLayerOfState[5] = {2, 1, 3, 4, 0};
    if (previous_ >= 7 && previous_ <= 11) {
        if (auto* v = dynamic_cast<EmblemLayerViewScreen*>(GetScreen(handles_[kLayerView]))) {
            v->ShowLayer(kLayerOfState[previous_ - 7]);
        }
    }
}

void MenuCtrl_EmblemEdit::StepColour() {
    auto* palette = dynamic_cast<ColourPaletteScreen*>(GetScreen(handles_[kPalette]));
    if (palette == nullptr) {
        Return();
        return;
    }
    const ColourSlotInfo& info = SlotInfo(slot_);
    if (firstFrame_ != 0) {
        // BeginSlot has to come first, because it fills the remembered_ entry that places the
        // palette cursor.
        BeginSlot(slot_);
        palette->SetCursorColour(remembered_[slot_]);
        OpenOne(kPalette);
        OpenOne(kSwatch);
        OpenOne(kLayerView);
        paletteCursor_ = palette->GetCursor();
    }
    const int32_t status = palette->GetStatus();
    const int32_t d = status == 4 || status == 5 ? palette->GetDecisionColour() : -1;
    if (d >= 0) {
        for (int32_t s : {kPalette, kSwatch, kLayerView}) {
            CloseScreen(handles_[s]);
        }
        Return();
        // The cursor has been previewing colours in the maker, so cancel must write the old one
        // back. Opened on 12 and moved to 40, a cancel sets 12 again, and the menu's swatch was
        // never repainted.
        const int32_t colour = d == kCancel ? remembered_[slot_] : d;
        maker_.SetByte(info.byte, colour);
        if (d != kCancel) {
            if (auto* m = dynamic_cast<EmblemMenuList*>(GetScreen(handles_[info.menu]))) {
                m->SetRowColour(info.row, colour);
            }
            remembered_[slot_] = colour;
        }
        maker_.Update();
    } else if (palette->GetCursor() != paletteCursor_) {
        maker_.SetByte(info.byte, palette->GetCursorColour());
        maker_.Update();
        paletteCursor_ = palette->GetCursor();
    }
    if (auto* s = dynamic_cast<ColourSwatchScreen*>(GetScreen(handles_[kSwatch]))) {
        float rgba[4];
        palette->GetCursorRgba(rgba);
        s->SetColour(rgba);
    }
    Guide(info.guide);
}

void MenuCtrl_EmblemEdit::StepPresetConfirm() {
    const int32_t answer = Decision(kPrompt);
    if (PromptClosed()) {
        SetScreenFlags(handles_[kPicker], MenuScreen::kFlagInputOff);
        Ask(230);
    } else if (answer == 0) {
        CloseScreen(handles_[kPicker]);
        CloseScreen(handles_[kPrompt]);
        SwitchTo(4);
        if (auto* p = dynamic_cast<EmblemPartPickerScreen*>(GetScreen(handles_[kPicker]))) {
            p->Commit();
        }
    } else if (answer >= 0) {
        CloseScreen(handles_[kPrompt]);
        // Return would leave previous_ at 14, and a cancel in the picker would then lead back to
        // this confirmation. Setting 4 keeps the top menu as the picker's way out.
        state_ = previous_;
        previous_ = 4;
        entered_ = 1;
    }
    Guide(200);
}

int32_t MenuCtrl_EmblemEdit::Update() {
    switch (state_) {
        case 0:
            // Called on each loading frame, ahead of the readiness test.
            build_.Settled(maker_);
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            CloseMessageWindow();
            CloseScreens();
            state_ = 3;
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
            StepLayers();
            break;
        case 6:
            StepLayerMenu(kBaseMenu, 5, 120);
            break;
        case 7:
            StepLayerMenu(kOverlay1Menu, 5, 140);
            break;
        case 8:
            StepLayerMenu(kOverlay2Menu, 5, 160);
            break;
        case 9:
            StepLayerMenu(kOverlay3Menu, 5, 150);
            break;
        case 10:
            StepLayerMenu(kOverlay4Menu, 5, 170);
            break;
        case 11:
            StepBaseColours();
            break;
        case 12:
            StepPicker();
            break;
        case 13:
            StepColour();
            break;
        case 14:
            StepPresetConfirm();
            break;
        default:
            break;
    }
    // Handing the mark over after the step makes firstFrame_ last for exactly one call: a switch
    // to 13 now gives StepColour its entry frame on the next Update.
    firstFrame_ = entered_;
    entered_ = 0;
    // Status 6 is what state 3 waits for after CloseScreens; a screen that reaches it during
    // editing is hidden here, so the steps need just close it.
    for (int32_t h : handles_) {
        if (MenuScreen* s = GetScreen(h); s != nullptr && s->GetStatus() == 6) {
            SetScreenFlags(h, MenuScreen::kFlagHidden);
        }
    }
    return 2;
}
