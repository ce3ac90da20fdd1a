/*
 * Opens the action-point gauge (screen 19) and the action screen (screen 37), feeds them messages
 * and frames, and reads back the flags, states and texts of their parts. The fixture builds the
 * battle model with the action layout in it; its helpers set the acting unit in the battle's
 * shared slice and send messages to one screen. Values taken from units and from the target record
 * reach the parts at a screen's refresh, so the tests change them first, run frames and only then
 * look. The target record is reached through a global function, so the tests that fill it clear it
 * before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfAction.h"
#include "tarn/if/slg/SlgIfActionPointGauge.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgTargetRecord.h"
#include "tools/tarnfixtures/LayoutBuilder.h"

using namespace slgiftest;

namespace {

// The action screen's layout (chunk container 8 of the battle model): every part it names.
constexpr const char* kActionLayout = R"(
main -1
part kind=3 id=0
part kind=5 id=1 parent=0
part kind=3 id=2
part kind=3 id=3
part kind=3 id=4
part kind=3 id=5 sprite=12
part kind=3 id=7
part kind=3 id=8
part kind=5 id=9 parent=8
part kind=3 id=10
part kind=5 id=11 parent=10
part kind=3 id=12
part kind=5 id=13 parent=12
part kind=3 id=14
part kind=5 id=15 parent=14
part kind=3 id=16
part kind=5 id=17
part kind=3 id=18
part kind=5 id=19
part kind=3 id=23
)";

// Layout and fillers get the same tag, so only the position in the list tells them apart.
tarnfix::Chunk container(const tarnfix::Bytes& body) {
    tarnfix::Chunk c;
    c.tag = "TKHS";
    c.own = body;
    return c;
}

class SlgIfActionScreensTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::string error;
        // A mistake in the layout text is reported through `error` here, instead of showing up
        // later as a part that is not found.
        const tarnfix::Bytes layout =
            tarnfix::layoutFile(tarnfix::parseLayout(kActionLayout, &error));
        EXPECT_TRUE(error.empty()) << error;
        std::vector<tarnfix::Chunk> files;
        // Eight fillers of four zero bytes take the indexes 0 to 7, so the layout pushed after
        // them lands at index 8. Any other number of fillers would move it away from there.
        for (int i = 0; i < 8; ++i)
            files.push_back(container({0, 0, 0, 0}));
        files.push_back(container(layout));
        return tarnfix::battleSpriteMlx(files);
    }
    // Writes the id straight into the slice; null stores -1, which stands for no acting unit. A
    // screen that is already open notices at its next refresh, so callers run frames afterwards.
    void act(SlgUnit* u) { slg_->GetSlice()->actingUnitId = u ? u->GetUnitId() : -1; }
    // Fills the value and the words 4 and 5 only. A message that needs words 0 and 1, such as 63
    // or 71, has to be built by hand.
    void send(int32_t screen, int32_t id, int32_t value, int32_t w4 = 0, int32_t w5 = 0) {
        IfMessage m(id);
        m.value.i = value;
        m.words[4].i = w4;
        m.words[5].i = w5;
        manager_->SendToScreen(screen, &m);
    }
    // A part that does not exist answers false, so a true result proves that the part is there as
    // well as closed, while a false one proves neither.
    static bool suppressed(IfParts* p) { return p && p->HasFlag(kIfClosed); }
};

// ---- The action-point gauge ----

TEST_F(SlgIfActionScreensTest, TheGaugeShowsTheActingUnitsPointsAndMarksThemBelowAHundred) {
    SlgUnit* u = unitAt(0, 0);
    u->member->SetRemainingMove(250.0f);
    act(u);
    auto* g = open<SlgIfActionPointGauge>(19);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->GetRoot()->GetName(), "ap");
    // Hidden until shown, and shown or hidden by message 38.
    EXPECT_TRUE(suppressed(g->GetRoot()));
    EXPECT_EQ(g->IsShown(), 0);
    // Value 6 switches on and 5 switches off; messages 41 and 43 of the action screen use the same
    // pair.
    send(19, 38, 6);
    EXPECT_EQ(g->IsShown(), 1);
    EXPECT_FALSE(suppressed(g->GetRoot()));
    auto* points = dynamic_cast<IfPartsGaugeBase*>(g->GetParts(2));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetMaximum(), 600);
    // The maximum of 600 is there before a frame has run, but the value follows the member only
    // when the gauge refreshes, hence the three frames before each reading.
    frames(3);
    EXPECT_EQ(points->GetUserValue(), 250);
    EXPECT_EQ(g->GetParts(0)->GetState(), 0);
    // Below 100 points the frame plays its low animation; at 100 or more it rests again.
    u->member->SetRemainingMove(40.0f);
    frames(3);
    EXPECT_EQ(points->GetUserValue(), 40);
    EXPECT_EQ(g->GetParts(0)->GetState(), 4);
    // Exactly 100 is the boundary: 40 gave state 4, and 100 must already give state 0, so the low
    // animation belongs to values strictly below it.
    u->member->SetRemainingMove(100.0f);
    frames(3);
    EXPECT_EQ(g->GetParts(0)->GetState(), 0);
    send(19, 38, 5);
    EXPECT_TRUE(suppressed(g->GetRoot()));
    // Without any unit to show the root stays suppressed even when shown.
    act(nullptr);
    // Message 38 alone is not enough to open the root: with the unit id at -1 there is nothing to
    // show, and the frames that follow must not open it either.
    send(19, 38, 6);
    frames(3);
    EXPECT_TRUE(suppressed(g->GetRoot()));
}

TEST_F(SlgIfActionScreensTest, MessagesSixtyThreeAndSeventyOnePickWhatTheGaugeShows) {
    auto* g = open<SlgIfActionPointGauge>(19);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetUnitId(), -1);
    EXPECT_EQ(g->GetSecondId(), -1);
    EXPECT_EQ(g->GetGroupIndex(), 255);
    struct Case {
        int32_t id, w0, w1, w4, w5;
        int32_t unit, second, group;
    } const cases[] = {
        {63, 7, 0, 0, 0, 7, -1, 255},
        // A reserve member: no unit, the member id and the player of its group.
        {71, -1, 0, 12, 1, -1, 12, 1},
        {71, -1, 0, -1, 1, -1, -1, 255},
        {71, -1, 3, 12, 1, -1, -1, 255},
        {71, 9, 0, 12, 1, 9, -1, 255},
    };
    for (const Case& c : cases) {
        IfMessage m(c.id);
        m.words[0].i = c.w0;
        m.words[1].i = c.w1;
        m.words[4].i = c.w4;
        m.words[5].i = c.w5;
        manager_->SendToScreen(19, &m);
        EXPECT_EQ(g->GetUnitId(), c.unit) << c.id << " " << c.w0;
        EXPECT_EQ(g->GetSecondId(), c.second) << c.id << " " << c.w0;
        EXPECT_EQ(g->GetGroupIndex(), c.group) << c.id << " " << c.w0;
    }
}

TEST_F(SlgIfActionScreensTest, TheGaugeShowsAReserveMemberOfAPlayersGroup) {
    // No unit is made the acting one in this test, so the 321 read at the end can only come from
    // this member, found by its member id (word 4) and its player (word 5).
    BmMember* reserve = slg_->players[0].GetMemberList().AddCharacter(0);
    ASSERT_NE(reserve, nullptr);
    reserve->SetRemainingMove(321.0f);
    auto* g = open<SlgIfActionPointGauge>(19);
    ASSERT_NE(g, nullptr);
    IfMessage pick(71);
    pick.words[0].i = -1;
    pick.words[1].i = 0;
    pick.words[4].i = reserve->GetMemberId();
    pick.words[5].i = 0;
    manager_->SendToScreen(19, &pick);
    send(19, 38, 6);
    frames(3);
    EXPECT_FALSE(suppressed(g->GetRoot()));
    EXPECT_EQ(g->GetParts(2)->GetUserValue(), 321);
}

// ---- The action screen ----

TEST_F(SlgIfActionScreensTest, TheActionScreenStartsWithItsIconsSuppressed) {
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetRoot()->GetName(), "action");
    for (int32_t id : {0, 3, 4, 5, 7, 8, 10, 12, 14, 16, 18, 23})
        EXPECT_TRUE(suppressed(a->GetParts(id))) << id;
    // The flag is read on the part itself: 1 and 9 do not carry it, although their parents 0 and 8
    // in the layout do.
    for (int32_t id : {1, 2, 9, 19})
        EXPECT_FALSE(suppressed(a->GetParts(id))) << id;
    EXPECT_TRUE(a->GetParts(4)->HasFlag(kIfLoopState0 | kIfPlaying));
    // The layout line of part 18 names neither state nor place; the screen sets both.
    EXPECT_EQ(a->GetParts(18)->GetState(), 2);
    EXPECT_FLOAT_EQ(a->GetParts(18)->GetPosition().x, 136.0f);
    EXPECT_FLOAT_EQ(a->GetParts(18)->GetPosition().y, 206.0f);
    // The name labels hang on the network markers.
    for (int32_t i = 0; i < 3; ++i) {
        // Parts 25 to 27 are not in the layout, so the screen adds them itself. The parents go up
        // in steps of two: label 27 (i = 2) hangs on part 8 + 4 = 12.
        IfParts* label = a->GetParts(25 + i);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->GetParent(), a->GetParts(8 + 2 * i)) << i;
    }
}

TEST_F(SlgIfActionScreensTest, ActionNamesFollowMessageFortyTwo) {
    // A name's text id is 703050001 plus the kind: kind 2 reads 703050003, kind 23 reads
    // 703050024. Kind 3 gets no text here on purpose, for the row that expects an empty name.
    texts()[703050001] = "Move";
    texts()[703050002] = "Attack";
    texts()[703050003] = "Throw";
    texts()[703050024] = "Cover";
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    // A missing part, a part of another type and a null text all read as an empty string, so a
    // failed lookup ends in a mismatch and not in a crash.
    auto text = [&](int32_t id) {
        auto* t = dynamic_cast<IfPartsTextBase*>(a->GetParts(id));
        return std::string(t && t->GetText() ? t->GetText() : "");
    };
    struct Case {
        int32_t kind, mode;
        bool name;
        std::string text;
        bool targetNeeded;
    } const cases[] = {
        {0, -1, true, "Move", true}, {1, 16, true, "Attack", false}, {23, -1, true, "Cover", false},
        {3, 16, true, "", true},     {-1, -1, false, "", false},
    };
    // Kind and mode travel in words 4 and 5. Kind 3 still shows the name plate (part 0) although
    // its text is empty; only kind -1 closes the plate, and then the text below it is not
    // compared.
    for (const Case& c : cases) {
        send(37, 42, 0, c.kind, c.mode);
        EXPECT_EQ(!suppressed(a->GetParts(0)), c.name) << c.kind;
        if (c.name) {
            EXPECT_EQ(text(1), c.text) << c.kind;
        }
        // Part 2 is switched with the no-draw flag, not with the closed flag that `suppressed`
        // tests.
        EXPECT_EQ(!a->GetParts(2)->HasFlag(kIfNoDraw), c.targetNeeded) << c.kind;
    }
    // The second name: kinds 2 and 23 in modes 2 and 23; -1 hides it.
    send(37, 42, 0, 2, 2);
    EXPECT_FALSE(suppressed(a->GetParts(14)));
    EXPECT_EQ(text(15), "Throw");
    send(37, 42, 0, 5, 2);  // no such combination: unchanged
    EXPECT_FALSE(suppressed(a->GetParts(14)));
    // The combination before this one was ignored and left the name standing, so it is this -1
    // that closes part 14.
    send(37, 42, 0, -1, 23);
    EXPECT_TRUE(suppressed(a->GetParts(14)));
}

TEST_F(SlgIfActionScreensTest, TheIconsFollowTheActingUnitAndTheTargetRecord) {
    SlgUnit* u = unitAt(0, 0);
    SlgUnit* enemy = unitAt(1, 0, 100, 30.0f, 0.0f);
    act(u);
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    // Out of points: the no-points icon shows at part 3's tick (frame time 10).
    u->member->SetRemainingMove(0.0f);
    frames(12);
    EXPECT_FALSE(suppressed(a->GetParts(16)));
    u->member->SetRemainingMove(50.0f);
    frames(6);
    EXPECT_TRUE(suppressed(a->GetParts(16)));
    // The target marker: a unit target with display bit 0x10 shows it; none hides it.
    SlgTargetRecord& t = SlgGetTargetRecord();
    // `t` refers to the global record itself, so these assignments are what the screen sees at its
    // next refresh.
    t.state = 1;
    t.unitId = enemy->GetUnitId();
    SlgInterfaceManager::SetDisplayFlag(0x10, 1);
    frames(16);
    EXPECT_FALSE(suppressed(a->GetParts(5)));
    // The unit id and display bit 0x10 stay as they were; state 0 by itself takes the marker away.
    t.state = 0;
    frames(3);
    EXPECT_TRUE(suppressed(a->GetParts(5)));
    // Without an acting unit every refreshed part is suppressed.
    u->member->SetRemainingMove(0.0f);
    act(nullptr);
    frames(6);
    EXPECT_TRUE(suppressed(a->GetParts(3)));
    // The record would otherwise still name this test's enemy when the next test starts.
    SlgClearTargetRecord();
}

TEST_F(SlgIfActionScreensTest, TheTargetMarkerShowsBoardingTheCustomVehicle) {
    // An open grid of 10 by 1 cells of 10: every unit in it sees every other.
    aitest::makeGridSystem(root_, aitest::gridLayer(10, 1));
    auto* battle = new SlgSystem(root_, 0);
    auto* carrier = unit<unittest::Vehicle>(0);
    carrier->member->SetBattleAreaIndex(0);
    carrier->radius = 5.0f;
    *carrier->GetPositionRef() = {5, 0, 5, 1};
    carrier->headMarker = {5, 10, 5, 1};
    SlgUnit* soldier = unitAt(0, 0, 100, 25.0f, 5.0f);
    SlgUnit* other = unitAt(0, 0, 100, 35.0f, 5.0f);
    // Checked before the marker comes into play: if the radius, positions and head marker set
    // above did not allow boarding, scene 5 could never appear and the steps below would fail for
    // the wrong reason.
    ASSERT_EQ(soldier->CanRideWith(carrier), 1);
    act(soldier);
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    IfParts* marker = a->GetParts(5);
    ASSERT_NE(marker, nullptr);
    SlgTargetRecord& t = SlgGetTargetRecord();
    t.state = 1;
    t.unitId = carrier->GetUnitId();
    SlgInterfaceManager::SetDisplayFlag(0x10, 1);
    frames(16);  // the marker's first tick
    // The battle's boot has made an AI system of its own, without a grid: ours again.
    aitest::makeGridSystem(root_, aitest::gridLayer(10, 1));
    // Scene 5 needs a registered custom vehicle that is one of the two units, acting or target.
    // The first two steps use the same pair and differ only in that registration; the last keeps
    // the registration but leaves the vehicle out of the pair.
    struct Step {
        const char* what;
        SlgUnit* custom;  // the local player's custom vehicle
        SlgUnit* acting;
        SlgUnit* target;
        int32_t scene;
    } const steps[] = {
        {"not the custom vehicle", nullptr, soldier, carrier, 4},
        {"the soldier can board the target", carrier, soldier, carrier, 5},
        {"the vehicle's target can board it", carrier, carrier, soldier, 5},
        {"two soldiers", carrier, soldier, other, 4},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        battle->SetCustomVehicleUnit(st.custom);
        act(st.acting);
        t.unitId = st.target->GetUnitId();
        frames(8);
        EXPECT_FALSE(suppressed(marker));
        EXPECT_EQ(marker->GetAnimation(), st.scene);
    }
    // Out of reach the soldier boards no longer.
    battle->SetCustomVehicleUnit(carrier);
    act(soldier);
    // The pair is the one that gave scene 5. Only the distance changes: the soldier goes from x =
    // 25 to x = 95, that is from 20 to 90 away from the vehicle at 5.
    t.unitId = carrier->GetUnitId();
    *soldier->GetPositionRef() = {95, 0, 5, 1};
    frames(8);
    EXPECT_EQ(marker->GetAnimation(), 4);
    SlgClearTargetRecord();
    battle->SetCustomVehicleUnit(nullptr);
    battle->Kill();
    AISystem::Destroy();
}

TEST_F(SlgIfActionScreensTest, OfflineTheNetworkMarkersStaySuppressedEvenWhenSwitchedOn) {
    SlgUnit* u = unitAt(0, 0);
    act(u);
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    send(37, 43, 6);
    // The switch is kept apart from the parts: it reads on at once, while the markers must stay
    // closed through the 30 frames that follow.
    EXPECT_EQ(a->IsNetworkMarkersOn(), 1);
    frames(30);
    for (int32_t id : {8, 10, 12})
        EXPECT_TRUE(suppressed(a->GetParts(id))) << id;
    send(37, 43, 5);
    EXPECT_EQ(a->IsNetworkMarkersOn(), 0);
}

TEST_F(SlgIfActionScreensTest, ThePhaseIconShowsOnlyInTheLocalPlayersPhase) {
    auto* a = open<SlgIfAction>(37);
    ASSERT_NE(a, nullptr);
    send(37, 41, 6);
    EXPECT_FALSE(suppressed(a->GetParts(23)));
    send(37, 41, 5);
    EXPECT_TRUE(suppressed(a->GetParts(23)));
    // The icon is closed at this point by the value 5 before, so the next request to show it has
    // to be refused. No frames are run: the phase is looked at when the message arrives.
    slg_->GetSlice()->activePhase = 1;
    send(37, 41, 6);
    EXPECT_TRUE(suppressed(a->GetParts(23)));
}

}  // namespace
