/*
 * Drives an aim target search through hooks answered from static tables, so each test decides
 * which units exist, what the aim line's ray meets and which weapon flags and range apply. The
 * fixture clears those tables, installs both hook sets and points the camera rig along +z before
 * it creates the search. A test fills the tables, steps the search until its result flag is set
 * and then reads the outcome from the search's fields. Rays are numbered by their place in a
 * shared list, so a test that restarts the search has to empty that list first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/slg/battle/tests/CameraTestSupport.h"
#include "tarn/vok/CameraRig.h"

namespace {

// The aiming unit 1 stands at the origin; the camera looks from (0, 0, 0) along +z.
struct AimWorld {
    // Unit id to position, used both as the unit's place and as its aim point. Unit 1 is never
    // stored here; the hooks add it themselves.
    static inline std::map<int32_t, SvVector> points;
    static inline std::vector<SlgCollisionHitRecord> firstHits;  // hits of the aim line's ray
    static inline std::vector<int32_t> skipped;
    static inline std::vector<SvVector> rays;  // directions asked for
    static inline uint32_t flags = 0;
    static inline float range = 100.0f;

    // Ray 1 (the aim line's) meets `firstHits`; the others meet nothing.
    static const SlgLineOfFireHooks* lineOfFire() {
        static const SlgLineOfFireHooks h = {
            [](const SvVector*, const SvVector* d, int32_t, uint32_t, int32_t, int32_t,
               float) -> int32_t {
                rays.push_back(*d);
                // The id is the count after the push, so the first ray since the last clear gets
                // 1, the only id that can return hits.
                return int32_t(rays.size());
            },
            [](int32_t, const SlgCollisionHitListItem* items) -> int {
                skipped.push_back(items ? items->ignoreUnitId : -2);
                return 1;
            },
            [](int32_t id) -> const SlgCollisionHitRecord* {
                static SlgCollisionHitRecord none;
                if (id != 1 || firstHits.empty())
                    return &none;
                // The links are rebuilt on every call because assigning a new case to the vector
                // can move its records and leave old next pointers dangling.
                for (size_t i = 0; i < firstHits.size(); ++i) {
                    firstHits[i].valid = 1;
                    firstHits[i].next = i + 1 < firstHits.size() ? &firstHits[i + 1] : nullptr;
                }
                return &firstHits[0];
            },
            [](int32_t) -> int { return 1; },
            nullptr,
            nullptr,
        };
        return &h;
    }
    static SlgAimSearchHooks hooks() {
        SlgAimSearchHooks h;
        h.operatedUnit = [] { return 1; };
        h.weapon = [](int32_t, uint32_t* f, float* r) {
            *f = flags;
            *r = range;
            return 1;
        };
        h.targetTest = [](int32_t, int32_t id) { return id != 1 ? 1 : 0; };
        h.unitPosition = [](int32_t id, SvVector* out) {
            *out = id == 1 ? SvVector{0, 0, 0, 1} : points[id];
            return 1;
        };
        h.aimPoint = [](int32_t id, SvVector* out) {
            auto it = points.find(id);
            if (it == points.end())
                return 0;
            *out = it->second;
            return 1;
        };
        // One more than the map holds, for unit 1, which unitAt returns at index 0. Index i above
        // 0 is therefore map entry i - 1, in ascending id order.
        h.unitCount = [] { return int32_t(points.size()) + 1; };
        h.unitAt = [](int32_t i) {
            if (i == 0)
                return 1;
            auto it = points.begin();
            std::advance(it, i - 1);
            return it->first;
        };
        h.project = [](const SvVector* p, float* x, float* y) {
            // A point level with or behind the camera has no screen position, and the check also
            // keeps the divisions below from dividing by zero. In front, x = 10 at z = 50 gives
            // 20.
            if (p->z <= 0.0f)
                return 0;
            *x = p->x / p->z * 100.0f;
            *y = p->y / p->z * 100.0f;
            return 1;
        };
        h.unitArea = [](int32_t) { return 0; };
        h.mapObject = [](int32_t id, uint32_t* f, int32_t* kind) {
            *f = id == 8 ? 0x10 : 0x0;
            *kind = 2;
            return 1;
        };
        return h;
    }
};

class AimSearchTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The tables are static and outlive a test, so leftovers from the previous one must go
        // before the search is made.
        AimWorld::points.clear();
        AimWorld::firstHits.clear();
        AimWorld::rays.clear();
        AimWorld::skipped.clear();
        AimWorld::flags = 0;
        AimWorld::range = 100.0f;
        const SlgAimSearchHooks h = AimWorld::hooks();
        SlgAimSetSearchHooks(&h);
        SlgSetLineOfFireHooks(AimWorld::lineOfFire());
        cams_->rig->SetNow(&cams_->rig->eye, vec(0, 0, 0));
        cams_->rig->SetNow(&cams_->rig->target, vec(0, 0, 100));
        search_ = new SlgAimTargetSearch(root_);
        search_->Reset();
    }
    void TearDown() override {
        SlgAimSetSearchHooks(nullptr);
        SlgSetLineOfFireHooks(nullptr);
        CameraTest::TearDown();
    }
    void run() {
        // The cap of 200 steps turns a search that never finishes into failed expectations instead
        // of a hang.
        for (int i = 0; i < 200 && !(search_->searchFlags & SlgAimTargetSearch::kResultReady); ++i)
            search_->Step();
    }
    SlgAimTargetSearch* search_ = nullptr;
};

// Leaves valid and next alone, as the hit hook sets both. The distance equals z because the aim
// line runs from the origin along +z.
SlgCollisionHitRecord hit(int32_t unit, int32_t instance, float z) {
    SlgCollisionHitRecord r;
    r.unitId = unit;
    r.instanceId = instance;
    r.point = {0.0f, 0.0f, z, 1.0f};
    r.distance = z;
    return r;
}

// The angle is measured from +z toward +x, so 14.9 degrees at 80 gives about x = 20.6, z = 77.3,
// and a negative angle mirrors x.
SvVector atDegrees(float degrees, float distance) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::sin(r) * distance, 0.0f, std::cos(r) * distance, 1.0f};
}

}  // namespace

TEST_F(AimSearchTest, TheFirstUsableHitOfTheAimLineIsTheTarget) {
    struct Case {
        uint32_t flags;
        std::vector<SlgCollisionHitRecord> hits;
        int32_t kind, target, mapObject, inRange;
    } cases[] = {
        // The aiming unit itself is passed over; a unit 50 away is in range.
        {0, {hit(1, 0, 1), hit(2, 0, 50)}, 1, 2, 0, 1},
        {0, {hit(2, 0, 150)}, 1, 2, 0, 0},  // beyond the proper range
        // A breakable map object (8); one that is not breakable (7) is passed over.
        {0, {hit(-1, 7, 20), hit(-1, 8, 30)}, 2, -1, 8, 1},
        // Flag 0x80 skips map objects of kind 2; then 0x200 ends the search empty.
        {0x280, {hit(-1, 8, 30)}, 0, -1, 0, 0},
        // Flag 0x400 with 0x200 makes the aiming unit its own target after a miss.
        {0x600, {}, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        AimWorld::flags = c.flags;
        AimWorld::firstHits = c.hits;
        // Unit 2 stays at 50 in every case, so the out of range result for the hit at 150 has to
        // come from the hit and not from the unit's position.
        AimWorld::points[2] = {0, 0, 50, 1};
        AimWorld::rays.clear();
        search_->Restart();
        run();
        EXPECT_EQ(search_->kind, c.kind) << c.flags;
        EXPECT_EQ(search_->targetUnit, c.target) << c.flags;
        EXPECT_EQ(search_->mapObject, c.mapObject) << c.flags;
        EXPECT_EQ(search_->inRange, c.inRange) << c.flags;
    }
}

TEST_F(AimSearchTest, CandidatesLieStrictlyInsideFifteenDegrees) {
    struct Case {
        float degrees;
        int32_t listed;
    } cases[] = {{14.9f, 1}, {15.0f, 0}, {20.0f, 0}, {-14.9f, 1}};
    for (const Case& c : cases) {
        AimWorld::points.clear();
        AimWorld::points[5] = atDegrees(c.degrees, 80.0f);
        AimWorld::rays.clear();
        search_->Restart();
        run();
        EXPECT_EQ(search_->candidateCount, c.listed) << c.degrees;
        // Candidate rays find nothing: no target.
        EXPECT_EQ(search_->kind, 0) << c.degrees;
    }
}

TEST_F(AimSearchTest, OfFortyCandidatesTheThirtyTwoNearestOnScreenAreTried) {
    // Units 10..49 at 0.2 .. 8 degrees: screen distance grows with the angle.
    for (int32_t k = 0; k < 40; ++k)
        AimWorld::points[49 - k] = atDegrees(0.2f * float(k + 1), 80.0f);
    // The map lists unit 10, the farthest from the centre, first, so taking candidates in listing
    // order would fail. All 40 lie inside fifteen degrees, which leaves the limit of 32 to drop
    // units 10 to 17; the last one kept is unit 18 at 6.4 degrees.
    run();
    ASSERT_EQ(search_->candidateCount, 32);
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(search_->candidates[i].unitId, 49 - i) << i;
    // The aim line's ray and one ray for each of the 32.
    EXPECT_EQ(AimWorld::rays.size(), 33u);
    EXPECT_EQ(AimWorld::skipped, std::vector<int32_t>(33, 1));  // the aiming unit is skipped
    EXPECT_EQ(search_->kind, 0);
    EXPECT_TRUE(search_->searchFlags & SlgAimTargetSearch::kResultReady);
}
