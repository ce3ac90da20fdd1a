#include <gtest/gtest.h>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/menu/BmIfUnitDetailEdit.h"

namespace {

// A soldier of arms kind 0 wearing clothes 3 (clothes 4 also exists), with weapons 40 and 46
// (type 0; 46 has levels up to 9), 45 (type 20, levels up to 9), 43 (type 30) and 44 (type 0, no
// class may use it), and vehicle 3.
class BmIfUnitDetailEditTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        std::vector<tarnfix::QzeRecord> records = soldierRecords(3);
        const std::vector<tarnfix::QzeRecord> more = {
            R("BmQzClothesInfo", 44).i16(0, 3),
            R("BmQzClothesInfo", 44).i16(0, 4),
            R("BmQzWeaponTypeInfo", 24).i32(0, 20),
            R("BmQzWeaponTypeInfo", 24).i32(0, 30),
            R("BmQzWeaponInfo", 128).i32(16, 20).i16(82, 45).i8(120, 9).i8(121, 3).i8(122, 0x7F),
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 46).i8(120, 9).i8(121, 3).i8(122, 0x7F),
            R("BmQzWeaponInfo", 128).i32(16, 30).i16(82, 43).i8(121, 3).i8(122, 0x7F),
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 44).i8(121, 3).i8(122, 0),
            vehicleRecord(3, 40),
        };
        records.insert(records.end(), more.begin(), more.end());
        load(records);
        BmArmyMemberList& list = BmGetArmyInfo()->GetMemberList();
        soldier_ = list.AddCharacter(0);
        vehicle_ = list.AddVehicle(3);
        ASSERT_TRUE(soldier_ && vehicle_);
    }
    int32_t word(int32_t slot) const { return soldier_->GetWeaponId(slot); }

    BmMember* soldier_ = nullptr;
    BmMember* vehicle_ = nullptr;
};

TEST_F(BmIfUnitDetailEditTest, OnlyFittingUsableWeaponsAndTheClothesRowMayBeEdited) {
    struct Case {
        int32_t slot, weapon;
        bool editable;
    } cases[] = {
        {0, 40, true},                   // type 0 in slot 0
        {2, 40, false},                  // type 0 elsewhere
        {0, 45, false},                  // type 20 only in slot 1
        {1, 45, true},  {0, 43, false},  // type 30: not below 24
        {0, 44, false},                  // the class may not use it
        {4, -1, false},                  // empty slot
        {5, -1, true},                   // the clothes row
    };
    for (const Case& c : cases) {
        for (int32_t s = 0; s < 5; ++s)
            soldier_->ClearWeapon(s);
        if (c.weapon >= 0)
            soldier_->PutWeapon(c.slot, c.weapon);
        EXPECT_EQ(BmIfCanEditSlot(*soldier_, c.slot), c.editable)
            << "slot " << c.slot << " weapon " << c.weapon;
    }
    EXPECT_FALSE(BmIfCanEditSlot(*vehicle_, 0));
    EXPECT_FALSE(BmIfCanEditSlot(*vehicle_, 5));
    EXPECT_FALSE(BmIfCanEditSlot(*soldier_, 6));
}

TEST_F(BmIfUnitDetailEditTest, TheClothesRowOnlyEverChangesTheClothes) {
    for (int32_t s = 0; s < 5; ++s)
        soldier_->PutWeapon(s, 40);
    ASSERT_TRUE(BmIfHasClothes(*soldier_));
    ASSERT_EQ(soldier_->Char().GetClothes().id, 3);
    EXPECT_TRUE(BmIfStoreChoice(*soldier_, 5, IfUtility::MakeWeaponId(4, 2)));
    EXPECT_EQ(soldier_->Char().GetClothes().id, 4);
    EXPECT_EQ(soldier_->Char().GetClothes().level, 2);
    EXPECT_EQ(soldier_->GetSave()->word4, 0x1004);
    for (int32_t s = 0; s < 5; ++s)
        EXPECT_EQ(word(s), 40) << s;

    // Without clothes the row stores nothing.
    soldier_->Char().SetClothes(-1);
    EXPECT_FALSE(BmIfHasClothes(*soldier_));
    EXPECT_FALSE(BmIfStoreChoice(*soldier_, 5, IfUtility::MakeWeaponId(3, 1)));
    EXPECT_EQ(soldier_->GetSave()->word4, -1);
    for (int32_t s = 0; s < 5; ++s)
        EXPECT_EQ(word(s), 40) << s;
}

TEST_F(BmIfUnitDetailEditTest, AWeaponSlotTakesAnEquippableChoiceOnly) {
    soldier_->PutWeapon(0, 40);
    EXPECT_TRUE(BmIfStoreChoice(*soldier_, 0, IfUtility::MakeWeaponId(40, 2)));
    EXPECT_EQ(word(0), 0x1028);
    // Refused: the class may not use weapon 44; the slot keeps its word.
    EXPECT_FALSE(BmIfStoreChoice(*soldier_, 0, IfUtility::MakeWeaponId(44, 1)));
    EXPECT_EQ(word(0), 0x1028);
    // An empty weapon slot stores nothing, and the clothes stay.
    soldier_->ClearWeapon(3);
    EXPECT_FALSE(BmIfStoreChoice(*soldier_, 3, IfUtility::MakeWeaponId(40, 1)));
    EXPECT_EQ(word(3), -1);
    EXPECT_EQ(soldier_->Char().GetClothes().id, 3);
}

TEST_F(BmIfUnitDetailEditTest, APreviewShowsTheChoiceAndRestoresTheMember) {
    soldier_->PutWeapon(0, IfUtility::MakeWeaponId(40, 1));
    for (int32_t level = 0; level < 3; ++level) {
        {
            BmIfChoicePreview preview(*soldier_, 0, IfUtility::MakeWeaponId(40, level));
            EXPECT_EQ(word(0), IfUtility::MakeWeaponId(40, level));
        }
        EXPECT_EQ(word(0), IfUtility::MakeWeaponId(40, 1));
    }
    {
        BmIfChoicePreview preview(*soldier_, 5, IfUtility::MakeWeaponId(4, 3));
        EXPECT_EQ(soldier_->Char().GetClothes().id, 4);
        EXPECT_EQ(word(0), IfUtility::MakeWeaponId(40, 1));
    }
    EXPECT_EQ(soldier_->Char().GetClothes().id, 3);
    EXPECT_EQ(soldier_->GetSave()->word4, 3);
}

}  // namespace

namespace {

TEST_F(BmIfUnitDetailEditTest, TheChoicesListStockedFittingWeaponsWithTheirFreeStock) {
    BmMember* other = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(other, nullptr);
    for (BmMember* m : {soldier_, other}) {
        for (int32_t s = 0; s < 5; ++s)
            m->ClearWeapon(s);
        m->PutWeapon(0, 46);  // weapon 46 at level 0
    }
    BmGetWeaponEntry(46)->SetStock(2, 0);
    BmGetWeaponEntry(46)->SetStock(1, 2);
    BmGetWeaponEntry(44)->SetStock(5, 0);  // no class may use it
    BmGetWeaponEntry(43)->SetStock(5, 0);  // type 30
    BmGetWeaponEntry(45)->SetStock(3, 1);  // type 20: slot 1 only

    std::vector<BmIfChoice> choices;
    BmIfWeaponChoices(*soldier_, 0, choices);
    // Both members carry weapon 46 at level 0: its whole stock is in use.
    EXPECT_EQ(choices, (std::vector<BmIfChoice>{{46, 0, 2, 0}, {46, 2, 1, 1}}));
    BmIfWeaponChoices(*soldier_, 1, choices);
    EXPECT_EQ(choices, (std::vector<BmIfChoice>{{45, 1, 3, 3}}));

    // A member with record byte 35 clear does not count, and a third carrier does not go below 0.
    other->GetSave()->state = 0;
    BmIfWeaponChoices(*soldier_, 0, choices);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].free, 1);
    BmGetWeaponEntry(46)->SetStock(0, 0);
    BmIfWeaponChoices(*soldier_, 0, choices);
    EXPECT_EQ(choices, (std::vector<BmIfChoice>{{46, 2, 1, 1}}));

    BmIfWeaponChoices(*vehicle_, 0, choices);
    EXPECT_TRUE(choices.empty());
}

}  // namespace
