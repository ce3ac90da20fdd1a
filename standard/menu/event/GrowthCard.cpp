/*
 * Shows a player card on which a second chart, marker and gauge move from old growth values to new
 * ones. SetPlayer or SetEditPlayer comes first and sets both ends to the same values; a setter
 * such as SetGrowthRecord or SetFigures then replaces the old end, and StartAnimation sets it
 * moving. Those setters go through SetOld, which resets the blend and requests a refresh, and
 * RefreshContents draws both halves at the old values through DrawCast. From then on Update steps
 * the blend and ShowBlend redraws the moving half.
 */
#include "standard/menu/event/GrowthCard.h"

#include "standard/menu/player/PlayerGauge.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/PlayerMarkIcon.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kSecondChartItem = 286;
constexpr int32_t kMarker1Item = 293;
constexpr int32_t kMarker2Item = 291;
constexpr int32_t kGauge1Slot = 297;
constexpr int32_t kGauge2Slot = 295;
constexpr int32_t kConditionSlot = 299;
constexpr int32_t kStyleSlot = 300;
constexpr int32_t kOldScheme = 0;
constexpr int32_t kNewScheme = 2;

void Fill(QlvPartScaleModifier& gauge, int32_t span, int32_t progress) {
    gauge.SetScaleXRatio(static_cast<float>(span), static_cast<float>(progress));
}

// The overshoot of step 21 can leave the 16-bit range: a marker going from 100 to 0 reaches 100 -
// 105 = -5, which is held at 0 instead of wrapping to 65531.
uint16_t Coordinate(int32_t v) {
    return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

}  // namespace

const PlayerCardDescriptor kGrowthCardItems = {280, 289, 290, 288, 283, 284, 285, 287};

GrowthCard::GrowthCard(TaskBase* owner, int32_t id, CHeap* heap)
    : GrowthPlayerCard(owner, id, heap, kGrowthCardItems, kParts) {}

GrowthCard::~GrowthCard() {
    GrowthCard::ReleaseResources();
}

void GrowthCard::AcquireResources() {
    PlayerCard::AcquireResources();
    HeapScope scope(heap);
    styles_ = ScreenAcquireFile(owner, kStyleFile, heap);
    AddResourceWait(styles_);
}

void GrowthCard::ReleaseResources() {
    // The control's instances draw with these layouts: the card's release comes first.
    PlayerCard::ReleaseResources();
    icon_.Release();
    conditionLayout_.Close();
    styleLayout_.Close();
    ScreenReleaseResource(owner, styles_);
    styles_ = nullptr;
}

void GrowthCard::LayoutArguments(int32_t out[4]) const {
    out[0] = 0;
    out[1] = 0;
    out[2] = 4;
    out[3] = 3;
}

void GrowthCard::BuildVariant() {
    conditionLayout_.Open(kCommonPack, "condition_icon", heap);
    styleLayout_.Open(kCommonPack, "playstyle_icon", heap);
    if (FileBase::IsLoaded(styles_)) {
        icon_.LoadFromPack(styleIcon_, styles_->GetData());
    }
    control.AddPartInstance(kConditionSlot, conditionLayout_.FirstItem(), conditionLayout_.Set(),
                            PlayerStyleCard::ConditionAnimation(0, 0));
    control.AddPartInstance(kStyleSlot, styleLayout_.FirstItem(), styleLayout_.Set(), 0x10000);
    if (secondChart_ != 0) {
        chart2_.chart.Start();
        control.AttachObject(kSecondChartItem, &chart2_);
    }
    control.AttachObject(kMarker1Item, &marker1_);
    if (secondChart_ != 0) {
        control.AttachObject(kMarker2Item, &marker2_);
    }
    if (QlvPart* part = control.AddPartSlot(kGauge1Slot)) {
        part->SetModifier(&gauge1_);
    }
    if (secondChart_ != 0) {
        if (QlvPart* part = control.AddPartSlot(kGauge2Slot)) {
            part->SetModifier(&gauge2_);
        }
    }
}

void GrowthCard::OnStart() {
    PlayerCard::OnStart();
    // Draws both gauges at 1 of 1, so span_, which is 0 until a player is set, is not used as a
    // ratio here.
    DrawCast(false);
}

void GrowthCard::Gauge(int32_t points, int32_t* span, int32_t* progress) const {
    int16_t s = 0;
    int16_t p = 0;
    CalcLevelGauge(&s, &p, grade_, points);
    *span = s;
    *progress = p;
}

int32_t GrowthCard::SetPlayer(const SquadMember& member, int32_t club) {
    ResetAnimation();
    if (PlayerCard::SetPlayer(member, club) == 0) {
        // A refused player leaves none of the previous player's growth values behind.
        ClearGrowth();
        return 0;
    }
    condition_ = PlayerMarkIcon(&member, 0, 0, 0);
    // An index of 5 or more falls back to entry 0.
    styleIcon_ = member.play_styles[member.play_style_index < 5 ? member.play_style_index : 0];
    // If the style file is not loaded yet, styleIcon_ still keeps the choice and BuildVariant
    // loads the icon from it.
    if (FileBase::IsLoaded(styles_)) {
        icon_.LoadFromPack(styleIcon_, styles_->GetData());
    }
    grade_ = member.exp_grade;
    points_ = member.exp_points;
    GrowthBlend::Values v;
    for (int32_t i = 0; i < 6; ++i) {
        v.ratings[i] = display_.ratings[i];
    }
    v.marker[0] = member.home_x;
    v.marker[1] = member.home_y;
    Gauge(points_, &span_, &v.progress);
    // Old and new are equal at this point, so an animation started now would move nothing until a
    // setter changes the old values.
    blend_.SetNew(v);
    SetOld(v);
    return 1;
}

int32_t GrowthCard::SetEditPlayer(const EditPlayerRecord& record, const void* photo) {
    ResetAnimation();
    if (PlayerCard::SetEditPlayer(record, photo) == 0) {
        ClearGrowth();
        return 0;
    }
    condition_ = styleIcon_ = 0;
    grade_ = record.exp_grade;
    points_ = 0;
    GrowthBlend::Values v;
    for (int32_t i = 0; i < 6; ++i) {
        v.ratings[i] = display_.ratings[i];
    }
    Gauge(points_, &span_, &v.progress);
    blend_.SetNew(v);
    SetOld(v);
    return 1;
}

void GrowthCard::ClearGrowth() {
    span_ = grade_ = points_ = condition_ = styleIcon_ = 0;
    // Goes to the blend directly and not through SetOld, so display_ keeps its ratings and no
    // refresh is requested.
    blend_.SetOld(GrowthBlend::Values{});
    blend_.SetNew(GrowthBlend::Values{});
}

void GrowthCard::SetOld(const GrowthBlend::Values& v) {
    blend_.SetOld(v);
    // display_ follows the old ratings, so what the base card takes from it agrees with the first
    // chart.
    for (int32_t i = 0; i < 6; ++i) {
        display_.ratings[i] = v.ratings[i];
    }
    RequestRefresh();
}

void GrowthCard::SetGrowthRecord(const GrowthRecord& record) {
    GrowthBlend::Values v = blend_.Old();
    for (int32_t i = 0; i < 6; ++i) {
        v.ratings[i] = record.ratings[i];
    }
    v.marker[0] = record.position[0];
    v.marker[1] = record.position[1];
    int32_t span = 0;
    // With 500 points and 40 gained the old gauge stands at 460. The local span is dropped,
    // because both gauges are filled against the one span_.
    Gauge(points_ - record.points_gained, &span, &v.progress);
    SetOld(v);
}

// Starts from the current old values and changes the progress alone; right after SetPlayer that
// leaves the ratings and marker still, and only the gauge moves.
void GrowthCard::SetFigureDelta(const GrowthRecord& entry) {
    GrowthBlend::Values v = blend_.Old();
    int32_t span = 0;
    Gauge(points_ - entry.points_gained, &span, &v.progress);
    SetOld(v);
}

void GrowthCard::SetOldRatings(const GrowthRecord& entry) {
    GrowthBlend::Values v = blend_.Old();
    for (int32_t i = 0; i < 6; ++i) {
        v.ratings[i] = entry.ratings[i];
    }
    // Here points_gained is used as the points value itself, not subtracted from points_, and
    // span_ is replaced.
    Gauge(entry.points_gained, &span_, &v.progress);
    SetOld(v);
}

// SetFigures(30, 100) puts the new progress at 130 points and the old at 100, both at grade_.
// points_ is not touched, so a later SetGrowthRecord still counts from the member's points.
void GrowthCard::SetFigures(int32_t a, int32_t b) {
    GrowthBlend::Values next = blend_.New();
    Gauge(a + b, &span_, &next.progress);
    blend_.SetNew(next);
    GrowthBlend::Values v = blend_.Old();
    int32_t span = 0;
    Gauge(b, &span, &v.progress);
    SetOld(v);
}

void GrowthCard::ShowCampGrowth(const CampSnapshot& record) {
    GrowthBlend::Values v = blend_.Old();
    for (int32_t i = 0; i < 6; ++i) {
        v.ratings[i] = record.ratings[i];
    }
    int32_t span = 0;
    Gauge(points_ - record.exp_added, &span, &v.progress);
    SetOld(v);
    // Must follow SetOld, whose reset clears the start flag.
    StartAnimation();
}

void GrowthCard::ShowGrowthRecord(const GrowthRecord& record) {
    SetFigureDelta(record);
    StartAnimation();
}

void GrowthCard::ShowGrowthDelta(int32_t gained, int32_t start) {
    SetFigures(gained, start);
    StartAnimation();
}

void GrowthCard::RegisterForGrowthLists() {
    SetGrowthPlayerCardMaker([](TaskBase* task, int32_t id, CHeap* heap) -> TaskNode* {
        return new GrowthCard(task, id, heap);
    });
}

void GrowthCard::DrawCast(bool byPosition) {
    const GrowthBlend::Values& old = blend_.Old();
    marker1_.dot.SetPosition(Coordinate(old.marker[0]), Coordinate(old.marker[1]));
    chart_.chart.SetValues(kOldScheme, old.ratings);
    // The second chart and marker also begin at the old values, so both halves coincide until the
    // first step.
    if (secondChart_ != 0) {
        marker2_.dot.SetPosition(Coordinate(old.marker[0]), Coordinate(old.marker[1]));
        chart2_.chart.SetValues(kNewScheme, old.ratings);
    }
    if (byPosition) {
        Fill(gauge1_, span_, old.progress);
        Fill(gauge2_, span_, old.progress);
    } else {
        Fill(gauge1_, 1, 1);
        Fill(gauge2_, 1, 1);
    }
}

void GrowthCard::RefreshContents() {
    PlayerCard::RefreshContents();
    control.PlayPartAnimation(
        4, PlayerStyleCard::ConditionAnimation(display_.positionLine, condition_));
    DrawCast(true);
}

// The first chart, marker and gauge are left alone and go on showing the old values for
// comparison.
void GrowthCard::ShowBlend() {
    const GrowthBlend::Values& shown = blend_.Shown();
    chart2_.chart.SetValues(kNewScheme, shown.ratings);
    Fill(gauge2_, span_, shown.progress);
    marker2_.dot.SetPosition(Coordinate(shown.marker[0]), Coordinate(shown.marker[1]));
}

void GrowthCard::Update() {
    PlayerCard::Update();
    // While GetStatus returns 2 the counter holds, and the blend later goes on from the same step.
    // After step 21 the calls continue and keep showing the exact new values.
    if (state == kStarted && blend_.Started() != 0 && GetStatus() != 2) {
        blend_.Step();
        ShowBlend();
    }
}
