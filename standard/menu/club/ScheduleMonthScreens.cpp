/*
 * Runs two grid screens of the schedule area: a selector that shows one month number, and a
 * calendar of one month split into eight steps, where a step is week x 2 + half. For the calendar,
 * Refresh reads the simulation into steps_ and camps_, DrawSteps turns these into marker
 * animations and texts, and ShowPictures picks the textures. OnStart has to build the parts before
 * anything can be drawn, so earlier calls only store their state. The mode calls refresh first and
 * then open cells to the cursor through Apply. Update draws the column frame and the camp pictures
 * after the grid's own update.
 */
#include "standard/menu/club/ScheduleMonthScreens.h"

#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

// Pack 238's "parts": the calendar, item 0, and its parts by step index.
constexpr int32_t kCalendarItem = 0;
// These are the ids of the first step or cell, and the ranges must not run into each other. With
// eight steps the digits end at 420 + 6 x 7 + 5 = 467, just below the competition panels at 470.
constexpr int32_t kCellPart = 100;              // + cell
constexpr int32_t kFixtureTextPart = 300;       // + 2 x step
constexpr int32_t kOpponentTextPart = 320;      // + 2 x step
constexpr int32_t kCompetitionTextPart = 340;   // + 2 x step
constexpr int32_t kPromotionPart = 360;         // + 2 x step + entry
constexpr int32_t kSidePart = 380;              // + step
constexpr int32_t kResultPart = 390;            // + step
constexpr int32_t kColourPart = 400;            // + step
constexpr int32_t kGaugePart = 410;             // + step
constexpr int32_t kDigitPart = 420;             // + 6 x step + digit
constexpr int32_t kCompetitionPanelPart = 470;  // + step
constexpr int32_t kCampPanelPart = 480;         // + step
// Three texts of two parts each take six ids a step, so step 7 ends at 500 + 42 + 4 + 1 = 547,
// below the logos at 550.
constexpr int32_t kCampTextPart = 500;          // + 6 x step + 2 x text
constexpr int32_t kLogoPart = 550;              // + step
constexpr int32_t kEmblemPart = 560;            // + step
constexpr int32_t kCampFlagPart = 570;          // + step of the camp's panel
constexpr int32_t kCampEmblemPart = 580;        // + step of the camp's panel
// The picture frames of the common pack.
constexpr int32_t kCommonPack = 155;
constexpr int32_t kSmallLogoItem = 0;
constexpr int32_t kSmallEmblemItem = 4;
constexpr int32_t kMediumEmblemItem = 2;
constexpr int32_t kFlagItem = 0;
constexpr int32_t kFlags = 126;
// The items of the markers and the column frames.
constexpr int32_t kPromotionItem = 210;
constexpr int32_t kResultItem = 168;
constexpr int32_t kSideItem = 186;
constexpr int32_t kColourItem = 189;
constexpr int32_t kGaugeItem = 235;
constexpr int32_t kDigitItem = 253;
constexpr int32_t kCompetitionPanelItem = 272;
constexpr int32_t kCampPanelItem = 205;
// Indexed by a cell's column in UseFrameOf, so the list needs one item for each column of the
// calendar.
constexpr int32_t kFrameItems[ScheduleCalendar::kColumns] = {199, 201, 203, 266, 268};
constexpr int32_t kMarkerAnimation = 0x10000;
// The month selector's parts.
constexpr int32_t kSelectCellPart = 10;
constexpr int32_t kSelectTextA = 11;
constexpr int32_t kSelectTextB = 12;
constexpr int32_t kSelectCarrierPart = 2;
constexpr int32_t kCalendarCarrierPart = 1;
// Direction modes: L and R for the selector, the grid by columns for the calendar.
constexpr int32_t kDirectionLR = 1;
constexpr int32_t kDirectionGrid = 5;
// Text boxes of a step: fixture, opponent, competition panel, then the camp panel's three.
constexpr int32_t kTextsPerStep = 6;
constexpr int32_t kTextChars = 24;
constexpr int32_t kPromotionKinds = 4;
constexpr int32_t kFriendly = 23;
constexpr int32_t kGateSideAndAttendance = 2;
constexpr int32_t kGateSide = 3;

// The shootout counts as extra goals, which is enough to decide a winner: 1-1 with a shootout of
// 4-3 gives 5 against 4. The sum is for comparing the sides and is not a score to display.
int32_t GoalSum(const uint8_t goals[4], uint8_t shootout) {
    return goals[0] + goals[1] + goals[2] + goals[3] + shootout;
}

// Splits the step back into week and half: step 5 is week 2, half 1, both counted from 0.
const CalendarStep* StepRecord(int32_t month, int32_t step) {
    return reinterpret_cast<const CalendarStep*>(sim_calendar_step(month, step / 2, step % 2));
}

}  // namespace

// ---- the month selector ----

ScheduleMonthSelectScreen::~ScheduleMonthSelectScreen() {
    ScheduleMonthSelectScreen::ReleaseResources();
}

void ScheduleMonthSelectScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

void ScheduleMonthSelectScreen::ReleaseResources() {
    // The grid was created from items and textures of parts_, which in turn was opened from the
    // pack, so the release runs from the user back to the source.
    control.Release();
    parts_.Close();
    layout_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void ScheduleMonthSelectScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "schedule: pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    control.Create(parts_.Item(kItem), parts_.Set(), Input(),
                   GridControl::kFlagNoDecide | GridControl::kFlagNoCancel, kDirectionLR, month_,
                   -1, 0, heap, 1);
    control.CreateCarrierLayout(layout_.FirstItem(), layout_.Set(), kSelectCarrierPart);
    control.AllocCells(kMonths);
    for (int32_t m = 0; m < kMonths; ++m) {
        // Every month is given the same part, so the selector has a single visible cell and
        // ShowMonth changes the text in it.
        control.AddCell(m, kSelectCellPart, nullptr, kSelectCellPart, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(kSelectTextA, kSelectTextB, 0, 4);
    // Needs the text box added just above, since ShowMonth writes to box 0.
    ShowMonth(month_);
}

void ScheduleMonthSelectScreen::SetCursor(int32_t index) {
    sim_clamp_index(index, kMonths);
    MenuGridScreen::SetCursor(index);
    // Set here directly, so month_ and the text match the new cursor without relying on
    // OnCursorMoved being called for it.
    ShowMonth(index);
}

int32_t ScheduleMonthSelectScreen::Month() const {
    return month_;
}

void ScheduleMonthSelectScreen::OnCursorMoved(int32_t cursor) {
    // A cursor value outside the months leaves both month_ and the shown number as they were.
    if (sim_is_index(cursor, kMonths)) {
        ShowMonth(cursor);
    }
}

// Keeps month_ and the visible text in step. Months count from 0 and are shown from 1, so month 0
// reads "1" and month 11 reads "12".
void ScheduleMonthSelectScreen::ShowMonth(int32_t month) {
    month_ = month;
    char16_t text[8] = {};
    FormatInt(text, 8, month + 1);
    control.SetText(0, text);
}

// ---- the month calendar ----

struct ScheduleMonthScreen::Parts {
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kMarkers = kSteps * 17 + 1;
    // Owns the markers made by AddMarker; the named arrays below only point into this list.
    // OnStart makes 14 a step and BuildPictures two more, so 16 x 8 = 128 entries fit in the 137
    // places. AddMarker does not check the bound, so a new kind of marker has to be counted in
    // kMarkers.
    StatePart* markers[kMarkers] = {};
    int32_t count = 0;
    // Owned apart from the list, because it is deleted and made anew whenever the cursor changes
    // column.
    StatePart* frame = nullptr;
    // Found inside the grid's main object and not owned; it marks the cell at which the frame is
    // drawn.
    QlvPart* frameAnchor = nullptr;
    StatePart* promotion[kSteps][2] = {};
    StatePart* side[kSteps] = {};
    StatePart* result[kSteps] = {};
    StatePart* colour[kSteps] = {};
    StatePart* gauge[kSteps] = {};
    StatePart* digits[kSteps][6] = {};
    StatePart* panel[kSteps] = {};
    StatePart* camp[kSteps] = {};
};

// The textures and their bindings; the step pictures are the grid's fixed parts, the camp
// pictures the screen draws at their camps' panels.
struct ScheduleMonthScreen::Pictures {
    TaikaiLogoTextureS logos[kSteps];
    TeamEmblemTextureS emblems[kSteps];
    NationFlagTextureL flags[2];
    TeamEmblemTextureM partners[2];
    // Each set binds the texture of the same index above it and is allocated separately, so Free
    // deletes the sets one by one.
    QlvSingleTexture* logoSets[kSteps] = {};
    QlvSingleTexture* emblemSets[kSteps] = {};
    QlvSingleTexture* flagSets[2] = {};
    QlvSingleTexture* partnerSets[2] = {};
    // The logo and emblem parts come from AddMarker and are therefore freed with the marker list,
    // not by Free.
    StatePart* logoParts[kSteps] = {};
    StatePart* emblemParts[kSteps] = {};
    // These are not fixed parts of the grid, so the screen itself creates, layers, draws, submits
    // and deletes them.
    StatePart* flagParts[2] = {};
    StatePart* partnerParts[2] = {};
    // The index last asked for in each texture, -1 for none. ShowPictures compares against it to
    // avoid loading the same picture again.
    int32_t logoAt[kSteps] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t emblemAt[kSteps] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t flagAt[2] = {-1, -1};
    int32_t partnerAt[2] = {-1, -1};
    // Set when a load is started and cleared by DrawCampPictures when the load has ended; the
    // picture stays hidden in between.
    bool loading[2][2] = {};  // camp, flag or emblem
    // The step at whose panel the pictures of camp k are drawn, or -1 to hide them.
    int32_t campStep[2] = {-1, -1};

    void Free(CHeap* heap) {
        HeapScope scope(heap);
        // Only the four camp parts are deleted here. Deleting the logo or emblem parts as well
        // would free them twice, since FreeParts walks the marker list afterwards.
        for (StatePart** p : {&flagParts[0], &flagParts[1], &partnerParts[0], &partnerParts[1]}) {
            if (*p != nullptr) {
                (*p)->Release();
                delete *p;
                *p = nullptr;
            }
        }
        for (QlvSingleTexture** sets : {logoSets, emblemSets}) {
            for (int32_t s = 0; s < kSteps; ++s) {
                delete sets[s];
                sets[s] = nullptr;
            }
        }
        for (int32_t k = 0; k < 2; ++k) {
            delete flagSets[k];
            delete partnerSets[k];
            flagSets[k] = partnerSets[k] = nullptr;
        }
    }
};

ScheduleMonthScreen::~ScheduleMonthScreen() {
    ScheduleMonthScreen::ReleaseResources();
}

void ScheduleMonthScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    emblemFile_ = ScreenAcquireFile(owner, kSmallEmblems, heap);
    logoFile_ = ScreenAcquireFile(owner, kSmallLogos, heap);
    for (FileBase* f : {pack_, emblemFile_, logoFile_}) {
        // A file that could not be taken is left off the wait list; ShowPictures later tests
        // whether the logo and emblem files have loaded before showing their parts.
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void ScheduleMonthScreen::FreeParts() {
    HeapScope scope(heap);
    if (pictures_ != nullptr) {
        pictures_->Free(heap);
        FreePictureBlock(pictures_);
    }
    // Makes the call repeatable: the destructor may come here after ReleaseResources has already
    // freed everything.
    if (drawn_ == nullptr) {
        return;
    }
    // This also frees the logo and emblem parts, which BuildPictures put in the same list.
    for (int32_t i = 0; i < drawn_->count; ++i) {
        drawn_->markers[i]->Release();
        delete drawn_->markers[i];
    }
    if (drawn_->frame != nullptr) {
        drawn_->frame->Release();
        delete drawn_->frame;
    }
    delete drawn_;
    drawn_ = nullptr;
}

void ScheduleMonthScreen::ReleaseResources() {
    // The grid refers to the markers as its fixed parts, so it is released before FreeParts
    // deletes them and before the layouts they were made from are closed.
    control.Release();
    FreeParts();
    parts_.Close();
    layout_.Close();
    emblemForm_.Close();
    logoForm_.Close();
    flagForm_.Close();
    for (FileBase** f : {&pack_, &emblemFile_, &logoFile_}) {
        ScreenReleaseResource(owner, *f);
        *f = nullptr;
    }
    // From here on DrawSteps returns at once, so state can still be set on the released screen
    // without touching its parts.
    built_ = false;
    // Forgetting the column makes the next UseFrameOf build a frame. With the old value kept, a
    // restart in the same column would return early and leave no frame.
    frameColumn_ = -1;
}

// Builds the grid first, then the markers, then the pictures, and only at the end draws the stored
// state. The order matters: AddMarker needs both the grid and drawn_, and BuildPictures uses
// AddMarker.
void ScheduleMonthScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "schedule: pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    control.Create(parts_.Item(kCalendarItem), parts_.Set(), Input(), 0, kDirectionGrid, 0,
                   kBackedOut, 0, heap, ScheduleCalendar::kColumns);
    control.CreateCarrierLayout(layout_.FirstItem(), layout_.Set(), kCalendarCarrierPart);
    control.AllocCells(ScheduleCalendar::kCells);
    for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
        control.AddCell(c, kCellPart + c, nullptr, kCellPart + c, 0);
    }
    // Six attach slots and six text boxes a step, 48 of each for the whole calendar.
    control.AllocAttachSlots(kSteps * kTextsPerStep);
    control.AllocTextBoxes(kSteps * kTextsPerStep);
    drawn_ = new Parts;
    // The markers are the grid's fixed parts, drawn at their anchors.
    control.AllocFixedParts(Parts::kMarkers);
    auto make = [&](int32_t item, int32_t part) {
        return AddMarker(parts_.Item(item), parts_.Set(), part);
    };
    // frameColumn_ is -1 at this point, so cell 0 makes the first column frame.
    UseFrameOf(0);
    for (int32_t s = 0; s < kSteps; ++s) {
        control.AddEmptyTextBox(kFixtureTextPart + 2 * s, kFixtureTextPart + 2 * s + 1, 0,
                                kTextChars);
        control.AddEmptyTextBox(kOpponentTextPart + 2 * s, kOpponentTextPart + 2 * s + 1, 0,
                                kTextChars);
        control.AddEmptyTextBox(kCompetitionTextPart + 2 * s, kCompetitionTextPart + 2 * s + 1, 0,
                                kTextChars);
        for (int32_t t = 0; t < 3; ++t) {
            // Step 1, text 2 gives 500 + 6 + 4 = 510, and its second part is 511.
            const int32_t a = kCampTextPart + kTextsPerStep * s + 2 * t;
            control.AddEmptyTextBox(a, a + 1, 0, kTextChars);
        }
        drawn_->panel[s] = make(kCompetitionPanelItem, kCompetitionPanelPart + s);
        drawn_->camp[s] = make(kCampPanelItem, kCampPanelPart + s);
        for (int32_t e = 0; e < 2; ++e) {
            drawn_->promotion[s][e] = make(kPromotionItem, kPromotionPart + 2 * s + e);
        }
        drawn_->side[s] = make(kSideItem, kSidePart + s);
        drawn_->result[s] = make(kResultItem, kResultPart + s);
        drawn_->colour[s] = make(kColourItem, kColourPart + s);
        drawn_->gauge[s] = make(kGaugeItem, kGaugePart + s);
        for (int32_t d = 0; d < 6; ++d) {
            drawn_->digits[s][d] = make(kDigitItem, kDigitPart + 6 * s + d);
        }
    }
    BuildPictures();
    // Has to be set before Refresh, whose DrawSteps call does nothing until the parts are built.
    built_ = true;
    Refresh();
    // Passes the screen's own array, so cells chosen before the start are now put into effect on
    // the new grid. The cursor is not moved.
    Apply(enabled_, false);
}

// Creates a part that starts hidden, hands it to the grid as a fixed part under the given id and
// records it for FreeParts. DrawSteps and ShowPictures enable it when there is something to show.
StatePart* ScheduleMonthScreen::AddMarker(const uint8_t* item, const QlvTextureSet* set,
                                          int32_t part) {
    auto* p = new StatePart;
    p->Create(item, set, heap);
    p->SetEnabled(0);
    control.AddFixedPart(part, p);
    drawn_->markers[drawn_->count++] = p;
    return p;
}

// Creates the textures, their sets and the parts that show them. If no block can be had, pictures_
// stays null and the other methods skip the pictures, so the calendar still works with markers and
// texts.
void ScheduleMonthScreen::BuildPictures() {
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    logoForm_.Open(kCommonPack, "competition_logo_s", heap);
    flagForm_.Open(kCommonPack, "country_flag_l", heap);
    pictures_ = NewPictureBlock<Pictures>();
    if (pictures_ == nullptr) {
        std::fprintf(stderr, "schedule: no room for the calendar's pictures\n");
        return;
    }
    Pictures& p = *pictures_;
    // The texture has to exist before its id can be bound. The caller keeps the returned set,
    // which Pictures::Free deletes.
    auto bind = [&](ImageSetTexture& t) {
        t.CreateTexture();
        auto* set = new QlvSingleTexture;
        set->Bind(t.GetTextureId(), heap);
        return set;
    };
    for (int32_t s = 0; s < kSteps; ++s) {
        p.logoSets[s] = bind(p.logos[s]);
        p.emblemSets[s] = bind(p.emblems[s]);
        p.logoParts[s] = AddMarker(logoForm_.Item(kSmallLogoItem), p.logoSets[s], kLogoPart + s);
        p.emblemParts[s] =
            AddMarker(emblemForm_.Item(kSmallEmblemItem), p.emblemSets[s], kEmblemPart + s);
    }
    for (int32_t k = 0; k < 2; ++k) {
        p.flagSets[k] = bind(p.flags[k]);
        p.partnerSets[k] = bind(p.partners[k]);
        p.flagParts[k] = new StatePart;
        p.flagParts[k]->Create(flagForm_.Item(kFlagItem), p.flagSets[k], heap);
        p.partnerParts[k] = new StatePart;
        p.partnerParts[k]->Create(emblemForm_.Item(kMediumEmblemItem), p.partnerSets[k], heap);
        for (StatePart* part : {p.flagParts[k], p.partnerParts[k]}) {
            part->SetEnabled(0);
            // The grid does not know these parts, so they take the layer here and later through
            // SetSortLayer.
            part->SetLayer(static_cast<uint8_t>(sortLayer));
        }
    }
}

// Brings the textures in line with steps_ and camps_. Logos and club emblems come straight from
// the loaded packs, while the camps' flags and partner emblems are only requested here and
// finished in DrawCampPictures.
void ScheduleMonthScreen::ShowPictures() {
    if (pictures_ == nullptr) {
        return;
    }
    HeapScope scope(heap);
    Pictures& p = *pictures_;
    const void* logos = FileBase::IsLoaded(logoFile_) ? logoFile_->GetData() : nullptr;
    const void* emblems = FileBase::IsLoaded(emblemFile_) ? emblemFile_->GetData() : nullptr;
    auto show = [](StatePart* part, bool shown) {
        part->SetEnabled(shown ? 1 : 0);
        if (shown) {
            part->PlayAnimation(kMarkerAnimation);
        }
    };
    for (int32_t s = 0; s < kSteps; ++s) {
        const StepShow& st = steps_[s];
        // A negative index means no logo. An index equal to the last one keeps the texture, so a
        // redraw of the same month loads nothing.
        if (st.logo >= 0 && st.logo != p.logoAt[s]) {
            p.logos[s].LoadFromPack(st.logo, logos);
            RebindPicture(p.logoSets[s], p.logos[s]);
            p.logoAt[s] = st.logo;
        }
        if (st.emblem >= 0 && st.emblem != p.emblemAt[s]) {
            p.emblems[s].LoadClubEmblemFromPack(st.emblem, emblems);
            RebindPicture(p.emblemSets[s], p.emblems[s]);
            p.emblemAt[s] = st.emblem;
        }
        // The part is shown only if the step has a logo and the logo file has loaded.
        show(p.logoParts[s], st.logo >= 0 && logos != nullptr);
        show(p.emblemParts[s], st.emblem >= 0 && emblems != nullptr);
    }
    for (int32_t k = 0; k < 2; ++k) {
        const CampShow& c = camps_[k];
        // Camp 0 means that this entry is empty; a step outside the month has no panel to draw at.
        const bool shown = c.camp != 0 && sim_is_index(c.step, kSteps);
        p.campStep[k] = shown ? c.step : -1;
        // What was loaded stays remembered, so a camp with the same flag and partner can return
        // without a new load.
        if (!shown) {
            continue;
        }
        // Loaded again only when the camp's kind or partner changed since the last draw.
        if (c.flag != p.flagAt[k]) {
            p.flags[k].Load(c.flag, heap);
            p.flagAt[k] = c.flag;
            p.loading[k][0] = true;
        }
        if (c.partner != p.partnerAt[k]) {
            p.partners[k].LoadClubEmblem(c.partner, heap);
            p.partnerAt[k] = c.partner;
            p.loading[k][1] = true;
        }
    }
}

// Finishes the pending loads, then draws each camp's flag and partner emblem at the anchor parts
// of its start step. For a camp at step 4 these are parts 574 and 584 of the grid's main object.
void ScheduleMonthScreen::DrawCampPictures() {
    if (pictures_ == nullptr || drawn_ == nullptr) {
        return;
    }
    Pictures& p = *pictures_;
    DrawObjectQlvBase* main = const_cast<DrawObjectQlvBase*>(control.Main());
    for (int32_t k = 0; k < 2; ++k) {
        ImageSetTexture* textures[2] = {&p.flags[k], &p.partners[k]};
        StatePart* parts[2] = {p.flagParts[k], p.partnerParts[k]};
        QlvSingleTexture* sets[2] = {p.flagSets[k], p.partnerSets[k]};
        const int32_t anchors[2] = {kCampFlagPart, kCampEmblemPart};
        for (int32_t i = 0; i < 2; ++i) {
            // Polled even while the camp is hidden, so that a load begun for one month still ends
            // after the calendar has moved to another.
            if (p.loading[k][i]) {
                const int32_t done = i == 0 ? p.flags[k].PollLoad() : p.partners[k].PollLoad();
                // The wait is over when PollLoad reports a result or no file is pending. The set
                // is bound again only now, because the load may have changed the texture.
                if (done != 0 || textures[i]->pendingFile == nullptr) {
                    p.loading[k][i] = false;
                    RebindPicture(sets[i], *textures[i]);
                }
            }
            const int32_t step = p.campStep[k];
            QlvPart* anchor =
                step >= 0 && main != nullptr ? main->FindPartById(anchors[i] + step) : nullptr;
            const bool shown = anchor != nullptr && !p.loading[k][i];
            parts[i]->SetEnabled(shown ? 1 : 0);
            // This branch leaves before the transform is pushed, so every push below has its pop.
            if (!shown || gDraw2DContext == nullptr) {
                // Drawn hidden: the part submits nothing until it shows again.
                parts[i]->Draw();
                continue;
            }
            gDraw2DContext->PushTransform();
            // The picture follows the anchor's whole drawn state, unlike the column frame, which
            // takes only a position.
            gDraw2DContext->SetTransform(anchor->GetDrawnState(), 255);
            parts[i]->SetPriority(anchor->GetSortByte(0));
            parts[i]->Draw();
            // A true result restarts the animation, so it loops for as long as the picture is
            // shown.
            if (parts[i]->Update(0)) {
                parts[i]->Restart();
            }
            gDraw2DContext->PopTransform();
        }
    }
}

// Moves the column frame to a cell. The anchor is looked up on each call, but the frame part is
// made again only when the column differs; going from one week to another in the same column keeps
// the part and its running animation. A cell outside the grid changes nothing.
void ScheduleMonthScreen::UseFrameOf(int32_t cell) {
    if (drawn_ == nullptr || !sim_is_index(cell, ScheduleCalendar::kCells)) {
        return;
    }
    DrawObjectQlvBase* main = const_cast<DrawObjectQlvBase*>(control.Main());
    drawn_->frameAnchor = main != nullptr ? main->FindPartById(kCellPart + cell) : nullptr;
    const int32_t column = DecodeCell(cell).column;
    if (column == frameColumn_) {
        return;
    }
    HeapScope scope(heap);
    frameColumn_ = column;
    if (drawn_->frame != nullptr) {
        drawn_->frame->Release();
        delete drawn_->frame;
    }
    drawn_->frame = new StatePart;
    drawn_->frame->Create(parts_.Item(kFrameItems[column]), parts_.Set(), heap);
    // Each new frame needs the current layer, since SetSortLayer reached only the frame that
    // existed when it was called.
    drawn_->frame->SetLayer(static_cast<uint8_t>(sortLayer));
}

void ScheduleMonthScreen::Update() {
    // The grid goes first, because the two calls below read its cursor and the positions of its
    // parts.
    MenuGridScreen::Update();
    if (state == kStarted) {
        DrawColumnFrame();
        DrawCampPictures();
    }
}

void ScheduleMonthScreen::DrawColumnFrame() {
    if (drawn_ == nullptr || gDraw2DContext == nullptr) {
        return;
    }
    // Read again on each update, so the frame also follows cursor moves that did not pass through
    // OnCursorMoved.
    UseFrameOf(control.GetCursor());
    StatePart* frame = drawn_->frame;
    const QlvPart* anchor = drawn_->frameAnchor;
    if (frame == nullptr || anchor == nullptr) {
        return;
    }
    // The frame is hidden while the cursor is inactive.
    frame->SetEnabled(TestFlags(kFlagCursorInactive) ? 0 : 1);
    // Like the grid's own cursor frame: placed at the cell, not tinted by it.
    float x = 0, y = 0;
    anchor->GetPosition(&x, &y);
    gDraw2DContext->PushTransform();
    // Clears the transform in effect so that the position is applied alone; the pop below brings
    // the old one back.
    gDraw2DContext->ResetTransform();
    gDraw2DContext->Translate(x, y);
    frame->SetPriority(anchor->GetSortByte(0));
    frame->Draw();
    if (frame->Update(0)) {
        frame->Restart();
    }
    gDraw2DContext->PopTransform();
}

// The markers are submitted with the grid as its fixed parts. The frame and the camp pictures are
// not part of it and have to be submitted here.
void ScheduleMonthScreen::DrawContents() {
    MenuGridScreen::DrawContents();
    if (drawn_ == nullptr) {
        return;
    }
    if (drawn_->frame != nullptr) {
        drawn_->frame->Submit();
    }
    if (pictures_ != nullptr) {
        for (int32_t k = 0; k < 2; ++k) {
            pictures_->flagParts[k]->Submit();
            pictures_->partnerParts[k]->Submit();
        }
    }
}

// Passes the layer on to the parts the grid does not hold. Without this they would stay on the old
// layer when the screen moves.
void ScheduleMonthScreen::SetSortLayer(int32_t layer) {
    MenuGridScreen::SetSortLayer(layer);
    if (drawn_ == nullptr) {
        return;
    }
    if (drawn_->frame != nullptr) {
        drawn_->frame->SetLayer(static_cast<uint8_t>(layer));
    }
    if (pictures_ != nullptr) {
        for (int32_t k = 0; k < 2; ++k) {
            pictures_->flagParts[k]->SetLayer(static_cast<uint8_t>(layer));
            pictures_->partnerParts[k]->SetLayer(static_cast<uint8_t>(layer));
        }
    }
}

void ScheduleMonthScreen::OnCursorMoved(int32_t cursor) {
    UseFrameOf(cursor);
}

// Stores today's step and the month to display, each held within its range. Nothing is redrawn;
// the new month appears with the next Refresh. SetCancelMode uses the date to tell coming steps
// from past ones.
void ScheduleMonthScreen::SetDate(int32_t month, int32_t week, int32_t half, int32_t shownMonth) {
    month_ = sim_clamped_index(month, 12);
    week_ = sim_clamped_index(week, 4);
    half_ = sim_clamped_index(half, 2);
    shown_ = sim_clamped_index(shownMonth, 12);
}

void ScheduleMonthScreen::SetShownMonth(int32_t month) {
    shown_ = sim_clamped_index(month, 12);
}

// The pointers are those of the last Refresh; a step without a match gives null, as does a step
// out of range.
const FixtureRecord* ScheduleMonthScreen::FixtureAt(int32_t step) const {
    return sim_is_index(step, kSteps) ? fixtures_[step] : nullptr;
}

const ImageSetTexture* ScheduleMonthScreen::StepLogo(int32_t step) const {
    return pictures_ != nullptr && sim_is_index(step, kSteps) ? &pictures_->logos[step] : nullptr;
}

const ImageSetTexture* ScheduleMonthScreen::StepEmblem(int32_t step) const {
    return pictures_ != nullptr && sim_is_index(step, kSteps) ? &pictures_->emblems[step] : nullptr;
}

const ImageSetTexture* ScheduleMonthScreen::CampFlag(int32_t k) const {
    // Any k other than 1 selects the first camp, so the index cannot leave the two entries.
    return pictures_ != nullptr ? &pictures_->flags[k == 1 ? 1 : 0] : nullptr;
}

const ImageSetTexture* ScheduleMonthScreen::CampEmblem(int32_t k) const {
    return pictures_ != nullptr ? &pictures_->partners[k == 1 ? 1 : 0] : nullptr;
}

int32_t ScheduleMonthScreen::CampFlagLoaded(int32_t k) const {
    return pictures_ != nullptr ? pictures_->flagAt[k == 1 ? 1 : 0] : -1;
}

int32_t ScheduleMonthScreen::CampEmblemLoaded(int32_t k) const {
    return pictures_ != nullptr ? pictures_->partnerAt[k == 1 ? 1 : 0] : -1;
}

// Rebuilds steps_ and camps_ for the shown month from the simulation and draws them. The three
// skip values together name one promotion entry to leave out: week 2, half 1, entry 0 hides the
// first promotion of step 5.
void ScheduleMonthScreen::Refresh(int32_t skipWeek, int32_t skipHalf, int32_t skipEntry) {
    view_ = ScheduleMonthView::Load(shown_);
    int32_t competitions[kSteps] = {};
    sim_month_fixtures(competitions, fixtures_, shown_);
    const int32_t own = sim_state().own.club_record.club_id;
    for (int32_t s = 0; s < kSteps; ++s) {
        StepShow show;
        // Set by ShowCompetitionSteps and not found in the data read here, so it is carried over;
        // otherwise each refresh would close the competition panels.
        show.competitionPanel = steps_[s].competitionPanel;
        const CalendarStep* record = StepRecord(shown_, s);
        for (int32_t e = 0; e < 2; ++e) {
            const int32_t item = record->schedule[e].item;
            const bool skipped = s / 2 == skipWeek && s % 2 == skipHalf && e == skipEntry;
            if (item != 0 && !skipped) {
                int32_t kind = 0;
                // Copied byte by byte because the entry is addressed as raw bytes; the kind is
                // then held to the four promotion marks.
                std::memcpy(&kind, sim_master38_entry(item) + 4, sizeof kind);
                sim_clamp_index(kind, kPromotionKinds);
                show.promotion[e] = kPromotionMarkFirst + kind;
            }
        }
        const FixtureRecord* f = fixtures_[s];
        if (f == nullptr) {
            // No match is set, but the step is marked for a competition: its name and logo appear
            // without opponent, side or result.
            if (view_.markCompetition[s] != 0) {
                show.competition = view_.markCompetition[s];
                show.fixtureText = SysMsgTable12Text(show.competition);
                show.logo = CompetitionLogoIndex(show.competition);
            }
        } else if (view_.campAt[s] == 0) {
            // Reached only when no camp covers the step. A match during a camp fills in nothing,
            // so the step keeps its empty defaults apart from promotions and the competition
            // panel.
            show.competition = competitions[s];
            show.fixtureText = SysMsgTable12Text(show.competition);
            const int32_t side = sim_fixture_own_side(f);
            // Side 0 means the own club plays at home, so the opponent is the away club; otherwise
            // it is the home club.
            show.opponent = side == 0 ? f->away : f->home;
            show.opponentText = ClubNameTable1(show.opponent);
            show.logo = CompetitionLogoIndex(show.competition);
            show.emblem = show.opponent;
            FixtureCrowd crowd{};
            sim_fixture_crowd_estimate(&crowd, show.competition, f, 1);
            // The home or away mark is shown for two venue kinds, but the attendance further down
            // for only one of them.
            if (crowd.venue_kind == kGateSideAndAttendance || crowd.venue_kind == kGateSide) {
                show.side = side == 0 ? kSideHome : kSideAway;
            }
            // An outcome of 0 leaves the result unset, so no win, draw or loss mark appears.
            if (f->outcome != 0) {
                const int32_t home = GoalSum(f->home_goals, f->home_shootout);
                const int32_t away = GoalSum(f->away_goals, f->away_shootout);
                // Swaps the totals to the own club's view: an away match that ends 1-2 gives mine
                // 2 and theirs 1, a win.
                const int32_t mine = side == 0 ? home : away;
                const int32_t theirs = side == 0 ? away : home;
                show.result =
                    mine > theirs ? kResultWin : (mine < theirs ? kResultLoss : kResultDraw);
            }
            if (crowd.venue_kind == kGateSideAndAttendance) {
                show.colour = sim_club_kit_color(own, 0);
                // The step value is passed only for a match with an outcome; before that, 0 takes
                // its place.
                const ScheduleCalendar::Attendance a = ScheduleCalendar::AttendanceOf(
                    crowd.capacity, f->outcome != 0 ? crowd.step_value : 0,
                    crowd.crowd + crowd.extra_crowd);
                show.attendance = a.value;
                show.gauge = a.gauge;
                std::memcpy(show.digits, a.digits, sizeof show.digits);
            }
        }
        steps_[s] = show;
    }
    MonthCamp camps[2] = {};
    const int32_t n = sim_month_camps(camps, shown_);
    for (int32_t k = 0; k < 2; ++k) {
        CampShow c;
        // Entries past the number of camps found, or with an id out of range, keep the defaults of
        // an empty CampShow.
        if (k < n && sim_is_index(camps[k].camp_id, 22)) {
            c.camp = camps[k].camp_id;
            // The start week is reduced to a week of the month: week 9, half 1 gives 1 x 2 + 1 =
            // step 3. The panel stands at the camp's first step only.
            c.step = (camps[k].start_week % 4) * 2 + camps[k].start_half % 2;
            c.country = sim_camp_master(c.camp)->domestic;
            c.animation = c.country == 1 ? kCampDomestic : kCampOverseas;
            c.flag = sim_clamped_index(c.country, kFlags);
            // The camp's closing match: competition, home, away (the partner).
            std::memcpy(&c.partner, camps[k].end_match + 8, sizeof c.partner);
        }
        camps_[k] = c;
    }
    DrawSteps();
}

// Puts the stored state on the grid without reading the simulation again. Values left over from
// the previous month are cleared by writing every marker and text, including the empty ones.
void ScheduleMonthScreen::DrawSteps() {
    if (!built_ || drawn_ == nullptr) {
        return;
    }
    auto show = [](StatePart* p, int32_t animation) {
        if (p == nullptr) {
            return;
        }
        // A negative animation number means hidden, which is how the step fields say that there is
        // nothing to show.
        p->SetEnabled(animation >= 0 ? 1 : 0);
        if (animation >= 0) {
            p->PlayAnimation(animation);
        }
    };
    for (int32_t s = 0; s < kSteps; ++s) {
        const StepShow& st = steps_[s];
        for (int32_t e = 0; e < 2; ++e) {
            show(drawn_->promotion[s][e], st.promotion[e]);
        }
        show(drawn_->side[s], st.side);
        show(drawn_->result[s], st.result);
        show(drawn_->colour[s], st.colour >= 0 ? kMarkerAnimation : -1);
        show(drawn_->gauge[s], st.gauge);
        for (int32_t d = 0; d < 6; ++d) {
            show(drawn_->digits[s][d], st.digits[d]);
        }
        show(drawn_->panel[s], st.competitionPanel ? kMarkerAnimation : -1);
        control.SetText(kTextsPerStep * s, st.fixtureText != nullptr ? st.fixtureText : u"");
        control.SetText(kTextsPerStep * s + 1, st.opponentText != nullptr ? st.opponentText : u"");
        control.SetText(kTextsPerStep * s + 2, st.competitionPanel ? CompetitionText(s) : u"");
        // Camp panels and texts are cleared for all steps first. The loop over the camps below
        // then fills the steps where one starts, so it has to come after this one.
        show(drawn_->camp[s], -1);
        for (int32_t t = 0; t < 3; ++t) {
            control.SetText(kTextsPerStep * s + 3 + t, u"");
        }
    }
    for (const CampShow& c : camps_) {
        if (c.camp == 0 || !sim_is_index(c.step, kSteps)) {
            continue;
        }
        show(drawn_->camp[c.step], c.animation);
        // For a camp at step 5 the base is 6 x 5 + 3 = 33, and boxes 33, 34 and 35 take country,
        // place and partner.
        const int32_t base = kTextsPerStep * c.step + 3;
        control.SetText(base, SysMsgTable0Text(c.country));
        control.SetText(base + 1, SysMsgTable13Text(sim_camp_master(c.camp)->place));
        control.SetText(base + 2, ClubNameTable2(c.partner));
    }
    // Comes last and handles the pictures from the same steps_ and camps_, so they change together
    // with the markers.
    ShowPictures();
}

// Gives the text for an open competition panel. Weeks count from 0 here, so with competition 13
// step 3 is still named 13 and step 4 is named 14.
const char16_t* ScheduleMonthScreen::CompetitionText(int32_t step) const {
    if (competitionShown_ == 0) {
        return u"";
    }
    // Competition 13 is named as its second part in weeks 2 and 3.
    const int32_t named = competitionShown_ == 13 && step / 2 >= 2 ? 14 : competitionShown_;
    return SysMsgTable12Text(named);
}

// Opens the panels at the steps of a competition in the given month; competition 0 closes them
// all. Only the panel flags change, so a redraw is enough and no Refresh is made.
void ScheduleMonthScreen::ShowCompetitionSteps(int32_t competition, int32_t month) {
    competitionShown_ = competition;
    int32_t marks[kSteps] = {};
    if (competition != 0) {
        sim_competition_month_steps(marks, competition, sim_clamped_index(month, 12));
    }
    for (int32_t s = 0; s < kSteps; ++s) {
        steps_[s].competitionPanel = competition != 0 && marks[s] != 0;
    }
    DrawSteps();
}

bool ScheduleMonthScreen::IsCellEnabled(int32_t cell) const {
    return sim_is_index(cell, ScheduleCalendar::kCells) && enabled_[cell];
}

int32_t ScheduleMonthScreen::EnabledCount() const {
    int32_t n = 0;
    for (bool e : enabled_) {
        n += e ? 1 : 0;
    }
    return n;
}

// Makes the given cells the selectable ones and, if asked, moves the cursor to the first of them
// in cell order. Returns 1 when no cell is enabled, in which case the cursor stays put, and 0
// otherwise.
int32_t ScheduleMonthScreen::Apply(const bool enabled[ScheduleCalendar::kCells], bool toFirst) {
    // OnStart passes enabled_ itself, and memcpy must not be given overlapping memory.
    if (enabled != enabled_) {
        std::memcpy(enabled_, enabled, sizeof enabled_);
    }
    for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
        control.SetCellDisabled(c, enabled_[c] ? 0 : 1);
    }
    if (EnabledCount() == 0) {
        return 1;
    }
    if (toFirst) {
        for (int32_t c = 0; c < ScheduleCalendar::kCells; ++c) {
            if (enabled_[c]) {
                SetCursor(c);
                UseFrameOf(c);
                break;
            }
        }
    }
    return 0;
}

// Shows a month for browsing and keeps the cursor near its last place. Refresh has to come before
// BrowseCells, which works from the view_ it loads.
void ScheduleMonthScreen::SetBrowseMode(int32_t month) {
    SetShownMonth(month);
    Refresh();
    mode_ = kBrowse;
    bool enabled[ScheduleCalendar::kCells];
    ScheduleCalendar::BrowseCells(view_, enabled);
    Apply(enabled, false);
    // The remembered cursor is preferred; a negative one means there is none, and the grid's
    // current cell is used.
    int32_t cursor = lastCursor >= 0 ? lastCursor : control.GetCursor();
    sim_clamp_index(cursor, ScheduleCalendar::kCells);
    const ScheduleCell at = DecodeCell(cursor);
    int32_t step = at.week * 2 + at.half;
    if (view_.campAt[step] != 0) {
        // Walks back to the step where the camp starts, as its panel is there. With a start at
        // step 2, a cursor at step 4 goes to 3 and then 2. The walk ends at step 0 if no start is
        // found in this month.
        while (step > 0 && view_.campStart[step] == 0) {
            --step;
        }
        cursor = ScheduleCalendar::CellOf(step, view_.campKind[step] == 1 ? 3 : 4);
    } else if (at.column >= 3) {
        // Columns 3 and up belong to camps. With no camp at this step, the cursor falls back to
        // the match column of the same step.
        cursor = ScheduleCalendar::CellOf(step, 0);
    }
    SetCursor(cursor);
    UseFrameOf(cursor);
}

// Opens the promotion cells, column 2, that still lie ahead. Returns 1 when there is none to pick.
int32_t ScheduleMonthScreen::SetCancelMode() {
    Refresh();
    mode_ = kCancelPick;
    // Cleared at the start, because the loop writes only one column.
    bool enabled[ScheduleCalendar::kCells] = {};
    const int32_t current = week_ * 2 + half_;
    for (int32_t s = 0; s < kSteps; ++s) {
        // In the current month the current step still counts as ahead: week 2, half 1 is step 5,
        // which leaves steps 5 to 7. A later month is open throughout and an earlier one not at
        // all.
        const bool ahead = shown_ > month_ || (shown_ == month_ && s >= current);
        enabled[ScheduleCalendar::CellOf(s, 2)] = ahead && view_.promotions[s] > 0;
    }
    return Apply(enabled, true);
}

// Offers matches, promotions and camps together, each in its own column, and returns 1 when the
// month has nothing to cancel.
int32_t ScheduleMonthScreen::SetCancelModeHub() {
    Refresh();
    mode_ = kCancelPick;
    bool enabled[ScheduleCalendar::kCells] = {};
    const bool firstSeason = sim_state().date.year_index == 0;
    for (int32_t s = 0; s < kSteps; ++s) {
        const bool campFree = view_.campAt[s] == 0;
        const int32_t fixture = view_.fixtureCompetition[s];
        // In the first season, a friendly at the first step of month 1, counted from 0, cannot be
        // chosen.
        const bool pinned = firstSeason && shown_ == 1 && s == 0;
        // The match cell opens for a friendly, or for a competition mark with no match set. Other
        // matches and steps within a camp stay closed.
        enabled[ScheduleCalendar::CellOf(s, 0)] =
            campFree &&
            ((fixture == kFriendly && !pinned) || (fixture == 0 && view_.markCompetition[s] != 0));
        enabled[ScheduleCalendar::CellOf(s, 2)] = view_.promotions[s] > 0;
        // A camp can be picked only at its start, so one that covers several steps gives a single
        // choice.
        if (view_.campStart[s] != 0) {
            enabled[ScheduleCalendar::CellOf(s, view_.campKind[s] == 1 ? 3 : 4)] = true;
        }
    }
    return Apply(enabled, true);
}

// The open cells depend on the view just loaded. A result of 1 tells the caller that no step can
// be picked.
int32_t ScheduleMonthScreen::SetStepPickMode() {
    Refresh();
    mode_ = kStepPick;
    bool enabled[ScheduleCalendar::kCells];
    ScheduleCalendar::StepPickCells(view_, enabled);
    return Apply(enabled, true);
}

// Both camp lengths share this path; the flag selects the mode and is handed to CampStartCells to
// choose the possible start cells.
int32_t ScheduleMonthScreen::SetCampStartMode(bool threeWeek) {
    Refresh();
    mode_ = threeWeek ? kThreeWeekCampStart : kTwoWeekCampStart;
    bool enabled[ScheduleCalendar::kCells];
    ScheduleCalendar::CampStartCells(view_, threeWeek, enabled);
    return Apply(enabled, true);
}
