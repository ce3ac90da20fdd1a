// The unit helpers of weapons, muzzles and aim, the blow-away decision, error reports and the
// battle requests the effects serve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/effect/SlgGeneralEffectKinds.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

using unittest::Soldier;
using unittest::Vehicle;

// A soldier whose blow-away lock is on.
class LockedSoldier : public Soldier {
  public:
    using Soldier::Soldier;
    int IsBlowAwayLocked() const override { return 1; }
};

class SlgUnitActionHelpersTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        // Weapon 46: type 0 with the blow-away flag (0x10).
        load({R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 46).i16(84, 0x10).i8(122, 0x7F)});
    }
    // Puts the weapon into slot 0 and selects it, because the helpers under test go by the
    // selected weapon.
    template <class T = Soldier>
    T* armed(int32_t weapon, int32_t hp = 100) {
        T* u = unit<T>(0, hp);
        u->member->PutWeapon(0, weapon);
        u->member->SelectWeapon(0);
        return u;
    }
};

// Weapon 46 carries bit 0x10 and answers 1; weapon 45 carries 4, which lacks that bit, and answers
// 0. An id that belongs to no unit, such as -5, and a unit with no weapon both answer 0 instead of
// failing.
TEST_F(SlgUnitActionHelpersTest, TheBlowAwayFlagOfTheSelectedWeapon) {
    Soldier* flagged = armed(46);
    Soldier* plain = armed(45);  // flag word 4
    EXPECT_EQ(SlgIsSelectedWeaponFlagged(flagged->GetUnitId()), 1);
    EXPECT_EQ(SlgIsSelectedWeaponFlagged(plain->GetUnitId()), 0);
    EXPECT_EQ(SlgIsSelectedWeaponFlagged(-5), 0);
    Soldier* unarmed = unit();
    EXPECT_EQ(SlgIsSelectedWeaponFlagged(unarmed->GetUnitId()), 0);
    // A damage message from the flagged weapon puts a soldier down.
    KdMessageRecord m = {};
    // The message carries the new state in ints[7] and the attacker's unit id in ints[5]. The
    // attacker's weapon decides and not the receiver's: the soldier with weapon 45 goes down when
    // hit by the one with 46, and the reverse hit answers 0.
    m.id = kBmUnitMesChangeState;
    m.ints[7] = kSlgUnitStateDamage;
    m.ints[5] = flagged->GetUnitId();
    EXPECT_EQ(plain->IsDownMessage(&m), 1);
    m.ints[5] = plain->GetUnitId();
    EXPECT_EQ(flagged->IsDownMessage(&m), 0);
}

TEST_F(SlgUnitActionHelpersTest, WhetherAHitBlowsTheUnitAway) {
    const int32_t flagged = armed(46)->GetUnitId();
    const int32_t plain = armed(45)->GetUnitId();
    Soldier* standing = unit();
    Soldier* fallen = unit(0, 0);
    Soldier* guarded = unit();
    guarded->SetStatusBits(kSlgStatusGuard);
    Soldier* guardedFallen = unit(0, 0);
    guardedFallen->SetStatusBits(kSlgStatusGuard);
    SlgUnit* locked = unit<LockedSoldier>();
    SlgUnit* vehicle = unit<Vehicle>();
    // The rows pin down which rule wins. Attack kind 3 beats a force of 2 and also the weapon's
    // flag. Guard beats force and flag while hit points remain, but not at 0 hit points. The lock
    // beats force, and a vehicle stays put against force and flag together. A fallen unit is blown
    // away even by a plain weapon without force.
    const struct {
        const char* what;
        SlgUnit* unit;
        int32_t attacker, force, kind;
        int blows;
    } cases[] = {
        {"a blow of force 1..3", standing, plain, 2, 0, 1},
        {"force 3", standing, plain, 3, 0, 1},
        {"no force, a plain weapon", standing, plain, 0, 0, 0},
        {"no force, the weapon's flag", standing, flagged, 0, 0, 1},
        {"force 7, the weapon's flag", standing, flagged, 7, 0, 1},
        {"attack kind 3 clears the force", standing, plain, 2, 3, 0},
        {"attack kind 3 ignores the flag", standing, flagged, 0, 3, 0},
        {"a fallen unit without force", fallen, plain, 0, 0, 1},
        {"guard with hit points", guarded, flagged, 2, 0, 0},
        {"guard without hit points", guardedFallen, plain, 2, 0, 1},
        {"the lock", locked, plain, 2, 0, 0},
        {"a vehicle is never blown away", vehicle, flagged, 2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlgShouldBlowAway(c.unit, c.attacker, c.force, c.kind), c.blows) << c.what;
    EXPECT_EQ(SlgShouldBlowAway(nullptr, plain, 2, 0), 0);
}

TEST_F(SlgUnitActionHelpersTest, MuzzleFromTheStandingOrLowTableAndTheAimDirection) {
    Soldier* shooter = armed(45);
    *shooter->GetPositionRef() = {10.0f, 0.0f, 0.0f, 1.0f};
    // The position was written through the reference, so the unit's matrix has to be marked stale
    // by hand; otherwise the muzzle's x could still come from the old position.
    shooter->MarkMatrixDirty();
    SvMtxIdentity(&shooter->muzzleMatrix[0]);
    shooter->muzzleMatrix[0].m[3][1] = 3.0f;
    SvMtxIdentity(&shooter->lowMuzzleMatrix[0]);
    shooter->lowMuzzleMatrix[0].m[3][1] = 1.0f;
    SvVector p;
    SvMatrix used;
    // The muzzle is the table's matrix carried by the unit's position: x is 10 + 0 and y is 0 + 3.
    // The matrix argument receives the table entry that was used. It may be null, as in the
    // crouching call, where the low table gives y = 1.
    SlgGetMuzzlePosition(shooter, &p, &used, 1);  // no weapon model: the table
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(used.m[3][1], 3.0f);
    shooter->Crouch();
    SlgGetMuzzlePosition(shooter, &p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    shooter->StandUp();
    SvMatrix node;
    EXPECT_EQ(SlgGetMuzzleNodeMatrix(shooter, &node, 1), 0);
    // A target straight along +z: the direction is normalised and turns the unit to face it.
    Soldier* target = unit(1);
    *target->GetPositionRef() = {10.0f, 0.0f, 50.0f, 1.0f};
    target->MarkMatrixDirty();
    SvVector d;
    SlgGetAimDirection(&d, shooter, target, 0);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-5f);
    EXPECT_NEAR(d.x, 0.0f, 1e-5f);
    EXPECT_GT(d.z, 0.9f);
    EXPECT_FLOAT_EQ(d.w, 1.0f);
    // Without a target the results are still written. d holds the previous direction at this
    // point, so the zeros in x and z prove that it was overwritten.
    SlgGetAimDirection(&d, shooter, nullptr, 0);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    EXPECT_EQ(d.w, 1.0f);
    SvVector aim;
    SlgGetAimPoint(&aim, shooter, nullptr, 0);
    EXPECT_EQ(aim.y, 0.0f);
    EXPECT_EQ(aim.w, 1.0f);
    float r = 0.0f;
    SlgGetUnitRadius(shooter, &r);
    EXPECT_FLOAT_EQ(r, shooter->radius);
}

TEST_F(SlgUnitActionHelpersTest, TheGroundIsFoundFromTwentyAboveDownToTheUnitsRadius) {
    // Group 0 on a flat field at height -50 (the server's tables come from the game heaps).
    BmGameHeapsCreate();
    auto* collision = new KdCollisionServer(root_, 4);
    tarnfix::GuestBuffer fieldData(tarnfix::heightData(65, 65, 10.0f, 1.0f, -320, -50, -320,
                                                       std::vector<uint8_t>(65 * 65, 0)));
    KdHeightField field(fieldData.data(), uint32_t(fieldData.size()));
    collision->SetGroupField(0, &field);
    Soldier* u = unit();
    u->radius = 5.0f;
    // The probe runs from y + 20 down to y + radius, here y + 5, and the unit's own height is the
    // answer when it meets no ground. At y = -56 it reaches down to -51 and finds the field at
    // -50; at y = -54 it stops at -49, just above the field, so -54 comes back.
    const struct {
        float y, ground;
    } cases[] = {{-60.0f, -50.0f}, {-56.0f, -50.0f}, {-54.0f, -54.0f}, {-40.0f, -40.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const SvVector at = {0.0f, c.y, 0.0f, 1.0f};
        float ground = 0.0f;
        SlgGetGroundHeight(u, &at, &ground, 0);
        EXPECT_NEAR(ground, c.ground, 1e-4f);
    }
    // The server was given a pointer to the field on the stack and took its tables from the heaps,
    // so it goes while both still exist.
    delete collision;
    BmGameHeapsDestroy();
}

TEST(SlgReportErrorfTest, FormatsAtMost115CharactersUnderItsCode) {
    ErrorDialogClear();
    SlgReportErrorf(671, "CharId:%d Weapon Musle Node not exist.", 12);
    EXPECT_EQ(ErrorDialogLastCode(), 671);
    EXPECT_STREQ(ErrorDialogLastText(), "CharId:12 Weapon Musle Node not exist.");
    const std::string longText(300, 'x');
    SlgReportErrorf(5, "%s", longText.c_str());
    EXPECT_EQ(std::string(ErrorDialogLastText()), std::string(115, 'x'));
    ErrorDialogClear();
}

// The battle's requests without a receiver are effects of their kind at the matrix.
class SlgBattleRequestTest : public efftest::EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The maker is static and outlives a single test. With none installed the list builds its
        // own effect for the kind, which the cast to SlgKind93Effect further down depends on.
        SlgGeneralEffectList::SetMaker(nullptr);
    }
};

TEST_F(SlgBattleRequestTest, ARequestStartsTheEffectOfItsKindAtTheMatrix) {
    loadWithFile();
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = 4.0f;
    m.m[3][2] = -2.0f;
    SlgGeneralEffectList& general = soft()->GetGeneralList();
    ASSERT_EQ(general.Count(), 0);
    SlgPostRequest(93, &m);
    ASSERT_EQ(general.Count(), 1);
    const int32_t h = SlgCreateEffectAt(93, &m);
    ASSERT_GE(h, 0);
    auto* puff = dynamic_cast<SlgKind93Effect*>(general.Find(h));
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(general.Count(), 2);
    EXPECT_EQ(SlgCreateEffectAt(93, nullptr), -1);
    SlgPostRequest(93, nullptr);  // nothing to place it at: logged, nothing made
    EXPECT_EQ(general.Count(), 2);
}

TEST(SlgBattleRequestNoEffectsTest, WithoutTheEffectManagerNothingStarts) {
    SvMatrix m;
    SvMtxIdentity(&m);
    // This test has no fixture that sets up an effect manager. Creating answers -1, and posting,
    // which has no result to check, must simply return.
    EXPECT_EQ(SlgCreateEffectAt(93, &m), -1);
    EXPECT_EQ(SlgCreateUnitEffect(5, nullptr, 0), -1);
    SlgPostRequest(93, &m);
}

}  // namespace
