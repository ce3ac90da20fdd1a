/*
 * Checks the rates read from the special potential table, the resource ids a vehicle link writes
 * into its unit, and the copying of a unit through registered creators. Each test compares the
 * answers before and after it fills in an entry or registers a row. The creator rows and the
 * resource block belong to the test, which takes them back before it ends.
 */
#include <gtest/gtest.h>

#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

class SlgUnitRatesTest : public UnitTestBase {};

TEST_F(SlgUnitRatesTest, PotentialRatesFallBackToTheBuiltInDefaults) {
    const struct {
        int32_t id, index;
        float rate;
    } cases[] = {{18, 0, 0.3f}, {18, 2, 0.5f}, {10, 0, 0.5f}, {42, 0, 0.5f}, {29, 0, 1.0f},
                 {12, 0, 1.5f}, {13, 0, 2.0f}, {14, 0, 0.3f}, {16, 0, 0.7f}, {53, 0, -0.5f},
                 {0, 0, 0.0f},  {54, 3, 1.0f}, {-1, 0, 0.0f}, {60, 0, 0.0f}};
    // No entry is enabled yet. One id can have several defaults, as 18 gives 0.3 at index 0 and
    // 0.5 at index 2, while ids -1 and 60 answer 0.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BmGetPotentialRate(c.id, c.index), c.rate) << c.id << "/" << c.index;
    // An enabled entry gives its own percentages.
    BmRateEntry& e = gi_->specialPotentials[18];
    // Writing the entry's own number into index enables it; a rate is then its percentage over
    // 100, so 25 replaces the default 0.3 with 0.25.
    e.index = 18;
    e.rates[0] = 25;
    e.rates[2] = 80;
    EXPECT_FLOAT_EQ(BmGetPotentialRate(18, 0), 0.25f);
    EXPECT_FLOAT_EQ(BmGetPotentialRate(18, 2), 0.8f);
    // The move rate reads entry 7, the odd index under the flag.
    EXPECT_FLOAT_EQ(BmGetMoveRate(2, 1), 1.0f);
    BmRateEntry& move = gi_->specialPotentials[7];
    move.index = 7;
    move.rates[3] = 150;
    EXPECT_FLOAT_EQ(BmGetMoveRate(2, 1), 1.5f);
    // Flag 0 does not see the 150 stored in rates[3], and 3 as the first argument keeps 1.0
    // despite entry 7.
    EXPECT_FLOAT_EQ(BmGetMoveRate(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(BmGetMoveRate(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(BmGetWeaponExtraRange(19), 800.0f);
    EXPECT_FLOAT_EQ(BmGetWeaponExtraRange(18), 0.0f);
    EXPECT_FLOAT_EQ(BmSumPotentialRates(nullptr, 31), 0.0f);
}

TEST_F(SlgUnitRatesTest, VehicleLinkTakesTheRecordsResourceBlockOnlyWhenThereIsOne) {
    Vehicle* v = unit<Vehicle>();
    EXPECT_TRUE(v->IsVehicle());
    EXPECT_FALSE(v->IsCharacter());
    EXPECT_EQ(v->GetLink()->GetVehicleId(), 3);
    EXPECT_EQ(v->GetLink()->GetCharacterId(), -1);
    EXPECT_EQ(v->lightMode, 1);
    EXPECT_NE(v->motionController, nullptr);
    BmVehicleEntry* entry = BmGetVehicle(3);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->resource, nullptr);
    // No block: the ids stay as they were.
    auto* bare = new SlgUnit(root_, vehicleMember());
    // Marker values 100 to 106 tell an untouched id from one the link's constructor has
    // overwritten.
    for (int i = 0; i < 7; ++i)
        bare->resourceIds[i] = 100 + i;
    BmUnitVehicleLink plain(bare, 3, 9);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bare->resourceIds[i], uint64_t(100 + i));
    EXPECT_EQ(plain.GetCreateValue(), 9);
    // With a block the seven ids come from it.
    alignas(8) static uint64_t block[7] = {11, 12, 13, 14, 15, 16, 17};
    entry->resource = reinterpret_cast<const uint8_t*>(block);
    BmUnitVehicleLink linked(bare, 3, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bare->resourceIds[i], block[i]);
    entry->resource = nullptr;
    Soldier* s = unit();
    EXPECT_EQ(s->GetLink()->GetCharacterId(), 5);
    EXPECT_EQ(s->GetLink()->GetVehicleId(), -1);
    EXPECT_NE(s->GetLink()->GetCharacterEntry(), nullptr);
}

namespace {
Task* g_copyParent = nullptr;
int32_t g_copyValue = -1;
BmUnit* makeCopy(Task* parent, int32_t value) {
    g_copyParent = parent;
    g_copyValue = value;
    // A bare unit, so the flags, opacity, ids and resource references found on the copy must come
    // from Copy itself.
    return new BmUnit(parent);
}
}  // namespace

TEST_F(SlgUnitRatesTest, ACopyNeedsARegisteredCreatorOfTheLinksId) {
    Soldier* u = unit();
    u->flags = 0x48;
    u->opacity = 0.5f;
    u->resourceIds[3] = 77;
    u->AddResourceRef(RcsvCreateResource(12, "host0:/", "copy_a.bin"));
    // No creator registered: no copy.
    EXPECT_EQ(u->Copy(), nullptr);
    BmUnitCreatorRow vehicleRow{nullptr, &makeCopy, 5};
    BmRegisterVehicleUnitCreator(&vehicleRow);
    EXPECT_EQ(u->Copy(), nullptr);  // a soldier looks among the character creators
    // Id 6 sits in the right list but does not match the soldier's character id 5, so the lookup
    // has to compare ids.
    BmUnitCreatorRow other{nullptr, &makeCopy, 6};
    BmUnitCreatorRow row{nullptr, &makeCopy, 5};
    BmRegisterCharacterUnitCreator(&other);
    BmRegisterCharacterUnitCreator(&row);
    BmUnit* copy = u->Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(g_copyParent, u->GetParent());
    EXPECT_EQ(g_copyValue, 0);
    EXPECT_EQ(copy->flags, 0x48u);
    EXPECT_FLOAT_EQ(copy->opacity, 0.5f);
    EXPECT_EQ(copy->resourceIds[3], 77u);
    ASSERT_NE(copy->resourceRefs, nullptr);
    EXPECT_EQ(copy->resourceRefs->id, u->resourceRefs->id);
    // The rows are locals registered by address, so they must leave the registry before the
    // function returns.
    BmUnregisterUnitCreator(&row);
    BmUnregisterUnitCreator(&other);
    BmUnregisterUnitCreator(&vehicleRow);
    EXPECT_EQ(u->Copy(), nullptr);
    copy->Kill();
    u->Kill();
    frame();
}
