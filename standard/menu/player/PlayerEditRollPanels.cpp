/*
 * Runs the reel-like panels that decide an edited player's hidden attributes: a shared base counts
 * frames and opens the result frame, and derived screens draw the candidates. After StartSpin,
 * Update calls SpinStep at a fixed pace; RequestStop lets the reel run on for a countdown, while
 * StopNow ends it at once. Grid, growth, feature and play style results stay in the screen until
 * Apply writes them to the edit record, whereas the ability panel also stores its sets while
 * spinning. Record and member are fetched anew on use, and writes are skipped when they are null.
 */
#include "standard/menu/player/PlayerEditRollPanels.h"

#include <cstring>

#include "platform/sdk/CRand.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kFrameItem = 143;
constexpr int32_t kCentre = 1;
constexpr int32_t kChartItem = 4;
constexpr int32_t kMarkerItem = 11;
constexpr int32_t kCommonPack = 155;
constexpr int32_t kIconArchive = 7;
constexpr int32_t kIconShown = 0x10000;

int32_t RecordAge() {
    const EditPlayerRecord* r = EditRecord();
    return r != nullptr ? r->age : 22;
}

int32_t RecordPosition() {
    const EditPlayerRecord* r = EditRecord();
    return r != nullptr ? r->position : 0;
}

// How many values the age's growth row lets the draw give (a row above 100 gives only 0).
int32_t GrowthChoices(int32_t age) {
    // A null row counts as 0 choices. Entries 50, 30, 20 and five zeros sum to 100 and give 3; two
    // entries of 60 sum to 120 and give 1.
    const uint8_t* row = sim_edit_style_row(sim_age_class(age));
    int32_t n = 0;
    int32_t sum = 0;
    for (int32_t i = 0; row != nullptr && i < 8; ++i) {
        n += row[i] != 0 ? 1 : 0;
        sum += row[i];
    }
    return sum > 100 ? 1 : n;
}

}  // namespace

// ---- the family ----

void PlayerEditRollPanelScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void PlayerEditRollPanelScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void PlayerEditRollPanelScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, mainItem_), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), childPart_);
    control.AllocAttachSlots(4);
    control.AllocPartSlots(3);
    // Slot 0 is the frame that Open and Update work on. Build comes last because it may add more
    // slots, which then number from 1.
    control.AddPartSlotNamed("pos_triangle");
    Build();
}

void PlayerEditRollPanelScreen::Open(int32_t mode) {
    switch (mode) {
        case 0:
        case 1:
            control.SetPartSlotItem(0, pack_.Item(kParts, kFrameItem), pack_.Set(kParts),
                                    mode == 0 ? kAnimOpening : kAnimShown);
            break;
        case 2:
            if (frameMode_ != 3) {
                control.PlayPartAnimation(0, kAnimClosing);
            }
            break;
        case 3:
            control.DestroyPartInstance(0);
            break;
        default:
            return;
    }
    // A close of a removed frame leaves it removed.
    frameMode_ = mode == 2 && frameMode_ == 3 ? 3 : mode;
    // Makes the next Update skip its rest test, so the animation just started gets a frame before
    // it can count as finished.
    modeChanged_ = true;
}

// The countdown waits at 15 while spinning and falls only after RequestStop; the step timer of 2
// gives the first candidate on the second Update.
void PlayerEditRollPanelScreen::StartSpin() {
    spin_ = kSpinning;
    stopCountdown_ = 15;
    stepTimer_ = 2;
}

void PlayerEditRollPanelScreen::RequestStop() {
    if (spin_ == kSpinning) {
        spin_ = kStopping;
    }
}

// Skips the countdown, so the panel rests on the last candidate drawn; a panel already stopping is
// left to run out by itself.
void PlayerEditRollPanelScreen::StopNow() {
    if (spin_ == kSpinning) {
        Open(0);
        MenuPlaySeOfBank(4, 1);
        spin_ = kStopped;
    }
}

void PlayerEditRollPanelScreen::Update() {
    if (!modeChanged_) {
        DrawObjectQlvBase* frame = control.PartSlotInstance(0);
        if (frameMode_ == 0 && AnimAtRest(frame)) {
            frameMode_ = 1;
            control.PlayPartAnimation(0, kAnimShown);
        } else if (frameMode_ == 2 && AnimAtRest(frame)) {
            frameMode_ = 3;
            control.DestroyPartInstance(0);
        }
    }
    modeChanged_ = false;
    // The 15th Update after RequestStop ends the spin. The state changes before the step test
    // below, so no candidate is drawn in that frame and the last one stands. Open(0) sets
    // modeChanged_ again, which is why it is cleared above and not after.
    if (spin_ == kStopping && stopCountdown_-- == 1) {
        Open(0);
        MenuPlaySeOfBank(4, 1);
        spin_ = kStopped;
    }
    if ((spin_ == kSpinning || spin_ == kStopping) && stepTimer_-- == 1) {
        stepTimer_ = 2;
        ++steps_;
        SpinStep();
    }
    MenuViewScreen::Update();
}

// ---- ability ----

void AbilityRollPanelScreen::Scale(uint8_t* params, int32_t factor) {
    if (factor == 100) {
        return;
    }
    for (int32_t i = 0; i < kParams; ++i) {
        if (i >= 28 && i <= 40) {
            continue;
        }
        // Integer division drops the fraction: 75 at factor 130 gives 97, while 80 gives 104 and
        // is capped to 99. The int holds the product, which a byte could not.
        const int32_t v = params[i] * factor / 100;
        params[i] = static_cast<uint8_t>(v > 99 ? 99 : v);
    }
}

void AbilityRollPanelScreen::SpinStep() {
    EditPlayerRecord* record = EditRecord();
    if (record == nullptr) {
        return;
    }
    sim_edit_generate_params(current_, potential_, *record, 31);
    static constexpr int32_t kUsual[10] = {90, 80, 70, 70, 70, 60, 60, 60, 60, 50};
    static constexpr int32_t kRare[30] = {90,  80,  70,  50,  60,  90,  80,  70,  50,  60,
                                          90,  80,  70,  50,  60,  90,  80,  100, 100, 100,
                                          100, 100, 100, 100, 100, 120, 130, 150, 110, 100};
    // About nine rolls in ten use the first table, where 60 and 70 fill seven of ten places. Four
    // of the 30 rare entries exceed 100, so roughly one roll in 75 raises the values.
    if (RandomStreams::Next(5) % 100 < 90) {
        factor_ = kUsual[RandomStreams::Next(5) % 10];
    } else {
        factor_ = kRare[RandomStreams::Next(5) % 30];
    }
    // Replaces the factor after both draws, so the random stream moves on the same way whether or
    // not a factor is forced.
    if (forced_ != 0) {
        factor_ = forced_;
    }
    Scale(current_, factor_);
    Scale(potential_, factor_);
    Refresh();
}

void AbilityRollPanelScreen::SetRolled(const uint8_t* current, const uint8_t* potential) {
    std::memcpy(current_, current, kParams);
    std::memcpy(potential_, potential, kParams);
    Refresh();
}

// The sets are stored first because the ratings are computed from the member's parameters. The
// allotted points are not counted here; Apply adds them.
void AbilityRollPanelScreen::Refresh() {
    EditPlayerRecord* record = EditRecord();
    SquadMember* member = EditMember();
    if (record == nullptr || member == nullptr) {
        return;
    }
    sim_edit_set_params(*member, *record, current_, potential_);
    uint8_t next[6] = {};
    sim_player_ratings(next, member->params, record->position, nullptr);
    for (int32_t k = 0; k < 6; ++k) {
        // An unfinished move is completed before the new one is measured: from 60 with a change of
        // 10 the base becomes 70, and a next rating of 64 gives a change of -6.
        ratings_[k] = static_cast<uint8_t>(ratings_[k] + changes_[k]);
        changes_[k] = next[k] - ratings_[k];
    }
    anim_ = 2;
}

void AbilityRollPanelScreen::Build() {
    control.AllocAttachedObjects(1);
    if (control.AttachObject(kChartItem, &chart_)) {
        chart_.SetAnchors(control.FindPart(kChartItem));
    }
    ShowRatings(ratings_);
}

void AbilityRollPanelScreen::ShowRatings(const uint8_t* six) {
    std::memcpy(shown_, six, sizeof shown_);
    chart_.chart.SetValues(0, shown_);
}

// The chart moves before the base may draw a new roll. A roll drawn in one frame is thus shown
// half way in the next and fully in the one after, just ahead of the following roll.
void AbilityRollPanelScreen::Update() {
    // The chart moves half way, then all the way, to the new ratings.
    if (anim_ > 0) {
        const int32_t e = anim_--;
        uint8_t six[6];
        for (int32_t k = 0; k < 6; ++k) {
            // With e at 2, a rating of 70 and a change of -6 show 67; with e at 1 they show 64.
            six[k] = static_cast<uint8_t>(ratings_[k] + changes_[k] * (3 - e) / 2);
        }
        if (anim_ == 0) {
            for (int32_t k = 0; k < 6; ++k) {
                ratings_[k] = static_cast<uint8_t>(ratings_[k] + changes_[k]);
                changes_[k] = 0;
            }
        }
        ShowRatings(six);
    }
    PlayerEditRollPanelScreen::Update();
}

// Adds the points without altering the rolled sets, so Apply can run again after the points change
// and count none twice. Five points turn 80 into 95, and 90 into the cap of 99.
void AbilityRollPanelScreen::Sums(uint8_t* current, uint8_t* potential) const {
    for (int32_t i = 0; i < kParams; ++i) {
        const int32_t add = points_ != nullptr ? 3 * points_[i] : 0;
        const int32_t c = current_[i] + add;
        const int32_t p = potential_[i] + add;
        current[i] = static_cast<uint8_t>(c > 99 ? 99 : c);
        potential[i] = static_cast<uint8_t>(p > 99 ? 99 : p);
    }
}

void AbilityRollPanelScreen::Apply() {
    EditPlayerRecord* record = EditRecord();
    SquadMember* member = EditMember();
    if (record == nullptr || member == nullptr) {
        return;
    }
    uint8_t c[kParams];
    uint8_t p[kParams];
    Sums(c, p);
    sim_edit_set_params(*member, *record, c, p);
}

// Stores and shows the totals at once: changes and counter are cleared so that no earlier move
// runs on over them.
void AbilityRollPanelScreen::PreviewPoints() {
    Apply();
    const SquadMember* member = EditMember();
    const EditPlayerRecord* record = EditRecord();
    if (member != nullptr && record != nullptr) {
        sim_player_ratings(ratings_, member->params, record->position, nullptr);
        std::memset(changes_, 0, sizeof changes_);
        anim_ = 0;
        ShowRatings(ratings_);
    }
}

// ---- grid cell ----

void GridPointPart::Apply(QlvPart* anchor, QlvPart*) {
    float x = 0;
    float y = 0;
    anchor->GetPosition(&x, &y);
    float tint[4];
    PartTint(anchor, tint);
    dot.Layout(tint, x, y);
}

void GridCellRollPanelScreen::Build() {
    control.AllocAttachedObjects(1);
    if (control.AttachObject(kMarkerItem, &marker_)) {
        marker_.SetAnchors(control.FindPart(kMarkerItem));
    }
    marker_.dot.SetPosition(static_cast<uint16_t>(point_[0]), static_cast<uint16_t>(point_[1]));
}

void GridCellRollPanelScreen::SpinStep() {
    // The roll goes into a scratch record, so the edit record keeps its cell until Apply.
    EditPlayerRecord scratch{};
    sim_edit_random_home(scratch);
    cell_ = scratch.extension.home_cell;
    variant_ = scratch.extension.home_byte;
    int x = 0;
    int y = 0;
    sim_zone_point_jittered(&x, &y, cell_, 0xffff);
    point_[0] = x;
    point_[1] = y;
    marker_.dot.SetPosition(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

void GridCellRollPanelScreen::Apply() {
    if (EditPlayerRecord* r = EditRecord()) {
        sim_edit_set_home(*r, cell_, variant_);
    }
}

// ---- growth type ----

void GrowthTypeRollPanelScreen::Build() {
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(19, 20, kCentre, 64);
}

void GrowthTypeRollPanelScreen::SpinStep() {
    const int32_t age = RecordAge();
    int32_t v = sim_edit_random_growth_curve(age);
    // Never the same value twice in a row, except in the last steps or with one choice.
    if (StopCountdown() >= 3 && GrowthChoices(age) > 1) {
        for (int32_t tries = 0; v == value_ && tries < 1000; ++tries) {
            v = sim_edit_random_growth_curve(age);
        }
    }
    value_ = v;
    control.SetText(0, texts_.Text(1, 100 + value_));
}

void GrowthTypeRollPanelScreen::Apply() {
    if (EditPlayerRecord* r = EditRecord()) {
        sim_edit_set_growth_curve(*r, value_);
    }
}

// ---- feature ----

void FeatureRollPanelScreen::AcquireResources() {
    PlayerEditRollPanelScreen::AcquireResources();
    names_.Acquire(*this, 357);
}

void FeatureRollPanelScreen::ReleaseResources() {
    names_.Release(*this);
    PlayerEditRollPanelScreen::ReleaseResources();
}

void FeatureRollPanelScreen::Build() {
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(27, 28, kCentre, 18);
}

void FeatureRollPanelScreen::SpinStep() {
    int32_t v = sim_edit_random_trait();
    if (StopCountdown() >= 3) {
        for (int32_t tries = 0; v == value_ && tries < 1000; ++tries) {
            v = sim_edit_random_trait();
        }
    }
    value_ = v;
    control.SetText(0, names_.PlainText(value_));
}

void FeatureRollPanelScreen::Apply() {
    if (EditPlayerRecord* r = EditRecord()) {
        // Earlier traits are cleared first, so applying twice does not pile up traits from two
        // rolls.
        std::memset(r->extension.trait_codes, 0, sizeof r->extension.trait_codes);
        sim_edit_add_trait(*r, value_);
    }
}

// ---- play styles ----

void PlayStyleRollPanelScreen::AcquireResources() {
    PlayerEditRollPanelScreen::AcquireResources();
    names_.Acquire(*this, 364);
    icons_.Acquire(*this, kIconArchive);
}

void PlayStyleRollPanelScreen::ReleaseResources() {
    // The slot's instance goes with the control, before the texture it shows.
    PlayerEditRollPanelScreen::ReleaseResources();
    // The texture was made inside OnStart's heap scope, so it is deleted under the same heap. The
    // null pointer then makes ShowIcon return early until Build runs again.
    HeapScope scope(heap);
    delete iconTexture_;
    iconTexture_ = nullptr;
    icon_.Release();
    iconLayout_.Close();
    iconStyle_ = -1;
    names_.Release(*this);
    icons_.Release(*this);
}

void PlayStyleRollPanelScreen::Build() {
    // These become slots 1 and 2, after the base's frame slot: the icon and the rank mark.
    // ShowIcon and SpinStep rely on that order.
    control.AddPartSlot(37);
    control.AddPartSlot(38);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(35, 36, kCentre, 18);
    iconLayout_.Open(kCommonPack, "playstyle_icon", heap);
    icon_.CreateTexture();
    iconTexture_ = new QlvSingleTexture;
    iconTexture_->Bind(icon_.GetTextureId(), heap);
}

void PlayStyleRollPanelScreen::ShowIcon(int32_t style) {
    // While the archive is not loaded the icon stays as it was; a later step tries again.
    if (iconTexture_ == nullptr || !FileBase::IsLoaded(icons_.File())) {
        return;
    }
    // A style outside the archive shows icon 0.
    icon_.LoadFromPack(style, icons_.File()->GetData());
    iconTexture_->Rebind();
    iconStyle_ = style;
    if (control.PartSlotInstance(1) == nullptr) {
        control.SetPartSlotItem(1, iconLayout_.FirstItem(), iconTexture_, kIconShown);
    }
}

void PlayStyleRollPanelScreen::SpinStep() {
    const int32_t position = RecordPosition();
    sim_edit_random_play_style(slots_, position, RecordAge());
    // Keeps the first of equal styles: 7, 3, 7, 0, 3 becomes 7, 3, 0, 0, 0. Zero marks an empty
    // slot.
    for (int32_t i = 1; i < 5; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            if (slots_[i] != 0 && slots_[i] == slots_[j]) {
                slots_[i] = 0;
            }
        }
    }
    int32_t best = -1;
    int32_t bestRank = -1;
    for (int32_t i = 0; i < 5; ++i) {
        const uint8_t* style = slots_[i] != 0 ? sim_play_style_master(slots_[i]) : nullptr;
        int32_t rank = 0;
        if (style != nullptr) {
            std::memcpy(&rank, style + 4, 4);
        }
        // The highest rank wins and a tie goes to the lower slot. A style without a master row
        // counts as rank 0, which still beats the starting -1.
        if (slots_[i] != 0 && rank > bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    if (best < 0) {
        // The position group's own style when the roll gave none.
        static constexpr int32_t kDefaults[9] = {13, 11, 10, 9, 6, 8, 5, 4, 1};
        const int32_t group = sim_position_group(position);
        // Written to slot 0 so that Apply stores it as well. A group outside 0..8 takes the first
        // entry, 13.
        slots_[0] = kDefaults[group >= 0 && group < 9 ? group : 0];
        best = 0;
        bestRank = 0;
        const uint8_t* style = sim_play_style_master(slots_[0]);
        if (style != nullptr) {
            std::memcpy(&bestRank, style + 4, 4);
        }
    }
    shown_ = slots_[best];
    // Rank 0 gives animation 43, rank 1 gives 44, ranks 2 and 3 give 45; a rank outside 0..3 also
    // gives 45.
    static constexpr int32_t kRankAnims[4] = {43, 44, 45, 45};
    rankAnim_ = kRankAnims[bestRank >= 0 && bestRank < 4 ? bestRank : 3];
    control.SetText(0, names_.PlainText(shown_));
    ShowIcon(shown_);
    control.SetPartSlotItem(2, pack_.Item(kParts, 42), pack_.Set(kParts), rankAnim_);
}

void PlayStyleRollPanelScreen::Apply() {
    EditPlayerRecord* r = EditRecord();
    SquadMember* m = EditMember();
    if (r != nullptr && m != nullptr) {
        sim_edit_set_play_styles(*m, *r, slots_);
    }
}

// ---- comment ----

void CommentRollPanelScreen::Build() {
    control.AllocMessageBoxes(1);
    control.AddMessageBox(50, 0);
}

void CommentRollPanelScreen::SpinStep() {
    // Comments are random until the last step, which rolls the traits straight into the edit
    // record and derives the comment from them. A missing record or member then leaves the
    // previous comment in place.
    if (StopCountdown() >= 3) {
        comment_ = sdk::crand() % 7;
    } else {
        EditPlayerRecord* r = EditRecord();
        const SquadMember* m = EditMember();
        if (r == nullptr || m == nullptr) {
            return;
        }
        sim_edit_random_extras(*r);
        const int32_t t1 = r->extension.extra_a;
        const int32_t t2 = r->extension.extra_b;
        const int32_t p22 = m->params[22];
        // The first match wins: extra_b 6 with extra_a 7 gives 4. With both at 3, a parameter of
        // 80 gives 0 and one of 50 gives 6.
        comment_ = t2 > 5      ? 4
                   : t1 > 5    ? 2
                   : t2 < 2    ? 5
                   : t1 < 2    ? 3
                   : p22 >= 75 ? 0
                   : p22 <= 10 ? 1
                               : 6;
    }
    const MessageTable table = texts_.Table(1);
    control.SetMessageBoxMessage(0, &table, 5200 + comment_, 0);
}
