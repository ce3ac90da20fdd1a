/*
 * Checks the helpers that the battle interface's screens share: battle log lines, text
 * substitution, map coordinates, status bits, area icons, stronghold relations and the status
 * panel's target. The tests set up battle state through the fixture, call a helper directly and
 * compare its result, without opening a screen. Log lines go through line(), whose result depends
 * on shared state: the text table, the loaded character record and, after joinMatch(), the network
 * match. That match lasts until TearDown, so a test's offline expectations must come before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"

using namespace slgiftest;

namespace {

class SlgIfSharedTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this test the
        // loading below would still run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Character 7 and vehicle 3 with their short names (name kind 2).
        load({R("BmQzCharacterInfo", 64).i32(0, 7).text(24, "Alicia").i32(40, 0)});
    }
    void TearDown() override {
        // The network process was made under root_, so it goes before the base fixture's own
        // teardown. It is null in tests that never join a match, where delete does nothing.
        delete network_;
        network_ = nullptr;
        SlgIfTest::TearDown();
    }
    // A network match whose member 2 is "Faldio".
    void joinMatch(int32_t own) {
        network_ = new NetworkProcess(root_);
        auto* match = new TestMatch();
        match->myMemberId = own;
        match->own.memberId = int8_t(own);
        match->own.state = 8;
        match->room.host.state = 8;
        // Only member 2 is filled in, so force 2 finds a name while force 3 takes the
        // missing-member path.
        match->members[2].state = 8;
        match->members[2].memberId = 2;
        std::strcpy(match->members[2].name, "Faldio");
        network_->SetMatch(match);
    }
    static std::string line(int32_t type, int32_t force, int32_t character, int32_t vehicle) {
        SlgIfBattleLogRecord r;
        r.type = type;
        r.force = force;
        r.character = character;
        r.vehicle = vehicle;
        char out[kSlgIfBattleLogSize];
        // The filler makes a missing terminator or an untouched buffer visible: an expected ""
        // holds only if the formatter writes the zero itself.
        std::memset(out, 'x', sizeof out);
        SlgIfFormatBattleLog(r, out);
        return out;
    }
    NetworkProcess* network_ = nullptr;
};

TEST_F(SlgIfSharedTest, BattleLogLinesByType) {
    // Each text names its own type and keeps both places visible, so a result shows which text was
    // picked and which arguments went in. Types -1 and 19 get no text.
    for (int32_t t = 0; t <= 18; ++t)
        texts()[703010001u + uint32_t(t)] = "T" + std::to_string(t) + "<%s|%s>";
    ASSERT_NE(BmGetCharacter(7), nullptr);
    // The units' critical and retreat lines without a force, the hospital line always.
    EXPECT_EQ(line(12, -1, 7, -1), "Aliciaが瀕死になりました。");
    // Types 12 and 13 ignore their table text when the force is -1; with force 0 or 2, as further
    // down, the same types use it.
    EXPECT_EQ(line(13, -1, 7, -1), "Aliciaが撤退しました。");
    EXPECT_EQ(line(14, 1, 7, -1), "Aliciaが入院しました。");
    // Force name only, no arguments, nothing.
    EXPECT_EQ(line(0, 0, 7, -1), "T0<Ｇ組小隊|%s>");
    EXPECT_EQ(line(3, 0, 7, -1), "T3<%s|%s>");
    // Type 2 has a text in the table, yet its line stays empty: the type decides, not the presence
    // of a text.
    EXPECT_EQ(line(2, 0, 7, -1), "");
    EXPECT_EQ(line(19, 0, 7, -1), "");
    EXPECT_EQ(line(-1, 0, 7, -1), "");
    // Both ids -1: the empty unit name.
    for (int32_t t : {7, 9, 10, 11, 12, 13})
        EXPECT_EQ(line(t, 0, -1, -1), "T" + std::to_string(t) + "<Ｇ組小隊|>") << t;
    EXPECT_EQ(line(14, 0, -1, -1), "が入院しました。");
    // In a network match the force is the member's name; a missing member is "敵部隊？".
    joinMatch(0);
    EXPECT_EQ(line(12, 2, 7, -1), "T12<Faldio|Alicia>");
    EXPECT_EQ(line(7, 3, -1, -1), "T7<敵部隊？|>");
    // Without the text packs nothing is shown.
    IfSetTextSource(nullptr);
    // This line's wording does not come from the table, but it still needs a text source to be
    // set.
    EXPECT_EQ(line(12, -1, 7, -1), "");
}

TEST_F(SlgIfSharedTest, ATextsOtherConversionsAreCopiedAndTheLineIsBounded) {
    // Only %s is replaced, in order: force, then character. The third %s finds no argument left
    // and stays, like %d and %n.
    texts()[703010001u + 9] = "%d%n%s%s%s";
    EXPECT_EQ(line(9, 0, 7, -1), "%d%nＧ組小隊Alicia%s");
    char out[8];
    // Eight bytes hold seven characters and the zero: "ab" plus "01234", so the cut falls inside
    // the argument and "cd" is never reached.
    SlgIfSubstituteTexts(out, sizeof out, "ab%scd", "0123456789", nullptr);
    EXPECT_STREQ(out, "ab01234");
    // A long name stops at 255 bytes and the zero.
    const std::string longName(600, 'n');
    texts()[703010001u + 0] = "%s";
    char big[kSlgIfBattleLogSize + 16];
    std::memset(big, 'x', sizeof big);
    SlgIfSubstituteTexts(big, kSlgIfBattleLogSize, "%s", longName.c_str(), nullptr);
    EXPECT_EQ(std::strlen(big), kSlgIfBattleLogSize - 1);
    // The byte just past the given size must keep its filler.
    EXPECT_EQ(big[kSlgIfBattleLogSize], 'x');
}

TEST_F(SlgIfSharedTest, MappingsStatusBitsAndAreaIcons) {
    struct Map {
        float x, z;
        float cx, cy;  // chip map
    };
    const float nan = std::nanf("");
    // Both axes scale by 0.4 around (240, 144): x 320 gives 240 + 128 = 368, z -320 gives 144 -
    // 128 = 16. Coordinates are held to -320..320, so 900 lands where 320 does, and a NaN x ends
    // at the upper limit.
    const Map chips[] = {{-320, 0, 112, 144}, {320, 0, 368, 144}, {0, 0, 240, 144},
                         {0, -320, 240, 16},  {nan, 0, 368, 144}, {900, -900, 368, 16}};
    for (const Map& c : chips) {
        SvVector p = {c.x, 5.0f, c.z, 1.0f};
        // Input and output are the same vector, so z must be read before the result overwrites it;
        // w has to survive.
        SlgIfMapToChip(&p, &p);
        EXPECT_FLOAT_EQ(p.x, c.cx) << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(p.y, c.cy) << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(p.w, 1.0f);
    }
    SvVector r = {320.0f, 7.0f, -320.0f, 0.0f};
    SlgIfMapToRadar(&r, 96.0f);
    EXPECT_FLOAT_EQ(r.x, 96.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    SvVector s = {400.0f, 7.0f, 0.0f, 0.0f};
    // The radar spreads -320..320 over 0..96: z 0 gives 320 / 640 * 96 = 48, and x 400 is held at
    // 96.
    SlgIfMapToRadar(&s, 96.0f);
    EXPECT_FLOAT_EQ(s.x, 96.0f);
    EXPECT_FLOAT_EQ(s.y, 48.0f);

    // Status bits of the potential effects.
    BmMember* a = member();
    BmMember* b = member();
    a->SetEffectDuration(1, 3);
    b->SetEffectDuration(9, 3);
    // Effect 1 alone yields bits 1 and 3, effect 9 bits 0 and 2; a member can be asked without its
    // unit.
    EXPECT_EQ(SlgIfGetStatusBits(a, nullptr), 0xAu);
    EXPECT_EQ(SlgIfGetStatusBits(b, nullptr), 0x5u);
    EXPECT_EQ(SlgIfGetStatusBits(nullptr, nullptr), 0u);

    // Area condition icons: cells 0, 3, 1, 4, 2, 5, 9, 10 for conditions 0..7 with their flag.
    BmBattleArea area;
    const int32_t icons[8] = {0, 3, 1, 4, 2, 5, 9, 10};
    for (int32_t c = 0; c < 8; ++c) {
        // Flags set for earlier conditions stay set, so this also shows that they do not leak into
        // the next one.
        EXPECT_EQ(SlgIfGetAreaConditionIcon(&area, c, 1), -1);
        area.flags[c][1] = 1;
        EXPECT_EQ(SlgIfGetAreaConditionIcon(&area, c, 1), icons[c]) << c;
        EXPECT_EQ(SlgIfGetAreaConditionIcon(&area, c, 0), -1);
    }
    EXPECT_EQ(SlgIfGetAreaConditionIcon(&area, 8, 1), -1);
    EXPECT_EQ(SlgIfGetAreaConditionIcon(&area, 0, 257), 0);  // side as a signed byte: 1
    EXPECT_EQ(SlgIfGetAreaConditionIcon(nullptr, 0, 1), -1);
    EXPECT_EQ(SlgIfGetAreaPointKind(3), 0);
    EXPECT_EQ(SlgIfGetAreaPointKind(5), 1);
    EXPECT_EQ(SlgIfGetAreaPointKind(6), -1);
}

TEST_F(SlgIfSharedTest, AUnitsStrongholdRelationAndItsStatusBit) {
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    SlgMapDataObject stronghold;
    stronghold.instanceId = 40;
    stronghold.kind = 4;
    SlgMapDataObject* s = maps->Add(stronghold);
    ASSERT_NE(s, nullptr);
    SlgUnit* u = unit(0);                         // influence 0 stands on side 0
    EXPECT_EQ(SlgIfGetStrongholdRelation(u), 0);  // no stronghold in its contacts
    // The contact refers to the stronghold by its instance id, 40.
    u->AddContact(0, 40, nullptr, nullptr, nullptr);
    u->contacts[0]->attributes[1] = 1000;  // the stronghold's area
    struct Case {
        int8_t owner;
        int32_t relation;
        uint32_t bit;
    };
    for (const Case& c : {Case{-1, 3, 0}, Case{0, 2, 0x100}, Case{1, 1, 0}}) {
        // Changes the object held by the map server, not the local copy; the relation follows the
        // owner at each call, with the contact left as it is.
        s->ownerSide = c.owner;
        EXPECT_EQ(SlgIfGetStrongholdRelation(u), c.relation) << int(c.owner);
        EXPECT_EQ(SlgIfGetStatusBits(u->member, u) & 0x100u, c.bit) << int(c.owner);
    }
    EXPECT_EQ(SlgIfGetStrongholdRelation(nullptr), 0);
}

TEST_F(SlgIfSharedTest, TheStatusPanelsTargetInTheOwnPhaseIsTheLockedUnit) {
    BmGetSlgGameInfo()->GetSlice()->activePhase = SlgGetMyInfluence();
    EXPECT_EQ(SlgIfGetStatusTargetUnit(), -1);  // no target-lock task
    auto* lock = new SlgAimTargetSearch(root_);
    struct Case {
        int32_t kind, unit, expected;
    } const cases[] = {{0, -1, -1}, {1, 77, 77}, {2, 77, -1}};
    // Kind 2 carries unit 77 as well but gives -1, so the kind decides whether the unit counts.
    for (const Case& c : cases) {
        lock->kind = c.kind;
        lock->targetUnit = c.unit;
        EXPECT_EQ(SlgIfGetStatusTargetUnit(), c.expected) << c.kind;
    }
    // Off the own phase the lock does not count (no camera system: none).
    BmGetSlgGameInfo()->GetSlice()->activePhase = SlgGetMyInfluence() + 1;
    EXPECT_EQ(SlgIfGetStatusTargetUnit(), -1);
}

}  // namespace
