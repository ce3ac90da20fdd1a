/*
 * Drives the unit information screen and its squad roster panel through simulated frames and pad
 * input, checking what they show and what they report. The fixture builds a small army from
 * records it makes itself and swaps the base fixture's manager for one that creates screen 48 and
 * logs three kinds of message. Tests then either open the screen, step it until it settles and
 * read the panel directly, or play a button script and sample state at chosen frames. The panel is
 * reached through a static getter, so it is shared between tests and has to be destroyed before
 * the next one starts.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/KdScene.h"
#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

// "車輌" in Shift-JIS.
const std::string kVehicle = "\x8e\xd4\xe7\x71";

// The battle manager's factory for the unit information screen, asked for by screen 41; it
// keeps the messages the screen sends it.
class UnitInfoManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        // While a child with this id exists the request falls through to the base manager. The 41
        // given here as requester comes back at the end as the last value of message 125.
        if (id == BmIfUnitInfo::kProductId && !FindChildById(id))
            return new BmIfUnitInfo(this, 41);
        return TestManager::CreateProduct(id, sender);
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        // The three ids are noted before the base manager handles the message, and the message is
        // still passed on, so logging does not change how it is treated.
        if (message->id == 16 || message->id == 26 || message->id == 125)
            sent.push_back({message->id, message->arg, message->value2.i});
        return TestManager::OnMessage(sender, message);
    }
    struct Sent {
        int32_t id, arg, value2;
        // Lets a test compare the whole log with an expected list, which checks order and count as
        // well as content.
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
};

// The army's world: characters 10 ("Ann", job 2), 80 ("Bob", a face of its own) and 1 ("Cid",
// face number 0), all of job 0 or 2; vehicle 3 and vehicle 4, whose record begins with 90. Squad 0
// holds Ann (a leader), nobody, the vehicle 3 and Bob; squad 1 Cid; squad 2 vehicle 90.
class BmIfUnitInfoTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // looked for here before its objects are used.
        if (HasFatalFailure())
            return;
        SvLinkSpriteObjects();
        // The base fixture's manager is replaced by the logging one. manager_ and units_ then
        // point to the same object, and units_ gives access to its log.
        delete manager_;
        units_ = new UnitInfoManager(top_, 0);
        manager_ = units_;
        const std::string mlx = "data/resource/if/mlx", face = "data/resource/if/face";
        std::vector<tarnfix::SpriteDesc> sets(8,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        writeFile(root_, mlx, "if_mlx_acd_and_briefing.mlx", tarnfix::spritesMlx(sets, "acd"));
        writeFile(root_, face, "tnif_ba_face_group.htx", tarnfix::menuTextureFile(0xFF808080u));
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        // Job 0 is replaced under the name "Rifle" and job 2 is added as "Lancer", so a job text
        // on the roster shows which record it came from: Bob's job 0 reads "Rifle", Ann's job 2
        // "Lancer".
        records[1] = R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).text(8, "Rifle").build();
        records.push_back(R("BmQzJobInfo", 256).i32(0, 0).i32(4, 2).text(8, "Lancer").build());
        const struct {
            int32_t id, job;
            const char* name;
        } people[] = {{10, 2, "Ann"}, {80, 0, "Bob"}, {1, 2, "Cid"}};
        for (const auto& p : people)
            records.push_back(
                R("BmQzCharacterInfo", 64).i32(0, p.id).text(16, p.name).i32(40, p.job).build());
        records.push_back(vehicleRecord(3, -1));
        records.push_back(vehicleRecord(4, -1));
        records.push_back(R("BmQzVehicleCommonInfo", 20).f32(0, 2.0f).f32(4, 10.0f).build());
        loadPackage(records);
        BmArmyInfo* army = BmGetArmyInfo();
        ASSERT_NE(army, nullptr);
        ann_ = character(10);
        bob_ = character(80);
        cid_ = character(1);
        tank_ = army->GetMemberList().AddVehicle(3);
        truck_ = army->GetMemberList().AddVehicle(4);
        ASSERT_TRUE(ann_ && bob_ && cid_ && tank_ && truck_);
        // The package image is read in place: vehicle 4's record now begins with 90.
        ASSERT_NE(truck_->Vehicle().GetRecord(), nullptr);
        const int32_t outside = 90;
        // Only the first four bytes change. The member was added as vehicle 4 beforehand, so the
        // army holds a vehicle whose record no longer begins with its own number.
        std::memcpy(const_cast<uint8_t*>(truck_->Vehicle().GetRecord()), &outside, 4);
        for (int n = 0; n < 3; ++n)
            army->GetSquad(n)->ClearMembers();
        BmSquad* s0 = army->GetSquad(0);
        s0->AddMember(ann_->GetMemberId());
        // The slots are written by hand to leave a gap: Ann went into slot 0, and -1 marks slot 1
        // as empty. The count is 4 because it covers the gap, though only three members are
        // present.
        s0->save->members[1] = -1;
        s0->save->members[2] = int16_t(tank_->GetMemberId());
        s0->save->members[3] = int16_t(bob_->GetMemberId());
        s0->save->count = 4;
        s0->AddLeader(ann_->GetMemberId());
        army->GetSquad(1)->AddMember(cid_->GetMemberId());
        army->GetSquad(2)->AddMember(truck_->GetMemberId());
    }
    void TearDown() override {
        // Destroying the panel first keeps it from outliving the screen and game data of this
        // test. It may already be gone, as after the test that cancels the screen.
        BmIfSquadPanel::Destroy();
        MenuTest::TearDown();
        packages_.release();
        BmGameInfoTerm();
    }
    void loadPackage(const std::vector<tarnfix::QzeRecord>& records) { packages_.load(records); }
    // A soldier of arms kind 0 who is character `id`.
    BmMember* character(int32_t id) {
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        // The soldier is added by arms kind and then turned into the wanted character by
        // overwriting the saved id. A failed add returns null, which the ASSERT in SetUp catches.
        if (m)
            m->GetSave()->id = id;
        return m;
    }
    BmIfUnitInfo* screen() { return product<BmIfUnitInfo>(48); }
    void run(const std::string& script, int frames, const std::function<void(int)>& each) {
        MenuTest::run(48, script, frames, each);
    }
    void openAndSettle() {
        open(48);
        // Waits at most 60 frames for step 6, so a screen that never settles fails the test
        // instead of hanging it. The ASSERTs leave only this helper, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 60 && !(screen() && screen()->GetStep() == 6); ++i)
            step();
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(screen()->GetStep(), 6);
        ASSERT_NE(BmIfSquadPanel::Get(), nullptr);
    }
    static std::string text(IfParts* p) {
        const char* t = BmIfPartText(p);
        // A null text becomes "(none)", since building a std::string from a null pointer is not
        // allowed.
        return t ? t : "(none)";
    }
    UnitInfoManager* units_ = nullptr;
    BmMember *ann_ = nullptr, *bob_ = nullptr, *cid_ = nullptr, *tank_ = nullptr, *truck_ = nullptr;
    MenuPackages packages_;
};

// Create returns 1 when it makes the panel and 0 when one exists, leaving that one in place. After
// Destroy a new one can be made. The last Destroy leaves no panel behind for the tests that
// follow.
TEST(BmIfSquadPanel, ASecondCreateKeepsTheFirstPanel) {
    ASSERT_EQ(BmIfSquadPanel::Create(), 1);
    BmIfSquadPanel* first = BmIfSquadPanel::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BmIfSquadPanel::Create(), 0);
    EXPECT_EQ(BmIfSquadPanel::Get(), first);
    BmIfSquadPanel::Destroy();
    EXPECT_EQ(BmIfSquadPanel::Get(), nullptr);
    EXPECT_EQ(BmIfSquadPanel::Create(), 1);
    BmIfSquadPanel::Destroy();
}

TEST_F(BmIfUnitInfoTest, TheRosterShowsEachRowsMemberFaceAndTexts) {
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    // No member lacks record byte 35 here (all are in state 1): 20 rows.
    EXPECT_EQ(panel->GetRowCount(), 20);
    EXPECT_EQ(panel->GetList()->GetStateMotion(0), 2);
    EXPECT_EQ(panel->GetSquad(), 0);
    // Marker 6 belongs to the leader Ann and 7 to the others. Row 1 is the empty slot, so its
    // remaining columns are not read, and the null name in row 2 means the vehicle's name is not
    // checked.
    const struct {
        int row;
        bool open;
        const char* name;
        std::string job;
        int marker;
        int face;  // picture of the face group, or -1 for a face of its own
    } rows[] = {
        {0, true, "Ann", "Lancer", 6, 9},
        {1, false, nullptr, "", 0, 0},
        {2, true, nullptr, kVehicle, 7, 3},
        {3, true, "Bob", "Rifle", 7, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        IfParts* row = panel->GetRow(r.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(!row->HasFlag(kIfClosed), r.open);
        if (!r.open)
            continue;
        if (r.name) {
            EXPECT_EQ(text(panel->GetNameText(r.row)), r.name);
        }
        EXPECT_EQ(text(panel->GetJobText(r.row)), r.job);
        EXPECT_EQ(panel->GetMarker(r.row)->GetAnimation(), r.marker);
        IfParts* face = panel->GetFace(r.row);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetId(), 105 + r.row);
        EXPECT_EQ(face->GetWidth(), 24.0f);
        EXPECT_EQ(face->GetHeight(), 16.0f);
        // The two kinds of face are told apart by class: a face of its own has its own texture,
        // while the others pick a picture out of the shared face group.
        auto* own = dynamic_cast<IfPartsFaceSprite*>(face);
        if (r.face < 0) {
            ASSERT_NE(own, nullptr);
            EXPECT_NE(own->GetTextureId(), 0u);  // "tnif_ba_face0800.htx" asked for
        } else {
            EXPECT_EQ(own, nullptr);
            auto* picture = dynamic_cast<IfPartsTexSprite*>(face);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->GetImageIndex(), r.face);
        }
    }
    // Names first; two toggles show the names again.
    EXPECT_FALSE(panel->GetNameText(0)->HasFlag(kIfNoDraw));
    EXPECT_TRUE(panel->GetJobText(0)->HasFlag(kIfNoDraw));
    panel->ToggleNameMode();
    EXPECT_TRUE(panel->GetNameText(0)->HasFlag(kIfNoDraw));
    EXPECT_FALSE(panel->GetJobText(0)->HasFlag(kIfNoDraw));
    panel->ToggleNameMode();
    EXPECT_EQ(panel->GetNameMode(), 0);
    EXPECT_FALSE(panel->GetNameText(0)->HasFlag(kIfNoDraw));
    EXPECT_TRUE(panel->GetJobText(0)->HasFlag(kIfNoDraw));
}

TEST_F(BmIfUnitInfoTest, TheFirstMembersWithoutRecordByte35ShortenTheRoster) {
    // Ann is the first member in use that is no vehicle, and the first without record flag
    // bit 0: with byte 35 clear she takes a row off for each rule.
    ann_->GetSave()->state = 0;
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    EXPECT_EQ(panel->GetRowCount(), 18);
    EXPECT_EQ(panel->GetList()->GetStateMotion(0), 0);
    EXPECT_NE(panel->GetRow(17), nullptr);
    EXPECT_EQ(panel->GetRow(18), nullptr);
}

TEST_F(BmIfUnitInfoTest, FaceNumberZeroAndRecordsFrom75GetTheirOwnFace) {
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    panel->Refresh(1);  // Cid: record first word 1, face number 0
    auto* face = dynamic_cast<IfPartsFaceSprite*>(panel->GetFace(0));
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->GetTextureId(), 0u);
    EXPECT_EQ(text(panel->GetJobText(0)), "Lancer");
}

TEST_F(BmIfUnitInfoTest, AnEmptyRowReopensAndAVehicleOutsideTheRangeKeepsItsJobText) {
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    ASSERT_TRUE(panel->GetRow(1)->HasFlag(kIfClosed));
    // Kept before the refresh, because GetFace returns the new part afterwards. No frame is
    // stepped before the old part's flag is read.
    IfParts* oldFace = panel->GetFace(0);
    // Fills the gap in slot 1. The count stays as it is, since 4 already covers this slot.
    BmGetArmyInfo()->GetSquad(0)->save->members[1] = int16_t(cid_->GetMemberId());
    panel->Refresh(0);
    EXPECT_FALSE(panel->GetRow(1)->HasFlag(kIfClosed));
    EXPECT_EQ(text(panel->GetNameText(1)), "Cid");
    // The row's previous face goes; a new one takes its place.
    EXPECT_TRUE(oldFace->HasFlag(kIfReleased));
    EXPECT_NE(panel->GetFace(0), oldFace);
    // Row 0 of squad 2 is vehicle 90: Ann's job text stays.
    panel->Refresh(2);
    EXPECT_EQ(panel->GetSquad(), 2);
    EXPECT_EQ(text(panel->GetJobText(0)), "Lancer");
    // Squad 2 has a single member, so the row that Cid had just opened closes again.
    EXPECT_TRUE(panel->GetRow(1)->HasFlag(kIfClosed));
    // A squad number the army lacks changes nothing.
    panel->Refresh(16);
    EXPECT_EQ(panel->GetSquad(), 2);
}

TEST_F(BmIfUnitInfoTest, ASecondScreenKillsItselfAndTheFirstKeepsThePanel) {
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    BmIfSquadPanel* panel = BmIfSquadPanel::Get();
    // Built directly, because the manager's CreateProduct makes no second screen while the first
    // is its child.
    auto* second = new BmIfUnitInfo(manager_, 3);
    second->Phase1Begin();
    EXPECT_TRUE(second->IsKilled());
    EXPECT_EQ(BmIfSquadPanel::Get(), panel);
    // Once it is gone the first screen still has its panel.
    step(3);
    EXPECT_EQ(BmIfSquadPanel::Get(), panel);
    EXPECT_NE(screen(), nullptr);
    EXPECT_NE(panel->GetFrame(), nullptr);
}

TEST_F(BmIfUnitInfoTest, EveryCursorMoveRefreshesTheRosterForThatSquad) {
    std::vector<int32_t> squads;
    int32_t rows = 0;
    // The samples fall one frame before the first press and two frames after each: squad 0, down
    // to 1, down to 2, up to 1. A missing panel would leave the list short and fail the
    // comparison.
    run(press(60, "DOWN") + press(64, "DOWN") + press(68, "UP"), 72, [&](int f) {
        if (f == 59 && screen())
            rows = screen()->GetSquadRows();
        if ((f == 59 || f == 62 || f == 66 || f == 70) && BmIfSquadPanel::Get())
            squads.push_back(BmIfSquadPanel::Get()->GetSquad());
    });
    EXPECT_EQ(rows, 16);
    EXPECT_EQ(squads, (std::vector<int32_t>{0, 1, 2, 1}));
}

TEST_F(BmIfUnitInfoTest, DecidingASquadMakesItCurrentAndMovesItsMarker) {
    struct Seen {
        int32_t current;
        bool marker0, marker1;
    };
    std::vector<Seen> seen;
    // The first CIRCLE decides squad 0, which is already current; DOWN and the second CIRCLE
    // decide squad 1. Parts 20 and 21 are the markers of squads 0 and 1, and a marker counts as
    // shown while it is not closed.
    run(press(60, "CIRCLE") + press(80, "DOWN") + press(84, "CIRCLE"), 110, [&](int f) {
        BmIfUnitInfo* s = screen();
        if (!s)
            return;
        if (f == 59 || f == 62 || f == 79 || f == 110)
            seen.push_back({BmGetArmyInfo()->GetArmySave()->currentSquad,
                            !BmIfPart(s, 20)->HasFlag(kIfClosed),
                            !BmIfPart(s, 21)->HasFlag(kIfClosed)});
        if (f == 62) {  // deciding the current squad closes its marker and opens it again
            EXPECT_EQ(BmIfPart(s, 20)->GetState(), 1);
        }
    });
    // An ASSERT, because the checks below index the list: a frame without a screen adds no entry.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].current, 0);
    EXPECT_TRUE(seen[0].marker0);
    EXPECT_FALSE(seen[0].marker1);
    EXPECT_EQ(seen[2].current, 0);
    EXPECT_TRUE(seen[2].marker0);
    EXPECT_EQ(seen[3].current, 1);
    EXPECT_FALSE(seen[3].marker0);
    EXPECT_TRUE(seen[3].marker1);
}

TEST_F(BmIfUnitInfoTest, TheShouldersSwitchTheNamesAndCancelEndsOnceWithTheRequester) {
    std::vector<int32_t> modes;
    int32_t motion = -1;
    // L and R both toggle the name mode, so the samples read 1 and then 0. The second CROSS comes
    // two frames after the first, while the screen is still closing, and the run goes on long
    // enough for the screen and its panel to disappear.
    run(press(60, "L") + press(64, "R") + press(80, "CROSS") + press(82, "CROSS"), 140, [&](int f) {
        if ((f == 62 || f == 66) && BmIfSquadPanel::Get()) {
            modes.push_back(BmIfSquadPanel::Get()->GetNameMode());
            if (f == 66)
                motion = BmIfSquadPanel::Get()->GetButton()->GetStateMotion(1);
        }
    });
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(motion, 2);
    // The second cancel while the frame closes does not start it again: one close request,
    // then the release of the input and the report to the requesting screen 41.
    using S = UnitInfoManager::Sent;
    EXPECT_EQ(units_->sent, (std::vector<S>{{16, 48, 0}, {26, 0, 0}, {125, 48, 41}}));
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(BmIfSquadPanel::Get(), nullptr);
}

}  // namespace
