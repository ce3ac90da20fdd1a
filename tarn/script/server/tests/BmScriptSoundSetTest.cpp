#include "tarn/script/server/BmScriptCommandSets.h"
#include "tarn/script/vm/tests/ScriptTestSupport.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

class SoundSet : public ScriptTestBase {
  protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        BmSound::Reset();
        BmVoice::Reset();
        EXPECT_GT(rig->system->RegisterInstructionSet(new BmScriptSoundSet), 1);
    }
    // Starts a script; frames are run with frame().
    ScriptProcess* begin(const std::string& body) {
        return rig->start(rig->load("module main\n" + body));
    }
    void frame(ScriptProcess* p) { rig->system->RunProcess(p); }
};

TEST_F(SoundSet, ArgumentDefaultsOfVariableRows) {
    // SoundPlaySe with only the id: volume 1, third 0, fourth 0.
    EXPECT_GT(runMain("int 12\nint 1\nword 0x4400\nend\n").GetInt(), 0);
    const BmSoundCall* c = BmSound::LastCall("PlaySe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->a, 12);
    EXPECT_EQ(c->b, 0);
    EXPECT_FLOAT_EQ(c->x, 1.0f);
    EXPECT_FLOAT_EQ(c->y, 0.0f);
    // All four given: the fourth is the integer flag, the third the float level.
    runMain("int 3\nfloat 0.5\nfloat 0.25\nint 2\nint 4\nword 0x4400\nend\n");
    c = BmSound::LastCall("PlaySe");
    EXPECT_EQ(c->a, 3);
    EXPECT_EQ(c->b, 2);
    EXPECT_FLOAT_EQ(c->x, 0.5f);
    EXPECT_FLOAT_EQ(c->y, 0.25f);

    struct FadeCase {
        const char* body;
        const char* op;
        int32_t frames;
    };
    const FadeCase fades[] = {
        {"int 0\nword 0x4409\nend\n", "StopBgm", 60},
        {"int 500\nint 1\nword 0x4409\nend\n", "StopBgm", 30},
        {"int 7\nint 1\nword 0x4408\nend\n", "PlayBgm", 60},
        {"word 0x440e\nend\n", "StopStream", 60},
        {"int 250\nint 1\nword 0x440c\nend\n", "StopStream", 15},
    };
    for (const FadeCase& f : fades) {
        SCOPED_TRACE(f.body);
        EXPECT_EQ(runMain(f.body).GetInt(), 1);
        c = BmSound::LastCall(f.op);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(f.op) == "PlayBgm" ? c->b : c->a, f.frames);
    }
    // A stream at volume x 0.85, with the default fade.
    EXPECT_EQ(runMain("int 40\nfloat 0.5\nint 2\nword 0x440b\nend\n").GetInt(), 1);
    c = BmSound::LastCall("PlayStream");
    EXPECT_EQ(c->a, 40);
    EXPECT_EQ(c->b, 60);
    EXPECT_FLOAT_EQ(c->x, 0.425f);
}

TEST_F(SoundSet, WaitForAStoppedEffectEndsAtOnce) {
    const int32_t handle = BmSound::PlaySe(5, 0, 1.0f, 0.0f);
    BmSound::FinishSe(handle);
    ScriptProcess* p = begin("int " + std::to_string(handle) + "\nint 1\nword 0x4404\nend\n");
    frame(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);

    // A playing effect keeps the command waiting until it stops.
    const int32_t playing = BmSound::PlaySe(6, 0, 1.0f, 0.0f);
    p = begin("int " + std::to_string(playing) + "\nint 1\nword 0x4404\nend\n");
    frame(p);
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    BmSound::FinishSe(playing);
    frame(p);
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);
}

TEST_F(SoundSet, LoadSeBlockReleasesOnceThenWaits) {
    BmSound::HoldSheetLoads(true);
    ScriptProcess* p = begin("int 5\nint 3\nint 2\nword 0x4405\nend\n");
    frame(p);
    EXPECT_EQ(BmSound::CountCalls("ReleaseSeSheet"), 1);
    EXPECT_EQ(BmSound::LastCall("ReleaseSeSheet")->a, 3);
    EXPECT_EQ(BmSound::CountCalls("LoadSeSheet"), 1);
    EXPECT_EQ(BmSound::LastCall("LoadSeSheet")->a, 5);
    frame(p);
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(BmSound::CountCalls("ReleaseSeSheet"), 1);
    EXPECT_EQ(BmSound::CountCalls("LoadSeSheet"), 1);
    BmSound::CompleteSheetLoads();
    frame(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);

    // The sheet alone releases nothing.
    BmSound::Reset();
    EXPECT_EQ(runMain("int 5\nint 1\nword 0x4405\nend\n").GetInt(), 1);
    EXPECT_EQ(BmSound::CountCalls("ReleaseSeSheet"), 0);
}

TEST_F(SoundSet, StreamWithoutAnIdIsRefusedAndReportedOnce) {
    // An earlier stream call leaves its id in the instance's first argument slot.
    runMain("int 40\nint 1\nword 0x440b\nend\n");
    BmVoice::Reset();
    const std::string out = capture([&] {
        EXPECT_EQ(runMain("word 0x440d\nend\n").GetInt(), 0);
        EXPECT_EQ(runMain("word 0x440d\nend\n").GetInt(), 0);
    });
    EXPECT_EQ(BmSound::CountCalls("PlayStream"), 1);
    EXPECT_EQ(BmVoice::CheckPlayStream(), 0);
    EXPECT_EQ(count(out, "0x440d"), 1);
}

TEST_F(SoundSet, SuspendedProcessesSkipMarkedCommands) {
    ScriptProcess* p = begin("int 9\nint 1\nword 0x4400\nend\n");
    p->Set(ScriptProcess::kSuspended);
    frame(p);
    EXPECT_EQ(p->returnValue.GetInt(), -1);
    EXPECT_EQ(BmSound::CountCalls("PlaySe"), 0);
    // Stream state 1 and 2 keep the stream wait going.
    BmVoice::SetStreamState(2);
    p = begin("word 0x4410\nend\n");
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    BmVoice::SetStreamState(3);
    frame(p);
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
}

}  // namespace
