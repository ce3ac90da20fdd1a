/*
 * Runs small assembled scripts with sound commands and checks which calls reach a recording sound
 * server. The fixture installs the recorder behind the game's sound interface, so a script's
 * command passes through that interface and ends as an entry in the recorder's call list. Tests
 * read the list back by operation name. For commands that wait, a test steps the script frame by
 * frame and changes the recorder's state in between, which decides whether the next frame ends the
 * script.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "tarn/script/server/BmScriptCommandSets.h"
#include "tarn/script/vm/tests/ScriptTestSupport.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/BmVoice.h"
#include "tarn/yq/sound/KdSoundService.h"

namespace {

// One call that reached the sound server: its name and arguments as passed.
struct SoundCall {
    // Points at a string literal and is compared by content. The meaning of the other fields
    // depends on it: a is an id for "PlaySe" but a fade time for "StopStream".
    const char* op;
    int32_t a;
    int32_t b;
    float x;
    float y;
};

// A sound server that records what the game sound interface asks of it. Effects play until
// finished; sheets stay loading while loads are held; the stream channel reports `streamStatus`.
class RecordingServer : public KdSoundService {
  public:
    std::vector<SoundCall> calls;
    // Handles started by PlaySe and not yet stopped or finished; the answers of IsSePlaying come
    // from here.
    std::vector<int32_t> playing;
    // Sheets requested while holdLoads was set. Resetting holdLoads does not release them; a test
    // completes the loads by clearing this list.
    std::vector<int32_t> loading;
    bool holdLoads = false;
    // Incremented before use, so the first handle is 1 and neither 0 nor the "any effect" value -1
    // is handed out.
    int32_t nextHandle = 0;
    int32_t bgm = -1;
    int32_t streamStatus = 0;

    void record(const char* op, int32_t a, int32_t b = 0, float x = 0, float y = 0) {
        calls.push_back({op, a, b, x, y});
    }
    int count(const char* op) const {
        int n = 0;
        for (const SoundCall& c : calls)
            n += std::strcmp(c.op, op) == 0;
        return n;
    }
    // Searches from the newest call back and gives null if there was none. The pointer goes into
    // calls, so a later record() can invalidate it; fetch it again after running another script.
    const SoundCall* last(const char* op) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (std::strcmp(it->op, op) == 0)
                return &*it;
        return nullptr;
    }
    // Ends an effect as if it had played out, without recording a call; an unknown handle changes
    // nothing.
    void finish(int32_t handle) { std::erase(playing, handle); }

    // Reports success even for a held load. That the sheet is still pending shows in IsSeLoadDone
    // and IsSeSheetLoaded.
    int32_t LoadSeSheet(const char*, int32_t sheet, int32_t) override {
        record("LoadSeSheet", sheet);
        if (holdLoads)
            loading.push_back(sheet);
        return 1;
    }
    void PurgeSeSheet(int32_t sheet, int32_t force) override {
        record("PurgeSeSheet", sheet, force);
    }
    int32_t IsSeLoadDone(int32_t) override { return loading.empty(); }
    // A sheet counts as loaded unless it is held, so one that was never requested is reported as
    // loaded too.
    int32_t IsSeSheetLoaded(int32_t sheet) override {
        return std::find(loading.begin(), loading.end(), sheet) == loading.end();
    }
    int32_t LoadVoicePack(const char*, int32_t) override { return 1; }
    int32_t IsVoicePackLoaded(int32_t) override { return 1; }
    void ReleaseVoicePacks() override {}
    int32_t PlayStream(int32_t channel, int32_t, int32_t index, int32_t, float volume,
                       float fadeOut, float) override {
        // Channel 0 is the stream and the others are voices, told apart by the recorded name. The
        // fade is cut to a whole number to fit b, and the volume goes to x.
        record(channel == 0 ? "PlayStream" : "PlayVoice", index, int32_t(fadeOut), volume);
        streamStatus = 1;
        return 1;
    }
    int32_t PlayPackVoice(int32_t, int32_t, int32_t, int32_t, float, float) override { return 0; }
    int32_t StopChannel(int32_t channel, float time) override {
        record(channel == 0 ? "StopStream" : "StopVoice", int32_t(time));
        if (channel == 0)
            streamStatus = 0;
        return 1;
    }
    int32_t IsChannelBusy(int32_t channel) override {
        // Status 1 and 2 both mean busy; a test may set either directly to keep a waiting command
        // going.
        return channel == 0 && (streamStatus == 1 || streamStatus == 2);
    }
    int32_t GetChannelStatus(int32_t channel) override { return channel == 0 ? streamStatus : 0; }
    int32_t GetChannelIndex(int32_t) override { return -1; }
    void SetChannelPan(int32_t, float) override {}
    int32_t LoadBgm(int32_t id, const char*, float fade) override {
        record("LoadBgm", id, int32_t(fade));
        bgm = id;
        return 1;
    }
    void StartBgm() override { record("StartBgm", bgm); }
    void FadeOutBgm(float time) override { record("FadeOutBgm", int32_t(time)); }
    int32_t GetBgmId() override { return bgm; }
    int32_t IsBgmPlaying() override { return 0; }
    int32_t GetBgmStatus() override { return 0; }
    void SetMusicLevelOffset(float offset) override { record("SetMusicLevelOffset", 0, 0, offset); }
    int32_t PlaySe(int32_t portGroup, int32_t id, int32_t, int32_t ignore, float volume,
                   float pan) override {
        // Fixes where the tests find the arguments: id in a, ignore flag in b, volume in x, pan in
        // y.
        record("PlaySe", id, ignore, volume, pan);
        (void)portGroup;
        playing.push_back(++nextHandle);
        return nextHandle;
    }
    int32_t PlaySe3D(int32_t, int32_t, int32_t, const float*, int32_t, int32_t, float,
                     float) override {
        return 0;
    }
    int32_t StopSe(int32_t handle, int32_t) override {
        record("StopSe", handle);
        // The size before and after tells whether the handle was really playing: 1 if it was
        // removed, 0 if it was unknown or already finished.
        const size_t before = playing.size();
        finish(handle);
        return playing.size() != before;
    }
    int32_t SetSeVolume(int32_t, float) override { return 0; }
    int32_t IsSePlaying(int32_t handle) override {
        // Handle -1 asks whether any effect at all is still playing.
        if (handle == -1)
            return !playing.empty();
        return std::find(playing.begin(), playing.end(), handle) != playing.end();
    }
    void StopAllSe(int32_t keep) override {
        record("StopAllSe", keep);
        playing.clear();
    }
};

class SoundSet : public ScriptTestBase {
  protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        BmResetSheetTable();
        BmSound::SetSheetState(0, kBmSheetResident);
        // The interface keeps a pointer to this fixture's member, so TearDown takes it out again
        // before the fixture is destroyed.
        KdSoundSetService(&server);
        EXPECT_GT(rig->system->RegisterInstructionSet(new BmScriptSoundSet), 1);
    }
    void TearDown() override {
        KdSoundSetService(nullptr);
        BmResetSheetTable();
        ScriptTestBase::TearDown();
    }
    // Starts a script; frames are run with frame().
    ScriptProcess* begin(const std::string& body) {
        // Adds the module header, so a body holds instructions alone. In commands with a variable
        // argument count, the last integer before the word is that count: "int 12, int 1" passes
        // one argument, 12.
        return rig->start(rig->load("module main\n" + body));
    }
    void frame(ScriptProcess* p) { rig->system->RunProcess(p); }
    RecordingServer server;
};

TEST_F(SoundSet, ArgumentDefaultsOfVariableRows) {
    // SoundPlaySe with only the id: volume 1, third 0, fourth 0.
    EXPECT_GT(runMain("int 12\nint 1\nword 0x4400\nend\n").GetInt(), 0);
    const SoundCall* c = server.last("PlaySe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->a, 12);
    EXPECT_EQ(c->b, 0);
    EXPECT_FLOAT_EQ(c->x, 1.0f);
    EXPECT_FLOAT_EQ(c->y, 0.0f);
    // All four given: the fourth is the integer flag, the third the float level.
    runMain("int 3\nfloat 0.5\nfloat 0.25\nint 2\nint 4\nword 0x4400\nend\n");
    // Fetched again because the second script has added to the call list, which may have moved its
    // entries.
    c = server.last("PlaySe");
    EXPECT_EQ(c->a, 3);
    EXPECT_EQ(c->b, 2);
    EXPECT_FLOAT_EQ(c->x, 0.5f);
    EXPECT_FLOAT_EQ(c->y, 0.25f);

    struct FadeCase {
        const char* body;
        const char* op;
        int32_t frames;
    };
    // A given time arrives as time * 60 / 1000 frames: 500 becomes 30 and 250 becomes 15. Without
    // a time the fade is 60 frames, also for LoadBgm, where the 7 is the id.
    const FadeCase fades[] = {
        {"int 0\nword 0x4409\nend\n", "FadeOutBgm", 60},
        {"int 500\nint 1\nword 0x4409\nend\n", "FadeOutBgm", 30},
        {"int 7\nint 1\nword 0x4408\nend\n", "LoadBgm", 60},
        {"word 0x440e\nend\n", "StopStream", 60},
        {"int 250\nint 1\nword 0x440c\nend\n", "StopStream", 15},
    };
    for (const FadeCase& f : fades) {
        SCOPED_TRACE(f.body);
        EXPECT_EQ(runMain(f.body).GetInt(), 1);
        c = server.last(f.op);
        ASSERT_NE(c, nullptr);
        // LoadBgm records its id in a and the fade in b; the other operations here have the fade
        // in a.
        EXPECT_EQ(std::string(f.op) == "LoadBgm" ? c->b : c->a, f.frames);
    }
    // A stream at volume x 0.85, with the default fade.
    EXPECT_EQ(runMain("int 31\nfloat 0.5\nint 2\nword 0x440b\nend\n").GetInt(), 1);
    c = server.last("PlayStream");
    EXPECT_EQ(c->a, 31);
    EXPECT_EQ(c->b, 60);
    // 0.5 * 0.85 = 0.425.
    EXPECT_FLOAT_EQ(c->x, 0.425f);
}

TEST_F(SoundSet, WaitForAStoppedEffectEndsAtOnce) {
    // Started directly rather than by a script, so the test knows the handle to put into the
    // script text.
    const int32_t handle = BmSound::PlaySe(5, 0, 1.0f, 0.0f);
    server.finish(handle);
    ScriptProcess* p = begin("int " + std::to_string(handle) + "\nint 1\nword 0x4404\nend\n");
    frame(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);

    // A playing effect keeps the command waiting until it stops.
    const int32_t playing = BmSound::PlaySe(6, 0, 1.0f, 0.0f);
    p = begin("int " + std::to_string(playing) + "\nint 1\nword 0x4404\nend\n");
    frame(p);
    // The second frame shows that the command goes on waiting and does not merely end one frame
    // late.
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    server.finish(playing);
    frame(p);
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);
}

TEST_F(SoundSet, LoadSeBlockReleasesOnceThenWaits) {
    server.holdLoads = true;
    // Two arguments: 300 is the sheet to load, 100 the sheet to release first.
    ScriptProcess* p = begin("int 300\nint 100\nint 2\nword 0x4405\nend\n");
    frame(p);
    EXPECT_EQ(server.count("PurgeSeSheet"), 1);
    EXPECT_EQ(server.last("PurgeSeSheet")->a, 100);
    EXPECT_EQ(server.count("LoadSeSheet"), 1);
    EXPECT_EQ(server.last("LoadSeSheet")->a, 300);
    // The command is entered again in each waiting frame. The counts below must stay at 1, or
    // every frame would repeat the release and the load.
    frame(p);
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(server.count("PurgeSeSheet"), 1);
    EXPECT_EQ(server.count("LoadSeSheet"), 1);
    server.loading.clear();
    frame(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);

    // The sheet alone releases nothing.
    server.calls.clear();
    // With loads still held, the sheet would stay pending and the script below could not finish.
    server.holdLoads = false;
    EXPECT_EQ(runMain("int 300\nint 1\nword 0x4405\nend\n").GetInt(), 1);
    EXPECT_EQ(server.count("PurgeSeSheet"), 0);
}

TEST_F(SoundSet, StreamWithoutAnIdIsRefusedAndReportedOnce) {
    // An earlier stream call leaves its id in the instance's first argument slot.
    runMain("int 31\nint 1\nword 0x440b\nend\n");
    // Clears the status left by the first stream, so that the IsStreamPlaying check below speaks
    // for the refused calls alone.
    server.streamStatus = 0;
    const std::string out = capture([&] {
        EXPECT_EQ(runMain("word 0x440d\nend\n").GetInt(), 0);
        EXPECT_EQ(runMain("word 0x440d\nend\n").GetInt(), 0);
    });
    // Still the one call from the first script: the leftover id 31 was not played again.
    EXPECT_EQ(server.count("PlayStream"), 1);
    EXPECT_EQ(BmVoice::IsStreamPlaying(), 0);
    EXPECT_EQ(count(out, "0x440d"), 1);
}

TEST_F(SoundSet, SuspendedProcessesSkipMarkedCommands) {
    ScriptProcess* p = begin("int 9\nint 1\nword 0x4400\nend\n");
    // Set before the first frame, so the command meets the suspended state at once: it is skipped
    // with result -1 and no effect starts.
    p->Set(ScriptProcess::kSuspended);
    frame(p);
    EXPECT_EQ(p->returnValue.GetInt(), -1);
    EXPECT_EQ(server.count("PlaySe"), 0);
    // Stream status 1 and 2 keep the stream wait going.
    server.streamStatus = 2;
    p = begin("word 0x4410\nend\n");
    frame(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    server.streamStatus = 0;
    frame(p);
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
}

}  // namespace
