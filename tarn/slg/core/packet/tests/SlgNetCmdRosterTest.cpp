/*
 * Checks that Fill copies an army roster into the deploy packet and, while game flag 6 is off,
 * blanks the type 31 weapons of the records in use. The fixture loads a two-weapon table, clears
 * the flag and builds one roster, which each test passes to Fill. The second test sets the flag
 * again and expects an exact copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"

namespace {

class SlgNetCmdRosterTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        // Weapon 40 is of type 31, weapon 41 of type 2.
        load({R("BmQzWeaponInfo", 128).i32(16, 31).i16(82, 40),
              R("BmQzWeaponInfo", 128).i32(16, 2).i16(82, 41)});
        ASSERT_NE(BmGetWeaponEntry(40)->record, nullptr);
        ASSERT_EQ(BmRd32(BmGetWeaponEntry(40)->record, 16), 31);
        // Game flag 6 off (the new game's rule word has it on).
        rules_ = gi_->GetWord(kBmSaveGameRule);
        // Only bit 6 changes here; rules_ keeps the earlier word, so a test can set the bit again
        // without disturbing the others.
        gi_->SetWord(kBmSaveGameRule, rules_ & ~(1 << 6));
        ASSERT_EQ(gi_->IsFlagSet(6), 0);
        roster_ = std::make_unique<BmArmySave>();
        std::memset(roster_.get(), 0, sizeof *roster_);
        for (BmMemberSave& m : roster_->members) {
            m.inUse = 1;
            m.weapons[0] = 40;
            // The stored value is 6144 + 40 = 6184, so Fill has to drop the level bits before it
            // looks up the type.
            m.weapons[1] = (3 << 11) | 40;  // level bits above the number
            m.weapons[2] = 41;
            m.weapons[3] = 0xFFFF;
            m.weapons[4] = 40;
        }
        // An unused record keeps its type 31 weapons, which shows that Fill skips it.
        roster_->members[7].inUse = 0;
        packet_ = std::make_unique<SlgNetCmdDeployRoster>();
        packet_->Init();
    }
    int32_t rules_ = 0;
    std::unique_ptr<BmArmySave> roster_;
    std::unique_ptr<SlgNetCmdDeployRoster> packet_;
};

TEST_F(SlgNetCmdRosterTest, FillClearsTheType31WeaponsOfEveryRecordInUse) {
    packet_->Fill(*roster_);
    for (int i = 0; i < 111; ++i) {
        SCOPED_TRACE(i);
        const BmMemberSave& m = packet_->army.members[i];
        if (i == 7) {
            EXPECT_EQ(m.weapons[0], 40);
            EXPECT_EQ(m.weapons[4], 40);
            continue;
        }
        EXPECT_EQ(m.weapons[0], 0xFFFF);
        EXPECT_EQ(m.weapons[1], 0xFFFF);
        EXPECT_EQ(m.weapons[2], 41);
        EXPECT_EQ(m.weapons[3], 0xFFFF);
        EXPECT_EQ(m.weapons[4], 0xFFFF);
    }
    // The caller's roster is left as it was.
    EXPECT_EQ(roster_->members[0].weapons[0], 40);
}

TEST_F(SlgNetCmdRosterTest, GameFlag6KeepsEveryWeapon) {
    gi_->SetWord(kBmSaveGameRule, rules_ | (1 << 6));
    ASSERT_EQ(gi_->IsFlagSet(6), 1);
    packet_->Fill(*roster_);
    EXPECT_EQ(packet_->army.members[110].weapons[0], 40);
    EXPECT_EQ(std::memcmp(&packet_->army, roster_.get(), sizeof *roster_), 0);
}

}  // namespace
