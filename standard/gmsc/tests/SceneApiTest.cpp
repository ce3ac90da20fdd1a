/*
 * Exercises the scene calls on one GmscControl: submitting requests, queueing member changes,
 * running player motions and querying a playing scene. A request is a pair of int blocks, a and b,
 * that start with their entry counts; they are cleared, filled by hand or from an event, and
 * passed to submit, which marks a record as requested. Requests and queued changes shut each other
 * out, so the order of calls decides what is accepted. Where loading or playback is needed, the
 * tests write the control's words directly.
 */
#include "standard/gmsc/gmsc_main.h"

#include <cstring>
#include <vector>

#include "standard/core/AppGlobals.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/tests/GmscTestSupport.h"
#include "standard/ui/CameraSet.h"

namespace {

// Gives each test a control in the ready state and two cleared request blocks. State 3 alone is
// enough to submit a request; building one from an event also needs MakeSystemReady.
class SceneApi : public GmscTest {
  protected:
    void SetUp() override {
        GmscTest::SetUp();
        gmsc_main_init(&control);
        control.state = 3;  // ready
        gmsc_clear_request(a, b);
    }
    void TearDown() override {
        gmsc_placement_clear_table();
        // Only a test that called MakeSystemReady has a task, and it has to go before the base
        // fixture is taken down.
        if (control.gameAiTask != nullptr)
            gmsc_ai_task_destroy(control.gameAiTask);
        GmscTest::TearDown();
    }
    // The placement table and the game-AI rows: the scene system is ready.
    void MakeSystemReady() {
        stdfix::PlacementDesc p;
        p.frames = 10;
        placements = stdfix::placementTable({p});
        // The bytes live in fixture members, so the pointers passed here and to the task stay
        // valid until TearDown has dropped both.
        gmsc_placement_set_table(placements.data(), static_cast<uint32_t>(placements.size()));
        rows = stdfix::sceneRowTable({{3, 10}}, 0);
        control.gameAiTask = gmsc_gameai_create(rows.data(), static_cast<uint32_t>(rows.size()));
    }
    GmscControl control;
    // One count word and four entries: 1 + 4 x 86 = 345 words here, and 1 + 4 x 36 = 145 in b.
    int32_t a[345];
    int32_t b[145];
    stdfix::Bytes placements;
    stdfix::Bytes rows;
};

}  // namespace

TEST_F(SceneApi, ClearedBlocksHoldTheirStartingValues) {
    // The fill pattern makes a word that the clear fails to write show up, since 0x5a5a5a5a
    // matches none of the expected values.
    std::memset(a, 0x5a, sizeof a);
    std::memset(b, 0x5a, sizeof b);
    gmsc_clear_request(a, b);
    EXPECT_EQ(a[0], 0);
    for (int32_t e = 0; e < 4; ++e) {
        const int32_t* ea = a + 1 + 86 * e;
        EXPECT_EQ(ea[0], 0);
        EXPECT_EQ(ea[5], -1);
        EXPECT_EQ(ea[6], -1);
        EXPECT_EQ(ea[85], 0);
        const int32_t* eb = b + 1 + 36 * e;
        EXPECT_EQ(eb[1], -1);
        EXPECT_EQ(eb[3], 0);
        for (int32_t w = 4; w <= 9; ++w)
            EXPECT_EQ(eb[w], -1) << w;
        EXPECT_EQ(eb[10], 0xff);
        EXPECT_EQ(eb[35], 0);
    }
}

TEST_F(SceneApi, SubmitTakesEqualCountsOnlyWhenNothingIsRequestedOrQueued) {
    struct Case {
        int32_t countA, countB, state, substitution, swap, accepted;
    };
    // In order: unequal counts, the accepted case, no entries, more than the four entries a block
    // holds, a control that is not ready, a queued substitution and a queued swap.
    const Case cases[] = {
        {1, 2, 3, 0, 0, 0}, {1, 1, 3, 0, 0, 1}, {0, 0, 3, 0, 0, 0}, {5, 5, 3, 0, 0, 0},
        {1, 1, 2, 0, 0, 0}, {1, 1, 3, 1, 0, 0}, {1, 1, 3, 0, 1, 0},
    };
    for (const Case& c : cases) {
        gmsc_main_init(&control);
        control.state = 3;
        if (c.substitution != 0) {
            ASSERT_EQ(gmsc_queue_substitution(&control, 0, 1, 12), 1);
        }
        if (c.swap != 0) {
            ASSERT_EQ(gmsc_queue_model_swap(&control, 1, 2, 3), 1);
        }
        control.state = c.state;
        a[0] = c.countA;
        b[0] = c.countB;
        int32_t flag = 7;
        EXPECT_EQ(gmsc_submit_scene_request(&control, &flag, a, b), c.accepted) << c.countB;
        // The flag is reset whether or not the request is taken, so the return value is what tells
        // the two apart.
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(control.requested, c.accepted != 0 ? 0 : -1);
        EXPECT_EQ(gmsc_request_count(&control), c.accepted != 0 ? 1 : 0);
    }
    // Once one is requested a second is refused, until the scenes are cleared.
    EXPECT_EQ(gmsc_can_accept_scene(&control), 0);
    gmsc_main_init(&control);
    control.state = 3;
    a[0] = b[0] = 1;
    ASSERT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 1);
    EXPECT_EQ(gmsc_has_scene_request(&control), 1);
    EXPECT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 0);
    gmsc_clear_scenes(&control);
    EXPECT_EQ(control.requested, -1);
    EXPECT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 1);
}

TEST_F(SceneApi, EventScenesBuildTheirRequestOrAnEmptyOne) {
    PkbSceneEvent event{};
    event.code = 7;  // event scene 15, flag word 2
    event.side = 1;
    event.first[1] = 4;
    std::memset(event.eligible, 1, sizeof event.eligible);
    // Without the scene system nothing is built.
    EXPECT_EQ(gmsc_build_event_scene_request(&control, a, b, &event), 0);
    EXPECT_EQ(a[0], 0);
    MakeSystemReady();
    ASSERT_EQ(gmsc_build_event_scene_request(&control, a, b, &event), 1);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[0], 1);
    // Entry 0 starts at index 1 in both blocks, so word n of the entry is at index n + 1.
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 15);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[3], 1);  // side
    EXPECT_EQ(b[4], 1);  // actor 0: the first chosen member
    EXPECT_EQ(b[5], 4);
    EXPECT_EQ(b[28], 2);      // flag word
    EXPECT_EQ(b[1 + 35], 0);  // no cut-time query
    EXPECT_EQ(a[1 + 86], 0);  // entry 1 stays empty
    EXPECT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 1);

    // Side 2, or a code with no event scene: an empty request that submit refuses.
    for (const auto& [code, side] : {std::pair{7, 2}, std::pair{99, 0}}) {
        // The request submitted before must be cleared, or submit would refuse because of it and
        // not because of the empty blocks.
        gmsc_clear_scenes(&control);
        event.code = code;
        event.side = side;
        // A result of 1 does not promise a scene: both counts are 0, which submit then turns down.
        EXPECT_EQ(gmsc_build_event_scene_request(&control, a, b, &event), 1) << code;
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 0) << code;
    }
}

TEST_F(SceneApi, PlayingSceneQueriesReadTheCurrentRecord) {
    control.records[0][2] = 1;
    for (int32_t n = 0; n < 19; ++n)
        control.records[0][30 + n] = 100 + n;
    // Parameters start at word 2 of the entry, so parameter 5 is b[1 + 2 + 5]. It is written
    // before the submit because the query receives only the control.
    b[1 + 2 + 5] = 55;
    a[0] = b[0] = 1;
    ASSERT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 1);
    // Not playing: every query refuses.
    EXPECT_EQ(gmsc_scene_cut(&control, 0), -1);
    EXPECT_EQ(gmsc_scene_param(&control, 5), -1);
    // Starts playback by hand: the queries need both a current record and the playing mark.
    control.current = 0;
    control.playing = 1;
    EXPECT_EQ(gmsc_scene_cut(&control, 0), 100);
    EXPECT_EQ(gmsc_scene_cut(&control, 18), 118);
    EXPECT_EQ(gmsc_scene_cut(&control, 19), -1);
    EXPECT_EQ(gmsc_scene_cut(&control, -1), -1);
    EXPECT_EQ(gmsc_scene_param(&control, 5), 55);
    // Parameter 25 would be word 2 + 25 = 27, the word that holds the flag word in an event
    // request.
    EXPECT_EQ(gmsc_scene_param(&control, 25), -1);
    // Frames played 0 with no start frame: inside the marked span.
    control.records[0][3] = 0;
    EXPECT_EQ(gmsc_scene_in_marked_span(&control), 1);
    control.records[0][4] = 12;
    EXPECT_EQ(gmsc_scene_in_marked_span(&control), 0);
    EXPECT_EQ(gmsc_scene_mark_start(&control), 0);

    int32_t out[4] = {9, 9, 9, 9};
    control.records[0][187] = -1;  // no result yet
    EXPECT_EQ(gmsc_scene_result_info(&control, out), 0);
    EXPECT_EQ(out[0], -1);
    // The result is four words from 187 on, so out[3] comes from word 190. A -1 in the first means
    // no result, and the call then returns 0.
    control.records[0][187] = 2;
    control.records[0][190] = 8;
    EXPECT_EQ(gmsc_scene_result_info(&control, out), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[3], 8);
    gmsc_default_result_info(out);
    float seconds = 0.0f;
    // The third word holds the bit pattern of a float, so it is copied as bytes; converting the
    // integer would give a different number.
    std::memcpy(&seconds, &out[2], sizeof seconds);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(seconds, 3.0f);

    gmsc_stop_scenes(&control);
    EXPECT_EQ(gmsc_is_playing(&control), 0);
    EXPECT_EQ(gmsc_scene_cut(&control, 0), -1);
}

TEST_F(SceneApi, SubstitutionsAndSwapsQueueWithinTheirLimits) {
    // Bad sides, members and equal members are refused.
    EXPECT_EQ(gmsc_queue_substitution(&control, 2, 1, 2), 0);
    EXPECT_EQ(gmsc_queue_substitution(&control, 0, 23, 2), 0);
    EXPECT_EQ(gmsc_queue_substitution(&control, 0, 4, 4), 0);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(gmsc_queue_substitution(&control, 0, i, 11 + i), 1) << i;
    // The limit of six covers both sides together: this one is for side 1, while the six before it
    // are for side 0.
    EXPECT_EQ(gmsc_queue_substitution(&control, 1, 7, 18), 0);  // the seventh
    EXPECT_EQ(control.substitutionCount, 6);

    struct Case {
        int32_t side, x, y;
        int32_t expect[3];
    };
    // A swap that shares a member with a queued one of its side rewrites that entry. The shared
    // member keeps its place and the other is replaced: 3-7 with 3-5 gives 3, 5, and 3-7 with 7-9
    // gives 9, 7.
    const Case cases[] = {{0, 3, 5, {0, 3, 5}}, {0, 7, 9, {0, 9, 7}}};
    for (const Case& c : cases) {
        gmsc_main_init(&control);
        control.state = 3;
        ASSERT_EQ(gmsc_queue_model_swap(&control, 0, 3, 7), 1);
        EXPECT_EQ(gmsc_queue_model_swap(&control, c.side, c.x, c.y), 1);
        EXPECT_EQ(control.swapCount, 1) << c.y;
        EXPECT_EQ(control.swaps[0][0], c.expect[0]);
        EXPECT_EQ(control.swaps[0][1], c.expect[1]) << c.y;
        EXPECT_EQ(control.swaps[0][2], c.expect[2]) << c.y;
    }
    // The other side's swap is appended; a full queue refuses even a merging swap.
    EXPECT_EQ(gmsc_queue_model_swap(&control, 1, 3, 5), 1);
    EXPECT_EQ(gmsc_queue_model_swap(&control, 1, 1, 2), 1);
    EXPECT_EQ(gmsc_queue_model_swap(&control, 1, 8, 10), 1);
    EXPECT_EQ(control.swapCount, 4);
    // Member 3 is already queued for side 1 with 5, so this could merge, but the limit of four is
    // applied first.
    EXPECT_EQ(gmsc_queue_model_swap(&control, 1, 3, 6), 0);
    // Neither is queued while a scene is requested.
    gmsc_main_init(&control);
    control.state = 3;
    a[0] = b[0] = 1;
    ASSERT_EQ(gmsc_submit_scene_request(&control, nullptr, a, b), 1);
    EXPECT_EQ(gmsc_queue_substitution(&control, 0, 1, 12), 0);
    EXPECT_EQ(gmsc_queue_model_swap(&control, 0, 1, 2), 0);
}

TEST_F(SceneApi, PlayerMotionsRunRequestToClear) {
    EXPECT_EQ(gmsc_can_accept_player_motion(&control), 1);
    EXPECT_EQ(gmsc_player_motion_ready(&control), 0);
    // Writing the two motion words stands in for a request. From then on no second motion is
    // accepted and the players cannot be changed.
    control.motion[0] = 0;
    control.motion[1] = 22;
    EXPECT_EQ(gmsc_can_accept_player_motion(&control), 0);
    EXPECT_EQ(gmsc_player_motion_ready(&control), 1);
    EXPECT_EQ(gmsc_can_change_players(&control), 0);
    gmsc_start_player_motion(&control);
    EXPECT_EQ(gmsc_is_player_motion_active(&control), 1);
    EXPECT_EQ(gmsc_is_player_motion_done(&control), 0);
    gmsc_stop_player_motion(&control);
    EXPECT_EQ(gmsc_is_player_motion_active(&control), 0);
    gmsc_clear_player_motion(&control);
    EXPECT_EQ(gmsc_has_player_motion(&control), 0);
    EXPECT_EQ(gmsc_can_change_players_now(&control), 1);
    // Even with no motion left, players can be changed only while the control is ready.
    control.state = 2;
    EXPECT_EQ(gmsc_can_change_players_now(&control), 0);
}

TEST_F(SceneApi, FocusWithoutAFocusObjectIsTheViewCentre) {
    int16_t x = 0, y = 0;
    EXPECT_EQ(gmsc_focus_screen_position(&control, &x, &y), 0);  // nothing loaded
    // Nonzero words 1 and 2 make record 0 count as loaded.
    control.records[0][1] = 1;
    control.records[0][2] = 2;
    ASSERT_EQ(gmsc_focus_screen_position(&control, &x, &y), 1);
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 136);
    EXPECT_EQ(gmsc_focus_screen_position(&control, nullptr, &y), 0);
    // The centre is given from -1 to 1 across a 480 x 272 screen: 240 + 0.5 x 240 = 360 and 136 -
    // 1 x 136 = 0, so a negative y lies towards the top.
    control.viewCentre[0] = 0.5f;
    control.viewCentre[1] = -1.0f;
    ASSERT_EQ(gmsc_focus_screen_position(&control, &x, &y), 1);
    EXPECT_EQ(x, 360);
    EXPECT_EQ(y, 0);
}

TEST(SceneCutList, DecodesPackedEntriesWithinBothSizes) {
    const uint32_t words[] = {3u, 0x05123456u, 0xff000fffu, 0x01001002u};
    int32_t out[10];
    // An entry packs 8, 12 and 12 bits from the top, so 0x05123456 gives 5, 0x123 and 0x456. The
    // fields are unsigned: 0xff stays 255. Three entries fill 1 + 3 x 3 = 10 output words.
    ASSERT_EQ(gmsc_decode_cut_list(words, 4, out, 10), 3);
    const int32_t expect[] = {3, 5, 0x123, 0x456, 0xff, 0, 0xfff, 1, 1, 2};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expect[i]) << i;
    // A count past the words given, or past the room, is cut to what fits.
    const uint32_t lying[] = {0xffff0009u, 0x01002003u};
    // One word follows the header, so one entry is read, and out[0] gets this cut count and not
    // the claimed one.
    EXPECT_EQ(gmsc_decode_cut_list(lying, 2, out, 10), 1);
    EXPECT_EQ(out[0], 1);
    // Room for 4 words holds the count and a single entry of three.
    EXPECT_EQ(gmsc_decode_cut_list(words, 4, out, 4), 1);
    EXPECT_EQ(gmsc_decode_cut_list(words, 0, out, 10), 0);
}

// The scene API's cameras into the camera set: camera 1 of player motions in slot 1 and
// camera 2 of scenes in slot 3, the latter nearer once slot 3 was captured into texture B.
TEST_F(SceneApi, CamerasOneAndTwoGoToTheirCameraSlots) {
    // The camera calls store into this global set, so it must exist before them; it is deleted and
    // set back to null at the end.
    gCameraSet = new CameraSet;
    gmsc_set_camera_1(&control);
    const Camera3D* one = gCameraSet->GetSlot(1);
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->eye.z, 23.9f);
    EXPECT_FLOAT_EQ(one->target.z, 0.371497f);
    // Angles count 65536 to the full turn, so 30 degrees is 5461.33, cut to 5461.
    EXPECT_EQ(one->fov, 5461);
    EXPECT_EQ(gmsc_prepare_scene(&control), 0);  // no scene loaded
    struct Case {
        int32_t captured;
        float eye[3];
    };
    // (0, 15, 0) + (-3, -1, 11) x 1.35 (x 0.6 once captured), raised by 0.8, x 0.02.
    for (const Case c :
         {Case{0, {-0.081f, 0.289f, 0.297f}}, Case{1, {-0.0486f, 0.2998f, 0.1782f}}}) {
        // Not captured, y is (15 - 1.35 + 0.8) x 0.02 = 0.289. Captured, the scale is 1.35 x 0.6 =
        // 0.81 and y is (15 - 0.81 + 0.8) x 0.02 = 0.2998.
        control.capturedB = c.captured;
        gmsc_set_camera_2(&control);
        const Camera3D* two = gCameraSet->GetSlot(3);
        ASSERT_NE(two, nullptr);
        EXPECT_NEAR(two->eye.x, c.eye[0], 1e-5f) << c.captured;
        EXPECT_NEAR(two->eye.y, c.eye[1], 1e-5f) << c.captured;
        EXPECT_NEAR(two->eye.z, c.eye[2], 1e-5f) << c.captured;
        // The target is (15 + 0.8) x 0.02 in both cases: capturing moves the eye closer to the
        // same point.
        EXPECT_NEAR(two->target.y, 0.316f, 1e-6f);
        EXPECT_EQ(two->fov, 4096);  // 22.5 degrees
        EXPECT_FLOAT_EQ(two->aspect, 1.7647059f);
        EXPECT_FLOAT_EQ(two->nearDistance, 0.02f);
    }
    delete gCameraSet;
    gCameraSet = nullptr;
}
