/*
 * Runs the whole unit detail screen (product 50) over fixture records and sprites, and checks its
 * tabs, modes, pages and the changes it makes to a member. The fixture loads the records, adds
 * four members and loads the sprite resources; show() then opens the screen and hands it a member
 * by message. From there a test sends messages to the screen's root, plays pad scripts or builds a
 * page directly, and reads the result from parts found by id. Records, stocks and game info are
 * shared by screen and test, so they are set before the page that reads them is built. Texts
 * appear as "T" and their id, which lets the checks name the exact text.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

// A soldier of arms kind 0 with weapon 40 (type 0) in slot 0 and clothes 3, a soldier without
// weapons or clothes, vehicle 3 (record word 3) and vehicle 5 (record word 5).
class BmIfUnitDetailTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        // details_ is the same manager seen by its own type, which gives access to the variant and
        // to the list of sent messages.
        details_ = useGameManager<DetailManager>();
        std::vector<tarnfix::SpriteDesc> sets(11,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        // The model file must be on disk before LoadResources at the end of this method reads it.
        writeFile(root_, "data/resource/if/mlx", "if_mlx_common.mlx",
                  tarnfix::spritesMlx(sets, "common"));
        std::vector<tarnfix::QzeRecord> records = soldierRecords(3);
        records.push_back(R("BmQzClothesInfo", 44).i16(0, 3));
        records.push_back(R("BmQzClothesInfo", 44).i16(0, 4));
        records.push_back(
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 46).i8(120, 9).i8(121, 3).i8(122, 0x7F));
        // Types 22 and 31 with weapons 47 and 48 exist for the item detail test, which needs a
        // weapon of each row layout.
        records.push_back(R("BmQzWeaponTypeInfo", 24).i32(0, 22));
        records.push_back(R("BmQzWeaponTypeInfo", 24).i32(0, 31));
        records.push_back(
            R("BmQzWeaponInfo", 128).i32(16, 22).i16(82, 47).i8(121, 3).i8(122, 0x7F));
        records.push_back(
            R("BmQzWeaponInfo", 128).i32(16, 31).i16(82, 48).i8(121, 3).i8(122, 0x7F));
        // Characters 20 and 10 are the bonded pair of the basic data test. The members themselves
        // are added as character 0, and the tests that need another character overwrite the id in
        // the save record.
        records.push_back(
            R("BmQzCharacterInfo", 64).i32(0, 20).i32(4, -1).text(16, "Eve").text(24, "E").build());
        records.push_back(
            R("BmQzCharacterInfo", 64).i32(0, 10).i32(4, -1).text(16, "Dan").text(24, "D").build());
        // Potentials 12 and 13 fill the two slots that the potentials test sets.
        records.push_back(R("BmQzPotentialInfo", 44).i32(0, 12));
        records.push_back(R("BmQzPotentialInfo", 44).i32(0, 13));
        records.push_back(vehicleRecord(3, 40));
        records.push_back(vehicleRecord(5, 40));
        // Character 30: a leader (record flag 0x20).
        records.push_back(R("BmQzCharacterInfo", 64)
                              .i32(0, 30)
                              .i32(4, -1)
                              .i32(12, 0x20)
                              .text(16, "Lee")
                              .text(24, "L")
                              .build());
        ASSERT_NO_FATAL_FAILURE(packages_.load(records));
        BmArmyMemberList& list = BmGetArmyInfo()->GetMemberList();
        soldier_ = list.AddCharacter(0);
        bare_ = list.AddCharacter(0);
        tank_ = list.AddVehicle(3);
        truck_ = list.AddVehicle(5);
        ASSERT_TRUE(soldier_ && bare_ && tank_ && truck_);
        // Clearing the slots first gives both soldiers a known start, whatever AddCharacter put
        // there: one weapon for soldier_, none for bare_.
        for (int32_t s = 0; s < 5; ++s) {
            soldier_->ClearWeapon(s);
            bare_->ClearWeapon(s);
        }
        soldier_->PutWeapon(0, 40);
        bare_->Char().SetClothes(-1);
        IfServer* server = IfServer::GetInstance();
        server->LoadResources(1, 3);
    }
    void TearDown() override {
        // The menu goes down before the packages and the game info, because the screen points at a
        // member and reads its records.
        MenuTest::TearDown();
        packages_.release();
        BmGameInfoTerm();
    }
    BmIfUnitDetail* screen() { return product<BmIfUnitDetail>(50); }
    // Opens the screen with `variant` and shows `member` in mission `mission`.
    void show(BmMember* member, int32_t variant = 0, int32_t mission = 7) {
        // Mission and variant must be set before the screen opens, because the tabs depend on the
        // mission and editing on the variant.
        g_pBmGameInfo->slg.SetMissionId(mission);
        details_->variant = variant;
        open(50);
        // Step 6 is the state in which the screen can take a subject. The wait ends after 30
        // frames, and the two checks below then report the failure.
        for (int i = 0; i < 30 && !(screen() && screen()->GetStep() == 6); ++i)
            step();
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(screen()->GetStep(), 6);
        // The subject goes through the manager, not to the screen directly. Word 4 holds 41 and
        // word 12 the member's id, and the screen must have taken the member by the time the call
        // returns.
        IfMessage m(118);
        m.words[4].i = 41;
        m.words[12].i = member->GetMemberId();
        details_->OnMessage(nullptr, &m);
        ASSERT_EQ(screen()->GetMember(), member);
        // Ten frames let the pages finish opening, so that a script started afterwards meets a
        // settled screen.
        step(10);
    }
    // Sends a bare message to the screen's root. The tests use 119 to enter detail mode, 120 to
    // leave it and 16 to close the screen.
    void send(int32_t id) {
        IfMessage m(id);
        IfParts* root = manager_->FindChildById(50);
        ASSERT_NE(root, nullptr);
        root->Notify(&m);
    }
    // Gives null when the screen is gone, so a test may ask for a part after closing.
    IfParts* part(int32_t id) { return screen() ? BmIfPart(screen(), id) : nullptr; }
    void checkTabLeft(BmMember* vehicle, int32_t mission, int32_t tab);
    void showOrders(int32_t count);
    std::vector<std::string> itemRows();
    // Plays presses, one every 10 frames from frame 5.
    void presses(const std::vector<std::string>& buttons) {
        std::string script;
        // Two buttons fall on frames 5 and 15 and the run lasts 25 frames, so the last press has
        // ten frames to take effect.
        for (size_t i = 0; i < buttons.size(); ++i)
            script += press(5 + 10 * int(i), buttons[i].c_str());
        run(50, script, 10 * int(buttons.size()) + 5, [](int) {});
    }
    DetailManager* details_ = nullptr;
    MenuPackages packages_;
    BmMember *soldier_ = nullptr, *bare_ = nullptr, *tank_ = nullptr, *truck_ = nullptr;
};

TEST_F(BmIfUnitDetailTest, ACharacterOutsideMission251HasOneTabAndTheShouldersDoNothing) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    EXPECT_EQ(screen()->GetTab(), 0);
    EXPECT_EQ(screen()->GetLeftPage(), 24);
    EXPECT_EQ(screen()->GetRightPage(), 129);
    // Parts 4 to 7 stand for tabs 0 to 3, and the part of an unavailable tab is closed. Part 8 is
    // closed here with one tab and open in checkTabLeft, where there are several.
    EXPECT_FALSE(part(4)->HasFlag(kIfClosed));
    for (int32_t t = 1; t < 4; ++t)
        EXPECT_TRUE(part(4 + t)->HasFlag(kIfClosed)) << t;
    EXPECT_TRUE(part(8)->HasFlag(kIfClosed));
    // The counter is cleared after the opening, so the 0 below covers just the two shoulder
    // presses.
    IfResetSeCount();
    presses({"L", "R"});
    EXPECT_EQ(screen()->GetTab(), 0);
    EXPECT_EQ(IfSePlayCount(), 0);
}

// Tab left from tab 0 of a vehicle in mission `mission`.
void BmIfUnitDetailTest::checkTabLeft(BmMember* vehicle, int32_t mission, int32_t tab) {
    ASSERT_NO_FATAL_FAILURE(show(vehicle, 0, mission));
    EXPECT_FALSE(part(8)->HasFlag(kIfClosed));
    presses({"L"});
    EXPECT_EQ(screen()->GetTab(), tab);
    // The right page confirms the tab: 150 belongs to the fourth tab of a vehicle and 233 to the
    // third.
    EXPECT_EQ(screen()->GetRightPage(), tab == 3 ? 150 : 233);
}

// The three tests share a start and differ in one condition. Record word 3 in mission 251 reaches
// tab 3, while word 5 in that mission, or word 3 in mission 7, stops at tab 2.
TEST_F(BmIfUnitDetailTest, TabLeftFromZeroReachesTheFourthTabInMission251) {
    checkTabLeft(tank_, 251, 3);
}

TEST_F(BmIfUnitDetailTest, TabLeftFromZeroReachesTheThirdTabForOtherRecords) {
    checkTabLeft(truck_, 251, 2);
}

TEST_F(BmIfUnitDetailTest, TabLeftFromZeroReachesTheThirdTabInOtherMissions) {
    checkTabLeft(tank_, 7, 2);
}

TEST_F(BmIfUnitDetailTest, ASecondEnterInDetailModeSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    send(119);
    send(119);
    EXPECT_EQ(details_->sent, (std::vector<int32_t>{25}));
    EXPECT_EQ(screen()->GetModes(), kBmIfDetailMode);
    // In detail mode the equipment page's list takes the input and the item detail page is on
    // the left.
    EXPECT_EQ(screen()->GetLeftPage(), 51);
    EXPECT_EQ(screen()->GetMain(), part(130));
    // Leaving is guarded like entering: the second 120 finds no detail mode and adds no second 26.
    send(120);
    send(120);
    EXPECT_EQ(details_->sent, (std::vector<int32_t>{25, 26}));
    EXPECT_EQ(screen()->GetModes(), 0u);
}

TEST_F(BmIfUnitDetailTest, EditModeCancelKeepsTheSlotAndDecideStoresTheChoice) {
    // One of the two weapons 40 is carried, which leaves one free, and weapon 46 has one free as
    // well. Both rows can therefore be chosen.
    BmGetWeaponEntry(40)->SetStock(2, 0);
    BmGetWeaponEntry(46)->SetStock(1, 0);
    // Variant 1 is the one that allows editing; with the default 0 a decide in detail mode would
    // not start it.
    ASSERT_NO_FATAL_FAILURE(show(soldier_, 1));
    send(119);
    step(10);
    const int32_t before = soldier_->GetWeaponId(0);
    struct Seen {
        uint32_t modes;
        int32_t slot, right, choices, word;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Decide starts editing slot 0, cancel leaves it; decide again, down to the second choice
    // and decide stores it.
    const std::string script = press(5, "CIRCLE") + press(15, "CROSS") + press(25, "CIRCLE") +
                               press(35, "DOWN") + press(45, "CIRCLE");
    run(50, script, 50, [&](int f) {
        // Samples fall on frames 10, 20, 30, 40 and 50, five frames after each press, so there is
        // one row in the expected list for every press.
        if (f % 10 != 0)
            return;
        auto* list = dynamic_cast<IfPartsGroup*>(part(251));
        seen.push_back({screen()->GetModes(), screen()->GetEditedSlot(), screen()->GetRightPage(),
                        list ? list->GetEntryCount() : -1, soldier_->GetWeaponId(0)});
    });
    // In the fourth sample the cursor is on weapon 46 and the slot still holds its old word, so
    // moving the cursor stores nothing. The fifth shows 46 itself, since at level 0 the word
    // equals the weapon id.
    const uint32_t detail = kBmIfDetailMode, edit = kBmIfDetailMode | kBmIfEditMode;
    // The choices of slot 0: weapon 40 and weapon 46, both at level 0.
    EXPECT_EQ(seen, (std::vector<Seen>{{edit, 0, 250, 2, before},
                                       {detail, -1, 129, 2, before},
                                       {edit, 0, 250, 2, before},
                                       {edit, 0, 250, 2, before},
                                       {detail, -1, 129, 2, 46}}));
}

TEST_F(BmIfUnitDetailTest, TheFirstVariantNeverEditsAndAnEmptyMemberListsNothing) {
    ASSERT_NO_FATAL_FAILURE(show(bare_));
    send(119);
    step(10);
    auto* list = dynamic_cast<IfPartsGroup*>(part(130));
    ASSERT_NE(list, nullptr);
    // bare_ has neither weapons nor clothes, so not even the clothes row appears. The decide press
    // then has no row to act on, and variant 0 does not edit in any case.
    EXPECT_EQ(list->GetEntryCount(), 0);
    presses({"CIRCLE"});
    EXPECT_EQ(screen()->GetModes(), kBmIfDetailMode);
}

TEST_F(BmIfUnitDetailTest, BackToAClosingTabReopensTheSamePage) {
    ASSERT_NO_FATAL_FAILURE(show(tank_));
    IfParts* data = part(184);
    ASSERT_NE(data, nullptr);
    // R and, two frames later while page 184 still closes, L.
    run(50, press(5, "R") + press(7, "L"), 12, [&](int f) {
        // The tab has changed in the frame of the press, while the old page is still in state 2,
        // its closing motion.
        if (f == 5) {
            EXPECT_EQ(screen()->GetTab(), 1);
            EXPECT_EQ(data->GetState(), 2);
        }
    });
    EXPECT_EQ(screen()->GetTab(), 0);
    // The same pointer shows that the closing page was turned round and not built a second time.
    // AClosedPageIsBuiltAgainWithItsRows covers the case where the page has already gone.
    EXPECT_EQ(part(184), data);
    EXPECT_FALSE(data->HasFlag(kIfReleased));
}

TEST_F(BmIfUnitDetailTest, TheCloseEndsWithTheReportToTheReturnScreen) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    send(16);
    // The close runs over several frames, so the test waits until the screen is gone, for at most
    // 40 frames. Message 19 may come among others, which is why the check searches the list.
    for (int i = 0; i < 40 && screen(); ++i)
        step();
    EXPECT_NE(std::find(details_->sent.begin(), details_->sent.end(), 19), details_->sent.end());
}

// The item detail page's shown rows: their labels, and for each its number or its text.
std::vector<std::string> BmIfUnitDetailTest::itemRows() {
    std::vector<std::string> out;
    for (int32_t g = 0; g < 10; ++g) {
        // Row g uses parts 53 + g for the row, 63 + g for its label and 83 + g for its text.
        // Closed rows are left out, so the result holds what is shown, in order.
        IfParts* row = part(53 + g);
        if (!row || row->HasFlag(kIfClosed))
            continue;
        const char* label = BmIfPartText(part(63 + g));
        IfParts* text = part(83 + g);
        // A row shows either a number or a text. When the text part is not drawn the row counts as
        // a number and is written as "#", so its value is not compared.
        const bool isNumber = text && text->HasFlag(kIfNoDraw);
        const char* t = BmIfPartText(text);
        out.push_back(std::string(label ? label : "") + "=" +
                      (isNumber ? "#" : std::string(t ? t : "")));
    }
    return out;
}

TEST_F(BmIfUnitDetailTest, TheItemDetailRowsFollowTheWeaponClass) {
    // "基本効果", "効果", "射程", "所持数" and "範囲効果".
    const std::string basic = "\x8a\xee\x96\x7b\x8c\xf8\x89\xca", effect = "\x8c\xf8\x89\xca",
                      range = "\x8e\xcb\x92\xf6", carried = "\x8f\x8a\x8e\x9d\x90\x94",
                      area = "\x94\xcd\x88\xcd\x8c\xf8\x89\xca";
    // Weapon 40 of type 0 has nine rows, 47 of type 22 has five and 48 of type 31 has four. The
    // order of the rows is checked too: T704160053 comes before T704160052 for weapon 40.
    const struct {
        int32_t weapon;  // -1: only the clothes row
        std::vector<std::string> rows;
    } cases[] = {
        {40,
         {"T704160045=#", "T704160046=#", "T704160047=#", "T704160048=#", "T704160049=#",
          "T704160050=#", "T704160051=T704160004", "T704160053=T704160105",
          "T704160052=T704160001"}},
        {47,
         {basic + "=T704160088", effect + "=T704160001", range + "=#", carried + "=#",
          area + "=T704160004"}},
        {48, {"T704160055=T704160089", "T704160048=#", "T704160050=#", "T704160051=T704160004"}},
        // The clothes row: armor numbers, and the grades of clothes 3 (values 0: grade 4).
        {-1,
         {"T704160031=#", "T704160032=#", "T704160033=#", "T704160057=T704160105",
          "T704160058=T704160105"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        // With slot 0 empty the clothes row becomes the first row and is selected at once, which
        // is how the -1 case reaches it without any press.
        soldier_->ClearWeapon(0);
        if (c.weapon >= 0)
            soldier_->PutWeapon(0, c.weapon);
        ASSERT_NO_FATAL_FAILURE(show(soldier_));
        send(119);
        step(5);
        EXPECT_EQ(screen()->GetLeftPage(), 51);
        EXPECT_EQ(itemRows(), c.rows);
        // The screen must be gone before show() opens it again for the next weapon.
        ASSERT_TRUE(closeNow(50));
        details_->sent.clear();
    }
}

TEST_F(BmIfUnitDetailTest, AChoiceWhoseStockIsInUseShowsZeroAndIsNotTaken) {
    // The soldier carries weapon 40 at level 0, the whole stock; weapon 46 has one free.
    BmGetWeaponEntry(40)->SetStock(1, 0);
    BmGetWeaponEntry(46)->SetStock(1, 0);
    ASSERT_NO_FATAL_FAILURE(show(soldier_, 1));
    send(119);
    step(5);
    std::vector<int32_t> stocks, words;
    run(50, press(5, "CIRCLE") + press(15, "CIRCLE") + press(25, "DOWN") + press(35, "UP"), 40,
        [&](int f) {
            // Parts 14000 + i hold the free stock of choice i. Frame 10 follows the start of
            // editing and frame 20 the refused decide, so equal numbers show that the refusal
            // changed nothing.
            if (f == 10 || f == 20) {
                for (int32_t i = 0; i < 2; ++i) {
                    IfParts* n = part(14000 + i);
                    stocks.push_back(n ? n->GetUserValue() : -1);
                }
            }
            // Frame 30 is read with weapon 46 under the cursor and frame 40 after going back to
            // weapon 40. The slot keeps 40 throughout.
            if (f % 10 == 0)
                words.push_back(soldier_->GetWeaponId(0));
        });
    // Deciding the row without free stock leaves the screen in edit mode and the slot as it was;
    // the preview of each row under the cursor leaves the member unchanged.
    EXPECT_EQ(stocks, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(screen()->GetModes(), kBmIfDetailMode | kBmIfEditMode);
    EXPECT_EQ(words, (std::vector<int32_t>{40, 40, 40, 40}));
}

TEST_F(BmIfUnitDetailTest, ThePotentialsTabInMission251) {
    // Slot 4 an enabled potential 12, slot 5 potential 13 not enabled, the others none.
    ASSERT_EQ(soldier_->Char().SetPotentialSlot(0, 12), 1);
    ASSERT_EQ(soldier_->Char().SetPotentialSlot(1, 13), 1);
    // SetPotentialSlot counts from 0, while EnablePotential and the page count from 4 for the same
    // slots: index 0 is row 4 and index 1 is row 5. Enabling 4 therefore enables potential 12 and
    // leaves 13 disabled.
    soldier_->EnablePotential(4);
    ASSERT_NO_FATAL_FAILURE(show(soldier_, 0, 251));
    EXPECT_FALSE(part(5)->HasFlag(kIfClosed));  // character 5: the second tab
    std::vector<std::string> names;
    std::vector<bool> icons;
    // R to the potentials tab; then detail mode, and the cursor down to slot 4.
    const std::string script = press(5, "R") + press(20, "DOWN") + press(25, "DOWN") +
                               press(30, "DOWN") + press(35, "DOWN");
    run(50, script, 40, [&](int f) {
        // Frame 10 lies between the R and the first DOWN. Detail mode is entered here, so that the
        // four presses that follow move the list's cursor from row 0 to row 4.
        if (f != 10)
            return;
        EXPECT_EQ(screen()->GetTab(), 1);
        EXPECT_EQ(screen()->GetRightPage(), 150);
        for (int32_t i = 0; i < 8; ++i) {
            const char* t = BmIfPartText(part(168 + i));
            names.push_back(t ? t : "");
            icons.push_back(!part(160 + i)->HasFlag(kIfNoDraw));
        }
        send(119);
        EXPECT_EQ(screen()->GetLeftPage(), 123);
    });
    // An empty slot shows T704160001 and a potential that is not enabled T704160002. Only the
    // enabled one shows its own name, and only that row draws its icon.
    EXPECT_EQ(names,
              (std::vector<std::string>{"T704160001", "T704160001", "T704160001", "T704160001",
                                        "T704010025", "T704160002", "T704160001", "T704160001"}));
    EXPECT_EQ(icons, (std::vector<bool>{false, false, false, false, true, false, false, false}));
    // The left page describes the potential under the cursor (slot 4).
    ASSERT_NE(part(125), nullptr);
    EXPECT_STREQ(BmIfPartText(part(125)), "T704010026");
    EXPECT_FALSE(part(125)->HasFlag(kIfNoDraw));
}

TEST_F(BmIfUnitDetailTest, TheBasicDataPageShowsTheValuesAndTheBonds) {
    // Eve (character 20) and Dan (character 10) are bonded; the vehicle has no bonds.
    soldier_->GetSave()->id = 20;
    // With these ids the two soldiers read the records of Eve and Dan loaded in SetUp. The
    // expected "D" is Dan's short text, and the three unused bond rows show T704160001.
    bare_->GetSave()->id = 10;
    g_pBmGameInfo->SetCharacterBond(20, 10, 1);
    const struct {
        BmMember* member;
        std::vector<std::string> labels;
        std::vector<std::string> bonds;
    } cases[] = {
        {soldier_,
         {"T704160026", "T704160027", "T704160047", "T704160028"},
         {"D", "T704160001", "T704160001", "T704160001"}},
        {tank_,
         {"T704160026", "T704160027", "T704160029", "T704160030"},
         {"T704160001", "T704160001", "T704160001", "T704160001"}},
    };
    for (const auto& c : cases) {
        // The third label differs between the two cases, so it tells in a failure message which
        // member was shown.
        SCOPED_TRACE(c.labels[2]);
        ASSERT_NO_FATAL_FAILURE(show(c.member));
        EXPECT_EQ(screen()->GetLeftPage(), 24);
        std::vector<std::string> labels, bonds;
        for (int32_t i = 0; i < 4; ++i) {
            const char* l = BmIfPartText(part(35 + i));
            labels.push_back(l ? l : "");
            const char* b = BmIfPartText(part(47 + i));
            bonds.push_back(b ? b : "");
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(bonds, c.bonds);
        // Part 43 belongs to the soldier's display and must not be drawn for the vehicle.
        EXPECT_EQ(!part(43)->HasFlag(kIfNoDraw), c.member == soldier_);
        ASSERT_TRUE(closeNow(50));
    }
}

TEST_F(BmIfUnitDetailTest, AVehiclesWeaponShowsItsWeaponRowsNeverTheClothes) {
    ASSERT_NO_FATAL_FAILURE(show(tank_));
    std::vector<std::string> rows;
    run(50, press(5, "R"), 20, [&](int f) {
        // Detail mode is entered after page 216 has come up, and the rows are read five frames
        // later, when the item detail page has been filled.
        if (f == 10) {
            EXPECT_EQ(screen()->GetRightPage(), 216);
            auto* list = dynamic_cast<IfPartsGroup*>(part(217));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetEntryCount(), 1);  // weapon 40 in slot 0, the others empty
            send(119);
        }
        if (f == 15)
            rows = itemRows();
    });
    // Class 1 rows without the characters' ninth row.
    EXPECT_EQ(rows, (std::vector<std::string>{"T704160045=#", "T704160046=#", "T704160047=#",
                                              "T704160048=#", "T704160049=#", "T704160050=#",
                                              "T704160051=T704160004", "T704160053=T704160105"}));
}

TEST_F(BmIfUnitDetailTest, TheClothesRowChoosesClothesAndNeverTouchesTheWeapons) {
    // The soldier wears clothes 3 at level 0 (one in stock, worn: none free); clothes 4 has one
    // at level 2.
    BmGetClothes(3)->SetLevelValue(1, 0);
    BmGetClothes(4)->SetLevelValue(1, 2);
    ASSERT_EQ(soldier_->GetSave()->word4, 3);
    ASSERT_NO_FATAL_FAILURE(show(soldier_, 1));
    send(119);
    step(5);
    std::vector<int32_t> stocks;
    // Down to the clothes row, decide, then the second choice and decide.
    run(50, press(5, "DOWN") + press(15, "CIRCLE") + press(25, "DOWN") + press(35, "CIRCLE"), 40,
        [&](int f) {
            // At frame 20 editing has started but the second choice is not yet decided, so the
            // stocks shown are those before the change.
            if (f != 20)
                return;
            // The list has two rows, the weapon and the clothes, yet the second row edits slot 5:
            // the slot comes from the row's content, not from its position.
            EXPECT_EQ(screen()->GetEditedSlot(), 5);
            EXPECT_EQ(screen()->GetRightPage(), 250);
            for (int32_t i = 0; i < 3; ++i) {
                IfParts* n = part(14000 + i);
                stocks.push_back(n ? n->GetUserValue() : -1);
            }
        });
    // The third value is -1 because there are just two choices and part 14002 does not exist.
    EXPECT_EQ(stocks, (std::vector<int32_t>{0, 1, -1}));
    EXPECT_EQ(screen()->GetModes(), kBmIfDetailMode);
    // The level sits above the id in the word: 2 * 0x800 + 4 is 0x1004.
    EXPECT_EQ(soldier_->GetSave()->word4, 0x1004);  // clothes 4 at level 2
    EXPECT_EQ(soldier_->GetWeaponId(0), 40);
    for (int32_t s = 1; s < 5; ++s)
        EXPECT_EQ(soldier_->GetWeaponId(s), -1) << s;
}

TEST_F(BmIfUnitDetailTest, AClosedPageIsBuiltAgainWithItsRows) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_, 0, 251));
    ASSERT_NE(part(129), nullptr);
    int32_t rowsBack = -1;
    // R to the potentials; the equipment page closes and goes; L brings a new one.
    run(50, press(5, "R") + press(30, "L"), 40, [&](int f) {
        // Twenty frames after the R the page must be gone, not merely closing; otherwise the L
        // would reopen the old page and test nothing new.
        if (f == 25) {
            EXPECT_EQ(part(129), nullptr);
        }
        if (f == 35) {
            auto* list = dynamic_cast<IfPartsGroup*>(part(130));
            rowsBack = list ? list->GetEntryCount() : -1;
        }
    });
    EXPECT_EQ(screen()->GetTab(), 0);
    ASSERT_NE(part(129), nullptr);
    EXPECT_EQ(rowsBack, 2);  // weapon 40 and the clothes
}

// The battle side of the status icons, as the tests set it.
uint32_t g_mask = 0;
// Indexed by area condition, with -1 for no icon.
int32_t g_areaIcons[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
// The member is ignored: one mask serves for whichever member the screen asks about.
uint32_t statusBits(const BmMember*) {
    return g_mask;
}
// Conditions outside the table get -1, the same as a condition without an icon.
int32_t areaIcon(int32_t c) {
    return c >= 0 && c < 8 ? g_areaIcons[c] : -1;
}
// A constant at file scope, so the pointer given to SetBattleHooks stays valid while the screen
// uses it.
const BmIfUnitDetail::BattleHooks kStatusHooks = {statusBits, areaIcon};

// Orders 0..count-1 in list order, order i costing i + 1, orders 0 and 2 learned by the army;
// then the orders page of a leader (the soldier as character 30), built in detail mode.
void BmIfUnitDetailTest::showOrders(int32_t count) {
    // Offset 22 of an order record is its cost and offset 25 its place in the list, so order 2
    // costs 3 and stands third.
    std::vector<tarnfix::QzeRecord> orders;
    for (int32_t i = 0; i < count; ++i)
        orders.push_back(R("BmQzOrderInfo", 32).i32(0, i).i8(22, int8_t(i + 1)).i8(25, int8_t(i)));
    ASSERT_NO_FATAL_FAILURE(packages_.load(orders));
    g_pBmGameInfo->LearnOrder(0);
    g_pBmGameInfo->LearnOrder(2);
    // Character 30 carries the leader flag 0x20, without which the orders page gets no list.
    soldier_->GetSave()->id = 30;
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    send(119);
    // The shoulders cannot bring a character to the orders tab, so the pages are built directly.
    // The list page comes first, because page 123 describes the row selected in it.
    screen()->_buildPage(177);
    screen()->_buildPage(123);
}

TEST_F(BmIfUnitDetailTest, EightOrdersOrFewerKeepTheOrderScrollBarClosed) {
    ASSERT_NO_FATAL_FAILURE(showOrders(8));
    auto* list = dynamic_cast<IfPartsGroup*>(part(178));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetVisibleRows(), 8);
    // Eight orders fit in the eight visible rows, so the bar (182) is closed and its companion
    // part 183 is not drawn.
    ASSERT_NE(part(182), nullptr);
    EXPECT_TRUE(part(182)->HasFlag(kIfClosed));
    EXPECT_TRUE(part(183)->HasFlag(kIfNoDraw));
    // Numbers past the table keep their rows closed.
    EXPECT_FALSE(part(1007)->HasFlag(kIfClosed));
    // Order rows are parts 1000 + i: eight orders use 1000 to 1007, and 1008 is the first one past
    // the end.
    EXPECT_TRUE(part(1008)->HasFlag(kIfClosed));
    // A character who is not a leader has no orders.
    ASSERT_TRUE(closeNow(50));
    // bare_ still has character 0, who is no leader, so building page 177 makes no list 178.
    ASSERT_NO_FATAL_FAILURE(show(bare_));
    screen()->_buildPage(177);
    EXPECT_EQ(part(178), nullptr);
}

TEST_F(BmIfUnitDetailTest, NineOrdersOpenTheOrderScrollBarAndTheDetailDescribesLearnedOnes) {
    ASSERT_NO_FATAL_FAILURE(showOrders(9));
    auto* list = dynamic_cast<IfPartsGroup*>(part(178));
    auto* bar = dynamic_cast<IfPartsScrollBar*>(part(182));
    ASSERT_TRUE(list && bar);
    EXPECT_EQ(list->GetVisibleRows(), 8);
    EXPECT_FALSE(bar->HasFlag(kIfClosed));
    // Nine orders in eight visible rows are the smallest number that needs the bar.
    EXPECT_EQ(bar->GetTotal(), 9);
    EXPECT_FALSE(part(183)->HasFlag(kIfNoDraw));
    std::vector<std::string> names;
    // Orders 0 and 2 were learned and show their names, which lie four text ids apart. Orders 1
    // and 3 show T704160002 in place of a name.
    for (int32_t i = 0; i < 4; ++i)
        names.push_back(BmIfPartText(part(3000 + i)));
    EXPECT_EQ(names,
              (std::vector<std::string>{"T704100001", "T704160002", "T704100009", "T704160002"}));
    // The left page: a learned order's description and cost; an unlearned one shows neither.
    auto* cost = dynamic_cast<IfPartsNumber*>(part(128));
    ASSERT_NE(cost, nullptr);
    // The costs follow from showOrders: row 0 costs 1 and row 2 costs 3. For the unlearned row 1 a
    // null text means not drawn, and the number holds -1.
    const struct {
        int32_t row;
        const char* text;
        int32_t cost;
    } cases[] = {{0, "T704100004", 1}, {1, nullptr, -1}, {2, "T704100012", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        list->SetSelected(c.row);
        // Building the page again makes it follow the new selection. The pointer cost was fetched
        // once, so this counts on _buildPage refilling the existing parts and not replacing them.
        screen()->_buildPage(123);
        EXPECT_EQ(part(125)->HasFlag(kIfNoDraw), c.text == nullptr);
        if (c.text) {
            EXPECT_STREQ(BmIfPartText(part(125)), c.text);
        }
        EXPECT_EQ(cost->GetUserValue(), c.cost);
        EXPECT_FALSE(part(126)->HasFlag(kIfClosed));
    }
}

TEST_F(BmIfUnitDetailTest, ThePotentialChoicePageHasItsHeaderAndAnEmptyList) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    // The second pass builds the page over the one that exists, and the list must come out just as
    // empty, with top and selection at 0.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        screen()->_buildPage(258);
        for (int32_t id : {258, 260, 261, 262})
            EXPECT_NE(part(id), nullptr) << id;
        auto* list = dynamic_cast<IfPartsGroup*>(part(259));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetEntryCount(), 0);
        EXPECT_EQ(list->GetVisibleRows(), 0);
        EXPECT_EQ(list->GetTop(), 0);
        EXPECT_EQ(list->GetSelected(), 0);
        ASSERT_NE(part(264), nullptr);
        // The part may be closed already or still in its closing state 2; either will do.
        EXPECT_TRUE(part(264)->HasFlag(kIfClosed) || part(264)->GetState() == 2);
    }
}

TEST_F(BmIfUnitDetailTest, TheStatusIconsInBattle) {
    // The battle model's icon set: nine motions, so that motion 8 exists.
    tarnfix::MenuSpriteDesc iconSet = tarnfix::menuLayoutSprite("");
    iconSet.motions = 9;
    std::vector<tarnfix::SpriteDesc> sets(3, tarnfix::menuSprite(iconSet));
    writeFile(root_, "data/resource/if/mlx", "if_mlx_slg.mlx", tarnfix::spritesMlx(sets, "slg"));
    IfServer::GetInstance()->LoadResources(48, 49);
    // Sequence, icon resources and hooks are in place before the first show, and stay the same for
    // all the cases below.
    BmGameInfoSetWord(kBmGameInfoSequenceId, 11);
    BmIfUnitDetail::SetBattleHooks(&kStatusHooks);
    // The position kept is the number of the mask bit, 5 or 23, or 34 for area condition 2, which
    // is 32 + 2. Area icon 4 appears as motion 6 of part 23. Icon 9 in the last case opens none of
    // parts 21 to 23 and the position stays 0.
    const struct {
        uint32_t status, mask;
        int32_t areaCondition, areaIcon;
        // The motion of parts 20..23, -1 for closed, and the position kept.
        std::vector<int32_t> motions;
        int32_t position;
    } cases[] = {
        {0, 1u << 5, -1, -1, {1, -1, 1, 2}, 5},
        {0x8, 1u << 23, -1, -1, {0, 8, -1, -1}, 23},
        {0x10, 0, 2, 4, {3, 4, 1, 6}, 34},
        {0, 0, 1, 9, {1, -1, -1, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        soldier_->GetSave()->status = c.status;
        g_mask = c.mask;
        // The table is global, so the previous case's icon has to be removed before this case sets
        // its own.
        for (int32_t& i : g_areaIcons)
            i = -1;
        if (c.areaCondition >= 0)
            g_areaIcons[c.areaCondition] = c.areaIcon;
        ASSERT_NO_FATAL_FAILURE(show(soldier_));
        std::vector<int32_t> motions;
        for (int32_t id = 20; id < 24; ++id) {
            IfParts* icon = part(id);
            ASSERT_NE(icon, nullptr);
            // A closed icon is noted as -1, whatever motion its sprite still holds.
            motions.push_back(icon->HasFlag(kIfClosed) ? -1 : icon->GetSprite()->motion);
        }
        EXPECT_EQ(motions, c.motions);
        EXPECT_EQ(screen()->GetStatusPosition(), c.position);
        ASSERT_TRUE(closeNow(50));
    }
    // The hooks are static state of the class and would otherwise reach into later tests.
    BmIfUnitDetail::SetBattleHooks(nullptr);
}

// Skill 3's name is missing from the texts.
const char* textsWithoutSkill3(uint32_t id) {
    // Skill names start at 704120001 for skill 0, so skill 3 is 704120004.
    return id == 704120004u ? nullptr : textById(id);
}
// Differs from kTexts in the lookup function, so the other texts still resolve.
const IfTextSource kTextsWithoutSkill3 = {textsAvailable, textsWithoutSkill3, nullptr};

TEST_F(BmIfUnitDetailTest, TheSkillsPageShowsTheSkillsTheGameHasSeenWithTheCharactersCounts) {
    ASSERT_NO_FATAL_FAILURE(show(soldier_));
    BmCharacterEntry* own = soldier_->Char().GetCharacter();
    ASSERT_NE(own, nullptr);
    // Skill 0 gets no SetCounterSeen call here and is still expected to show. Skill 3 has a count
    // of 2, yet without a name it is treated like a skill not seen.
    own->SetCounter(0, 7);
    own->SetCounter(3, 2);
    g_pBmGameInfo->SetCounterSeen(2, 1);  // seen by another character
    g_pBmGameInfo->SetCounterSeen(19, 1);
    own->SetCounter(19, 150);
    // The source is swapped just while the page is built, as the names are fetched then, and the
    // usual one is back before the checks.
    IfSetTextSource(&kTextsWithoutSkill3);
    screen()->_buildPage(265);
    IfSetTextSource(&kTexts);
    auto* list = dynamic_cast<IfPartsGroup*>(part(266));
    ASSERT_NE(list, nullptr);
    // The list keeps 20 rows whether the skills were seen or not; unseen ones show T704160002 in
    // place of a name.
    EXPECT_EQ(list->GetEntryCount(), 20);
    // Skill 2 was seen but not by this character, so its count is drawn as 0. The 150 of skill 19
    // is shown as 99, the highest number displayed.
    const struct {
        int32_t skill;
        const char* text;
        int32_t count;  // -1: not drawn
    } cases[] = {{0, "T704120001", 7},
                 {1, "T704160002", -1},
                 {2, "T704120003", 0},
                 {3, "T704160002", -1},
                 {19, "T704120020", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        EXPECT_STREQ(BmIfPartText(part(307 + c.skill)), c.text);
        auto* number = dynamic_cast<IfPartsNumber*>(part(347 + c.skill));
        ASSERT_NE(number, nullptr);
        // Three parts of a row, at 287, 327 and 347 plus the skill, are hidden together when there
        // is no count to show. The name at 307 plus the skill stays.
        for (int32_t id : {287, 327, 347})
            EXPECT_EQ(part(id + c.skill)->HasFlag(kIfNoDraw), c.count < 0) << id;
        if (c.count >= 0) {
            EXPECT_EQ(number->GetUserValue(), c.count);
        }
    }
}

}  // namespace
