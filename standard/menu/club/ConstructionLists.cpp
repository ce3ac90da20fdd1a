/*
 * Builds the popups, scrolling lists and icon strip of the construction menus from the
 * simulation's current state. A screen first counts its rows and then creates one ListPart for
 * each; the list classes supply the counting and the texts through virtual hooks. Refresh and
 * Rebuild move the cursor to 0, tear the parts down and build again, while the opened layouts and
 * files stay in use. made_ and built_ record what a build has created, so Teardown can run at any
 * stage and more than once. Row values are taken when counting, so a changed simulation needs a
 * new Refresh or Rebuild.
 */
#include "standard/menu/club/ConstructionLists.h"

#include <algorithm>
#include <cstdio>

#include "standard/core/MemoryManager.h"
#include "standard/menu/club/ConstructionTexts.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_construction.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kCancel = 10000;
constexpr int32_t kTextChars = 24;

// A file already held is kept, so a repeated call neither acquires it again nor adds a second
// wait.
void Take(MenuScreen& screen, FileBase*& file, int32_t id, bool pack) {
    if (file != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    file = pack ? ScreenAcquirePack(screen.owner, id, screen.heap)
                : ScreenAcquireFile(screen.owner, id, screen.heap);
    if (file != nullptr) {
        screen.AddResourceWait(file);
    }
}

// Clearing the pointer makes a second Drop do nothing and lets a later Take acquire the file anew.
void Drop(MenuScreen& screen, FileBase*& file) {
    if (file != nullptr) {
        ScreenReleaseResource(screen.owner, file);
        file = nullptr;
    }
}

// Unit word 32 of system message table 4: a removal has no price.
void NoneText(char16_t* out) {
    const char16_t* none = SysMsgTable4Text(32);
    int32_t n = 0;
    // At most 31 units are copied, so out must hold 32 with the ending zero; a null source gives
    // an empty text.
    for (; none != nullptr && none[n] != 0 && n < 31; ++n) {
        out[n] = none[n];
    }
    out[n] = 0;
}

}  // namespace

// ConstructionChoiceList

ConstructionChoiceList::~ConstructionChoiceList() {
    // The class name fixes the call to this version; the derived list is already destroyed at this
    // point.
    ConstructionChoiceList::ReleaseResources();
}

// Goes by made_ rather than count_, so it releases exactly the rows that Build reached. The flags
// are reset at the end, which makes a second call harmless to the parts.
void ConstructionChoiceList::Teardown() {
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    if (built_) {
        top_.Release();
        bottom_.Release();
    }
    control.Release();
    built_ = false;
}

void ConstructionChoiceList::ReleaseResources() {
    // The parts were created from the sets of these layouts, so they are released before the
    // layouts close.
    Teardown();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
}

int32_t ConstructionChoiceList::CurrentRow() const {
    const int32_t c = control.GetCursor();
    // A cursor of -1, or of 2 in a two-row list, reads as row 0. An empty list also answers 0, so
    // RowCount has to be checked before the row is acted on.
    return c < 0 || c >= count_ ? 0 : c;
}

const char16_t* ConstructionChoiceList::RowText(int32_t row) const {
    return row >= 0 && row < count_ ? TextOf(row) : u"";
}

void ConstructionChoiceList::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    // Counting comes first because Build places the bottom edge by count_ and reads the row texts.
    CountRows();
    Build();
}

void ConstructionChoiceList::Build() {
    control.Create(layout_.ItemByName("second_step"), layout_.Set(), Input(), 0, 4, 4, 1, kCancel,
                   heap);
    top_.Create(parts_.ItemByName("select_board2_top"), parts_.Set(), heap);
    bottom_.Create(parts_.ItemByName("select_board2_bottom"), parts_.Set(), heap);
    built_ = true;
    char name[32];
    control.AddFixedPartNamed("pos_select_board2_top", &top_, 0, 0);
    // The bottom edge takes the place after the last row: two rows fill 00 and 01, so it goes to
    // 02.
    std::snprintf(name, sizeof name, "pos_select_board2_%02d", static_cast<int>(count_));
    control.AddFixedPartNamed(name, &bottom_, 0, 0);
    // All four places are added whatever count_ is; the loop below gives a part to just the first
    // count_ of them.
    for (int32_t r = 0; r < 4; ++r) {
        std::snprintf(name, sizeof name, "pos_select_board2_%02d", static_cast<int>(r));
        control.AddRowNamed(name, r + 1, r + 1);
    }
    for (int32_t r = 0; r < count_; ++r) {
        ListPart& p = rows_[r];
        p.Create(parts_.ItemByName("select_board2_board"), parts_.Set(), heap);
        p.SetCursorLayoutNamed("pos_select_board2_cursor",
                               cursor_.ItemByName("select_board2_cursor"), cursor_.Set());
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddTextBoxNamed("pos_word_menu2_l", "pos_word_menu2_range", TextOf(r), 0, kTextChars, 18);
        control.AttachRowPart(&p, 0);
        // Raised row by row, so that Teardown knows how many parts exist.
        made_ = r + 1;
    }
}

// Needs the layouts opened by OnStart, as they are not opened again here. The parts are new after
// Build, so the screen's sort layer is applied to them once more at the end.
void ConstructionChoiceList::Refresh() {
    HeapScope scope(heap);
    SetCursor(0);
    Teardown();
    CountRows();
    Build();
    SetSortLayer(sortLayer);
}

// Keeps a candidate with a nonzero id whose state is neither 2 nor 4. Ids {5, 9} with states {2,
// 1} give one row, with first value 9 and second value 1.
void NewStadiumList::CountRows() {
    int32_t ids[2] = {};
    int32_t states[2] = {};
    sim_new_stadium_candidates(ids, states);
    count_ = 0;
    for (int32_t k = 0; k < 2; ++k) {
        if (ids[k] != 0 && states[k] != 2 && states[k] != 4) {
            first_[count_] = ids[k];
            second_[count_++] = states[k];
        }
    }
}

const char16_t* NewStadiumList::TextOf(int32_t row) const {
    return construction::StadiumName(first_[row]);
}

// The row number does not tell the kind: at level 1 with both works possible the rows are (0, 2)
// and (1, 1), but with the roof alone (1, 1) is row 0. Read FirstValue to tell them apart.
void StadiumExpansionList::CountRows() {
    count_ = 0;
    if (sim_stadium_expansion_possible()) {
        first_[count_] = 0;
        second_[count_++] = sim_stadium_level() + 1;
    }
    if (sim_stadium_roof_possible()) {
        first_[count_] = 1;
        second_[count_++] = sim_stadium_level();
    }
}

// The second value means the level to reach for an expansion and the present level for a roof,
// matching what CountRows stored.
const char16_t* StadiumExpansionList::TextOf(int32_t row) const {
    return first_[row] == 0 ? construction::ExpansionName(second_[row])
                            : construction::RoofName(second_[row]);
}

void ClubhouseExpansionList::CountRows() {
    count_ = 0;
    // Status 0 is the one value that offers a row; at level 2 that row holds 3, the next level.
    if (sim_clubhouse_expansion_status() == 0) {
        first_[0] = 0;
        second_[0] = sim_clubhouse_level() + 1;
        count_ = 1;
    }
}

const char16_t* ClubhouseExpansionList::TextOf(int32_t row) const {
    return construction::ClubhouseLevelName(second_[row]);
}

// ConstructionItemList

ConstructionItemList::~ConstructionItemList() {
    ConstructionItemList::ReleaseResources();
}

// Has to run before OnStart, which opens the list layouts inside pack_.
void ConstructionItemList::AcquireResources() {
    Take(*this, pack_, kPack, true);
    Take(*this, text_, construction::kTextFile, false);
}

void ConstructionItemList::Teardown() {
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    if (built_) {
        capTop_.Release();
        capBottom_.Release();
    }
    control.Release();
    built_ = false;
}

void ConstructionItemList::ReleaseResources() {
    Teardown();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    // Dropped last, since the parts and two of the layouts above came out of this pack.
    Drop(*this, pack_);
    Drop(*this, text_);
}

int32_t ConstructionItemList::GetCurrentItem() const {
    const int32_t c = control.GetCursor();
    // Item gives 0 for an empty list, yet 0 can also be a real value such as slot 0 in the removal
    // lists. Callers tell the two apart by RowCount.
    return Item(c < 0 ? 0 : c);
}

void ConstructionItemList::OnStart() {
    HeapScope scope(heap);
    // The count decides the number of places, the bottom cap and the scroll bar, so it must be
    // known before Build.
    CountRows();
    layout_.OpenIn(pack_, "list_layout", heap);
    parts_.OpenIn(pack_, "list_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    Build();
}

void ConstructionItemList::Build() {
    control.Create(layout_.Item(65), layout_.Set(), Input(), 0, kVisibleRows, kMaxRows, 1, kCancel,
                   heap);
    control.SetPageStep(5);
    // Only visible places are added, and the bottom cap follows them: 3 rows use places 67 to 69
    // with the cap at 70, while 12 rows use 67 to 75 with the cap at 76, just before the scroll
    // bar's 77.
    const int32_t shown = std::min(count_, kVisibleRows);
    for (int32_t r = 0; r < shown; ++r) {
        control.AddRow(67 + r, 0, 0);
    }
    capTop_.Create(parts_.Item(146), parts_.Set(), heap);
    capBottom_.Create(parts_.Item(112), parts_.Set(), heap);
    built_ = true;
    control.AddFixedPart(66, &capTop_, 0, 0);
    control.AddFixedPart(67 + shown, &capBottom_, 0, 0);
    // Nine rows or fewer get no scroll bar, which is what HasScrollBar reports through the knob.
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(77, parts_.Item(162), parts_.Set(), 80, 81, parts_.Item(73),
                                parts_.Set());
        control.CreateArrows(78, parts_.Item(64), parts_.Set(), 79, parts_.Item(64), parts_.Set());
    }
    // Parts are made for all counted rows, not just the visible nine, so that scrolling has them
    // ready. Even and odd rows use two item groups 7 numbers apart: the cursor place is 2 after
    // the base item (157 or 150) and the text places are 3 to 6 after it.
    for (int32_t i = 0; i < count_; ++i) {
        const bool even = i % 2 == 0;
        ListPart& p = rows_[i];
        p.Create(parts_.Item(even ? 155 : 148), parts_.Set(), heap);
        p.SetCursorLayout(even ? 157 : 150, cursor_.ItemByName("list_cursor_short"), cursor_.Set());
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AddTextBox(even ? 158 : 151, even ? 159 : 152, NameOf(i), 1, kTextChars, NameFontSize());
        // Cleared for each row, so nothing of the previous row's text can remain; its 32 units are
        // the size SecondOf may fill.
        char16_t second[32] = {};
        SecondOf(i, second);
        p.AddTextBox(even ? 160 : 153, even ? 161 : 154, second, 2, kTextChars, 18);
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
}

void ConstructionItemList::Refresh() {
    HeapScope scope(heap);
    SetCursor(0);
    Teardown();
    CountRows();
    Build();
    SetSortLayer(sortLayer);
}

// Writes type numbers, not statuses: {0, 1, 3, 2} gives out {1, 3} and returns 2. It stops at
// kMaxRows, the size of the items_ array that both callers pass.
int32_t StadiumFacilityBuildList::CountTypes(const int32_t* statuses, int32_t n, int32_t* out) {
    int32_t count = 0;
    for (int32_t t = 0; t < n && count < kMaxRows; ++t) {
        if (statuses[t] != 0 && statuses[t] != 3) {
            out[count++] = t;
        }
    }
    return count;
}

void StadiumFacilityBuildList::CountRows() {
    int32_t statuses[kSimStadiumFacilities];
    sim_stadium_facility_order_statuses(statuses);
    count_ = CountTypes(statuses, kSimStadiumFacilities, items_);
}

const char16_t* StadiumFacilityBuildList::NameOf(int32_t row) const {
    return construction::StadiumFacilityName(items_[row]);
}

// Byte 8 of the type's master record is in thousands: 25 means 25000 before the discount is
// applied.
void StadiumFacilityBuildList::SecondOf(int32_t row, char16_t* out) const {
    const int32_t type = items_[row];
    FormatMoneyOrNone(
        out, 32,
        sim_stadium_facility_discounted_cost(type, sim_stadium_facility_master(type)[8] * 1000));
}

// Stores the slot index and not the type, so two facilities of one type give two separate rows.
// With removable facilities in slots 0 and 3 the items are 0 and 3.
void StadiumFacilityRemoveList::CountRows() {
    count_ = 0;
    const FacilitySlot* list = sim_stadium_facility_list();
    for (int32_t s = 0; s < kSimFacilityListSlots; ++s) {
        if (list[s].item_id != 0 && sim_stadium_facility_is_removable(list[s].item_id)) {
            items_[count_++] = s;
        }
    }
}

const char16_t* StadiumFacilityRemoveList::NameOf(int32_t row) const {
    // The item is a slot, so the type has to be looked up in the facility list before it can be
    // named.
    return construction::StadiumFacilityName(sim_stadium_facility_list()[items_[row]].item_id);
}

void StadiumFacilityRemoveList::SecondOf(int32_t, char16_t* out) const {
    NoneText(out);
}

void ClubhouseFacilityBuildList::CountRows() {
    int32_t statuses[kSimClubhouseFacilities];
    sim_clubhouse_facility_order_statuses(statuses);
    // Type 0 marks a free slot: it is never in the list, so it always reads as orderable, but
    // an order of it would be paid for and build nothing.
    statuses[0] = 3;
    // The filter is shared with the stadium list; it drops status 3, which keeps type 0 out.
    count_ = StadiumFacilityBuildList::CountTypes(statuses, kSimClubhouseFacilities, items_);
}

const char16_t* ClubhouseFacilityBuildList::NameOf(int32_t row) const {
    return construction::ClubhouseFacilityName(items_[row]);
}

void ClubhouseFacilityBuildList::SecondOf(int32_t row, char16_t* out) const {
    const int32_t type = items_[row];
    // Entry 8 counts in units of 10000 here, against 1000 in the stadium list, so 25 means 250000
    // before the discount.
    FormatMoneyOrNone(
        out, 32,
        sim_construction_discounted_cost(type, sim_clubhouse_facility_master(type)[8] * 10000));
}

void ClubhouseFacilityRemoveList::CountRows() {
    count_ = 0;
    const FacilitySlot* list = sim_clubhouse_facility_list();
    for (int32_t s = 0; s < kSimFacilityListSlots; ++s) {
        const int32_t type = list[s].item_id;
        // The tests for 0 and 20 come first, so the removal query is not made for an empty slot or
        // for type 20.
        if (type != 0 && type != 20 && sim_clubhouse_facility_is_removable(type)) {
            items_[count_++] = s;
        }
    }
}

const char16_t* ClubhouseFacilityRemoveList::NameOf(int32_t row) const {
    return construction::ClubhouseFacilityName(sim_clubhouse_facility_list()[items_[row]].item_id);
}

void ClubhouseFacilityRemoveList::SecondOf(int32_t, char16_t* out) const {
    NoneText(out);
}

// StadiumOverviewScreen

void PartValueModifier::Apply(QlvPart* part) {
    // A value of 6 gives half the height and 12 the full height; the division is in floating
    // point, so fractions are kept.
    part->SetFloatProperty(QlvPart::kScaleY, value_ / 12.0f);
}

StadiumOverviewScreen::~StadiumOverviewScreen() {
    StadiumOverviewScreen::ReleaseResources();
}

void StadiumOverviewScreen::AcquireResources() {
    Take(*this, pack_, kPack, true);
    Take(*this, archive_, kIconArchive, false);
}

void StadiumOverviewScreen::Teardown() {
    HeapScope scope(heap);
    for (int32_t i = 0; i < made_; ++i) {
        // Undone in the reverse order of Build: the row part draws with the set, and the set is
        // bound to the texture. The screen owns the sets and textures, so releasing the row alone
        // would leak them.
        rows_[i].Release();
        delete sets_[i];
        sets_[i] = nullptr;
        FreePictureBlock(textures_[i]);
    }
    made_ = 0;
    if (built_) {
        for (auto& gauge : values_) {
            for (ListPart& p : gauge) {
                p.Release();
            }
        }
        for (ListPart& p : levels_) {
            p.Release();
        }
        for (ListPart& p : digits_) {
            p.Release();
        }
        badge_part_.Release();
        for (ListPart& p : arrows_) {
            p.Release();
        }
    }
    control.Release();
    built_ = false;
}

void StadiumOverviewScreen::ReleaseResources() {
    Teardown();
    layout_.Close();
    parts_.Close();
    iconLayout_.Close();
    Drop(*this, pack_);
    Drop(*this, archive_);
}

const FacilitySlot& StadiumOverviewScreen::GetCurrentEntry() const {
    const int32_t c = control.GetCursor();
    // With no entries this still refers to entries_[0], so check EntryCount first. The reference
    // points into the screen's own array, whose contents the next Rebuild replaces.
    return Entry(c < 0 ? 0 : c);
}

void StadiumOverviewScreen::OnStart() {
    HeapScope scope(heap);
    layout_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    iconLayout_.Open(kCommonPack, "construction_icon", heap);
    Build();
}

// Files and layouts stay open, so this is valid only after OnStart. A preview set earlier is lost,
// because Build resets it.
void StadiumOverviewScreen::Rebuild() {
    SetCursor(0);
    Teardown();
    HeapScope scope(heap);
    Build();
    SetSortLayer(sortLayer);
}

void StadiumOverviewScreen::ComputeTotals() {
    totals_[0] = totals_[1] = totals_[2] = 0;
    for (int32_t i = 0; i < count_; ++i) {
        // A facility still counting down adds nothing to the gauges, although Build already counts
        // its space in used_.
        if (entries_[i].countdown != 0) {
            continue;
        }
        const uint8_t* rec = sim_stadium_facility_master(entries_[i].item_id);
        totals_[0] += rec[11];
        totals_[1] += rec[13];
        totals_[2] += rec[12];
    }
    // A roof raises the first total by a byte chosen by stadium level. The level is clamped to
    // 0..3, so only bytes 36 to 39 are read: level 2 takes byte 38.
    if (sim_stadium_has_roof()) {
        totals_[0] +=
            sim_stadium_master(sim_current_stadium())[36 + std::clamp(sim_stadium_level(), 0, 3)];
    }
}

void StadiumOverviewScreen::Build() {
    const FacilitySlot* list = sim_stadium_facility_list();
    count_ = 0;
    used_ = 0;
    // Filled slots are copied because the sort below reorders them; from then on an entry's index
    // is not its slot number.
    for (int32_t s = 0; s < kSimFacilityListSlots; ++s) {
        if (list[s].item_id != 0) {
            entries_[count_++] = list[s];
            used_ += sim_stadium_facility_master(list[s].item_id)[10];
        }
    }
    // Sorted before any icon is made, so entries_, icons_, textures_, sets_ and rows_ share one
    // index.
    construction::SortStadiumEntries(entries_, count_, sim_stadium_facility_master);
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0x120, 14, kSimFacilityListSlots, 1,
                   kCancel, heap);
    control.CreateFrameLayout(layout_.Item(0), layout_.Set(), 1);
    places_ = construction::IconRowPlaces(count_);
    char name[48];
    for (int32_t r = 0; r < places_.rows; ++r) {
        // The places are numbered from first + 1 in two digits: with first 4, row 0 gets the
        // suffix 05.
        std::snprintf(name, sizeof name, "%s%02d", places_.name,
                      static_cast<int>(places_.first + r + 1));
        control.AddRowNamed(name, 0, 0);
    }
    // Without a loaded archive the textures are still created but no picture is loaded into them.
    const void* archive = FileBase::IsLoaded(archive_) ? archive_->GetData() : nullptr;
    for (int32_t i = 0; i < count_; ++i) {
        icons_[i] = construction::StadiumIcon(entries_[i],
                                              sim_stadium_facility_master(entries_[i].item_id)[10]);
        textures_[i] = NewPictureBlock<StadiumIconTexture>();
        sets_[i] = new QlvSingleTexture;
        // If no texture could be made, the set stays unbound but the row is still added, which
        // keeps rows and entries in step.
        if (textures_[i] != nullptr) {
            textures_[i]->CreateTexture();
            if (archive != nullptr) {
                textures_[i]->LoadFromPack(icons_[i], archive);
            }
            sets_[i]->Bind(textures_[i]->GetTextureId(), heap);
        }
        ListPart& p = rows_[i];
        p.Create(iconLayout_.FirstItem(), sets_[i], heap);
        p.SetCursorLayout(2, parts_.Item(100), parts_.Set());
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
    // Each gauge has three value parts and a level part. Gauge 1 uses items 92, 99 and 103 at
    // places 9, 12 and 12, with its level part at 12 too.
    for (int32_t g = 0; g < 3; ++g) {
        const int32_t items[3] = {91 + g, 99, 102 + g};
        const int32_t at[3] = {8 + g, 11 + g, 11 + g};
        for (int32_t v = 0; v < 3; ++v) {
            ListPart& p = values_[g][v];
            p.Create(parts_.Item(items[v]), parts_.Set(), heap);
            if (p.Main() != nullptr) {
                // The part receives the address of a member, so UpdateGauges can change the scale
                // later through SetValue alone.
                p.Main()->SetPartModifierByName("Cast_0011", &modifiers_[g][v]);
            }
            control.AddFixedPart(at[v], &p, 0, 0);
        }
        levels_[g].Create(parts_.Item(94), parts_.Set(), heap);
        control.AddFixedPart(11 + g, &levels_[g], 0, 0);
    }
    for (int32_t d = 0; d < 2; ++d) {
        digits_[d].Create(parts_.Item(80), parts_.Set(), heap);
        control.AddFixedPart(3 + d, &digits_[d], 0, 0);
    }
    badge_part_.Create(parts_.Item(74), parts_.Set(), heap);
    control.AddFixedPart(2, &badge_part_, 0, 0);
    for (int32_t a = 0; a < 2; ++a) {
        arrows_[a].Create(parts_.Item(105 + a), parts_.Set(), heap);
        control.AddFixedPart(72 + a, &arrows_[a], 0, 0);
    }
    built_ = true;
    ComputeTotals();
    badge_ = construction::StadiumBadgeAnimation(sim_stadium_master(sim_current_stadium())[7]);
    badge_part_.PlayAnimation(badge_);
    // Item 81 is the animation for digit 0: a used space of 37 plays 88 for the units and 84 for
    // the tens. Below 10 the tens part is hidden instead of showing a zero.
    digits_[0].PlayAnimation(81 + used_ % 10);
    digits_[1].PlayAnimation(81 + (used_ / 10) % 10);
    digits_[1].visible = used_ >= 10 ? 1 : 0;
    // Totals are ready and the preview is cleared before the gauges are drawn up, so a fresh build
    // shows the present state.
    SetPreview(0, 0, 0);
    UpdateGauges();
}

// Only stores the values; UpdateGauges must follow for them to show.
void StadiumOverviewScreen::SetPreview(int32_t g0, int32_t g1, int32_t g2) {
    preview_[0] = g0;
    preview_[1] = g1;
    preview_[2] = g2;
}

// The order low, high, third matches the three value parts made for each gauge in Build. The level
// animation follows the total alone, without the preview, and a negative result hides the level
// part.
void StadiumOverviewScreen::UpdateGauges() {
    for (int32_t g = 0; g < 3; ++g) {
        gauges_[g] = construction::StadiumGauge(totals_[g], preview_[g]);
        modifiers_[g][0].SetValue(static_cast<float>(gauges_[g].low));
        modifiers_[g][1].SetValue(static_cast<float>(gauges_[g].high));
        modifiers_[g][2].SetValue(gauges_[g].third);
        const int32_t anim = construction::GaugeLevelAnimation(totals_[g]);
        levels_[g].visible = anim >= 0 ? 1 : 0;
        if (anim >= 0) {
            levels_[g].PlayAnimation(anim);
        }
    }
}

void StadiumOverviewScreen::Update() {
    const int32_t top = control.GetTop();
    // The strip shows 14 entries. With 20 of them, top 0 lights only the right arrow, and top 6
    // only the left one, as exactly 14 remain from there.
    arrows_[0].visible = count_ > 0 && top > 0 ? 1 : 0;
    arrows_[1].visible = count_ > 0 && count_ - top > 14 ? 1 : 0;
    MenuListScreen::Update();
}
