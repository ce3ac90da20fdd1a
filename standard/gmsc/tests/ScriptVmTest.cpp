/*
 * Runs small scene scripts through the interpreter and checks what they leave in the slot, its
 * nodes and their channels. OneNode takes the game-AI, motion, object and human scripts in that
 * order, Play puts them in a slot, and GmscVmFrameStep advances the channels by a number of steps.
 * Tests that play several scripts release the slot before the next Play, and those that run one
 * again call gmsc_scene_rewind first. The later tests cover the fast-forward calls, which run the
 * scripts ahead to find a command or reach a frame, and the rule that ends a playing scene.
 */
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/gmsc_scene.h"

#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

// The object channel's bit in the slot status. The scene channel uses bit 0, game AI bits 8-10 and
// human bits 24-31.
constexpr uint32_t kBitObject = 1u << 17;

// Counts the times it runs in the node's first work word; one word long.
void CountHandler(const GmscCommand* entry, void* owner, int32_t) {
    auto* node = static_cast<GmscSceneNode*>(owner);
    node->work[0] += 1;
    // A handler moves the channel past its own words. Without this the position would stay on the
    // COUNT opcode.
    gmsc_skip_args(entry, node->channels[kGmscChObject].position, 1);
}

// Waits are counted in interpreter steps, not frames, so the default of 2 steps makes WAIT 60 last
// 30 frames.
void Frames(GmscSceneContext* context, int frames, int steps = 2) {
    for (int i = 0; i < frames; ++i) {
        GmscVmFrameStep(context, steps);
    }
}

using ScriptVm = GmscTest;

// The step that reaches a WAIT counts as its first, so WAIT n lets the next command run on step n
// + 1: after 60 steps ID 7 has not run, and step 61 runs it. The actor id shows how far the script
// got.
TEST_F(ScriptVm, WaitCountsInterpreterSteps) {
    struct Case {
        const char* script;
        int frames;  // game frames of 2 steps
        int steps;   // then single steps
        int32_t actor;
    };
    const Case cases[] = {
        // WAIT 60 lasts 30 game frames: the next command runs in the 31st.
        {"WAIT 60 ID 7 WAIT 1000 END", 30, 0, 0},
        {"WAIT 60 ID 7 WAIT 1000 END", 30, 1, 7},
        // WAIT 0 does not pause.
        {"ID 1 WAIT 0 ID 2 WAIT 1000 END", 0, 1, 2},
        // WAIT 1 resumes on the next step.
        {"WAIT 1 ID 3 WAIT 1000 END", 0, 1, 0},
        {"WAIT 1 ID 3 WAIT 1000 END", 0, 2, 3},
    };
    for (const Case& c : cases) {
        GmscScriptSlot* slot = Play(OneNode("", "", c.script, ""));
        ASSERT_NE(slot, nullptr) << c.script;
        Frames(Context(), c.frames);
        // Single steps go past the frame boundary, which tells the last waiting step from the one
        // that resumes.
        Frames(Context(), c.steps, 1);
        EXPECT_EQ(slot->firstNode->actorId, c.actor) << c.script << " " << c.frames;
        EXPECT_NE(slot->status & kBitObject, 0u);
        gmsc_scene_release_slot(slot);
    }
}

// FOR and NEXT do not pause, so one step runs the whole loop and the ID after it. In the last case
// the first body runs once before the second FOR takes over, giving 1 + 2 = 3 runs; the count of 5
// is dropped.
TEST_F(ScriptVm, ForRunsItsBodyThenContinuesAfterNext) {
    const GmscCommand count = {CountHandler, "COUNT"};
    // Filled with a handler beforehand, so the null found afterwards must have been written by the
    // call, which hands back the entry it replaces.
    GmscCommand previous = {CountHandler, "x"};
    ASSERT_EQ(gmsc_set_object_command(&previous, Context(), 64, &count), 1);
    EXPECT_EQ(previous.handler, nullptr);  // opcode 64 is empty until installed
    struct Case {
        const char* script;
        int32_t runs;
    };
    const Case cases[] = {
        {"FOR 3 64 NEXT ID 9 WAIT 100 END", 3},
        {"FOR 1 64 64 NEXT ID 9 WAIT 100 END", 2},
        // A second FOR replaces the first: its body runs twice, then the rest continues.
        {"FOR 5 64 FOR 2 64 NEXT ID 9 WAIT 100 END", 3},
    };
    for (const Case& c : cases) {
        GmscScriptSlot* slot = Play(OneNode("", "", c.script, ""));
        ASSERT_NE(slot, nullptr);
        GmscVmFrameStep(Context(), 1);
        EXPECT_EQ(slot->firstNode->work[0], c.runs) << c.script;
        EXPECT_EQ(slot->firstNode->actorId, 9) << c.script;
        gmsc_scene_release_slot(slot);
    }
    GmscCommand back;
    // The saved entry has a null handler, so putting it back empties opcode 64 again, and back
    // receives the counting handler.
    EXPECT_EQ(gmsc_set_object_command(&back, Context(), 64, &previous), 1);
    EXPECT_EQ(back.handler, CountHandler);
    // Opcodes 128 and -1 lie outside the command tables, so the install is refused with 0.
    EXPECT_EQ(gmsc_set_object_command(nullptr, Context(), 128, &count), 0);
    EXPECT_EQ(gmsc_set_human_command(nullptr, Context(), -1, &count), 0);
}

TEST_F(ScriptVm, TheLastEndClearsTheStatusInTheSameStep) {
    GmscScriptSlot* slot = Play(OneNode("WAIT 1 END", "", "WAIT 3 END", "WAIT 2 END"));
    ASSERT_NE(slot, nullptr);
    const uint32_t all = 0x700u | kBitObject | 0xFF000000u;  // every channel of a kind
    EXPECT_EQ(slot->status, all);
    // Status after steps 1 to 4. A script of WAIT n and END finishes on step n + 1, so game AI (1)
    // drops out on step 2, human (2) on step 3 and the object (3) on step 4.
    const uint32_t expected[] = {all, kBitObject | 0xFF000000u, kBitObject, 0};
    for (uint32_t want : expected) {
        GmscVmFrameStep(Context(), 1);
        EXPECT_EQ(slot->status, want);
    }
    EXPECT_TRUE(gmsc_scene_slot_done(Context(), 0));
    EXPECT_TRUE(gmsc_scene_all_done(Context()));
    EXPECT_TRUE(gmsc_scene_slot_done(Context(), 2));
}

TEST_F(ScriptVm, ChannelsWithoutStreamsKeepTheirBitsClear) {
    // No human streams at all.
    GmscScriptSlot* slot = Play(OneNode("", "", "WAIT 50 END", ""));
    ASSERT_NE(slot, nullptr);
    GmscVmFrameStep(Context(), 2);
    EXPECT_EQ(slot->status, kBitObject);
    gmsc_scene_release_slot(slot);
    // Human channel 5 alone without a stream.
    slot = Play(OneNode("", "", "WAIT 50 END", "WAIT 50 END"));
    ASSERT_NE(slot, nullptr);
    GmscChannel& five = slot->firstNode->channels[kGmscChHuman + 5];
    // A channel with no start has nothing to run, so the rewind leaves its bit clear. Human
    // channel 5 is bit 24 + 5 = 29, and the human part of the status becomes 0xDF000000.
    five.start = five.position = nullptr;
    gmsc_scene_rewind(slot);
    GmscVmFrameStep(Context(), 2);
    EXPECT_EQ(slot->status & (1u << 29), 0u);
    EXPECT_EQ(slot->status, kBitObject | (0xFF000000u & ~(1u << 29)));
}

TEST_F(ScriptVm, MtnMotionHoldsUntilRelease) {
    GmscScriptSlot* slot = Play(OneNode("", "", "ID 4 MTNMOTION ID 5 END", ""));
    ASSERT_NE(slot, nullptr);
    // That is 200 steps, and ID 5 still has not run: MTNMOTION holds the channel with no count
    // that could run out.
    Frames(Context(), 100);
    EXPECT_EQ(slot->status, kBitObject);
    EXPECT_EQ(slot->firstNode->actorId, 4);
    gmsc_scene_release_slot(slot);
    gmsc_scene_update_status(Context());
    EXPECT_EQ(slot->status, 0u);
    EXPECT_TRUE(gmsc_scene_all_done(Context()));
}

// Each command has to advance by exactly its own word count, or the WAIT behind it would be missed
// or read from the wrong word. SETMOTION shows a length that depends on its argument: in game-AI
// and motion scripts -1 ends it after 2 words, other values take 6.
TEST_F(ScriptVm, CommandLengthsLeaveTheWaitRightAfter) {
    using stdfix::ScriptKind;
    struct Case {
        ScriptKind kind;
        const char* script;
        int32_t waitAt;  // word index of the WAIT
    };
    const Case cases[] = {
        {ScriptKind::GameAi, "SETMOTION -1 WAIT 5 END", 2},
        {ScriptKind::GameAi, "SETMOTION 3 1 2 3 4 WAIT 5 END", 6},
        {ScriptKind::Motion, "SETMOTION -1 WAIT 5 END", 2},
        {ScriptKind::Motion, "SETMOTION 0 1 2 3 4 WAIT 5 END", 6},
        {ScriptKind::Human, "SETMATERIAL 1 2 3 4 5 6 7 8 9 WAIT 5 END", 10},
        {ScriptKind::Human, "SETALPHA 1 2 3 ALPHA SETLOD 1 WAIT 5 END", 7},
        {ScriptKind::Object, "SETMOTION 1 2 3 4 5 6 FOGSET 1 2 3 4 5 WAIT 5 END", 13},
        {ScriptKind::Object, "HUMANSET 1 2 3 4 TRANS 1 2 3 SETENV WAIT 5 END", 10},
    };
    for (const Case& c : cases) {
        const std::string s = c.script;
        // Only the kind under test gets the script. The object channel gets a long wait otherwise,
        // so the node has something running there.
        stdfix::SceneImageDesc desc =
            OneNode(c.kind == ScriptKind::GameAi ? s : "", c.kind == ScriptKind::Motion ? s : "",
                    c.kind == ScriptKind::Object ? s : "WAIT 100 END",
                    c.kind == ScriptKind::Human ? s : "");
        GmscScriptSlot* slot = Play(desc);
        ASSERT_NE(slot, nullptr);
        const int32_t channel = c.kind == ScriptKind::GameAi   ? kGmscChGameAi
                                : c.kind == ScriptKind::Motion ? kGmscChMotion
                                : c.kind == ScriptKind::Object ? kGmscChObject
                                                               : kGmscChHuman;
        GmscVmFrameStep(Context(), 1);
        const GmscChannel& ch = slot->firstNode->channels[channel];
        EXPECT_EQ(ch.state, 1) << c.script;
        // The step that ran WAIT 5 has already used one of its five, leaving 4. The channel's
        // current pointer stays on the WAIT, while its position is past the opcode and the count,
        // 2 words on.
        EXPECT_EQ(ch.wait, 4) << c.script;
        EXPECT_EQ(ch.current - ch.start, c.waitAt) << c.script;
        EXPECT_EQ(ch.position - ch.start, c.waitAt + 2) << c.script;
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(ScriptVm, IdSetsGroupAndMember) {
    GmscScriptSlot* slot = Play(OneNode("", "", "ID 0x00020005 WAIT 9 END", ""));
    ASSERT_NE(slot, nullptr);
    // Playing a script runs none of it; the id changes on the first step. Its high half is the
    // group and its low half the member, so 0x00020005 is group 2, member 5.
    EXPECT_EQ(slot->firstNode->actorId, 0);
    GmscVmFrameStep(Context(), 1);
    EXPECT_EQ(slot->firstNode->actorId >> 16, 2);
    EXPECT_EQ(slot->firstNode->actorId & 0xFFFF, 5);
}

// The position is passed by reference and changed in place. A zero or negative count leaves it
// alone, so a bad length cannot move a channel backwards.
TEST_F(ScriptVm, SkipArgsMovesOnlyForPositiveCounts) {
    const uint32_t words[4] = {};
    const uint32_t* p = words;
    gmsc_skip_args(nullptr, p, 0);
    EXPECT_EQ(p, words);
    gmsc_skip_args(nullptr, p, -3);
    EXPECT_EQ(p, words);
    gmsc_skip_args(nullptr, p, 3);
    EXPECT_EQ(p, words + 3);
}

TEST_F(ScriptVm, AnInvalidStreamStopsOnlyItsChannel) {
    const char* ok = "WAIT 100 END";
    struct Case {
        const char* gameAi;
        const char* motion;
        const char* object;
        const char* human;
        int32_t channel;  // the one that stops
    };
    const Case cases[] = {
        {"JUMP LABEL END", ok, ok, ok, kGmscChGameAi},  // JUMP before any LABEL
        {ok, "FOR 0 NEXT END", ok, ok, kGmscChMotion},  // FOR count below 1
        {ok, ok, "FOR -2 NEXT END", ok, kGmscChObject},
        {ok, ok, "40 END", ok, kGmscChObject},         // empty entry
        {ok, ok, ok, "128 END", kGmscChHuman},         // past the table
        {ok, ok, ok, "0xFFFFFFFF END", kGmscChHuman},  // far past the table
        {ok, ok, "64 END", ok, kGmscChObject},         // installed opcode not installed yet
    };
    for (const Case& c : cases) {
        GmscScriptSlot* slot = Play(OneNode(c.gameAi, c.motion, c.object, c.human));
        ASSERT_NE(slot, nullptr);
        Frames(Context(), 3);
        const GmscSceneNode* node = slot->firstNode;
        for (int32_t ch = 0; ch < kGmscNodeChannels; ++ch) {
            // A kind's script is given to all of its channels, three for game AI and eight for
            // human, so a bad one stops that whole range together.
            const int32_t width = c.channel == kGmscChGameAi  ? 3
                                  : c.channel == kGmscChHuman ? 8
                                                              : 1;
            const bool stopped = ch >= c.channel && ch < c.channel + width;
            // A channel without a stream has nothing to stop or keep running, so it tells nothing
            // about the other channels.
            if (node->channels[ch].start == nullptr) {
                continue;
            }
            EXPECT_EQ(node->channels[ch].state, stopped ? 0 : 1)
                << c.gameAi << "|" << c.motion << "|" << c.object << "|" << c.human << " ch " << ch;
        }
        EXPECT_NE(slot->status, 0u);
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(ScriptVm, SceneChannelOpcodesPastItsTableStopIt) {
    GmscScriptSlot* slot = Play(OneNode("WAIT 100 END", "", "WAIT 100 END", ""));
    ASSERT_NE(slot, nullptr);
    // Opcode 4 would be the first game-AI entry (LABEL) right after the scene table.
    static const uint32_t scene[] = {4, 3};
    slot->channel.start = scene;
    gmsc_scene_rewind(slot);
    EXPECT_EQ(slot->status & 1u, 1u);
    GmscVmFrameStep(Context(), 1);
    EXPECT_EQ(slot->channel.state, 0);
    // A null label shows that LABEL was not run by reading on into the next table. The status
    // loses only bit 0, so the node's own channels carry on.
    EXPECT_EQ(slot->channel.label, nullptr);
    EXPECT_EQ(slot->status, 0x700u | kBitObject);
}

TEST_F(ScriptVm, SceneCommandStartsAnotherSceneOfTheImage) {
    using stdfix::ScriptKind;
    stdfix::SceneImageDesc desc = OneNode("", "", "ID 1 WAIT 100 END", "");
    stdfix::SceneDesc second;
    second.object = {stdfix::sceneScript(ScriptKind::Object, "ID 2 WAIT 100 END"),
                     stdfix::sceneScript(ScriptKind::Object, "ID 3 WAIT 100 END")};
    second.nodes.resize(2);
    // Points the second node at the scene's second object script. The first node keeps the default
    // and gets the first, as the start[1] checks below confirm.
    second.nodes[1].object = 1;
    desc.scenes.push_back(second);
    GmscScriptSlot* slot = Play(desc);
    ASSERT_NE(slot, nullptr);
    static const uint32_t scene[] = {0, 1, 4, 1, 9, 3};  // SCENE 1 4; WAIT 9; END
    slot->channel.start = scene;
    gmsc_scene_rewind(slot);
    GmscVmFrameStep(Context(), 1);
    EXPECT_EQ(slot->sceneNumber, 1);
    EXPECT_EQ(slot->channel.state, 1);
    // SCENE's second argument is a wait of its own: 4 less the step just used leaves 3. The
    // position is on the WAIT 9 that follows, which has not run yet.
    EXPECT_EQ(slot->channel.wait, 3);
    EXPECT_EQ(slot->channel.position, scene + 3);
    // The new scene's nodes are bound and idle until the slot is rewound.
    ASSERT_FALSE(GmscNodeListStops(slot->firstNode));
    const GmscSceneNode* second_node = slot->firstNode->next;
    ASSERT_FALSE(GmscNodeListStops(second_node));
    EXPECT_TRUE(GmscNodeListStops(second_node->next));
    EXPECT_EQ(slot->firstNode->channels[kGmscChObject].state, 0);
    // Word 1 of each stream is the argument of its opening ID, so 2 and 3 show which script each
    // node was bound to.
    EXPECT_EQ(slot->firstNode->channels[kGmscChObject].start[1], 2u);
    EXPECT_EQ(second_node->channels[kGmscChObject].start[1], 3u);
    EXPECT_EQ(FreeNodes(Context()), 74);
}

TEST_F(ScriptVm, FindCommandGivesTheFrameOfAnOccurrence) {
    GmscScriptSlot* slot = Play(OneNode("", "", "ID 1 WAIT 2 ID 2 WAIT 2 ID 3 END", ""));
    ASSERT_NE(slot, nullptr);
    struct Case {
        int32_t kind, opcode, occurrence, frame;
    };
    // The frame is the number of the pass, counted from 0, in which the command runs. Pass 0 runs
    // ID 1 and starts WAIT 2, pass 1 only waits, and pass 2 runs ID 2.
    const Case cases[] = {
        {3, 10, 1, 0},                   // the first command
        {3, 10, 2, 2},                   // ID 2 runs in pass 2
        {3, 10, 3, 4},  {3, 27, 1, -1},  // TRANS never runs
        {4, 10, 1, -1},                  // another kind
        {3, 10, 4, -1},
    };
    for (const Case& c : cases) {
        // The search really runs the scripts, so the slot has to go back to the start before each
        // one.
        gmsc_scene_rewind(slot);
        EXPECT_EQ(gmsc_scene_find_command(Context(), slot, c.kind, c.opcode, c.occurrence, nullptr),
                  c.frame)
            << c.kind << " " << c.opcode << " " << c.occurrence;
    }
    // With a counter, its value is the frame.
    gmsc_scene_rewind(slot);
    const float counter = 12.75f;
    // The counter's value is cut to a whole number, 12.75 to 12, and replaces the pass number,
    // which would be 0 here.
    EXPECT_EQ(gmsc_scene_find_command(Context(), slot, 3, 10, 1, &counter), 12);
}

// LABEL JUMP circles without ever waiting, so one pass over it would not return unless the channel
// was ended. The human script must still be followed to its end in pass 3.
TEST_F(ScriptVm, FastForwardEndsLoopsThatNeverWait) {
    GmscScriptSlot* slot = Play(OneNode("", "LOOP", "LABEL JUMP", "WAIT 3 END"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(gmsc_scene_find_command(Context(), slot, 4, 6, 9, nullptr), -1);
    // The failed search leaves every channel ended. The rewind below starts them again, so the
    // second search can succeed.
    EXPECT_EQ(slot->status, 0u);
    gmsc_scene_rewind(slot);
    EXPECT_EQ(slot->firstNode->channels[kGmscChMotion].state, 1);
    EXPECT_EQ(gmsc_scene_find_command(Context(), slot, 4, 6, 1, nullptr), 3);
}

// This loop waits on each round, so every pass returns but the script never ends. The search needs
// a limit on passes as well, and so does running to frame 10 on a counter stuck at 0.
TEST_F(ScriptVm, FastForwardStopsOnScriptsThatNeverEnd) {
    GmscScriptSlot* slot = Play(OneNode("", "", "LABEL WAIT 1 JUMP", ""));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(gmsc_scene_find_command(Context(), slot, 3, 27, 1, nullptr), -1);
    const float frozen = 0.0f;
    gmsc_scene_rewind(slot);
    EXPECT_EQ(gmsc_scene_run_to(Context(), slot, 10.0f, &frozen), 1);
}

TEST_F(ScriptVm, RunToRunsWholePasses) {
    GmscScriptSlot* slot = Play(OneNode("", "", "WAIT 5 ID 7 WAIT 100 END", ""));
    ASSERT_NE(slot, nullptr);
    // A target of 5 runs passes 0 to 4, which WAIT 5 uses up completely. ID 7 belongs to pass 5,
    // so it takes a target of 6 to run it.
    EXPECT_EQ(gmsc_scene_run_to(Context(), slot, 5.0f, nullptr), 1);
    EXPECT_EQ(slot->firstNode->actorId, 0);
    gmsc_scene_rewind(slot);
    EXPECT_EQ(gmsc_scene_run_to(Context(), slot, 6.0f, nullptr), 1);
    EXPECT_EQ(slot->firstNode->actorId, 7);
}

}  // namespace

// The end test of a playing scene: no script slot, a forced end or scripts that all ended end
// it; otherwise its frame against its length, or against its limit when that is not negative
// and smaller (a negative limit ends the scene at its length).
TEST_F(ScriptVm, SceneCueFinishedByLengthLimitForceAndScripts) {
    GmscScriptSlot* slot = Play(OneNode("", "", "WAIT 100 END", ""));
    ASSERT_NE(slot, nullptr);
    GmscVmFrameStep(Context(), 1);
    struct Case {
        float frame, length, limit;
        int32_t forced, finished;
    };
    // A limit of 20 ends a scene of length 30 at frame 20, but a limit of 40 is larger than the
    // length and is ignored. A limit of 0 is not negative, so it ends the scene at frame 0.
    const Case cases[] = {
        {10, 30, -1, 0, 0}, {30, 30, -1, 0, 1}, {29.5f, 30, -1, 0, 0}, {20, 30, 20, 0, 1},
        {19, 30, 20, 0, 0}, {35, 30, 40, 0, 1}, {0, 30, -1, 1, 1},     {0, 30, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSceneCueFinished(slot, c.frame, c.length, c.limit, c.forced), c.finished)
            << c.frame << " " << c.length << " " << c.limit;
    }
    EXPECT_EQ(IsSceneCueFinished(nullptr, 0, 30, -1, 0), 1);
    // With the step above this makes 102 steps. The END after WAIT 100 runs on step 101, so the
    // slot has nothing left running even though the frame passed in is 0.
    GmscVmFrameStep(Context(), 101);
    EXPECT_EQ(IsSceneCueFinished(slot, 0, 30, -1, 0), 1);  // its scripts ended
}
