/*
 * Fills and draws a card that sets the player going off against the one coming on while
 * substitutes are picked. AcquireResources makes the drawables, and OnStart hangs the team name,
 * emblem and charts on the panel, so it needs the panel to exist. SetCardView stores the focus and
 * cursors; Step then has Refresh turn them and the shared SubstitutionState into chart values, a
 * marker part and shown flags. DrawContents looks up no players: it submits what the last Refresh
 * left behind.
 */
#include "standard/matchui/SubstitutionPlayerCard.h"

#include <algorithm>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kPanelItem = 280;
constexpr int32_t kMarkerItem = 416;
constexpr int32_t kLevelItem = 418;
constexpr int32_t kRemainingPart = 284;
constexpr int32_t kNameParts[2] = {286, 287};
constexpr int32_t kChartParts[2] = {288, 289};
constexpr int32_t kEmblemPart = 285;
constexpr int32_t kNameChars = 20;
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kStatePicks = 6;
// The panel part of each position code 0-12.
constexpr int32_t kPositionParts[13] = {302, 299, 301, 300, 296, 298, 297,
                                        293, 295, 294, 290, 292, 291};
constexpr float kChartTints[2][4] = {{255, 255, 255, 128}, {255, 255, 255, 255}};
constexpr uint8_t kNone[6] = {};

// The list's last pick, else its cursor.
int32_t LastPickOr(const int32_t* picks, int32_t count, int32_t cursor) {
    // The clamp keeps n - 1 inside the three-entry array whatever the count. Picks {4, 9, -1} with
    // count 2 give 9; a count of 0, or a last entry of -1, gives the cursor.
    const int32_t n = std::clamp(count, 0, SubstitutionState::kPairs);
    return n > 0 && picks[n - 1] >= 0 ? picks[n - 1] : cursor;
}

void ChartValues(const PkbPlayer* player, uint8_t out[6]) {
    // Zeroes go in first so that a missing player gives an empty chart: Refresh passes one
    // uninitialised buffer for both players in turn.
    std::copy(kNone, kNone + 6, out);
    if (player != nullptr) {
        player->GetAbilityChart(out);
    }
}

void UpdateAt(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
              uint8_t priority) {
    if (o == nullptr) {
        return;
    }
    float x, y;
    MatchPartPosition(carrier, part, &x, &y);
    Draw2DContext& ctx = ScreenDraw2D();
    // The reset drops the translation left by the object placed before; otherwise the offsets
    // would add up.
    ctx.ResetTransform();
    ctx.Translate(x, y);
    o->SetPartsSortLayer(1);
    o->SetPartsSortPriority(priority);
    o->Update();
}

}  // namespace

void MatchCardChart::Apply(QlvPart* anchor, QlvPart*) {
    float x = 0, y = 0;
    // Read again on each call, so the chart follows its anchor if the part moves.
    anchor->GetPosition(&x, &y);
    chart.Layout(tint, x, y);
}

SubstitutionPlayerCard::SubstitutionPlayerCard(TaskBase* owner, int32_t id, CHeap* heap)
    : MatchControl(owner, id, heap) {
    drawLayer = 6;
}

SubstitutionPlayerCard::~SubstitutionPlayerCard() {
    ReleaseResources();
}

void SubstitutionPlayerCard::AcquireResources() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    // Without the layout the pointers stay null, and OnStart and Refresh return early on the null
    // panel.
    if (game == nullptr) {
        return;
    }
    panel_ = game->CreateItem(kPanelItem, heap);
    marker_ = game->CreateItem(kMarkerItem, heap);
    for (DrawObjectQlvBase*& mark : levels_) {
        mark = game->CreateItem(kLevelItem, heap);
    }
    if (panel_ != nullptr) {
        // The panel gets the address of a member, so Refresh only has to set a new pattern in
        // remaining_.
        panel_->SetPartModifierById(kRemainingPart, &remaining_);
    }
}

void SubstitutionPlayerCard::ReleaseResources() {
    // The emblem, name and slots are attached to the panel, so they are released while it still
    // exists.
    emblem_.Release();
    names_.Release(heap);
    slots_.Reset();
    for (DrawObjectQlvBase** o : {&panel_, &marker_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    for (DrawObjectQlvBase*& mark : levels_) {
        DrawObjectQlvBase::Destroy(mark);
        mark = nullptr;
    }
}

void SubstitutionPlayerCard::OnStart() {
    // Outgoing and Incoming later find their team by this stored side.
    side_ = UserSide();
    if (panel_ == nullptr) {
        return;
    }
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(side_) : nullptr;
    slots_.Alloc(panel_, heap, 4);
    names_.Alloc(heap, 1);
    // Slot 0 the name, 1 the emblem's place, 2 and 3 the charts.
    if (ControlTextBox* box = names_.AddBetweenParts(
            panel_, slots_, "SubstitutionPlayerCard", kNameParts[0], kNameParts[1], heap,
            team != nullptr ? team->GetClubName1() : nullptr, kAlignLeft, kNameChars)) {
        panel_->AttachById(slots_.Take(), kNameParts[0], box);
    }
    emblem_.SetEmblem(resources, side_, heap);
    emblem_.SetAnchors(panel_->FindPartById(kEmblemPart));
    panel_->AttachById(slots_.Take(), kEmblemPart, &emblem_);
    for (int32_t i = 0; i < 2; ++i) {
        MatchCardChart& c = charts_[i];
        std::copy(kChartTints[i], kChartTints[i] + 4, c.tint);
        c.chart.Start();
        c.chart.SetValues(0, kNone);
        // Both charts take their position from part 288, though the second is attached at 289, so
        // they lie over each other and can be compared.
        c.SetAnchors(panel_->FindPartById(kChartParts[0]));
        panel_->AttachById(slots_.Take(), kChartParts[i], &c);
    }
}

// Only stores the view; the card changes at the next Refresh.
void SubstitutionPlayerCard::SetCardView(int32_t startersCursor, int32_t benchCursor,
                                         int32_t mode) {
    startersCursor_ = startersCursor;
    benchCursor_ = benchCursor;
    mode_ = mode;
}

PkbPlayer* SubstitutionPlayerCard::Outgoing() {
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(side_) : nullptr;
    if (team == nullptr || substitution == nullptr) {
        return nullptr;
    }
    // In mode 1 with outSlots {4, 9, -1} and outCount 2 this is slot 9; in mode 0 it is the
    // cursor, whatever has been picked.
    const int32_t slot =
        mode_ == 0 ? startersCursor_
                   : LastPickOr(substitution->outSlots, substitution->outCount, startersCursor_);
    return team->GetPlayerBySlot(slot);
}

PkbPlayer* SubstitutionPlayerCard::Incoming() {
    PkbTeam* team = matchCore != nullptr ? matchCore->GetTeam(side_) : nullptr;
    if (team == nullptr || substitution == nullptr) {
        return nullptr;
    }
    const int32_t entry =
        mode_ == 1 ? benchCursor_
                   : LastPickOr(substitution->inSlots, substitution->inCount, benchCursor_);
    return team->GetBenchPlayer(entry);
}

void SubstitutionPlayerCard::Refresh() {
    if (panel_ == nullptr || matchCore == nullptr || matchCore->requestWord != kStatePicks) {
        return;
    }
    if (substitution != nullptr) {
        // A substitution counts as used only once both its halves are picked: with maxCount 3, two
        // out and one in, 2 remain.
        remaining_.SetPattern(substitution->maxCount -
                              std::min(substitution->outCount, substitution->inCount));
    }
    // The panel is updated first because the marker and level marks take their positions from its
    // parts.
    UpdateAt(panel_, nullptr, 0, 69);
    names_.Place();

    uint8_t values[6];
    const PkbPlayer* out = Outgoing();
    const int32_t code = out != nullptr ? out->GetPositionCode() : -1;
    // Position code 4 gives part 296. No player, or a code outside 0-12, gives -1, which also
    // keeps DrawContents from submitting the marker.
    markerPart_ = code >= 0 && code < kPositions ? kPositionParts[code] : -1;
    if (markerPart_ >= 0) {
        UpdateAt(marker_, panel_, markerPart_, 71);
    }
    charts_[0].chart.SetHidden(mode_ != 0 && mode_ != 1);
    ChartValues(out, values);
    charts_[0].chart.SetValues(0, values);

    const PkbPlayer* in = Incoming();
    charts_[1].chart.SetHidden(mode_ != 1);
    ChartValues(in, values);
    charts_[1].chart.SetValues(0, values);
    for (int32_t i = 0; i < kPositions; ++i) {
        const int32_t level = in != nullptr ? in->GetPositionLevel(i) : 0;
        // The null check is part of the flag, so DrawContents can submit a flagged mark without
        // testing it again.
        shown_[i] = mode_ == 1 && level != 0 && levels_[i] != nullptr ? 1 : 0;
        if (levels_[i] == nullptr) {
            continue;
        }
        levels_[i]->SelectAnimationByName("DefaultAnim");
        // Levels 1, 2 and 3 select times 0, 1 and 2, and higher levels stay at 2. Level 0 is
        // handled apart so that the time does not become -1; its mark is not shown.
        levels_[i]->SetTime(level == 0 ? 0 : std::min(level, 3) - 1);
        UpdateAt(levels_[i], panel_, kPositionParts[i], 70);
    }
}

int32_t SubstitutionPlayerCard::Poll(MatchRequest& request, int32_t& nextFocus) {
    (void)request, (void)nextFocus;
    Step();
    return 0;
}

void SubstitutionPlayerCard::Step() {
    StartWhenReady();
    // StartWhenReady runs first, so a card that reaches status 3 in it is refreshed in the same
    // step.
    if (GetStatus() == 3) {
        Refresh();
    }
}

int32_t SubstitutionPlayerCard::Finish(MatchRequest& request, int32_t& nextFocus) {
    return FinishWith(request, nextFocus, 7, 0);
}

void SubstitutionPlayerCard::DrawContents() {
    if (matchCore == nullptr || matchCore->requestWord != kStatePicks) {
        return;
    }
    // The sort priorities match those in Refresh: panel 69, level marks 70, position marker 71.
    MatchSubmitAt(panel_, 0, 0, 1, 69);
    names_.Place();
    if (markerPart_ >= 0) {
        MatchSubmitAtPart(marker_, panel_, markerPart_, 1, 71);
    }
    for (int32_t i = 0; i < kPositions; ++i) {
        if (shown_[i] != 0) {
            MatchSubmitAtPart(levels_[i], panel_, kPositionParts[i], 1, 70);
        }
    }
}
