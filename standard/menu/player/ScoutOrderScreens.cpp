/*
 * Builds the scout tab bar and the order grid with its condition panels, and shows an order on
 * those panels. The order screens differ only in the Layout they pass to the constructor, which
 * sets the cell count, the cell texts and the panels present. ShowOrder copies the order and calls
 * Show, which first works out animations and texts and then plays them if the grid is built. An
 * order given before OnStart is therefore kept and appears when OnStart ends.
 */
#include "standard/menu/player/ScoutOrderScreens.h"

#include "standard/menu/player/ScoutOrderRules.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kTabGrid = 241;
constexpr int32_t kFirstTab = 245;
constexpr int32_t kTabFrame = 248;
constexpr int32_t kOrderGrid = 32;
constexpr int32_t kCellPanel = 249;
constexpr int32_t kDecidePanel = 252;
constexpr int32_t kCentred = 1;
constexpr int32_t kTextUnits = 18;
constexpr int32_t kFontSize = 18;
constexpr int32_t kRegions = 14;
constexpr int32_t kUpDown = 3;

}  // namespace

// ---- ScoutTabScreen ----

void ScoutTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    // The tabs are cells 0 to 2, so the cancel value 3 cannot be mistaken for one of them.
    CreateGrid(kTabGrid, 32, 0, kCancel, 1, 9, kTabs, 0, kTabs);
    for (int32_t i = 0; i < kTabs; ++i) {
        control.AddCell(i, kFirstTab + i, nullptr, kFirstTab + i, 0);
    }
    control.AllocFixedParts(1);
    frame_.Create(PartsItem(kTabFrame), PartsSet(), heap);
    control.AddFixedPart(kFirstTab, &frame_);
    control.SetPageAnimNames("L_move", "R_move");
}

// ---- ScoutOrderScreen ----

ScoutOrderScreen::ScoutOrderScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout)
    : SearchGridScreen(owner, id, heap), layout_(layout) {
    // AcquireResources reads this flag to decide whether to load the keyword file, so it has to be
    // set by then. KeywordText takes its names from that file.
    wantsTexts_ = true;
}

// Reached through ReleaseResources, which the destructor of this class calls itself: in a base
// class destructor the virtual call would no longer arrive here.
void ScoutOrderScreen::ReleaseParts() {
    for (PanelPart& p : cellPanels_) {
        p.Release();
    }
    for (PanelPart& p : panels_) {
        p.Release();
    }
}

void ScoutOrderScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    const int32_t n = layout_.cells;
    // Up and down move along the rows: L and R belong to the tab bar above.
    CreateGrid(kOrderGrid, 0, 0, n, kUpDown, 2, n, 0);
    control.SetCancelCell(n - 1);
    for (int32_t i = 0; i < n; ++i) {
        const bool decide = i == n - 1;
        PanelPart& p = cellPanels_[i];
        p.Create(PartsItem(decide ? kDecidePanel : kCellPanel), PartsSet(), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        // The text place and its partner are consecutive items: 253 and 254 on the decide panel,
        // 250 and 251 on the others.
        const int32_t a = decide ? 253 : 250;
        p.AddTextBox(a, a + 1, SysMsgTable3Text(layout_.texts[i]), kCentred, kTextUnits, kFontSize);
        control.AddCell(i, 42 + i, &p, 34 + i, 0);
    }
    // Panel items, their text places (-1: none) and places.
    struct Item {
        int32_t item, textA, place;
    };
    // The entries follow the order of the Panel enum, since k indexes this table, panels_ and
    // layout_.panels alike.
    static constexpr Item kItems[kPanels] = {
        {186, -1, 50}, {203, -1, 51}, {209, 213, 52}, {215, 219, 53}, {221, 225, 54}};
    control.AllocFixedParts(kPanels);
    for (int32_t k = 0; k < kPanels; ++k) {
        if (layout_.panels[k]) {
            AddConditionPanel(panels_[k], kItems[k].item, kItems[k].textA, kItems[k].place);
        }
    }
    // CreateGrid has already set built_, so Show plays on the panels at once and must come after
    // they are created.
    Show();
}

void ScoutOrderScreen::ShowOrder(const ScoutOrder& order) {
    order_ = order;
    Show();
}

void ScoutOrderScreen::Show() {
    const ScoutOrder& o = order_;
    auto on = [&](int32_t flag) { return (o.filter & flag) != 0; };
    shown_[kPositions] = on(scout_order::kPositions) ? 187 : 188;
    for (int32_t p = 0; p < 13; ++p) {
        // Bit p of the order's position mask belongs to mark p. With mask 5, marks 0 and 2 get 228
        // and the other eleven 229; without the panel or the condition the entries are 0.
        positionShown_[p] = HasPanel(kPositions) && on(scout_order::kPositions)
                                ? ((o.position >> p) & 1 ? 228 : 229)
                                : 0;
    }
    shown_[kAge] = !on(scout_order::kAgeClass) ? 207
                   : o.age_class == 1          ? 205
                   : o.age_class == 2          ? 206
                                               : 204;
    shown_[kArea] = on(scout_order::kArea) ? 210 : 211;
    // Areas 1 to 4 take texts 58 to 61, and any other value takes 57. The text is set even while
    // the area condition is off; only the animation tells the two states apart.
    panelTexts_[kArea] =
        SysMsgTable3Text(o.style_group >= 1 && o.style_group <= 4 ? 57 + o.style_group : 57);
    if (layout_.fixedRegion) {
        shown_[kRegion] = 216;
        panelTexts_[kRegion] = SysMsgTable10Text(1);
    } else {
        shown_[kRegion] = on(scout_order::kRegion) ? 216 : 217;
        // Regions above 14 show text 14, which keeps the lookup within the range used here.
        panelTexts_[kRegion] = SysMsgTable10Text(o.region > kRegions ? kRegions : o.region);
    }
    shown_[kKeyword] = on(scout_order::kKeyword) ? 222 : 223;
    panelTexts_[kKeyword] = KeywordText(o.order_type);
    if (!built_) {
        return;
    }
    for (int32_t k = 0; k < kPanels; ++k) {
        if (layout_.panels[k]) {
            panels_[k].PlayAnimation(shown_[k]);
        }
    }
    // The entries are either all 0 or all set, so stopping at the first 0 skips the marks as a
    // whole.
    for (int32_t p = 0; p < 13 && positionShown_[p] != 0; ++p) {
        panels_[kPositions].PlaySubPartAnimation(p, positionShown_[p]);
    }
    // Only these panels were given a text box in OnStart; the positions and age panels have a text
    // place of -1.
    for (int32_t k : {kArea, kRegion, kKeyword}) {
        if (layout_.panels[k]) {
            panels_[k].SetText(0, panelTexts_[k]);
        }
    }
}
