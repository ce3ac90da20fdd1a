#include "standard/menu/match/tactics/TacticsScreens.h"

#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"

#include "standard/app/TacticsSliderCells.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/PanelPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kCarrierItem = 10;
// The pitch item's root part, where the members' dots are drawn.
constexpr int32_t kPitchRootPart = 1000;
// The pitch's place on the screen and the size of a formation cell.
constexpr float kPitchX = 250.0f;
constexpr float kPitchY = 46.0f;
constexpr float kCell = 10.0f;
constexpr float kBenchX = 448.0f;
constexpr float kBenchY = 40.0f;
constexpr float kBenchStep = 17.0f;

MenuScreen* MakeScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t index) {
    const auto* task = dynamic_cast<const TaskMenuTactics*>(owner);
    if (task == nullptr) {
        return nullptr;
    }
    switch (index) {
        case 0:
            if (task->GetMode() == 0) {
                return new TacticsPitchScreen(owner, id, heap);
            }
            return new TopWindowFormationScreen(owner, id, heap);
        case 1:
            return new TacticsTopbarScreen(owner, id, heap);
        case 2:
            return new TopWindowHeaderScreen(owner, id, heap);
        case 3:
            return new GraphScreen(owner, id, heap);
        default:
            return nullptr;
    }
}

void GiveParams(MenuScreen* screen, int32_t, const TacticsScreenParams& params) {
    if (auto* s = dynamic_cast<TacticsScreenBase*>(screen)) {
        s->SetParams(params);
    } else if (auto* v = dynamic_cast<TacticsViewScreen*>(screen)) {
        v->SetSquads(params);
    } else if (auto* board = dynamic_cast<TopWindowFormationScreen*>(screen)) {
        TopWindowFormationScreen::Params p;
        p.squad = params.workingSquad;
        p.opponent = params.opponentSquad;
        p.ownerMode = params.mode;
        p.competition = params.competition;
        p.training = params.training;
        board->SetParams(&p);
    }
}

}  // namespace

void SetTacticSliders(const SquadRecord& squad, PanelPart* const sliders[6]) {
    ShowTacticSliderLevels(&squad, sliders);
}

void InstallTacticsScreens() {
    TaskMenuTactics::SetScreenMaker(MakeScreen, GiveParams);
}

void TacticsScreenBase::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

void TacticsScreenBase::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "tactics", heap)) {
        return;
    }
    control.Create(pack_.Item(kLayout, Item()), pack_.Set(kLayout), &input, 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, kCarrierItem), pack_.Set(kLayout), Item() + 1);
    control.SetLayer(static_cast<uint8_t>(sortLayer_));
    AfterBuild();
    built_ = true;
    Refresh();
}

void TacticsScreenBase::Update() {
    if (closed_) {
        return;
    }
    HandleInput();
    BeginKindUpdate(offset_[0], offset_[1]);
    int32_t answer = -1;
    control.Tick(&answer);
    EndKindUpdate();
}

void TacticsScreenBase::DrawContents() {
    if (closed_) {
        return;
    }
    control.Submit();
    DrawMore();
}

int32_t TacticsScreenBase::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    if (closed_) {
        return 6;
    }
    return decided_ == TacticsPitchScreen::kLeft || decided_ == TacticsPitchScreen::kDecided ? 4
                                                                                             : 3;
}

void TacticsScreenBase::ResetDecision() {
    closed_ = false;
    decided_ = -1;
}

void TacticsScreenBase::SetSortLayer(int32_t layer) {
    sortLayer_ = layer;
    control.SetLayer(static_cast<uint8_t>(layer));
}

void TacticsScreenBase::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}

void TacticsScreenBase::GetCursorPosition(float out[2]) {
    out[0] = offset_[0];
    out[1] = offset_[1];
}

void TacticsScreenBase::ShowOpponent(int32_t opponent) {
    opponent_ = opponent != 0 ? 1 : 0;
    Refresh();
}

const SquadRecord* TacticsScreenBase::Shown() const {
    return opponent_ != 0 ? params_.opponentSquad : params_.workingSquad;
}

void TacticsPitchScreen::SetMode(int32_t mode) {
    const int32_t before = mode_;
    mode_ = mode;
    if ((mode == kOpponent) != (before == kOpponent)) {
        opponent_ = mode == kOpponent ? 1 : 0;
    }
    if (mode == kNormal) {
        cursor = {};
        decidedReference = {};
    }
    if (mode == kIndividualMarks) {
        MarkIndividual();
    } else if (mode == kSpecialMarks) {
        MarkSpecial();
    }
    Refresh();
}

bool TacticsPitchScreen::HasIndividualEligible() const {
    for (uint8_t f : individualEligible) {
        if (f != 0) {
            return true;
        }
    }
    return false;
}

bool TacticsPitchScreen::HasSpecialEligible() const {
    for (uint8_t f : specialEligible) {
        if (f != 0) {
            return true;
        }
    }
    return false;
}

bool TacticsPitchScreen::IsPickable(int32_t slot) const {
    return slot >= 0 && slot < kMembers && (pick[slot][0] != 0 || pick[slot][1] != 0);
}

void TacticsPitchScreen::MarkIndividual() {
    for (int32_t& m : marks_) {
        m = -1;
    }
    const SquadRecord* squad = params_.workingSquad;
    if (squad == nullptr || params_.training == nullptr) {
        return;
    }
    for (int32_t e = 0; e < 3; ++e) {
        const int32_t id = params_.training->special[e].player_id;
        if (sim_is_valid_player_id(id)) {
            const int32_t slot = sim_squad_slot_of_player(*squad, id);
            if (squad->members[slot].player_id == id) {
                marks_[slot] = e;
            }
        }
    }
}

void TacticsPitchScreen::MarkSpecial() {
    for (int32_t& m : marks_) {
        m = -1;
    }
    const SquadRecord* squad = params_.workingSquad;
    if (squad == nullptr || params_.training == nullptr) {
        return;
    }
    const int32_t id = params_.training->study.player_id;
    if (sim_is_valid_player_id(id)) {
        const int32_t slot = sim_squad_slot_of_player(*squad, id);
        if (squad->members[slot].player_id == id) {
            marks_[slot] = 0;
        }
    }
}

int32_t TacticsPitchScreen::MemberMark(int32_t slot) const {
    return slot >= 0 && slot < kMembers ? marks_[slot] : -1;
}

void TacticsPitchScreen::Refresh() {
    const SquadRecord* squad = Shown();
    for (int32_t s = 0; s < kMembers; ++s) {
        const bool shown = squad != nullptr && !sim_squad_slot_empty(*squad, s);
        const bool available = shown && sim_member_is_available(squad->members[s]);
        individualEligible[s] = available ? 1 : 0;
        specialEligible[s] = available && sim_flags_bit20(squad->members[s].flags) ? 1 : 0;
        bool pickable = shown;
        if (mode_ == kIndividualMarks) {
            pickable = individualEligible[s] != 0;
        } else if (mode_ == kSpecialMarks) {
            pickable = specialEligible[s] != 0;
        }
        pick[s][0] = pickable ? 1 : 0;
        pick[s][1] = 0;
    }
    if (squad == nullptr) {
        return;
    }
    const TacticRecord& tactic = sim_active_tactic(*squad);
    for (int32_t s = 0; s < kMembers; ++s) {
        dots_.dots[s].SetHidden(true);
    }
    for (int32_t place = 0; place < kMembers; ++place) {
        const int32_t slot = PlaceSlot(place);
        if (slot < 0) {
            continue;
        }
        float x = 0;
        float y = 0;
        if (place < kSimStarters) {
            const int32_t entry = tactic.place_map[place] >= 0 && tactic.place_map[place] < 11
                                      ? tactic.place_map[place]
                                      : place;
            x = kPitchX + kCell * static_cast<float>(tactic.entries[entry].column);
            y = kPitchY + kCell * static_cast<float>(tactic.entries[entry].row);
        } else {
            x = kBenchX;
            y = kBenchY + kBenchStep * static_cast<float>(place - kSimStarters);
        }
        const float tint[4] = {255, 255, 255, 255};
        PositionDot& d = dots_.dots[slot];
        d.SetHidden(false);
        d.SetColorIndex(marks_[slot] >= 0 ? 1 : (opponent_ != 0 ? 2 : 0));
        d.Layout(tint, x, y);
    }
}

TacticsPitchScreen::Reference TacticsPitchScreen::PlaceReference(int32_t place) const {
    Reference r;
    if (place >= 0 && place < kSimStarters) {
        r.starter = place;
    } else if (place >= kSimStarters && place < kMembers) {
        r.bench = place - kSimStarters;
    }
    return r;
}

int32_t TacticsPitchScreen::PlaceSlot(int32_t place) const {
    const Reference r = PlaceReference(place);
    return SlotOfReference(r);
}

int32_t TacticsPitchScreen::SlotOfReference(const Reference& r) const {
    const SquadRecord* squad = Shown();
    if (squad == nullptr) {
        return -1;
    }
    const LineupSet& set = squad->lineups[squad->active_lineup & 1];
    int32_t slot = -1;
    if (r.starter >= 0 && r.starter < kSimStarters) {
        slot = set.starters[r.starter];
    } else if (r.bench >= 0 && r.bench < kSimBenchEntries) {
        slot = set.bench[r.bench];
    }
    return slot >= 0 && slot < kMembers && !sim_squad_slot_empty(*squad, slot) ? slot : -1;
}

void TacticsPitchScreen::SetCursorReference(const Reference& r) {
    if (r.starter >= 0 && r.starter < kSimStarters) {
        place_ = r.starter;
    } else if (r.bench >= 0 && r.bench < kSimBenchEntries) {
        place_ = kSimStarters + r.bench;
    }
    cursor = PlaceReference(place_);
}

void TacticsPitchScreen::MoveCursor(int32_t step) {
    for (int32_t n = 1; n <= kMembers; ++n) {
        const int32_t p = ((place_ + step * n) % kMembers + kMembers) % kMembers;
        if (PlaceSlot(p) >= 0) {
            place_ = p;
            break;
        }
    }
    cursor = PlaceReference(place_);
}

void TacticsPitchScreen::HandleInput() {
    if (decided_ == kLeft || decided_ == kDecided) {
        return;
    }
    decided_ = -1;
    if (TestFlags(kFlagInputOff) || mode_ == kNormal) {
        return;
    }
    if (cursor.starter < 0 && cursor.bench < 0) {
        place_ = kMembers - 1;
        MoveCursor(1);
    }
    PadInput& pad = input;
    if (pad.IsRepeat(kPadUp) || pad.IsRepeat(kPadLeft)) {
        MoveCursor(-1);
        cursorMoved = 1;
        decided_ = kCursorMoved;
    } else if (pad.IsRepeat(kPadDown) || pad.IsRepeat(kPadRight)) {
        MoveCursor(1);
        cursorMoved = 1;
        decided_ = kCursorMoved;
    } else if (pad.IsEnterPressed()) {
        if (IsPickable(PlaceSlot(place_))) {
            decidedReference = cursor;
            decided_ = kDecided;
            SetFlags(kFlagInputOff);
        }
        pad.Consume();
    } else if (pad.IsCancelPressed()) {
        decided_ = kLeft;
        SetFlags(kFlagInputOff);
        pad.Consume();
    }
}

void TacticsPitchScreen::AfterBuild() {
    control.AllocAttachSlots(1);
    control.AllocAttachedObjects(1);
    control.AttachObject(kPitchRootPart, &dots_);
}

void TacticsPitchScreen::Dots::Draw() {
    for (const PositionDot& d : dots) {
        d.Draw();
    }
}
