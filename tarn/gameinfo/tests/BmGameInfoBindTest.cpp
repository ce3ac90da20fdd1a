/*
 * Loads small packages of hand-built records through the type tables and checks what the binds
 * leave in the game info slots and the save area. A row's bind turns a record into a slot entry
 * found by key, and unloading runs the row's unbind where it has one. The tests follow that path:
 * bind order, name matching, clearing by key, then the values and limits the bound entries answer
 * with. Setters are given values outside their range to show where they clamp or ignore the write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tarn/gameinfo/tests/GameInfoTestSupport.h"

namespace {

class BmGameInfoBindTest : public GameInfoTestBase {};

// A table that records the order of the game types' binds and then runs them.
std::vector<std::string> g_order;
// Static storage, because the rows handed to the loader must outlive the function that fills them.
KdSceneTypeRow g_recording[100];
// Must be set before a recording bind runs, since the binds look up both the name and the real
// function through it.
const KdSceneTypeRow* g_real = nullptr;

// A bind is a plain function pointer and cannot carry its row, so the row index is compiled in as
// I, giving one function per row.
template <int I>
void recordingBind(KdScene* scene, QzPackageItem* item) {
    g_order.push_back(g_real[I].name);
    g_real[I].bind(scene, item);
}

// The fold over the comma operator fills the rows from left to right. A row without a bind keeps
// its null, so the copy has the same gaps as the real table, and the unbinds are passed through
// unrecorded.
template <int... I>
void makeRecordingTable(std::integer_sequence<int, I...>) {
    g_real = BmGetGameInfoTypeTable();
    ((g_recording[I] = {g_real[I].flag, g_real[I].name,
                        g_real[I].bind ? &recordingBind<I> : nullptr, g_real[I].unbind}),
     ...);
    // The row with a null name ends the table, so it has to sit directly after the 90 copied rows.
    g_recording[90] = {0, nullptr, nullptr, nullptr};
}

TEST_F(BmGameInfoBindTest, PassesBindCountriesFirstAndLinkClothesToTheirTypeSlot) {
    makeRecordingTable(std::make_integer_sequence<int, 90>{});
    // The list is a global that recordingBind only appends to, so it is emptied before the load
    // under test.
    g_order.clear();
    // The country record stands last in the package but has to bind first. The clothes record (key
    // 3) names type 1 before that type has bound, so the link can only be the address of the slot.
    load({R("BmQzClothesInfo", 44).i16(0, 3).i32(12, 1), R("BmQzClothesTypeInfo", 8).i32(0, 1),
          R("BmQzCountryInfo", 8).i32(0, 0)},
         g_recording);
    EXPECT_EQ(g_order, (std::vector<std::string>{"BmQzCountryInfo", "BmQzClothesInfo",
                                                 "BmQzClothesTypeInfo"}));
    EXPECT_NE(gi_->countries[0].record, nullptr);
    // The clothes entry holds the type slot, which received its record afterwards.
    EXPECT_EQ(gi_->clothes[3].type, &gi_->clothesTypes[1]);
    EXPECT_NE(gi_->clothesTypes[1].record, nullptr);
}

TEST_F(BmGameInfoBindTest, TypeNamesMatchUpToTheColon) {
    const KdSceneTypeRow* map = BmGetMapParameterTypeTable();
    const char* pvs = map[5].name;
    EXPECT_TRUE(KdScene::NamesMatch(pvs, "QzParameterPvs:x"));
    EXPECT_TRUE(KdScene::NamesMatch(pvs, "QzParameterPvs"));
    EXPECT_FALSE(KdScene::NamesMatch(pvs, "QzParameterPvsX"));
    EXPECT_FALSE(KdScene::NamesMatch(pvs, "QzParameterPv"));
    // The same rule seen through the loader: a suffix after the colon still reaches the visibility
    // bind, while a longer name without a colon binds nothing.
    KdScene* a = load({R("QzParameterPvs:x", 8).i32(0, 1)}, map);
    EXPECT_NE(a->GetVisibility(), nullptr);
    KdScene* b = load({R("QzParameterPvsX", 8).i32(0, 1)}, map);
    EXPECT_EQ(b->GetVisibility(), nullptr);
}

TEST_F(BmGameInfoBindTest, UnloadingClearsExactlyItsSlotsByKey) {
    KdScene* a = load({R("BmQzCharacterInfo", 64).i32(0, 5), R("BmQzWeaponInfo", 128).i16(82, 40),
                       R("BmQzCountryInfo", 8).i32(0, 1)});
    KdScene* b = load({R("BmQzWeaponInfo", 128).i16(82, 40), R("BmQzWeaponInfo", 128).i16(82, 41)});
    EXPECT_EQ(ErrorDialogLastCode(), 10001);  // weapon 40 bound twice: the later wins
    EXPECT_NE(gi_->weapons[40].record, nullptr);
    // Package a is still loaded here. Its character and country must survive because b holds no
    // record with their keys.
    unload(b);
    EXPECT_EQ(gi_->weapons[40].record, nullptr);  // by key: package a's record goes too
    EXPECT_EQ(gi_->weapons[41].record, nullptr);
    EXPECT_NE(gi_->characters[5].record, nullptr);
    EXPECT_NE(gi_->countries[1].record, nullptr);
    // Weapon 40's slot is already empty by now, so this unload also covers a record whose slot was
    // cleared earlier.
    unload(a);
    EXPECT_EQ(gi_->characters[5].record, nullptr);
    EXPECT_EQ(gi_->countries[1].record, nullptr);
}

// These types have no unbind, so nothing clears their slots on unload. Their binds must therefore
// copy values out of the record; a kept pointer would dangle once the package is released.
TEST_F(BmGameInfoBindTest, ReleasedPackagesHoldOnlyCopyingTypes) {
    const char* potentialTypes[] = {"BmQzPotentialDefineInfo",
                                    "BmQzPotentialInfo",
                                    "BmQzSpecialPotentialInfo",
                                    "BmQzFixedPotentialEquipInfo",
                                    "BmQzFixedPotentialEquipInfoForIlvane",
                                    "BmQzFixedPotentialEquipInfoForPetrok",
                                    "BmQzOrderInfo",
                                    "BmQzOrderLearnInfo",
                                    "BmQzTargetModeGazeFixedInfo",
                                    "BmQzSlgBuddyEffectParam"};
    for (const char* name : potentialTypes) {
        const KdSceneTypeRow* row = BmGetGameInfoTypeTable();
        while (row->name && std::strcmp(row->name, name) != 0)
            ++row;
        ASSERT_NE(row->name, nullptr) << name;
        EXPECT_EQ(row->unbind, nullptr) << name;
    }
    // The chance is stored as a whole percentage, 0.35 becoming 35, and GetChance turns it back
    // into a fraction.
    KdScene* s = load({R("BmQzPotentialInfo", 44).i32(0, 5).i32(4, 3).f32(24, 0.35f),
                       R("BmQzOrderInfo", 32).i32(0, 2).i8(22, 4).i8(23, 12),
                       R("BmQzSpecialPotentialInfo", 16).i32(0, 54).i16(14, 30)});
    unload(s);
    ASSERT_NE(BmGetPotential(5), nullptr);
    EXPECT_EQ(BmGetPotential(5)->polarity, 3);
    EXPECT_EQ(BmGetPotential(5)->chance, 35);
    EXPECT_FLOAT_EQ(BmGetPotential(5)->GetChance(), 0.35f);
    EXPECT_EQ(gi_->orders[2].cost, 4);
    EXPECT_EQ(gi_->orders[2].icon, 0);  // icons of 10 and above become 0
    EXPECT_EQ(gi_->specialPotentials[54].GetRate(5), 30);
    EXPECT_EQ(gi_->specialPotentials[54].GetRate(6), 0);
}

TEST_F(BmGameInfoBindTest, CountriesJobsArmsKindsAndRelations) {
    load(
        {R("BmQzCountryInfo", 8).i32(0, 0),
         R("BmQzArmsKindInfo", 144).i32(0, 16).i32(12, 0).i32(16, 2).f32(128, 90.0f).f32(140, 5.0f),
         R("BmQzJobInfo", 256).i32(0, 0).i32(4, 2),
         // Rows and columns outside 0..2 write nothing.
         R("BmQzCountryRelationInfo", 12).i32(0, 0).i32(4, 1).i32(8, 0),
         R("BmQzCountryRelationInfo", 12).i32(0, 3).i32(4, 0).i32(8, 7),
         R("BmQzCountryRelationInfo", 12).i32(0, -1).i32(4, 2).i32(8, 7),
         R("BmQzCountryRelationInfo", 12).i32(0, 0).i32(4, 9).i32(8, 7)});
    BmArmsKindEntry* a = BmGetArmsKind(0, 16);
    ASSERT_NE(a, nullptr);
    // Degrees become 16-bit angle units with 65536 to the full turn: 90 gives 16384, and 5 gives
    // 910.2, cut to 910.
    EXPECT_EQ(a->turnLimitA, 16384);
    EXPECT_EQ(a->turnLimitB, 910);
    EXPECT_EQ(BmGetArmsKind(1, 16)->turnLimitA, 16384);  // unbound default
    EXPECT_NE(BmGetJob(0, 2)->record, nullptr);
    EXPECT_EQ(gi_->GetSideRelation(0, 1), 0);
    const uint8_t* s = gi_->GetSaveArea();
    // The relations are nine 32-bit values in rows of three, 2 on the diagonal and 1 elsewhere by
    // default. Only (0, 1) changes, not its mirror (1, 0). Unchecked, row 3 column 0 would land on
    // index 9 and row -1 column 2 on index -1, both outside the matrix.
    std::vector<int32_t> rel(9);
    std::memcpy(rel.data(), s + 55692, 36);
    EXPECT_EQ(rel, (std::vector<int32_t>{2, 0, 1, 1, 2, 1, 1, 1, 2}));
}

TEST_F(BmGameInfoBindTest, WeaponLevelValuesAndStock) {
    load({R("BmQzWeaponTypeInfo", 24).i32(0, 21).text(4, "Launcher"),
          R("BmQzWeaponInfo", 128)
              .i32(16, 21)
              .i16(82, 40)
              .i16(90, 40)
              .i8(103, 5)
              .i8(111, 3)
              .i8(120, 3),
          // A late weapon whose record claims more levels than its 2-byte slice holds.
          R("BmQzWeaponInfo", 128).i16(82, 376).i16(90, 10).i8(120, 3)});
    BmWeaponEntry* w = BmGetWeaponEntry(40);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->GetPowerVsPerson(2), 43.0f);  // 40 + (2 x 5 x 3) / 10
    EXPECT_FLOAT_EQ(w->GetPowerVsPerson(0), 40.0f);
    EXPECT_FLOAT_EQ(w->GetPowerVsPerson(4), 0.0f);  // above the maximum level
    EXPECT_EQ(w->GetShotsPerAttack(4), 1);
    // Stock stays within 0 to 99: 97 + 5 is held at 99, and -3 becomes 0.
    w->SetStock(97, 2);
    w->AddStock(5, 2);
    EXPECT_EQ(w->GetStock(2), 99);
    w->SetStock(-3, 2);
    EXPECT_EQ(w->GetStock(2), 0);
    BmWeaponSlot slot;
    // A code holds the weapon in its low 11 bits and the level above them. Weapon 41 has no record
    // in this test, so its code is refused with 0.
    EXPECT_EQ(slot.SetFromCode((5 << 11) | 40), 1);
    EXPECT_EQ(slot.displayKind, 16);
    EXPECT_EQ(slot.SetFromCode(41), 0);

    // Weapon 376: level 0 only, so nothing reaches the weapon-type slices at +54324.
    BmWeaponEntry* late = BmGetWeaponEntry(376);
    uint8_t* s = gi_->GetSaveArea();
    // A copy taken before the writes, as s points at the live save area.
    const std::vector<uint8_t> types(s + 54324, s + 54324 + 816);
    for (int level = 1; level <= 3; ++level) {
        late->SetStock(50, level);
        late->SetObtained(level);
        late->SetNew(level);
        EXPECT_EQ(late->GetStock(level), 0);
    }
    EXPECT_EQ(std::vector<uint8_t>(s + 54324, s + 54324 + 816), types);
    late->SetStock(7, 0);
    EXPECT_EQ(late->GetStock(0), 7);
    // The slice starts at 53960 + 362 = 54322, so its two bytes end right before 54324; a stock
    // written for a higher level would run into the weapon types.
    EXPECT_EQ(s[53960 + 2 * 181], 7);
}

TEST_F(BmGameInfoBindTest, CharacterTablesAndModelNames) {
    load({R("BmQzCharacterInfo", 64).i32(0, 5).text(28, "First"),
          R("BmQzCharacterInfo", 64).i32(0, 5).text(28, "Second"),
          R("BmQzCharacterInfo", 64).i32(0, 248), R("BmQzUnitResourceInfo", 64).i32(56, 5),
          R("BmQzUnitResourceInfo", 64).i32(56, 5)});
    EXPECT_STREQ(gi_->characters[5].GetName(3), "Second");
    EXPECT_EQ(ErrorDialogLastCode(), 10019);
    EXPECT_EQ(ErrorDialogReportCount(), 2);  // 10006 for the character, 10019 for the resource
    BmCharacterEntry* c = gi_->GetCharacter(5);
    c->SetArmsLevel(16, 200);
    EXPECT_EQ(c->GetArmsLevel(16), 25);
    c->SetCounter(3, 98);
    c->AddCounter(3, 5);
    // 98 + 5 is held at 99. The seen mark is asked of the game info, not of the character, and a
    // negative index reads as 0.
    EXPECT_EQ(c->GetCounter(3), 99);
    EXPECT_EQ(gi_->IsCounterSeen(3), 1);
    EXPECT_EQ(c->GetCounter(-1), 0);

    char body[32], head[32];
    BmBuildCharacterModelNames(0, 2, 16, 0, body, head, sizeof(body));
    EXPECT_STREQ(body, "tnEcB01.mlx");
    EXPECT_STREQ(head, "tnAaH06.mlx");
    BmBuildCharacterModelNames(1, 3, 21, 0, body, head, sizeof(body));
    EXPECT_STREQ(body, "tnFcB51.mlx");
    EXPECT_STREQ(head, "tnFcH51.mlx");
    // The size includes the terminator, so 8 leaves seven characters.
    BmBuildCharacterModelNames(2, 0, 1, 1, body, head, 8);
    EXPECT_STREQ(body, "tnCbB11");  // cut to the size
}

TEST_F(BmGameInfoBindTest, DevelopmentChainsEndOnCycles) {
    // Weapons 1 and 2 require each other at level 0: the walk is bounded and answers 0.
    load({R("BmQzWeaponTypeInfo", 24).i32(0, 0).i32(20, 0), R("BmQzLaboDevLevelInfo", 20).i32(0, 0),
          R("BmQzWeaponInfo", 128).i16(82, 1), R("BmQzWeaponInfo", 128).i16(82, 2),
          R("BmQzWeaponInfo", 128).i16(82, 3),
          R("BmQzWeaponDevInfo", 200).i16(48, 1).i8(192, -1).i16(150, 2).i8(196, 0),
          R("BmQzWeaponDevInfo", 200).i16(48, 2).i8(192, -1).i16(150, 1).i8(196, 0),
          R("BmQzWeaponDevInfo", 200).i16(48, 3).i8(192, -1).i16(150, -1)});
    EXPECT_EQ(BmGetWeaponDev(1)->CanDevelop(0), 0);
    // Weapon 3 is the control: it shares the type and level records with weapon 1, so the 0 above
    // comes from the cycle.
    EXPECT_EQ(BmGetWeaponDev(3)->CanDevelop(0), 1);  // no prerequisite
    EXPECT_EQ(BmGetWeaponDev(3)->CanDevelop(1), 1);  // through level 0
    gi_->SetWord(kBmSaveMonth, 0);

    BmCountEntry* m = BmGetDevMaterial(0);
    m->SetCount(150);
    EXPECT_EQ(m->GetCount(), 99);
    m->SetCount(-3);
    EXPECT_EQ(m->GetCount(), 0);
}

}  // namespace
