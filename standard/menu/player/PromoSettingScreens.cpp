/*
 * Runs the three views of the promotion calendar: the tabs, the half-week list, and the stock and
 * proposal summary. Each screen requests its files in AcquireResources, builds its controls in
 * OnStart and gives everything back in ReleaseResources, which its destructor also calls. The list
 * and the summary can be given data before OnStart: they keep it in plain members, with built_ and
 * made_ guarding the controls, and OnStart then draws what was kept. In the list, record i owns
 * row parts 2i and 2i + 1, one for each promotion slot.
 */
#include "standard/menu/player/PromoSettingScreens.h"

#include <cstdio>

#include "standard/menu/player/PromoCalendar.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTextChars = 18;
constexpr int32_t kNoIcon = 68;
constexpr int32_t kHomeGame = 2;

// Requests a pack or a single file on the screen's heap and adds it to what the screen waits for.
// A null result is not waited for and is handed back as null.
FileBase* Take(MenuScreen& screen, int32_t id, bool pack) {
    HeapScope scope(screen.heap);
    FileBase* f = pack ? ScreenAcquirePack(screen.owner, id, screen.heap)
                       : ScreenAcquireFile(screen.owner, id, screen.heap);
    if (f != nullptr) {
        screen.AddResourceWait(f);
    }
    return f;
}

// Clears the caller's pointer through the reference, so a second release does nothing. That
// matters because ReleaseResources can run on its own and again from the destructor.
void Drop(MenuScreen& screen, FileBase*& file) {
    if (file != nullptr) {
        ScreenReleaseResource(screen.owner, file);
        file = nullptr;
    }
}

// Both layouts have to open. If either fails, the calling OnStart returns before it creates any
// control.
bool OpenSetting(FileBase* pack, CommonPackLayout& layout, CommonPackLayout& parts, CHeap* heap) {
    if (layout.OpenIn(pack, "promo_setting_layout", heap) &&
        parts.OpenIn(pack, "promo_setting_parts", heap)) {
        return true;
    }
    std::fprintf(stderr, "promotion calendar: pack 236 lacks its setting layouts\n");
    return false;
}

// Sub-parts of a half-week row, in the order they are added.
enum RowPart : int32_t {
    kWeek = 0,
    kHalf,
    kLogo,
    kEmblem,
    kGauge,
    kDigit0,
    // The five digits take 5 to 9, so kUnit is 10, kSlot0 is 12 and kRowParts is 13, the size
    // passed to AllocSubParts.
    kUnit = kDigit0 + 5,
    kLevel,
    kSlot0,
    kRowParts
};

}  // namespace

// Promotion 0 is answered without a category lookup, and a category outside 1 to 5 also gives
// kNoIcon. Category 3 gives 57 + 3 = 60.
int32_t PromoCategoryIcon(int32_t promotion) {
    if (promotion == 0) {
        return kNoIcon;
    }
    const int32_t c = sim_promotion_category(promotion);
    return c >= 1 && c <= 5 ? 57 + c : kNoIcon;
}

// ---- PromoSettingTabScreen ----

void PromoSettingTabScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = Take(*this, kPack, true);
    }
}

void PromoSettingTabScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    frame_.Release();
    layout_.Close();
    parts_.Close();
    Drop(*this, pack_);
}

void PromoSettingTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenSetting(pack_, layout_, parts_, heap)) {
        return;
    }
    control.Create(parts_.Item(43), parts_.Set(), Input(), 2060, 1, 0, 3, 0, heap, kTabs);
    control.CreateCarrierLayout(layout_.Item(2), layout_.Set(), 3);
    frame_.Create(parts_.Item(50), parts_.Set(), heap);
    control.CreateCursorFrame(parts_.Item(50), parts_.Set(), 47);
    control.AllocCells(kTabs);
    for (int32_t k = 0; k < kTabs; ++k) {
        control.AddCell(k, 47 + k, nullptr, 47 + k, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
}

// ---- PromoSettingListScreen ----

void PromoSettingListScreen::AcquireResources() {
    // pack_ stands for all three requests: the archives are asked for together with it and dropped
    // together with it, so a repeated call requests nothing twice.
    if (pack_ == nullptr) {
        pack_ = Take(*this, kPack, true);
        emblems_ = Take(*this, kEmblemArchive, false);
        logos_ = Take(*this, kLogoArchive, false);
    }
}

// Releases just the parts that Build created. With made_ at 0, ShowRow leaves the row parts alone
// until the next Build.
void PromoSettingListScreen::ReleaseRows() {
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
}

// Goes from user to used: the control, its rows, the texture sets, the textures whose ids those
// sets were bound to, the layouts, and last the files. The pointers end up null and built_ false,
// so a second call has nothing left to delete.
void PromoSettingListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    ReleaseRows();
    for (int32_t r = 0; r < kRecords; ++r) {
        delete emblemSets_[r];
        delete logoSets_[r];
        emblemSets_[r] = logoSets_[r] = nullptr;
        for (ImageSetTexture* t : {static_cast<ImageSetTexture*>(emblemTextures_[r]),
                                   static_cast<ImageSetTexture*>(logoTextures_[r])}) {
            if (t != nullptr) {
                t->Release();
                delete t;
            }
        }
        emblemTextures_[r] = nullptr;
        logoTextures_[r] = nullptr;
    }
    layout_.Close();
    parts_.Close();
    emblemForm_.Close();
    logoForm_.Close();
    Drop(*this, pack_);
    Drop(*this, emblems_);
    Drop(*this, logos_);
    built_ = false;
}

void PromoSettingListScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenSetting(pack_, layout_, parts_, heap)) {
        return;
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    logoForm_.Open(kCommonPack, "competition_logo_s", heap);
    // Each record has its own emblem and logo texture, because several rows show different clubs
    // and competitions at once. A texture is created before its set, which binds the texture's id.
    for (int32_t r = 0; r < kRecords; ++r) {
        emblemTextures_[r] = new TeamEmblemTextureS;
        emblemTextures_[r]->CreateTexture();
        logoTextures_[r] = new TaikaiLogoTextureS;
        logoTextures_[r]->CreateTexture();
        emblemSets_[r] = new QlvSingleTexture;
        emblemSets_[r]->Bind(emblemTextures_[r]->GetTextureId(), heap);
        logoSets_[r] = new QlvSingleTexture;
        logoSets_[r]->Bind(logoTextures_[r]->GetTextureId(), heap);
    }
    control.Create(layout_.Item(4), layout_.Set(), Input(), 0, kRecords, kEntries, 2, kCancel,
                   heap);
    // The places alternate between 5..8 and 9..12, just as Build attaches the first and second
    // part of each record in turn.
    for (int32_t place : {5, 9, 6, 10, 7, 11, 8, 12}) {
        control.AddRow(place, 0, 0);
    }
    control.CreateScrollBar(13, parts_.Item(131), parts_.Set(), 16, 17, parts_.Item(133),
                            parts_.Set());
    control.CreateArrows(14, parts_.Item(126), parts_.Set(), 15, parts_.Item(126), parts_.Set());
    built_ = true;
    Build();
}

// Switches the list to a tab, clamped by sim_clamped_index. Before OnStart no rows exist, so
// RefreshRows merely fills shows_. Afterwards the rows are rebuilt, since the number of half-weeks
// can differ between tabs, and the old decision is cleared so that it is not taken for a choice in
// the new list.
void PromoSettingListScreen::Fill(int32_t tab, int32_t cursor) {
    tab_ = sim_clamped_index(tab, 3);
    count_ = PromoTabHalfWeeks(records_, tab_);
    cursor_ = cursor;
    if (!built_) {
        RefreshRows(tab_);
        return;
    }
    Build();
    decided = -1;
    decisionFlag = 0;
    // Has to follow Build, which resets the cursor. lastCursor is read back from the control, so
    // it matches the control's own position rather than the requested one.
    control.SetCursor(cursor_);
    lastCursor = control.GetCursor();
}

// Recreates two parts per record: rows_[2r] carries the fixture, the gate and slot 0, rows_[2r +
// 1] carries slot 1. Old parts are released first because the same array is reused.
void PromoSettingListScreen::Build() {
    HeapScope scope(heap);
    control.ResetCursor();
    ReleaseRows();
    for (int32_t r = 0; r < count_; ++r) {
        ListPart& half = rows_[2 * r];
        half.Create(parts_.Item(17), parts_.Set(), heap);
        half.SetCursorLayout(34, parts_.Item(124), parts_.Set());
        half.AllocSubParts(kRowParts);
        // A sub-part's number comes from the order of these calls, not from its layout place: the
        // digits at places 27 to 31 precede the unit at 26. Moving a call means changing RowPart
        // as well.
        half.AddSubPartWithNumber(19, parts_.Item(83), parts_.Set(), 84);
        half.AddSubPartWithNumber(20, parts_.Item(89), parts_.Set(), 90);
        half.AddSubPart(21, logoForm_.FirstItem(), logoSets_[r]);
        half.AddSubPart(22, emblemForm_.Item(4), emblemSets_[r]);
        half.AddSubPartWithNumber(25, parts_.Item(93), parts_.Set(), 103);
        for (int32_t d = 0; d < 5; ++d) {
            half.AddSubPartWithNumber(27 + d, parts_.Item(106), parts_.Set(), 117);
        }
        half.AddSubPartWithNumber(26, parts_.Item(135), parts_.Set(), 137);
        half.AddSubPartWithNumber(32, parts_.Item(119), parts_.Set(), 122);
        half.AddSubPartWithNumber(33, parts_.Item(57), parts_.Set(), kNoIcon);
        half.AllocAttachSlots(16);
        half.AllocTextBoxes(3);
        half.AddEmptyTextBox(23, 24, 0, kTextChars, 0);
        half.AddEmptyTextBox(35, 36, 1, kTextChars, 0);
        half.AddEmptyTextBox(37, 38, 1, kTextChars, 0);
        control.AttachRowPart(&half, 0);
        ListPart& second = rows_[2 * r + 1];
        second.Create(parts_.Item(39), parts_.Set(), heap);
        second.SetCursorLayout(42, parts_.Item(124), parts_.Set());
        second.AllocSubParts(1);
        second.AddSubPartWithNumber(41, parts_.Item(57), parts_.Set(), kNoIcon);
        control.AttachRowPart(&second, 0);
        // Counted record by record, so it covers the parts that exist: after three records it is
        // 6, for rows_[0] to rows_[5].
        made_ = 2 * r + 2;
    }
    RefreshRows(tab_);
}

// Entry 5 is record 2, slot 1. With count_ at 3 the valid entries are 0 to 5; a negative entry or
// kCancel comes back with valid false.
PromoSettingListScreen::RowPlace PromoSettingListScreen::RowAt(int32_t entry) const {
    if (entry < 0 || entry >= 2 * count_) {
        return {false, 0, 0, 0};
    }
    const PromoHalfWeek& r = records_[entry / 2];
    return {true, r.week, r.half, entry % 2};
}

// Works in two stages: it first computes everything into shows_[i], then copies it to the row
// parts if they exist. Shown() therefore has current values even before OnStart.
void PromoSettingListScreen::ShowRow(int32_t i) {
    const PromoHalfWeek& r = records_[i];
    RowShow& s = shows_[i];
    s = RowShow{};
    s.week = 84 + r.week;
    s.half = 90 + r.half;
    s.gauge = 103;
    for (int32_t& d : s.digits) {
        d = 117;
    }
    s.unit = 137;
    s.level = 122;
    s.attendance = -1;
    // An off day skips the fixture lookup, and a match day without a fixture record finds nothing,
    // so both keep the defaults set above and an attendance of -1.
    if (tab_ != kPromoTabOff) {
        int32_t competition = 0;
        const FixtureRecord* f = PromoFixtureOf(r.week, r.half, &competition);
        if (f != nullptr) {
            FixtureCrowd estimate{};
            sim_fixture_crowd_estimate(&estimate, competition, f, 1);
            s.level = PromoLevelIcon(estimate.conditions_word);
            // The gate figures need both the home tab and a venue of kind kHomeGame. Otherwise a
            // fixture sets its level icon alone.
            if (tab_ == kPromoTabHome && estimate.venue_kind == kHomeGame) {
                const PromoGateShow g = PromoGate(estimate.capacity, estimate.step_value,
                                                  estimate.crowd, estimate.extra_crowd);
                s.attendance = g.value;
                s.gauge = g.gauge;
                for (int32_t d = 0; d < 5; ++d) {
                    s.digits[d] = g.digits[d];
                }
                s.unit = 136;
            }
        }
    }
    int32_t ids[2] = {};
    PromoCalendar::Get(ids, sim_state().date.month, r.week, r.half);
    s.slotIcons[0] = PromoCategoryIcon(ids[0]);
    s.slotIcons[1] = PromoCategoryIcon(ids[1]);
    // Record i needs both of its parts: record 2 uses rows 4 and 5, so made_ has to be at least 6.
    if (2 * i + 1 >= made_) {
        return;
    }
    ListPart& half = rows_[2 * i];
    half.SetSubPartNumber(kWeek, s.week);
    half.SetSubPartNumber(kHalf, s.half);
    half.SetSubPartEnabled(kLogo, tab_ != kPromoTabOff ? 1 : 0);
    half.SetSubPartEnabled(kEmblem, tab_ != kPromoTabOff ? 1 : 0);
    if (tab_ != kPromoTabOff) {
        // If an archive is not loaded, the texture is left as it was. After a load the set is
        // bound again to pick up the new image.
        if (FileBase::IsLoaded(logos_)) {
            logoTextures_[i]->LoadFromPack(r.competition, logos_->GetData());
            logoSets_[i]->Rebind();
        }
        if (FileBase::IsLoaded(emblems_)) {
            emblemTextures_[i]->LoadClubEmblemFromPack(r.opponent, emblems_->GetData());
            emblemSets_[i]->Rebind();
        }
        half.SetText(0, ClubNameTable1(r.opponent));
    } else {
        half.SetText(0, u"");
    }
    half.SetSubPartNumber(kGauge, s.gauge);
    for (int32_t d = 0; d < 5; ++d) {
        half.SetSubPartNumber(kDigit0 + d, s.digits[d]);
    }
    half.SetSubPartNumber(kUnit, s.unit);
    half.SetSubPartNumber(kLevel, s.level);
    half.SetSubPartNumber(kSlot0, s.slotIcons[0]);
    rows_[2 * i + 1].SetSubPartNumber(0, s.slotIcons[1]);
}

void PromoSettingListScreen::RefreshRows(int32_t tab) {
    tab_ = sim_clamped_index(tab, 3);
    HeapScope scope(heap);
    for (int32_t i = 0; i < count_; ++i) {
        ShowRow(i);
    }
}

// Lighter than RefreshRows: it rereads the two promotions of each record from the calendar and
// leaves the fixture, crowd estimate and images untouched.
void PromoSettingListScreen::RefreshSlotIcons() {
    for (int32_t i = 0; i < count_; ++i) {
        const PromoHalfWeek& r = records_[i];
        int32_t ids[2] = {};
        PromoCalendar::Get(ids, sim_state().date.month, r.week, r.half);
        RowShow& s = shows_[i];
        s.slotIcons[0] = PromoCategoryIcon(ids[0]);
        s.slotIcons[1] = PromoCategoryIcon(ids[1]);
        if (2 * i + 1 < made_) {
            rows_[2 * i].SetSubPartNumber(kSlot0, s.slotIcons[0]);
            rows_[2 * i + 1].SetSubPartNumber(0, s.slotIcons[1]);
        }
    }
}

// ---- PromoSettingSummaryScreen ----

void PromoSettingSummaryScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = Take(*this, kPack, true);
    }
    names_.Acquire(*this, 370);
    // The index is the table number that ShowProposal receives, so the file order 377, 376, 378
    // matters.
    proposals_[0].Acquire(*this, 377);
    proposals_[1].Acquire(*this, 376);
    proposals_[2].Acquire(*this, 378);
}

void PromoSettingSummaryScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (PanelPart& p : counterPanels_) {
        p.Release();
    }
    layout_.Close();
    parts_.Close();
    names_.Release(*this);
    for (PromoTextFile& f : proposals_) {
        f.Release(*this);
    }
    Drop(*this, pack_);
    built_ = false;
}

void PromoSettingSummaryScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenSetting(pack_, layout_, parts_, heap)) {
        return;
    }
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, 3, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 1);
    control.AllocAttachSlots(10);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(6, 7, 1, kTextChars);
    control.AddEmptyTextBox(9, 7, 1, kTextChars);
    control.AllocPartSlots(2);
    control.AddPartInstance(5, parts_.Item(57), parts_.Set(), kNoIcon);
    control.AddPartInstance(8, parts_.Item(57), parts_.Set(), kNoIcon);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(3, 0);
    control.SetMessageBoxStyle(0, 11);
    control.AllocSubParts(kCategories);
    for (int32_t c = 0; c < kCategories; ++c) {
        PanelPart& p = counterPanels_[c];
        p.Create(parts_.Item(52), parts_.Set(), heap);
        p.AllocSubParts(3);
        p.AddSubPart(54, parts_.Item(57), parts_.Set());
        p.AddSubPart(55, parts_.Item(70), parts_.Set());
        p.AddSubPart(56, parts_.Item(70), parts_.Set());
        control.AddSubPart(11 + c, &p);
    }
    // Has to be set before the two calls below: without it UpdateStock would skip the panels and
    // ShowIcons would return at once.
    built_ = true;
    UpdateStock();
    ShowIcons();
}

// Adds up, per category, the stock of the promotions whose available state is not 0; promotion 0
// means none and is skipped. Category c is stored at index c - 1. Before OnStart the totals and
// digits are still computed, and just the panels are left out.
void PromoSettingSummaryScreen::UpdateStock() {
    for (int32_t c = 1; c <= kCategories; ++c) {
        int32_t total = 0;
        for (int32_t p = 1; p < kSimPromotions; ++p) {
            if (sim_promotion_category(p) == c && sim_schedule_item_state(p).available != 0) {
                total += sim_promotion_stock(p);
            }
        }
        totals_[c - 1] = total;
        counters_[c - 1] = PromoCounter(total, 71, 81);
        if (built_) {
            PanelPart& panel = counterPanels_[c - 1];
            panel.PlaySubPartAnimation(0, 57 + c);
            panel.PlaySubPartAnimation(1, counters_[c - 1].ones);
            panel.PlaySubPartAnimation(2, counters_[c - 1].tens);
        }
    }
}

// Draws the stored proposal. An id of 0 or an unloaded name table gives a blank name, and a
// negative message_ empties the message box.
void PromoSettingSummaryScreen::ShowIcons() {
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    const MessageTable* names = names_.Table();
    for (int32_t k = 0; k < 2; ++k) {
        control.SetText(k, ids_[k] != 0 && names != nullptr
                               ? MessageTable::GetText(names, ids_[k], nullptr)
                               : u"");
        control.PlayPartAnimation(k, icons_[k]);
    }
    control.SetMessageBoxMessage(0, message_ >= 0 ? shownTable_ : nullptr,
                                 message_ >= 0 ? message_ : 0, 0);
}

// Stores the proposal before drawing, so one given before OnStart appears once the controls exist.
// Any table other than 0 or 1 selects the third proposal file.
void PromoSettingSummaryScreen::ShowProposal(int32_t table, const int32_t ids[2], int32_t message) {
    for (int32_t k = 0; k < 2; ++k) {
        ids_[k] = ids[k];
        icons_[k] = PromoCategoryIcon(ids[k]);
    }
    message_ = message;
    shownTable_ = proposals_[table == 0 ? 0 : table == 1 ? 1 : 2].Table();
    ShowIcons();
}

void PromoSettingSummaryScreen::ClearProposal() {
    ids_[0] = ids_[1] = 0;
    icons_[0] = icons_[1] = kNoIcon;
    message_ = -1;
    shownTable_ = nullptr;
    ShowIcons();
}
