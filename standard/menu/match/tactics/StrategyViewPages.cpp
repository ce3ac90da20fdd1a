/*
 * Builds the strategy pages' controls from layout packs and turns the active tactic's slider bytes
 * into animation numbers. OnStart opens the packs and creates parts only when that worked; opened_
 * keeps the result, and the pitch page's Refresh and Update do nothing without it. Refresh shows
 * what follows from the sliders and the starters' lines, while Update recomputes the markers'
 * places and colour on each call. Releasing drops the parts before the packs they were made from.
 */
#include "standard/menu/match/tactics/StrategyViewPages.h"

#include "standard/app/MenuTextFile.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kPack = 253;

// A missing file manager and an unregistered file take the same path: f is null and the lookup
// runs on the table MenuTextFileTable gives for null.
const char16_t* RegisteredText(int32_t file, int32_t id) {
    FileBase* f = gFileManager != nullptr ? gFileManager->FindById(file) : nullptr;
    const MessageTable t = MenuTextFileTable(f);
    return MessageTable::GetText(&t, id, nullptr);
}

// Bytes above 4 count as 4, so 7 becomes level 4 and the result always fits the five columns of
// the animation table.
int32_t Level(uint8_t b) {
    return b > 4 ? 4 : b;
}

// The animation of slider byte 2, 3 or 4's indicator by level.
constexpr int32_t kBarItems[3] = {30, 36, 42};
// The first row runs backwards: level 0 plays 35 and level 4 plays 31, while in the second row
// level 0 plays 37 and level 4 plays 41.
constexpr int32_t kBarAnimations[3][5] = {
    {35, 34, 33, 32, 31}, {37, 38, 39, 40, 41}, {43, 44, 45, 46, 47}};

// The item a slider's panel is made from, the first of five consecutive places for its level
// marks, and the panel's place in the view. Slider 1 uses item 13, marks 15 to 19 and place 20.
struct SliderPanel {
    int32_t panel, firstLevel, viewItem;
};
constexpr SliderPanel kSliderPanels[6] = {{6, 8, 18},   {13, 15, 20}, {20, 22, 22},
                                          {27, 29, 24}, {34, 36, 26}, {41, 43, 28}};

}  // namespace

const char16_t* TacticsTextFile405(int32_t id) {
    return RegisteredText(405, id);
}

const char16_t* TacticsTextFile406(int32_t id) {
    return RegisteredText(406, id);
}

SimpleSettingPageScreen::~SimpleSettingPageScreen() {
    SimpleSettingPageScreen::ReleaseResources();
}

void SimpleSettingPageScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

void SimpleSettingPageScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The grid was created from the pack's items and sets, so it goes before the pack.
    control.Release();
    pack_.Release(*this);
}

void SimpleSettingPageScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "simple_setting_layout", heap) ||
        !pack_.Open(kParts, "simple_setting_parts", heap)) {
        return;
    }
    // Two tabs switched with the shoulders.
    control.Create(pack_.Item(kParts, 86), pack_.Set(kParts), Input(), 12, 1, 0, kCancel, 3, heap,
                   1);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), 6);
    control.AllocCells(2);
    control.AddCell(0, 89, nullptr, 89, 0);
    control.AddCell(1, 90, nullptr, 90, 0);
    control.CreateCursorFrame(pack_.Item(kParts, 91), pack_.Set(kParts), 89);
    control.SetPageAnimNames("move_L", "move_R");
}

// A derived page's destructor has already run this release through its own ReleaseResources, so
// each step here has to bear being repeated.
SimpleSettingViewScreen::~SimpleSettingViewScreen() {
    SimpleSettingViewScreen::ReleaseResources();
}

void SimpleSettingViewScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

void SimpleSettingViewScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
    // Stops the pitch page's Refresh and Update from using a released control.
    opened_ = false;
}

void SimpleSettingViewScreen::OnStart() {
    HeapScope scope(heap);
    // True only when both layouts opened; the second is not tried after the first fails.
    opened_ = pack_.Open(kMain, "simple_setting_layout", heap) &&
              pack_.Open(kParts, "simple_setting_parts", heap);
}

SenjutsuSliderScreen::~SenjutsuSliderScreen() {
    SenjutsuSliderScreen::ReleaseResources();
}

void SenjutsuSliderScreen::AcquireResources() {
    SimpleSettingViewScreen::AcquireResources();
    sliders_.Acquire(*this, kSliderPack);
}

void SenjutsuSliderScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control was given pointers to the panels, and the panels were made from sliders_, hence
    // control, panels, pack.
    control.Release();
    for (PanelPart& p : panels_) {
        p.Release();
    }
    sliders_.Release(*this);
    SimpleSettingViewScreen::ReleaseResources();
}

void SenjutsuSliderScreen::OnStart() {
    SimpleSettingViewScreen::OnStart();
    HeapScope scope(heap);
    if (!opened_ || !sliders_.Open(0, "senjutsu_slider_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 15), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    control.AllocSubParts(6);
    for (int32_t i = 0; i < 6; ++i) {
        // Slider 2, for example, gets a panel from item 20, five copies of item 0 at places 22 to
        // 26, and sits at place 22 of the view.
        const SliderPanel& s = kSliderPanels[i];
        PanelPart& p = panels_[i];
        p.Create(sliders_.Item(0, s.panel), sliders_.Set(0), heap);
        p.AllocSubParts(5);
        for (int32_t j = 0; j < 5; ++j) {
            p.AddSubPart(s.firstLevel + j, sliders_.Item(0, 0), sliders_.Set(0));
        }
        control.AddSubPart(s.viewItem, &p);
    }
    control.AllocPartSlots(6);
    for (int32_t k = 0; k < 6; ++k) {
        // These go to the odd places 19 to 29, between the panels' even places 18 to 28, and use
        // items 48 to 53.
        control.AddPartInstance(19 + 2 * k, sliders_.Item(0, 48 + k), sliders_.Set(0), -1);
    }
    Refresh();
}

void SenjutsuSliderScreen::Refresh() {
    PanelPart* panels[6];
    for (int32_t i = 0; i < 6; ++i) {
        panels[i] = &panels_[i];
    }
    ShowTacticSliderLevels(squad_, panels);
}

SimpleSettingPitchScreen::~SimpleSettingPitchScreen() {
    SimpleSettingPitchScreen::ReleaseResources();
}

void SimpleSettingPitchScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (PitchMarker& m : markers_) {
        // Clearing the pointer keeps a repeated release, such as the destructor's, from destroying
        // the same object twice.
        DrawObjectQlvBase::Destroy(m.object);
        m.object = nullptr;
    }
    SimpleSettingViewScreen::ReleaseResources();
}

void SimpleSettingPitchScreen::OnStart() {
    SimpleSettingViewScreen::OnStart();
    HeapScope scope(heap);
    if (!opened_) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    // Refresh addresses the slots by the order they are added here: 0 to 2 are the bars, 3 is the
    // line indicator and 4 to 6 are the three rows. Moving a call shifts every later slot number.
    control.AllocPartSlots(7);
    control.AddPartSlot(4);
    control.AddPartSlot(5);
    control.AddPartSlot(6);
    control.AddPartInstance(11, pack_.Item(kParts, 48), pack_.Set(kParts), -1);
    control.AddPartSlot(12);
    control.AddPartSlot(13);
    control.AddPartSlot(14);
    for (PitchMarker& m : markers_) {
        m.object = QlvManager::CreateDrawObject(pack_.Item(kParts, 50), pack_.Set(kParts), heap);
        if (m.object != nullptr) {
            // The modifier lives in the marker, and Update sets the colour there rather than on
            // the object.
            m.object->SetPartModifierById(55, &m.colour);
        }
    }
    Refresh();
}

void SimpleSettingPitchScreen::Refresh() {
    if (squad_ == nullptr || !opened_) {
        return;
    }
    HeapScope scope(heap);
    for (int32_t i = 0; i < kMarkers; ++i) {
        // An empty starter place is skipped, so its marker keeps the line and animation it had.
        if (sim_lineup_starter_empty(*squad_, i)) {
            continue;
        }
        const int32_t slot = sim_lineup_starter_slot(*squad_, i);
        PitchMarker& m = markers_[i];
        m.line = sim_position_line(sim_squad_member(*squad_, slot).position);
        DrawObjectQlvBase::PlayAnimation(m.object, 51 + (m.line < 0 || m.line > 3 ? 0 : m.line));
    }
    const uint8_t* s = sim_active_tactic(*squad_).settings;
    for (int32_t k = 0; k < 3; ++k) {
        // Slots 0 to 2 show bytes 2 to 4. Byte 2 at level 1 puts item 30 in slot 0 with animation
        // 34.
        control.ReplacePartInstance(k, pack_.Item(kParts, kBarItems[k]), pack_.Set(kParts),
                                    kBarAnimations[k][Level(s[2 + k])]);
    }
    // A higher level rides on a lower child: level 0 gives 11, level 4 gives 7.
    lineAnchor_ = 11 - Level(s[5]);
    control.SetPartSlotAnchor(3, lineAnchor_);
    const int32_t a = Level(s[0]);
    const int32_t b = Level(s[1]);
    // The middle row mirrors the outer two. Each row value owns six numbers, an item followed by
    // five animations picked by a. With a = 2 and b = 1 the rows are 1, 3, 1, the items 62, 74, 62
    // and the animations 65, 77, 65.
    const int32_t rows[3] = {b, 4 - b, b};
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t e = rows[k];
        control.ReplacePartInstance(4 + k, pack_.Item(kParts, 56 + 6 * e), pack_.Set(kParts),
                                    57 + 6 * e + a);
    }
}

void SimpleSettingPitchScreen::Update() {
    SimpleSettingViewScreen::Update();
    if (squad_ == nullptr || !opened_) {
        return;
    }
    // Parts 2 and 3 mark the two corners the markers are placed between; a part not found leaves
    // its corner at 0, 0.
    const QlvPart* p2 = control.FindPart(2);
    const QlvPart* p3 = control.FindPart(3);
    float x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    if (p2 != nullptr) {
        p2->GetPosition(&x2, &y2);
    }
    if (p3 != nullptr) {
        p3->GetPosition(&x3, &y3);
    }
    // The text colour is packed 0xAABBGGRR.
    const uint32_t c = p2 != nullptr ? p2->GetTextColor() : 0xFFFFFFFFu;
    float colour[4];
    for (int32_t k = 0; k < 4; ++k) {
        // Lowest byte first, so colour[0] is red and colour[3] alpha, each kept in 0 to 255 and
        // not scaled to 1.
        colour[k] = static_cast<float>((c >> (8 * k)) & 0xFFu);
    }
    Draw2DContext& ctx = ScreenDraw2D();
    for (int32_t i = 0; i < kMarkers; ++i) {
        PitchMarker& m = markers_[i];
        uint8_t cell[2] = {};
        sim_starter_grid_cell(cell, *squad_, i);
        // Cell 0 falls on part 2, and column 20 or row 17 on part 3. With corners (100, 50) and
        // (300, 220), cell (10, 17) lands at (200, 220).
        m.x = x2 + (x3 - x2) * static_cast<float>(cell[0]) / 20.0f;
        m.y = y2 + (y3 - y2) * static_cast<float>(cell[1]) / 17.0f;
        m.colour.SetColor(colour);
        if (m.object == nullptr) {
            continue;
        }
        if (p2 != nullptr) {
            m.object->SetPartsSortPriority(p2->GetSortByte(2));
        }
        // The reset makes the translation absolute, and the pop restores the earlier transform so
        // that offsets do not add up from marker to marker.
        ctx.PushTransform();
        ctx.ResetTransform();
        ctx.Translate(m.x, m.y);
        DrawObjectQlvBase::UpdateAtPart(nullptr, m.object, true);
        ctx.PopTransform();
    }
}

void SimpleSettingPitchScreen::DrawContents() {
    SimpleSettingViewScreen::DrawContents();
    for (PitchMarker& m : markers_) {
        DrawObjectQlvBase::AddToScene(m.object);
    }
}

void SimpleSettingPitchScreen::SetSortLayer(int32_t layer) {
    SimpleSettingViewScreen::SetSortLayer(layer);
    for (PitchMarker& m : markers_) {
        if (m.object != nullptr) {
            m.object->SetPartsSortLayer(static_cast<uint8_t>(layer));
        }
    }
}
