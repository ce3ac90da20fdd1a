/*
 * Gives each unit a detail level from 0 (nearest) to 3 by its distance from the camera, and marks
 * the units that cannot be seen as culled. Update does this in order: it measures and sorts the
 * units, hands out levels, then tests for occlusion. The view test, eye position and visibility
 * set come from replaceable functions, and the first two fall back to the camera of the
 * environment server. Results stay in the entry list until the next Update, where
 * GetCameraDistance reads them.
 */
#include "tarn/slg/unit/SlgUnitLod.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tarn/framework/EnvServer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SvProjectToScreen.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgUnitLodManager* g_lod = nullptr;
SlgUnitLodSettings g_settings;

constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

int defaultViewTest(const SvVector* centre, float radius) {
    if (!g_pEnvServer)
        return 0;
    // Without a screen or camera nothing counts as in view.
    SvScreen* screen = g_pEnvServer->GetScreen(0);
    SvCamera* camera = g_pEnvServer->GetCamera(0);
    if (!screen || !camera)
        return 0;
    const SvMatrix* view = camera->GetViewMatrix();
    SvVector w = *centre;
    w.w = 1.0f;
    SvVector v;
    SvMtxTransformPoint(&v, view, &w);
    // The camera looks down -z: a sphere wholly behind the eye is not in view.
    if (v.z - radius > 0.0f)
        return 0;
    SvVector s;
    SvProjectToScreen(&s, screen, view, centre);
    // The margin is the sphere's radius on the screen: radius 10, focal length 400 and depth 100
    // give 40, so a centre at x = -30 still counts. Depth is held at 1 or more because the centre
    // may lie level with the eye or behind it, which would give a division by zero or a negative
    // margin.
    const float depth = std::max(-v.z, 1.0f);
    const float margin = radius * SvProjection::GetFocalLength(&screen->projection) / depth;
    return s.x >= -margin && s.x <= kScreenWidth + margin && s.y >= -margin &&
           s.y <= kScreenHeight + margin;
}

void defaultEye(SvVector* out) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    if (g_pEnvServer)
        if (SvCamera* camera = g_pEnvServer->GetCamera(0))
            camera->GetPosition(out);
}

// These two are called without a null check, so their setters put the default back when given
// null. g_pvs may be null, and Update checks for that.
SlgUnitViewQuery g_viewTest = &defaultViewTest;
SlgUnitEyeQuery g_eye = &defaultEye;
SlgAreaPvsQuery g_pvs = nullptr;

// Whether a character's box (its radius around the position, from its feet up to 17 above)
// touches a target cell that the camera's view cell sees.
bool boxSeen(const SvPvsHandle& pvs, SvPvsCell* const* view, const SvVector& p, float r) {
    const float box[9] = {p.x - r, p.y, p.z - r, 0.0f, p.x + r, p.y + 17.0f, p.z + r, 0.0f, 0.0f};
    // The first call only asks for the number of cells, so that the second can fill an array of
    // the right size.
    const int32_t n = pvs.QueryBox(box, nullptr, 0);
    if (n <= 0)
        return false;
    std::vector<SvPvsTargetRecord> cells(static_cast<size_t>(n));
    pvs.QueryBox(box, cells.data(), n);
    for (const SvPvsTargetRecord& c : cells)
        if (SvPvsTestTargetCell(view, c.ix, c.iy, c.iz))
            return true;
    return false;
}

}  // namespace

void SlgSetAreaPvsQuery(SlgAreaPvsQuery query) {
    g_pvs = query;
}

void SlgSetUnitViewTest(SlgUnitViewQuery test) {
    g_viewTest = test ? test : &defaultViewTest;
}

void SlgSetUnitEyeQuery(SlgUnitEyeQuery query) {
    g_eye = query ? query : &defaultEye;
}

void SlgGetUnitEye(SvVector* out) {
    g_eye(out);
}

SlgUnitLodSettings& SlgGetUnitLodSettings() {
    return g_settings;
}

SlgUnitLodManager::SlgUnitLodManager() : tag_(YqMakeTag("SUPC")) {
    g_lod = this;
    static constexpr float kQuads[2][4] = {{-3.3f, 3.3f, 0.0f, 15.0f}, {-3.0f, 1.0f, 0.0f, 10.5f}};
    for (int q = 0; q < 2; ++q) {
        const float* b = kQuads[q];
        // The low bit of i picks the side and the high bit the height: corner 2 of the first quad
        // is (0, 1) at x -3.3, y 15.
        const float corners[4][2] = {{b[0], b[2]}, {b[1], b[2]}, {b[0], b[3]}, {b[1], b[3]}};
        for (int i = 0; i < 4; ++i)
            quads_[q][i] = {static_cast<float>(i & 1),
                            static_cast<float>(i >> 1),
                            -1,
                            corners[i][0],
                            corners[i][1],
                            0.0f};
    }
    // Squared once here, from the settings as they are at construction.
    for (int i = 0; i < 3; ++i)
        squaredKeys_[i] = g_settings.lodKeys[i] * g_settings.lodKeys[i];
}

SlgUnitLodManager::~SlgUnitLodManager() {
    // Leaves the pointer alone when a newer manager has taken it over.
    if (g_lod == this)
        g_lod = nullptr;
    tag_ = kYqTagDead;
}

SlgUnitLodManager* SlgUnitLodManager::GetInstance() {
    return g_lod;
}

float SlgUnitLodManager::GetCameraDistance(const SlgUnit* unit) const {
    for (int32_t i = 0; unit && i < count_; ++i)
        if (entries_[i].unit == unit)
            return std::sqrt(entries_[i].distance);
    // Entries hold squared distances, hence the root. The -1 stands for a null unit or one that
    // was not in the last Update.
    return -1.0f;
}

void SlgUnitLodManager::giveLevel(SlgUnit* unit, int32_t level) {
    // Counts on every call but touches the unit only when its level changes. The level has to be 0
    // to 3, as it indexes the counters.
    ++levelCounts_[level];
    if (unit->drawLevel != level) {
        unit->unitFlags |= SlgUnit::kPumpForced;
        unit->drawLevel = level;
        unit->SetDetailLevel(level, 0.0f, 0.0f);
    }
}

void SlgUnitLodManager::Update() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    // Units beyond kMaxEntries get no entry, so neither their level nor their culled flag is
    // updated.
    count_ = units ? std::min(units->GetCount(), kMaxEntries) : 0;
    if (count_ == 0)
        return;
    SvVector eye;
    g_eye(&eye);
    const int32_t area = BmGetCurrentBattleArea();
    for (int32_t i = 0; i < count_; ++i) {
        SlgUnit* u = units->GetUnit(i);
        const SvVector* p = u->GetPositionRef();
        const float dx = p->x - eye.x, dy = p->y - eye.y, dz = p->z - eye.z;
        // A unit without a member, or in another area than the one shown, is off screen without a
        // view test.
        const int inArea = u->member && u->member->GetBattleAreaIndex() == area;
        entries_[i] = {u, dx * dx + dy * dy + dz * dz, inArea && g_viewTest(p, u->radius) ? 1 : 0};
    }
    std::sort(entries_, entries_ + count_,
              [](const Entry& a, const Entry& b) { return a.distance < b.distance; });

    levelCounts_[0] = levelCounts_[1] = levelCounts_[2] = levelCounts_[3] = 0;
    SlgUnit* acting = units->GetActingUnit();
    // The acting unit takes its level-0 slot first and keeps it for the frame.
    const bool actingFirst = acting && levelCounts_[0] < g_settings.actingBudget;
    if (actingFirst)
        giveLevel(acting, 0);
    for (int32_t i = 0; i < count_; ++i) {
        Entry& e = entries_[i];
        SlgUnit* u = e.unit;
        const float* t = u->IsCharacter() ? g_settings.characterLevels : g_settings.vehicleLevels;
        u->unitFlags2 &= ~SlgUnit::kLowDrawLevel;
        // e.distance is squared, so a limit of 900 is reached at 30 units.
        if (g_settings.forceLow || e.distance > g_settings.motionSuspendRange || !e.onScreen)
            u->unitFlags2 |= SlgUnit::kLowDrawLevel;
        int32_t level;
        if (!e.onScreen)
            level = 3;
        else if (e.distance < t[0])
            level = 0;
        else if (e.distance < t[1] || forceLevel1 || u == acting)
            level = 1;
        else if (e.distance < t[2])
            level = 2;
        else
            level = 3;
        if (level == 3)
            u->unitFlags2 |= SlgUnit::kLowDrawLevel;
        // The acting unit already has level 0 and must not be overwritten by its distance level.
        // Off screen it drops to 3 like any other.
        if (!(actingFirst && u == acting && e.onScreen))
            giveLevel(u, level);
    }
    // Occlusion: an off-screen unit of the shown area is culled; an on-screen character is
    // culled when the camera's view cell sees none of the cells its box touches (a camera in
    // no cell changes nothing; vehicles and areas without a visibility set stay visible).
    const SvPvsHandle* pvs = cullEnabled && g_pvs ? g_pvs(area) : nullptr;
    SvPvsCell* view = nullptr;
    const float eyeAt[3] = {eye.x, eye.y, eye.z};
    const bool eyeInCell = pvs && pvs->FindCell(&view, nullptr, nullptr, nullptr, eyeAt);
    for (int32_t i = 0; cullEnabled && i < count_; ++i) {
        Entry& e = entries_[i];
        SlgUnit* u = e.unit;
        // Units of other areas keep the culled flag they had.
        if (!u->member || u->member->GetBattleAreaIndex() != area)
            continue;
        if (!e.onScreen) {
            u->unitFlags |= SlgUnit::kCulled;
            continue;
        }
        if (pvs && !eyeInCell)
            continue;
        if (!pvs || !u->IsCharacter() || boxSeen(*pvs, &view, *u->GetPositionRef(), u->radius)) {
            u->unitFlags &= ~SlgUnit::kCulled;
        } else {
            // Clears the entry too, so that it agrees with the flag. The level given above stays
            // for this frame.
            e.onScreen = 0;
            u->unitFlags |= SlgUnit::kCulled;
        }
    }
    toggle_ ^= 1;
}
