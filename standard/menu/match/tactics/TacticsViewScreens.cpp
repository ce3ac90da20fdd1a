#include "standard/menu/match/tactics/TacticsViewScreens.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_tactics_views.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kChars = 24;
constexpr int32_t kNameSize = 1;
constexpr int32_t kTextStyle = 18;
constexpr int32_t kChartPart = 3;
constexpr int32_t kPlanUnused = 39;
constexpr int32_t kPlanInUse = 37;
constexpr int32_t kPlanNone = 38;
constexpr int32_t kInMatch = 2;

}  // namespace

TacticsViewScreen::~TacticsViewScreen() {
    TacticsViewScreen::ReleaseResources();
}

void TacticsViewScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

void TacticsViewScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, LayoutName(), heap) || !pack_.Open(kParts, PartsName(), heap)) {
        return;
    }
    Build();
    built_ = true;
    Refresh();
}

void SelectTacticsViews(const TaskMenuTactics* task, int32_t which) {
    for (int32_t i = 1; task != nullptr && i < TaskMenuTactics::kScreens; ++i) {
        if (auto* view = dynamic_cast<TacticsViewScreen*>(task->GetScreen(i))) {
            view->SelectSquad(which);
            view->Refresh();
        }
    }
}

const SquadRecord* TacticsViewScreen::Selected() const {
    if (selected_ == 0) {
        return record_.workingSquad;
    }
    return selected_ == 1 ? record_.opponentSquad : nullptr;
}

void GraphScreen::Build() {
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    control.AllocAttachSlots(1);
    control.AllocAttachedObjects(1);
    chart_.chart.SetScheme(kScheme);
    chart_.chart.SetScale(kScale);
    if (control.AttachObject(kChartPart, &chart_)) {
        chart_.SetAnchors(control.FindPart(kChartPart));
    }
}

void GraphScreen::Refresh() {
    const SquadRecord* squad = Selected();
    if (squad == nullptr) {
        return;
    }
    uint8_t r[6];
    sim_lineup_mean_ratings(r, *squad);
    // The chart's axes take r0, r2, r5, r1, r3, r4 through its own axis order (0, 1, 3, 2, 5, 4).
    const uint8_t six[6] = {r[0], r[2], r[1], r[5], r[4], r[3]};
    for (int32_t k = 0; k < 6; ++k) {
        values_[k] = six[k];
    }
    const uint8_t* record = values_;
    chart_.chart.SetValues(reinterpret_cast<const uint8_t*>(&record));
}

TopWindowHeaderScreen::~TopWindowHeaderScreen() {
    TopWindowHeaderScreen::ReleaseResources();
}

void TopWindowHeaderScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    names_.Release();
    plans_.Release();
    TacticsViewScreen::ReleaseResources();
}

void TopWindowHeaderScreen::Build() {
    control.Create(pack_.Item(kMain, 0), pack_.Set(kMain), Input(), 0, 0, heap);
    control.AllocSubParts(2);
    names_.Create(pack_.Item(kParts, 21), pack_.Set(kParts), heap);
    names_.AllocAttachSlots(kLists);
    names_.AllocTextBoxes(kLists);
    for (int32_t i = 0; i < kLists; ++i) {
        names_.AddEmptyTextBox(23 + 2 * i, 24 + 2 * i, 1, kChars, kNameSize);
    }
    control.AddSubPart(2, &names_);
    plans_.Create(pack_.Item(kParts, 33), pack_.Set(kParts), heap);
    plans_.AllocSubParts(1);
    plans_.AddSubPart(35, pack_.Item(kParts, 36), pack_.Set(kParts));
    control.AddSubPart(3, &plans_);
}

void TopWindowHeaderScreen::Refresh() {
    const SquadRecord* squad = Selected();
    if (squad == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kLists; ++i) {
        const int32_t slot = sim_lineup_order_pick(*squad, i, record_.mode == kInMatch);
        shown_[i] = slot;
        uint16_t name[5] = {};
        if (slot >= 0 && slot < kSimSquadSlots) {
            SetShortPersonName(name, squad->members[slot].player_id);
        }
        names_.SetText(i, reinterpret_cast<const char16_t*>(name));
    }
    const LineupSet& set = sim_active_lineup(*squad);
    bool anyOn = false;
    for (const SetPieceRecord& plan : set.set_pieces) {
        anyOn = anyOn || (plan.takers[0] & 0xFF) != 0;
    }
    planState_ =
        set.plan_usage == 0 ? kPlanUnused : (set.plan_usage == 1 && anyOn ? kPlanInUse : kPlanNone);
    plans_.PlaySubPartAnimation(0, planState_);
}

TacticsTopbarScreen::~TacticsTopbarScreen() {
    TacticsTopbarScreen::ReleaseResources();
}

void TacticsTopbarScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    icons_.Close();
    TacticsViewScreen::ReleaseResources();
}

void TacticsTopbarScreen::Build() {
    icons_.Open(ScreenLayoutPack::kCommonPack, "system_icon", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    control.AllocPartSlots(2);
    control.AddPartSlot(5);
    control.AddPartSlot(6);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(3, 4, 1, kChars);
    control.SetTextBoxFontSize(0, kTextStyle);
}

void TacticsTopbarScreen::Refresh() {
    const SquadRecord* squad = Selected();
    if (squad == nullptr || !built_) {
        return;
    }
    HeapScope scope(heap);
    const int32_t f = sim_active_tactic(*squad).formation_id;
    const int32_t s = f < 0 ? 0 : (f > 7 ? 7 : f);
    const bool mastered = sim_manager_masters_system(sim_manager_master_of(squad->manager), s);
    control.ReplacePartInstance(0, icons_.Item(24 + 3 * s), icons_.Set(),
                                mastered ? 25 + 3 * s : 26 + 3 * s);
    control.ReplacePartInstance(1, pack_.Item(kParts, 7), pack_.Set(kParts), 8 + s);
    style_ = sim_tactic_style(*squad);
    control.SetText(0, TacticStyleName(style_));
}
