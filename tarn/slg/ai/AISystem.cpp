/*
 * Runs the AI's part of a battle phase and answers questions about grid cells, units and areas.
 * Update() steps two small state machines: loadStep_ brings in the common script, and once that is
 * at 2, thinkStep_ takes the grid and then the active force AI through one think. The order for a
 * caller is CreateForces(), SetActiveForce(), StartThink(); force_ back at -1 shows that the phase
 * has been given back. Units, relations, arms and interface are reached through two tables of
 * function pointers at file scope, shared by the free functions and the instance in g_ai.
 */
#include "tarn/slg/ai/AISystem.h"

#include <cmath>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/slg/ai/AIAreaGroup.h"
#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIGroupList.h"
#include "tarn/slg/ai/AIScript.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

AISystem* g_ai = nullptr;
AISystemHooks g_hooks;
AISystemUnitHooks g_units;
// The common unit script, created by the resource server when it starts.
KdBoundResource g_commonScript(kRcsvTypePackage, "./data/resource/ai", "default.nad");

int isLeader() {
    return !g_hooks.isLeader || g_hooks.isLeader();
}

// Action codes by the cell's kind field (bits 20 to 23), kinds 0 to 15.
constexpr int8_t kPlannedAction[16] = {-1, 3, 1, 2, 5, 10, 6, 11, 7, 4, 9, 12, -1, -1, -1, -1};

}  // namespace

// The table is copied, so the caller's struct need not outlive the call. Null puts back a table of
// null hooks, for which the queries use defaults such as battle state -1.
void AISystemSetHooks(const AISystemHooks* hooks) {
    g_hooks = hooks ? *hooks : AISystemHooks{};
}

void AISystemSetUnitHooks(const AISystemUnitHooks* hooks) {
    g_units = hooks ? *hooks : AISystemUnitHooks{};
}

const AISystemUnitHooks& AISystemGetUnitHooks() {
    return g_units;
}

const AISystemHooks& AISystemGetHooks() {
    return g_hooks;
}

// The view is reset before the lookup, so no value of an earlier unit can remain in it when no
// hook is installed.
int AISystemGetUnit(int32_t unitId, AISystemUnit* out) {
    *out = AISystemUnit{};
    return g_units.unitInfo && g_units.unitInfo(unitId, out);
}

AISystem::AISystem(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("ASYS"));
    CreateGrid();
    // Update() runs from Phase2Begin(), so with this flag set neither the script load nor a think
    // would advance.
    ClearFlags(kSkipPhase2);
    g_ai = this;
}

AISystem::~AISystem() {
    DeleteForces();
    if (scriptId_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->DisableResource(scriptId_);
    delete grid_;
    grid_ = nullptr;
    // A newer instance may have taken over g_ai, and its pointer must survive the end of an older
    // one.
    if (g_ai == this)
        g_ai = nullptr;
}

AISystem* AISystem::GetInstance() {
    return g_ai;
}

// The constructor stores the object in g_ai itself, which is why the result of new is dropped. If
// an instance exists, the parent argument has no effect.
AISystem* AISystem::Create(Task* parent) {
    if (!g_ai)
        new AISystem(parent);
    return g_ai;
}

void AISystem::Destroy() {
    delete g_ai;
}

int AISystem::IsActive() {
    return g_ai && g_ai->force_ != -1;
}

int32_t AISystem::GetBattleState() {
    return g_hooks.battleState ? g_hooks.battleState() : -1;
}

namespace {
AISystemLandformQuery g_landform = nullptr;
}  // namespace

void AISystemSetLandformQuery(AISystemLandformQuery query) {
    g_landform = query;
}

int32_t AISystem::GetLandformCodeAt(const SvVector* position) {
    // The grid's cells carry no landform attribute of their own; the code comes from the
    // installed query, on a cell of the grid only.
    AISystem* ai = g_ai;
    if (!position || !g_landform || !ai || !ai->GetCell(position))
        return -1;
    const int32_t code = g_landform(position);
    return code >= 1 && code <= 12 ? code : -1;
}

void AISystem::CreateGrid() {
    if (!grid_)
        grid_ = new FieldEval(this);
}

// Step 3000 makes Update() wait for the grid data, set up the cells and return to 0 without
// starting a force, so the grid can be there before the first think.
void AISystem::StartGridBuild() {
    if (grid_)
        grid_->RequestBuild();
    thinkStep_ = 3000;
}

int AISystem::IsGridLayerBuilt() const {
    return grid_ && grid_->HasCells();
}

// Rebuilds both force slots. An influence gets a force AI only if it is bound and bit 0 of
// phase[34] is clear; otherwise its slot stays null and a think for it ends in step 1001.
void AISystem::CreateForces() {
    for (int8_t i = 0; i < 2; ++i) {
        if (forces_[i])
            forces_[i]->Kill();
        forces_[i] = nullptr;
        BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound && !(inf->phase[34] & 1))
            forces_[i] = new AIForce(this, i);
    }
    // The force at turn may just have been killed, so neither it nor its unit is kept.
    // forcesCreated_ records that this pass has run, even if both slots are null.
    force_ = -1;
    unit_ = -1;
    forcesCreated_ = 1;
}

// Hands the turn to one influence; 255 and negative numbers both become -1, which stands for
// nobody.
void AISystem::SetActiveForce(int32_t influence) {
    force_ = influence == 255 || influence < 0 ? -1 : influence;
    for (AIForce* f : forces_) {
        if (!f)
            continue;
        f->SetAwake(f->GetInfluence() == force_);
        if (f->GetInfluence() == force_)
            unit_ = -1;
    }
    // RequestChangeArea() sends its packet only while area_ is -1, so this lets the new turn send
    // one again.
    area_ = -1;
}

// Needs SetActiveForce() first: with force_ at -1 a missing grid is still requested, but no think
// begins. The work itself is done by later Update() calls from step 1000 on.
void AISystem::StartThink() {
    if (grid_ && !grid_->HasCells())
        grid_->RequestBuild();
    if (force_ != -1) {
        status_ |= kThinking;
        thinkStep_ = 1000;
    }
}

void AISystem::StopThink() {
    if (!(status_ & kThinking) || force_ == -1)
        return;
    if (AIForce* f = GetForce(force_))
        f->StopThink();
    force_ = -1;
    status_ &= ~kThinking;
    thinkStep_ = 0;
}

// The slots are taken by reference so that the pointers are nulled too. A think in progress ends
// with them, as its later steps would have no force to work on.
void AISystem::DeleteForces() {
    for (AIForce*& f : forces_) {
        if (f)
            f->Kill();
        f = nullptr;
    }
    status_ &= ~kThinking;
    thinkStep_ = 0;
}

// Only stores the request; Update() carries it out. There is a single slot, so a second request
// before the first is done replaces it.
void AISystem::OnCommChangeArea(int32_t unitId, int32_t value, int32_t area) {
    requestUnit_ = unitId;
    requestValue_ = value;
    requestArea_ = area;
    status_ |= kAreaRequest;
    YqPrintWarning("[AI] comm request: change area %d.\n", area);
}

void AISystem::Update() {
    // Asked again on each update until the area is reported as shown. A 0, because the arms are
    // busy or the change is still on its way, leaves kAreaRequest set for the next try.
    if ((status_ & kAreaRequest) && RequestChangeArea(requestArea_, requestUnit_, requestValue_)) {
        area_ = requestArea_;
        requestArea_ = -1;
        status_ &= ~kAreaRequest;
        YqPrintWarning("[AI] comm request result: finish change area %d !\n", area_);
    }
    ResourceServer* rs = ResourceServer::GetInstance();
    // Step 0 enables the resource, 1 waits for it and 2 is done. A missing, failed or refused
    // script also leads to 2, so the battle goes on without it instead of waiting.
    if (loadStep_ == 0) {
        scriptId_ = g_commonScript.record.id;
        if (scriptId_ && rs)
            rs->EnableResource(scriptId_);
        loadStep_ = 1;
    } else if (loadStep_ == 1) {
        if (!scriptId_ || !rs) {
            loadStep_ = 2;
        } else if (rs->GetResourceStatus(scriptId_) == kRcsvStatusLoaded) {
            PrepareScriptImage(static_cast<uint8_t*>(rs->GetData(scriptId_)),
                               rs->GetDataSize(scriptId_));
            loadStep_ = 2;
        } else if (rs->GetResourceStatus(scriptId_) == kRcsvStatusFailed) {
            YqPrintWarning("[AI] Warning: common script is not loaded.\n");
            loadStep_ = 2;
        }
    }
    // StartThink() may be called before the script is settled; its step then simply waits here.
    if (loadStep_ != 2 || !grid_)
        return;
    const uint32_t ready = FieldEval::kDataReady;
    switch (thinkStep_) {
        case 1000:
            // Cells from an earlier think are kept and only their objects are refreshed. The first
            // time, Setup() makes the cells once the data is present and its ready bit is set;
            // until then this step repeats.
            if (grid_->HasCells()) {
                grid_->RefreshObjects();
            } else {
                if (!grid_->HasData() && !(grid_->GetState() & FieldEval::kFromResource)) {
                    // No grid is coming (none, or it failed to load): the phase is played
                    // without the AI.
                    YqPrintWarning("[SLG][AI] <force = %d> No AI grid, think skipped.\n",
                                   static_cast<int>(force_));
                    force_ = -1;
                    status_ &= ~kThinking;
                    thinkStep_ = 0;
                    break;
                }
                if (!grid_->HasData() || !(grid_->GetState() & ready))
                    break;
                grid_->Setup();
                grid_->RefreshObjects();
            }
            thinkStep_ = 1001;
            break;
        case 1001:
            // The refresh asked for in step 1000 may still be under way, and a force started now
            // would plan on cells that are only partly renewed.
            if (!grid_->HasCells() || (grid_->GetState() & FieldEval::kRefreshing))
                break;
            if (force_ < 0 || force_ > 1 || !forces_[force_]) {
                // No force AI plays this influence: the think is over at once.
                if (!noForceLogged_) {
                    noForceLogged_ = 1;
                    YqPrintWarning("[SLG][AI] <force = %d> No force AI, think skipped.\n",
                                   static_cast<int>(force_));
                }
                force_ = -1;
                status_ &= ~kThinking;
                thinkStep_ = 0;
                break;
            }
            forces_[force_]->ResetRunCounts();
            forces_[force_]->StartThink();
            thinkStep_ = 2000;
            break;
        case 2000:
            // Only the force's busy bit is waited for. A missing force counts as done, so a
            // CreateForces() in between, which sets force_ to -1, ends the think as well.
            if (AIForce* f = GetForce(force_); f && (f->GetStatus() & AIForce::kBusy))
                break;
            force_ = -1;
            status_ &= ~kThinking;
            thinkStep_ = 0;
            break;
        case 3000:
            if (grid_->HasData() && (grid_->GetState() & ready)) {
                grid_->Setup();
                thinkStep_ = 0;
            }
            break;
        default:
            break;
    }
}

// The old image is forgotten before the check, so a refused one leaves GetCommonScript() null. The
// pointer is kept without a copy, so the image has to stay in memory as long as it is used.
int AISystem::PrepareScriptImage(uint8_t* image, uint32_t size) {
    AIScriptView view;
    const char* why = nullptr;
    commonScript_ = nullptr;
    commonSize_ = 0;
    if (!AIScriptBind(image, size, &view, &why)) {
        YqPrintWarning("[AI] Warning: common script refused: %s.\n", why ? why : "no image");
        return 0;
    }
    commonScript_ = image;
    commonSize_ = size;
    return 1;
}

// Flags of 0x00500000 hold kind 5 and so give action 10. Kinds 0 and 12 to 15 give -1, as does a
// position without a cell.
int32_t AISystem::GetPlannedAction(const SvVector* position) {
    const AIGridCell* c = GetCell(position);
    return c ? kPlannedAction[(c->flags >> 20) & 0xF] : -1;
}

AIGridCell* AISystem::GetCell(const SvVector* position) {
    return grid_ && position ? grid_->GetCellAt(position->x, position->z) : nullptr;
}

int AISystem::GetCellIndex(const SvVector* position, int32_t* outX, int32_t* outY) {
    return grid_ ? grid_->WorldToCell(position, outX, outY) : 0;
}

AIGridCell* AISystem::GetCellAt(int32_t x, int32_t y) {
    return grid_ ? grid_->GetCellXY(x, y) : nullptr;
}

int AISystem::CanStandAt(int32_t unitId, const AIGridCell* cell, int32_t flag) {
    if (!grid_ || !grid_->HasCells())
        return 0;
    return grid_->CanStandAt(cell, unitId, 1, flag, 0);
}

// World position is index times cell size plus origin: with cell size 2 and originX -10, cell x 3
// lies at -4. The origin comes from the current layer, so the cell has to belong to that one.
void AISystem::GetCellPosition(const AIGridCell* cell, SvVector* out) {
    if (!grid_ || !cell || !out)
        return;
    const AIGridLayer& l = grid_->CurrentLayer();
    *out = {static_cast<float>(cell->x) * grid_->GetCellSize() + l.originX,
            static_cast<float>(cell->height),
            static_cast<float>(cell->y) * grid_->GetCellSize() + l.originZ, 1.0f};
}

void AISystem::SetGridArea(int32_t area) {
    if (grid_)
        grid_->SetArea(area);
}

// Both end cells are looked up after the switch to the asked area. The earlier area is put back so
// that later queries are not moved to this one.
int AISystem::TestLine(int32_t area, int32_t kind, const SvVector* a, const SvVector* b) {
    if (!grid_ || !a || !b)
        return 0;
    const int32_t saved = grid_->GetArea();
    grid_->SetArea(area);
    const int r = grid_->TestLine(grid_->GetCellAt(a->x, a->z), grid_->GetCellAt(b->x, b->z), kind,
                                  1, a->y, b->y);
    grid_->SetArea(saved);
    return r;
}

// The marks are wiped first, or places that units have left would stay marked. Without a
// forEachUnit hook the grid ends up with no marks.
void AISystem::RefreshOccupancy(int32_t skipUnitId, int32_t mode) {
    if (!grid_)
        return;
    grid_->ClearMarks();
    if (!g_units.forEachUnit)
        return;
    // The hook takes a plain function pointer, so the lambda cannot capture and its values travel
    // through user. Pass lives in this stack frame, so the hook has to make its calls before it
    // returns.
    struct Pass {
        FieldEval* grid;
        int32_t skip;
        int32_t mode;
    } pass{grid_, skipUnitId, mode};
    g_units.forEachUnit(
        [](int32_t id, const SvVector*, void* user) {
            auto* p = static_cast<Pass*>(user);
            if (id != p->skip)
                p->grid->MarkUnitCells(id, nullptr, p->mode);
        },
        &pass);
}

void AISystem::ResetGrid(int32_t unitId, int keep, int32_t mode) {
    if (!grid_)
        return;
    // A nonzero keep leaves the objects as they are; the occupancy is renewed either way.
    if (!keep)
        grid_->RefreshObjects();
    RefreshOccupancy(unitId, mode);
}

void AISystem::MarkUnit(int32_t unitId, const SvVector* position, int32_t mode) {
    if (grid_)
        grid_->MarkUnitCells(unitId, position, mode);
}

// Unlike RefreshOccupancy(), this clears nothing first. Units reported without a position are
// passed over.
void AISystem::MarkThreats(int32_t skipUnitId) {
    if (!grid_ || !g_units.forEachUnit)
        return;
    struct Pass {
        FieldEval* grid;
        int32_t skip;
    } pass{grid_, skipUnitId};
    g_units.forEachUnit(
        [](int32_t id, const SvVector* position, void* user) {
            auto* p = static_cast<Pass*>(user);
            if (id != p->skip && position)
                p->grid->MarkNear(position, 60.0f);
        },
        &pass);
}

namespace {

// Calls `fn(id, unit)` for every unit the battle has.
template <typename F>
void eachUnit(F fn) {
    // If either hook is missing no unit is visited, and the callers return their start values, 0
    // or -1.
    if (!g_units.forEachUnit || !g_units.unitInfo)
        return;
    g_units.forEachUnit(
        [](int32_t id, const SvVector*, void* user) {
            AISystemUnit u;
            if (g_units.unitInfo(id, &u))
                (*static_cast<F*>(user))(id, u);
        },
        &fn);
}

int hostile(int32_t a, int32_t b) {
    return g_units.relation && g_units.relation(a, b) == 1;
}

}  // namespace

// The argument which selects the units: 0 the hostile ones, 1 the others, 2 both. Outside 0 to 2
// nothing is counted.
int32_t AISystem::CountUnitsInArea(int32_t influence, int32_t area, int32_t which) {
    int32_t n = 0;
    eachUnit([&](int32_t id, const AISystemUnit& u) {
        const int h = hostile(influence, u.influence);
        if ((which == 0 && !h) || (which == 1 && h) || which < 0 || which > 2)
            return;
        if (u.area == area && SlgScoutIsUnitDiscovered(id, -1, u.side))
            ++n;
    });
    return n;
}

// The distance is flat and the limit itself counts: offsets of 3 in x and 4 in z make 5, which is
// within a distance of 5.
int32_t AISystem::CountHostilesInRange(int32_t unitId, float distance) {
    AISystemUnit me;
    if (!g_units.unitInfo || !g_units.unitInfo(unitId, &me))
        return 0;
    int32_t n = 0;
    eachUnit([&](int32_t id, const AISystemUnit& u) {
        const float dx = u.x - me.x, dz = u.z - me.z;
        if (hostile(me.influence, u.influence) && u.hp != 0 && u.area == me.area &&
            std::sqrt(dx * dx + dz * dz) <= distance && SlgScoutIsUnitDiscovered(id, me.side))
            ++n;
    });
    return n;
}

// Height is part of this distance, unlike in CountHostilesInRange(). The comparison is strict, so
// of two equally near units the one visited first is kept.
int32_t AISystem::FindNearestHostile(int32_t unitId) {
    AISystemUnit me;
    if (!g_units.unitInfo || !g_units.unitInfo(unitId, &me))
        return -1;
    int32_t best = -1;
    float bestD = 0.0f;
    eachUnit([&](int32_t id, const AISystemUnit& u) {
        if (!hostile(me.influence, u.influence) || !SlgScoutIsUnitDiscovered(id, me.side))
            return;
        const float dx = u.x - me.x, dy = u.y - me.y, dz = u.z - me.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (best < 0 || d < bestD) {
            best = id;
            bestD = d;
        }
    });
    return best;
}

void AISystem::StartUnitAction(int32_t unitId) {
    if (g_hooks.selectedUnit && g_hooks.selectedUnit() == unitId)
        return;
    if (g_hooks.startUnitAction)
        g_hooks.startUnitAction(unitId, isLeader());
    if (AIUnit* u = FindUnitAI(unitId))
        u->SetStatusBits(AIUnit::kActionStarted);
    status_ &= ~kActingDiscovered;
}

// A unit that does not exist gives 1, the answer for an area already shown, so a caller repeating
// the request until it gets 1 does not hang.
int AISystem::RequestAreaOfUnit(int32_t unitId) {
    AISystemUnit u;
    if (!g_units.unitInfo || !g_units.unitInfo(unitId, &u))
        return 1;
    return RequestChangeArea(u.area, unitId, 0);
}

int AISystem::IsReadyForAction() {
    return GetBattleState() == 2 && !(g_hooks.interfaceBusy && g_hooks.interfaceBusy(25));
}

int AISystem::IsMoveRunning() {
    return GetBattleState() == 8 && g_hooks.hasMovingUnit && g_hooks.hasMovingUnit();
}

void AISystem::CancelMove() {
    if (!g_hooks.selectedUnit || g_hooks.selectedUnit() < 0 || GetBattleState() != 8)
        return;
    if (g_hooks.cancelMove)
        g_hooks.cancelMove();
    status_ &= ~kActingDiscovered;
}

void AISystem::EntryUnit(int32_t unitId) {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId, &u))
        return;
    // Only influences 0 and 1 have force slots. The phase[34] bit is tested as in CreateForces(),
    // since it may have been set after the force was made.
    BmInfluenceInfo* inf =
        u.influence == 0 || u.influence == 1 ? BmGetInfluenceInfo(int8_t(u.influence)) : nullptr;
    if (!inf || (inf->phase[34] & 1))
        return;
    AIForce* f = GetForce(u.influence);
    if (!f)
        return;
    if (AIGroupList* groups = f->GetGroupList())
        groups->AddEntry(u.area, unitId, 0);
    YqPrintWarning("[AISystem] Entry SLG Unit %d to force AI.\n", static_cast<int>(unitId));
}

// Influence and area are read from the unit itself, so call this while unitInfo still knows it.
void AISystem::DeleteUnit(int32_t unitId) {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId, &u))
        return;
    AIForce* f = GetForce(u.influence);
    AIGroupList* groups = f ? f->GetGroupList() : nullptr;
    if (!groups)
        return;
    // With no group for the unit's area, the default group is the one asked to remove it.
    AIAreaGroup* g = groups->Find(u.area);
    (g ? g : groups->GetDefault())->RemoveEntry(unitId, 0);
}

AIUnit* AISystem::FindUnitAI(int32_t unitId) const {
    AISystemUnit u;
    if (!AISystemGetUnit(unitId, &u))
        return nullptr;
    AIForce* f = GetForce(u.influence);
    AIAreaGroup* g = f ? f->FindGroup(u.area) : nullptr;
    return g ? g->FindUnitAI(unitId) : nullptr;
}

AIForce* AISystem::GetForce(int32_t influence) const {
    return influence == 0 || influence == 1 ? forces_[influence] : nullptr;
}

// The index picks the source: 0 to 11, 4000 and 4001 the unit AI, 1000 to 1005 the area group,
// 2000 to 2007 the force. A unitId of -1 means the current unit, and a missing source gives 0.
int32_t AISystem::GetParam(int32_t index, int32_t unitId) {
    const int32_t id = unitId == -1 ? unit_ : unitId;
    if ((index >= 0 && index <= 11) || index == 4000 || index == 4001) {
        AIUnit* u = FindUnitAI(id);
        return u ? u->GetParam(index) : 0;
    }
    // Group and force words come from the force at turn, and the unit only supplies its area. Both
    // therefore read 0 while force_ is -1.
    AIForce* f = GetForce(force_);
    if (index >= 1000 && index <= 1005) {
        AISystemUnit u;
        AIAreaGroup* g = f && AISystemGetUnit(id, &u) ? f->FindGroup(u.area) : nullptr;
        return g ? g->GetParam(index) : 0;
    }
    if (index >= 2000 && index <= 2007)
        return f ? f->GetParam(index) : 0;
    // The system word 3000 is never set.
    return 0;
}

// Returns 1 only when the area is already shown; otherwise the caller has to ask again. While the
// arms are busy nothing is sent or posted, so asking repeatedly does not restart a change under
// way.
int AISystem::RequestChangeArea(int32_t area, int32_t unitId, int32_t value) {
    if (g_hooks.armsBusy && g_hooks.armsBusy())
        return 0;
    // Storing the area below closes this branch, so repeated calls for the same change send one
    // packet.
    if (area_ == -1 && isLeader() && g_hooks.sendChangeArea)
        g_hooks.sendChangeArea(area, unitId, value);
    area_ = area;
    if (g_hooks.shownArea && g_hooks.shownArea() == area)
        return 1;
    if (g_hooks.postInterface)
        g_hooks.postInterface(kAreaMessage, unitId, value);
    if (g_hooks.armsSelectArea) {
        g_hooks.armsSelectArea(area);
    } else if (!areaChangeLogged_) {
        areaChangeLogged_ = 1;
        YqPrintWarning("[AI] change of the shown area to %d is not served.\n",
                       static_cast<int>(area));
    }
    return 0;
}
