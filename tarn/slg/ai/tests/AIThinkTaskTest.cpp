/*
 * Runs think scripts, small command tables that nadScript assembles from text lines, and checks
 * the variables, flags, frame count and log they leave. The fixture's think helper binds and
 * starts a script, and run then steps frames until the think is finished. No command runs before
 * the first frame, so a test can preset variables between the two calls. Broken scripts are
 * refused when they are bound, and the start then finishes the think at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/tests/AiTestSupport.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace tarnfix;

namespace {

// The battle state that the hook reports; -1 is none of the states that hold a think.
int32_t g_state = -1;

class AIThinkTaskTest : public aitest::AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        g_state = -1;
        AISystemHooks h;
        h.battleState = [] { return g_state; };
        AISystemSetHooks(&h);
    }
    void TearDown() override {
        AISystemSetHooks(nullptr);
        AiTest::TearDown();
    }
    // A unit think (owner 9) over the script, started.
    AIThinkTask* think(Bytes image, int force = 0) {
        // The task gets a raw pointer into the image, so the image is stored before it is bound. A
        // deque leaves earlier images in place when another is added.
        images_.push_back(std::move(image));
        Bytes& b = images_.back();
        auto* t = new AIThinkTask(root_, 9, force);
        t->SetScript(b.data(), uint32_t(b.size()));
        // Start comes after SetScript, because a start without an accepted script finishes the
        // think.
        t->Start();
        return t;
    }
    // Runs frames until the think is finished (at most `frames`); the log.
    std::string run(AIThinkTask* t, int frames = 10) {
        testing::internal::CaptureStdout();
        // The flag is tested before each frame, so a think that finished in Start runs none.
        for (int i = 0; i < frames && !(t->GetFlags32() & AIThinkTask::kFinished); ++i)
            system_->RunPhase2();
        return testing::internal::GetCapturedStdout();
    }
    // The images of every think made, alive while the thinks run.
    std::deque<Bytes> images_;
};

bool has(const std::string& log, const char* text) {
    return log.find(text) != std::string::npos;
}

}  // namespace

TEST_F(AIThinkTaskTest, ACalculationFinishesInTheFirstFrame) {
    AIThinkTask* t = think(nadScript({"CalcSet v0 -7", "CalcDiv v0 2", "ThinkEnd"}));
    const std::string log = run(t);
    // CalcDiv rounds down: -7 / 2 gives -4, where the division of C++ would give -3.
    EXPECT_EQ(t->variables()[0], -4);
    EXPECT_EQ(t->GetFrames(), 1);
    EXPECT_NE(t->GetFlags32() & AIThinkTask::kFinished, 0u);
    EXPECT_EQ(t->GetFlags32() & AIThinkTask::kRunning, 0u);
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 9> Unit think end.")) << log;
    // A force think ends with its own line; EndRequest ends either.
    AIThinkTask* f = think(nadScript({"EndRequest", "CalcSet v0 1"}), 1);
    const std::string flog = run(f);
    EXPECT_TRUE(has(flog, "[SLG][AI] <force = 9> End Requested.")) << flog;
    // EndRequest stops the script at once, so the CalcSet behind it does not run.
    EXPECT_EQ(f->variables()[0], 0);
}

TEST_F(AIThinkTaskTest, Calculations) {
    const struct {
        const char* line;
        // CalcMod keeps the sign of the left side, as in C++, so -7 mod 2 is -1, while CalcDiv
        // rounds down. A zero divisor leaves v0 as it was. 65536 * 65536 is 2 to the 32nd and
        // wraps to 0, and a random value below 1 can just be 0.
        int32_t v0, result;
        bool divByZero;
    } cases[] = {
        {"CalcMod v0 2", -7, -1, false},  {"CalcMod v0 0", -7, -7, true},
        {"CalcDiv v0 -2", 7, -4, false},  {"CalcDiv v0 0", 7, 7, true},
        {"CalcMod v0 0", 7, 7, true},     {"CalcAdd v0 5", -7, -2, false},
        {"CalcSub v0 5", -7, -12, false}, {"CalcMul v0 65536", 65536, 0, false},
        {"CalcRandom v0 1", 5, 0, false}, {"CalcSet v0 v0", 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        AIThinkTask* t = think(nadScript({c.line, "ThinkEnd"}));
        // Set after the start and before the first frame, so the command finds this value.
        t->variables()[0] = c.v0;
        const std::string log = run(t);
        EXPECT_EQ(t->variables()[0], c.result);
        // CalcMod reports a zero divisor with the same line, which names CalcDiv.
        EXPECT_EQ(has(log, "[SLG][AI] error: At 'CalcDiv', Divided by Zero."), c.divByZero);
    }
}

TEST_F(AIThinkTaskTest, IfBranches) {
    // Commands 1 and 2 form the true branch, 3 and 4 the else branch (v1..v4 mark them).
    const std::vector<std::string> withElse = {"CalcSet v1 1", "CalcSet v2 1", "CalcSet v3 1",
                                               "CalcSet v4 1", "ThinkEnd"};
    const struct {
        // The operands of If are left, right, comparison, else index and end index, where an else
        // index of -1 means no else block. A comparison of -1 gives false even for equal operands.
        int32_t left, right, comparison, elseIndex;
        bool trueBranch;
    } cases[] = {
        {3, 3, 0, 3, true},  {3, 4, 0, 3, false},  {3, 4, 1, 3, true},  {3, 3, 2, 3, true},
        {4, 3, 2, 3, false}, {3, 3, 3, 3, true},   {3, 3, 4, 3, false}, {3, 3, -1, 3, false},
        {3, 3, 0, -1, true}, {3, 3, 4, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " cmp " << c.comparison
                                        << " else " << c.elseIndex);
        // The If is command 0 and its end index 5 is the ThinkEnd. With else index 3, a true
        // result runs commands 1 and 2 and then jumps to 5, and a false one starts at 3.
        std::vector<std::string> lines = {
            "If " + std::to_string(c.left) + " " + std::to_string(c.right) + " " +
            std::to_string(c.comparison) + " " + std::to_string(c.elseIndex) + " 5"};
        lines.insert(lines.end(), withElse.begin(), withElse.end());
        AIThinkTask* t = think(nadScript(lines));
        const std::string log = run(t);
        const int32_t* v = t->variables();
        EXPECT_EQ(v[1] + v[2], c.trueBranch ? 2 : 0);
        // Without an else block the commands up to the end index belong to the true branch.
        const int elseRun = c.elseIndex == -1 ? (c.trueBranch ? 2 : 0) : (c.trueBranch ? 0 : 2);
        EXPECT_EQ(v[3] + v[4], elseRun);
        EXPECT_TRUE(has(log, c.trueBranch ? "result is TRUE." : "result is FALSE.")) << log;
        EXPECT_NE(t->GetFlags32() & AIThinkTask::kFinished, 0u);
    }
    // Nested: the inner If finishes before the outer checks its else index again.
    AIThinkTask* t = think(nadScript({"If 1 1 0 4 6", "If 1 2 0 -1 3", "CalcSet v1 1",
                                      "CalcSet v2 1", "CalcSet v3 1", "CalcSet v4 1", "ThinkEnd"}));
    // The outer If is true and enters at 1. The inner one is false and has no else, so it goes on
    // at its end index 3 and sets v2. Command 4 is the outer else index, so the think jumps to 6
    // from there.
    run(t);
    EXPECT_EQ(t->variables()[1], 0);
    EXPECT_EQ(t->variables()[2], 1);
    EXPECT_EQ(t->variables()[3], 0);
    EXPECT_EQ(t->variables()[4], 0);
}

TEST_F(AIThinkTaskTest, NoThinkRunsInTheHeldBattleStates) {
    // 10 is the counterexample: a state close to the held ones in which the think runs as usual.
    for (int32_t state : {11, 13, 15, 10}) {
        SCOPED_TRACE(state);
        g_state = state;
        AIThinkTask* t = think(nadScript({"CalcSet v0 5", "ThinkEnd"}));
        run(t, 3);
        const bool held = state != 10;
        EXPECT_EQ(t->variables()[0], held ? 0 : 5);
        // A held frame is not counted either, so waiting does not use up the think's frames.
        EXPECT_EQ(t->GetFrames(), held ? 0 : 1);
    }
}

TEST_F(AIThinkTaskTest, SubModuleArgumentsAndScores) {
    AIThinkTask* t = think(
        nadScript({"SubModule 7 v0", "CalcSet v1 a1", "CalcSet v2 a2", "SubModuleEnd", "ThinkEnd"},
                  {"ScoreAdd 5", "ScoreSub v0", "ScoreAdd a1"}));
    // v0 is read when the call is made, so the sub-module sees a1 = 7 and a2 = 2.
    t->variables()[0] = 2;
    const std::string log = run(t);
    EXPECT_EQ(t->variables()[1], 7);
    EXPECT_EQ(t->variables()[2], 2);
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 9> 'SubModule' call start.")) << log;
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 9> 'SubModule' call end.")) << log;
    EXPECT_EQ(t->GetFlags32() & AIThinkTask::kInSubModule, 0u);
    // The score commands are a table of their own, run on request after the think has finished.
    // They can still read v0 and the sub-module's argument a1, which stays 7 after the call has
    // ended.
    EXPECT_EQ(t->RunScore(), 5 - 2 + 7);
    // Start on a running think ends it.
    AIThinkTask* again = think(nadScript({"If 0 1 0 0 0", "ThinkEnd"}));
    EXPECT_NE(again->GetFlags32() & AIThinkTask::kRunning, 0u);
    again->Start();
    EXPECT_NE(again->GetFlags32() & AIThinkTask::kFinished, 0u);
    EXPECT_EQ(again->GetFlags32() & AIThinkTask::kRunning, 0u);
}

TEST_F(AIThinkTaskTest, ForceNodesSetTheForceParameters) {
    AIThinkTask* t =
        think(nadScript({"SetForceMode 3", "SetForceActionCount 25", "ApplyForceActionCount",
                         "SetForceScoreThreshold -4", "NoAction", "0x08030001 7", "ThinkEnd"}),
              1);
    run(t);
    EXPECT_EQ(t->forceParams.mode, 3);
    EXPECT_EQ(t->forceParams.actionCount, 25);
    // Applying the count sets a flag beside it; the count itself stays at 25.
    EXPECT_EQ(t->forceParams.applyActionCount, 1);
    EXPECT_EQ(t->forceParams.scoreThreshold, -4);
    EXPECT_NE(t->GetFlags32() & AIThinkTask::kFinished, 0u);
}

// A think ends past its table, and a loop holds after the commands of one frame.
TEST_F(AIThinkTaskTest, RunawayScripts) {
    // The table has no ThinkEnd, so the think has to notice that it has passed the last command
    // and end itself within the first frame.
    AIThinkTask* t = think(nadScript({"CalcSet v0 1", "0x01020001", "0x01020004"}));
    const std::string log = run(t);
    EXPECT_EQ(t->variables()[0], 1);
    EXPECT_EQ(t->GetFrames(), 1);
    EXPECT_NE(t->GetFlags32() & AIThinkTask::kFinished, 0u);
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 9> Think ran past its command table, ended.")) << log;

    AIThinkTask* loop = think(nadScript({"If 0 1 0 0 0", "ThinkEnd"}));
    // The endless If uses up its 1024 commands and then waits for the next frame. The think thus
    // stays running over all three frames without blocking the game.
    const std::string l = run(loop, 3);
    EXPECT_EQ(loop->GetFrames(), 3);
    EXPECT_NE(loop->GetFlags32() & AIThinkTask::kRunning, 0u);
    EXPECT_TRUE(has(l, "Think holds after 1024 commands this frame.")) << l.substr(0, 200);
    // A looping script does not end by itself, so Abort is the way to finish it.
    loop->Abort();
    EXPECT_NE(loop->GetFlags32() & AIThinkTask::kFinished, 0u);
}

// Each refused script leaves the think without one: Start finishes it at once.
TEST_F(AIThinkTaskTest, BrokenScriptsAreRefusedAtBind) {
    // The patched cases are copies of this valid script with one value changed, so that a refusal
    // comes from that value and not from a second defect.
    const Bytes good = nadScript({"CalcSet v0 1", "ThinkEnd"});
    const struct {
        const char* what;
        Bytes image;
        const char* reason;
    } cases[] = {
        {"no data block",
         [&] {
             Bytes b = good;
             putU32(b, 4, 0);
             return b;
         }(),
         "no data block"},
        {"data block past the file",
         [&] {
             Bytes b = good;
             // A size far beyond the few bytes of this image. The block's start stays valid, so
             // the size alone causes the refusal.
             putU32(b, 8, 4000);
             return b;
         }(),
         "data block out of the file"},
        {"main table past the file",
         [&] {
             Bytes b = good;
             putU32(b, 20, 0xFFFF);
             return b;
         }(),
         "command table out of the file"},
        {"command count past the file",
         [&] {
             Bytes b = good;
             putU32(b, 28, 1000);
             return b;
         }(),
         "command count out of the file"},
        {"command past the file",
         [&] {
             Bytes b = good;
             // Close to the largest signed 32-bit value: adding 16 or more to it in 32 bits
             // overflows, so the range check has to hold without such a sum.
             putU32(b, 32, 0x7FFFFFF0);
             return b;
         }(),
         "command out of the file"},
        {"operands past the file",
         [&] {
             Bytes b = good;
             // nadMainCommand finds where command 0 begins in the image; its byte 6 then claims
             // more operands than the file has room for.
             b[nadMainCommand(b, 0) + 6] = 60;
             return b;
         }(),
         "operands out of the file"},
        {"variable 32", nadScript({"CalcAdd v0 v32", "ThinkEnd"}), "variable number out of range"},
        {"destination 32", nadScript({"CalcSet v32 1", "ThinkEnd"}),
         "destination variable out of range"},
        {"no destination", nadScript({"CalcSet", "ThinkEnd"}), "no destination variable"},
        {"argument 0", nadScript({"CalcSet v0 a0", "ThinkEnd"}), "argument number out of range"},
        {"argument 17", nadScript({"CalcSet v0 a17", "ThinkEnd"}), "argument number out of range"},
        {"17 sub-module arguments",
         nadScript({"SubModule 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", "ThinkEnd"}),
         "too many sub-module arguments"},
        {"If past the table", nadScript({"If 0 0 0 -1 9", "ThinkEnd"}),
         "'If' target out of the table"},
        {"If else below -1", nadScript({"If 0 0 0 -2 1", "ThinkEnd"}),
         "'If' target out of the table"},
        {"score table broken", nadScript({"ThinkEnd"}, {"ScoreAdd v40"}),
         "variable number out of range"},
    };
    // The cases written as text fix the limits: variables run up to 31 and arguments from 1 to 16,
    // a sub-module takes at most 16 arguments, and -1 is the lowest else index. The last case
    // shows that the score table is checked at binding too, even if the main table is in order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Capture has to start before the think is made, because the refusal is logged while the
        // script is bound.
        testing::internal::CaptureStdout();
        AIThinkTask* t = think(c.image);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(t->HasScript(), 0);
        // No frame has run at this point, so it was Start that finished the think.
        EXPECT_NE(t->GetFlags32() & AIThinkTask::kFinished, 0u);
        EXPECT_TRUE(
            has(log, (std::string("[SLG][AI] <unit = 9> Script refused: ") + c.reason).c_str()))
            << log;
    }
    // The unchanged script is accepted, which shows that the patched cases fail by their patches.
    AIThinkTask* t = think(good);
    EXPECT_EQ(t->HasScript(), 1);
    uint32_t flags;
    // This think's image is the last one stored. The flags are read from the stored bytes, which
    // are the ones the task was bound to.
    std::memcpy(&flags, images_.back().data() + 12, 4);
    EXPECT_EQ(flags, 0x100u);
}
