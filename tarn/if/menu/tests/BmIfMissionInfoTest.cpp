/*
 * Opens the mission information screen, product 47, over a battle built from fixture records and
 * checks its pages, texts, unit list and the messages it sends when it ends. Most cases call
 * setUpBattle to bind the records, openAsBriefing to send messages 14 and 103, and settle to step
 * until the screen takes input; only then do they look up parts by id or play pad presses. The
 * manager keeps the messages it is sent in `sent`, in order, so endings can be compared exactly.
 * The two static collectors are called directly, without opening a screen.
 */
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/KdScene.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfUtility.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/if/menu/tests/BmIfMissionInfoTestSupport.h"

using namespace menutest;

namespace {

// "ミッション詳細説明が未入力" and "敵軍のモラル0、もしくは歩兵の全滅" in Shift-JIS.
const std::string kNoDetail =
    "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93\x8f\xda\x8d\xd7\x90\xe0\x96\xbe\x82\xaa\x96\xa2"
    "\x93\xfc\x97\xcd";
// The bytes are spelled out so that the comparison does not depend on the encoding this source
// file is compiled with.
const std::string kEnemyMorale =
    "\x93\x47\x8c\x52\x82\xcc\x83\x82\x83\x89\x83\x8b\x82\x4f\x81\x41\x82\xe0\x82\xb5\x82\xad"
    "\x82\xcd\x95\xe0\x95\xba\x82\xcc\x91\x53\x96\xc5";
// "自軍のモラル0、もしくは歩兵の全滅".
const std::string kOwnMorale =
    "\x8e\xa9\x8c\x52\x82\xcc\x83\x82\x83\x89\x83\x8b\x82\x4f\x81\x41\x82\xe0\x82\xb5\x82\xad"
    "\x82\xcd\x95\xe0\x95\xba\x82\xcc\x91\x53\x96\xc5";

class BmIfMissionInfoTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before the manager and the root directory are used.
        if (HasFatalFailure())
            return;
        // The typed pointer gives the tests access to OpenAsBriefing and `sent`, which the base
        // manager type does not offer.
        missions_ = useGameManager<MissionManager>();
        // The mission's own model: its picture.
        writeFile(root_, "data/resource/if/trial", "if_mlx_ta_mi1_tr.mlx",
                  tarnfix::spriteMlx(tarnfix::menuSprite(tarnfix::menuLayoutSprite("")), "mi"));
    }
    // The base goes down before the packages and the game information, so nothing it still closes
    // finds the mission's records gone.
    void TearDown() override {
        MenuTest::TearDown();
        packages_.release();
        BmGameInfoTerm();
    }
    void loadPackage(const std::vector<tarnfix::QzeRecord>& records) { packages_.load(records); }
    // The helper asserts inside a void function, so each caller wraps this call in
    // ASSERT_NO_FATAL_FAILURE as well; otherwise a test would go on with a half-built battle.
    void setUpBattle(const Battle& b) { ASSERT_NO_FATAL_FAILURE(setUpMissionBattle(packages_, b)); }
    // Null while product 47 is not open, which is how the tests tell that the screen has ended.
    BmIfMissionInfo* screen() { return product<BmIfMissionInfo>(47); }
    // Opens the screen as the briefing does: 14, then 103 with the set-up words.
    void openAsBriefing(int32_t standard, int32_t variant, int32_t page) {
        missions_->OpenAsBriefing(standard, variant, page);
    }
    // Steps at most 60 frames and stops as soon as the root is active. A screen that ended early
    // or never takes input runs out the loop and fails in the assertions below, so callers need
    // ASSERT_NO_FATAL_FAILURE around this too.
    void settle() {
        for (int i = 0; i < 60 && !(screen() && screen()->GetRoot() &&
                                    screen()->GetRoot()->HasFlag(kIfActive));
             ++i)
            step();
        ASSERT_NE(screen(), nullptr);
        ASSERT_TRUE(screen()->GetRoot()->HasFlag(kIfActive));
    }
    IfParts* part(int32_t id) { return screen() ? BmIfPart(screen(), id) : nullptr; }
    // A part without a text reads as "(none)", because a std::string cannot be built from a null
    // pointer and the word stands out in a failed comparison.
    static std::string text(IfParts* p) {
        const char* t = BmIfPartText(p);
        return t ? t : "(none)";
    }
    // The texts under part `id` in the order of their nodes.
    std::vector<std::string> lines(int32_t id) {
        std::vector<std::string> out;
        IfParts* p = part(id);
        // A panel that is not there gives an empty list. A child that is no IfParts is passed
        // over, but one without a text still counts, as "(none)".
        for (const IfNodeList::Cell* c = p ? p->GetChildren().GetHead() : nullptr; c; c = c->next)
            if (IfParts* child = c->item ? c->item->AsParts() : nullptr)
                out.push_back(text(child));
        return out;
    }
    void checkClose(int32_t variant, const char* other, const char* close);
    MissionManager* missions_ = nullptr;
    MenuPackages packages_;
};

// The search ends after five hits and unused places hold -1. For example 0xF0F00 has bits 8 to 11
// and 16 to 19 set, so the fifth number is 16 and 17 to 19 are dropped.
TEST(BmIfMissionInfoList, TheLowestFiveSetBitsOfTheListWord) {
    const struct {
        uint32_t word;
        std::array<int32_t, 5> numbers;
    } cases[] = {
        {0u, {-1, -1, -1, -1, -1}},
        {0x1u, {0, -1, -1, -1, -1}},
        {(1u << 3) | (1u << 7) | (1u << 19), {3, 7, 19, -1, -1}},
        {0xFFFFFu, {0, 1, 2, 3, 4}},
        {0xF0F00u, {8, 9, 10, 11, 16}},
        // Bits past the twentieth are no list entries.
        {0xFFF00000u | (1u << 2), {2, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Starts as zeros, so each -1 expected must be written by the collector; a place it left
        // alone would show as 0.
        std::array<int32_t, 5> out{};
        BmIfMissionInfo::CollectListNumbers(c.word, out.data());
        EXPECT_EQ(out, c.numbers);
    }
}

TEST_F(BmIfMissionInfoTest, StandardConditionsShowTwoPagesAndNeverTheOverview) {
    ASSERT_NO_FATAL_FAILURE(setUpBattle({}));
    openAsBriefing(1, 1, 1);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(screen()->GetMissionId(), 1);
    EXPECT_EQ(screen()->GetPage(), 1);
    // Two tabs, the first for page 1.
    EXPECT_EQ(text(part(11)), "T704170002");
    EXPECT_EQ(text(part(12)), "T704170003");
    EXPECT_EQ(part(9), nullptr);
    // The header: the mission's name, the map's text, the best rank's text and the best
    // clear turn.
    EXPECT_EQ(text(part(16)), "Ridge");
    // These values come from setUpMissionBattle: map 2 leads to the text ending in 0002, best rank
    // 2 to the one ending in 0004, and best clear turn 12 goes into a number part instead of a
    // text.
    EXPECT_EQ(text(part(17)), "T704030002");
    EXPECT_EQ(text(part(18)), "T704150004");
    auto* turn = dynamic_cast<IfPartsNumber*>(part(20));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetUserValue(), 12);
    // With two pages both directions lead to the other page, so each press must flip it: LEFT on
    // page 1 wraps to 2 and RIGHT on page 2 wraps to 1.
    const struct {
        const char* button;
        int32_t page;
    } presses[] = {{"LEFT", 2}, {"RIGHT", 1}, {"L", 2}, {"R", 1}, {"RIGHT", 2}};
    std::string script;
    // One press every 20 frames, at 10, 30, 50, 70 and 90.
    for (int i = 0; i < 5; ++i)
        script += press(10 + 20 * i, presses[i].button);
    std::vector<int32_t> pages;
    bool overviewBuilt = false;
    run(47, script, 110, [&](int f) {
        // Looked at in each frame, because parts built for a moment and removed again would not
        // show at the end.
        overviewBuilt = overviewBuilt || part(1) != nullptr || part(15) != nullptr;
        // Samples nine frames after each press, at 19, 39 and so on up to 99, which gives the page
        // change time to finish before the next press.
        if (f % 20 == 19)
            pages.push_back(screen()->GetPage());
    });
    EXPECT_EQ(pages, (std::vector<int32_t>{2, 1, 2, 1, 2}));
    EXPECT_FALSE(overviewBuilt);
}

TEST_F(BmIfMissionInfoTest, TheDetailPageShowsThePlaceholderWithoutADetailText) {
    ASSERT_NO_FATAL_FAILURE(setUpBattle({}));
    // setUpMissionBattle writes no detail text into its record, so the box has to fall back to
    // kNoDetail.
    openAsBriefing(1, 0, 1);
    ASSERT_NO_FATAL_FAILURE(settle());
    auto* box = dynamic_cast<BmIfMissionInfo::DetailTextBox*>(part(56));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetText(), nullptr);
    EXPECT_EQ(std::string(box->GetText()), kNoDetail);
    EXPECT_EQ(box->GetColumns(), 28);
    EXPECT_EQ(box->GetVisibleLines(), 9);
    EXPECT_NE(part(55), nullptr);  // the mission picture's part
}

// Part ids keep the slot number while nodes are handed out without gaps. Kind 3 sits in victory
// slot 3: its id is 61 + 3 = 64 when the morale line takes id 60, and 60 + 3 = 63 without that
// line.
TEST_F(BmIfMissionInfoTest, ConditionLinesSkipSlotsWithoutText) {
    const struct {
        int32_t standard;
        std::vector<std::string> lines;
        std::vector<int32_t> ids;
    } cases[] = {
        // Victory: kind 0, an empty slot, kind 1 (its text cannot be formatted here), kind 3, an
        // empty slot; defeat: kind 0 only.
        {1,
         {"T704170007", kEnemyMorale, "T704050001", "T704050003", "T704170008", kOwnMorale,
          "T704060001"},
         {58, 60, 61, 64, 59, 65, 66}},
        {0,
         {"T704170007", "T704050001", "T704050003", "T704170008", "T704060001"},
         {58, 60, 63, 59, 65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        ASSERT_NO_FATAL_FAILURE(setUpBattle({}));
        openAsBriefing(c.standard, 1, 2);
        ASSERT_NO_FATAL_FAILURE(settle());
        std::vector<std::string> got = lines(57);
        std::vector<int32_t> ids;
        IfParts* panel = part(57);
        ASSERT_NE(panel, nullptr);
        int32_t n = 0;
        for (const IfNodeList::Cell* cell = panel->GetChildren().GetHead(); cell;
             cell = cell->next, ++n) {
            IfParts* child = cell->item->AsParts();
            ids.push_back(child->GetId());
            // Each line takes the next node: "AAA0", "BAA0", ...
            EXPECT_EQ(child->GetLocatorKey(), BmIfNode("AAA0") + n);
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(ids, c.ids);
        // Close it for the next case.
        ASSERT_TRUE(closeNow(47));
        // The next case loads its own records, so the old ones go, and only after the screen that
        // was opened over them is closed.
        packages_.release();
    }
}

// Entries are packed: slots 0, 2 and 4 and the guest fill entries 0 to 3, and the skipped slots
// leave no hole. The text numbers are one above the value, so class 2 gives T704130003, vehicle 5
// gives T704140006 and class 35 gives T704130036.
TEST_F(BmIfMissionInfoTest, TheUnitListKeepsEveryNpcAndTheGuestAcrossAGap) {
    Battle b;
    // Slot 0 a character of class 2, slot 1 empty, slot 2 vehicle 5, slot 3 a vehicle outside
    // 1..77, slot 4 a character of class 35.
    b.charValues = {2, -1, -1, -1, 35, -1};
    b.vehicles = {-1, -1, 5, 78, -1, -1};
    std::vector<tarnfix::QzeRecord> soldier = soldierRecords(-1);
    soldier.push_back(R("BmQzCharacterInfo", 64).i32(0, 10).text(16, "Dan").build());
    ASSERT_NO_FATAL_FAILURE(loadPackage(soldier));
    // The guest has to exist before setUpBattle, because its member id is known only now and
    // setUpBattle writes it into the detail record.
    BmMember* guest = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(guest, nullptr);
    // The id matches the character record named "Dan" loaded above, and the state set next is what
    // gets the guest listed.
    guest->GetSave()->id = 10;
    guest->GetSave()->state = 1;
    b.guest = guest->GetMemberId();
    ASSERT_NO_FATAL_FAILURE(setUpBattle(b));
    // Room for the six computer slots and one guest. Entries past the returned count come back
    // with icon -1 and an empty name.
    BmIfMissionInfo::UnitEntry units[7];
    EXPECT_EQ(BmIfMissionInfo::CollectUnits(units), 4);
    const struct {
        int32_t icon;
        std::string name;
    } want[] = {
        {IfUtility::GetClassIcon(2), "T704130003"},
        {1, "T704140006"},
        {IfUtility::GetClassIcon(35), "T704130036"},
        {IfUtility::GetMemberIcon(guest), guest->Char().GetName(2) ? guest->Char().GetName(2) : ""},
        {-1, ""},
        {-1, ""},
        {-1, ""},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(units[i].icon, want[i].icon);
        EXPECT_EQ(std::string(units[i].name), want[i].name);
    }
    // A guest whose record flag byte is clear is not listed.
    guest->GetSave()->state = 0;
    // The guest's id is still in the detail record, so the cleared flag alone takes the count from
    // 4 to 3.
    EXPECT_EQ(BmIfMissionInfo::CollectUnits(units), 3);
}

// The close key of a layout: `other` leaves the screen open, `close` asks the manager to close
// it; its end is reported to the manager and, with 104, to the briefing (45).
void BmIfMissionInfoTest::checkClose(int32_t variant, const char* other, const char* close) {
    ASSERT_NO_FATAL_FAILURE(setUpBattle({}));
    openAsBriefing(1, variant, 1);
    ASSERT_NO_FATAL_FAILURE(settle());
    bool openAfterOther = false;
    // The other key comes at frame 5 and the closing key at 15, so frame 12 shows whether the
    // first one left the screen open.
    run(47, press(5, other) + press(15, close), 60,
        [&](int f) { openAfterOther = openAfterOther || (f == 12 && screen() != nullptr); });
    EXPECT_TRUE(openAfterOther);
    EXPECT_EQ(screen(), nullptr);
    // The comparison is exact, so an extra, missing or reordered message fails. Message 16 carries
    // the screen's own product number, and the 45 with 104 is the number OpenAsBriefing puts into
    // value2 of message 103.
    EXPECT_EQ(missions_->sent,
              (std::vector<MissionManager::Sent>{{25, 0}, {16, 47}, {26, 0}, {17, 0}, {104, 45}}));
}

// The two layouts swap their keys: CIRCLE closes variant 0 and CROSS closes variant 1, and each is
// the key that must do nothing in the other.
TEST_F(BmIfMissionInfoTest, DecideClosesTheBattleLayout) {
    checkClose(0, "CROSS", "CIRCLE");
}

TEST_F(BmIfMissionInfoTest, CancelClosesTheBriefingLayout) {
    checkClose(1, "CIRCLE", "CROSS");
}

TEST_F(BmIfMissionInfoTest, AMissingModelOrMissionEndsAtOnce) {
    // No detail of the battle's mission bound: the screen logs and ends.
    g_pBmGameInfo->slg.SetMissionId(1);
    // Unlike setUpMissionBattle, this loads a detail record with no BmQzMissionInfo record beside
    // it.
    ASSERT_NO_FATAL_FAILURE(loadPackage({R("BmQzMissionDetailedInfo", 456).i32(432, -1)}));
    const std::string log = capture([&] {
        openAsBriefing(1, 1, 1);
        step(5);
    });
    EXPECT_NE(log.find("failed! mission_info is disable"), std::string::npos);
    EXPECT_EQ(screen(), nullptr);
    // Messages 25, 16 and 26 of a normal close are absent, yet 17 and 104 still come, so whoever
    // opened the screen hears of its end.
    EXPECT_EQ(missions_->sent, (std::vector<MissionManager::Sent>{{17, 0}, {104, 45}}));
    packages_.release();
    // The mission is there but its model is not on the disc: the task is marked failed.
    missions_->sent.clear();
    // Takes away the model that SetUp wrote, so that this time the records are present and the
    // picture alone is missing.
    std::filesystem::remove(root_ / "data/resource/if/trial/if_mlx_ta_mi1_tr.mlx");
    ASSERT_NO_FATAL_FAILURE(setUpBattle({}));
    openAsBriefing(1, 1, 1);
    step(10);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(missions_->sent, (std::vector<MissionManager::Sent>{{17, 0}, {104, 45}}));
}

}  // namespace
