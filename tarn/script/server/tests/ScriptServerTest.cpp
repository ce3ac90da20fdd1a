// The script server: booter and event scripts from the script folder, the event queue, boot
// parameters, flag bits, the "SSEV" save chunk and the failures it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/script/server/tests/ScriptServerTestSupport.h"

namespace {

using scripttest::kBooter;

// Each module marks the flag s[0] with its own value; main_050 waits 50 ms first.
constexpr const char* kEvents = R"(
module main
  int 100
  int 0
  set.s
  drop
  int 0
  end
module main_007
  int 107
  int 0
  set.s
  drop
  int 0
  end
module main_123
  int 223
  int 0
  set.s
  drop
  int 0
  end
module main_050
  int 50
  word 0x400c
  drop
  int 150
  int 0
  set.s
  drop
  int 0
  end
)";

class ScriptServerTest : public scripttest::ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the scripts would be written although the set-up had stopped halfway.
        if (HasFatalFailure())
            return;
        script("boot.mscr", kBooter);
        script("ev.mscr", kEvents);
    }
    // State 3 is the one booter() waits for, with the booter's binary loaded. It has to be paired
    // with IsOnEvent to mean that no event is left running.
    bool idle() { return server_->GetState() == 3 && !server_->IsOnEvent(); }
};

TEST_F(ScriptServerTest, EventNumbersPickTheirModules) {
    booter("boot.mscr");
    struct Case {
        int32_t number;
        int32_t mark;
    };
    // The number is padded to three digits in the module name: 7 starts main_007, which marks 107.
    // Number 0 starts plain main.
    for (const Case c : {Case{0, 100}, Case{7, 107}, Case{123, 223}}) {
        // Cleared each round, so that a mark left by the previous event cannot satisfy the check.
        SetScriptFlag(ScriptParamManager::kSystem, 0, ScriptValue::Int(0));
        EXPECT_EQ(server_->PushEvent(entry(1, "ev.mscr", c.number)), 1) << c.number;
        // Checked before any frame is stepped: with the server idle, PushEvent boots the event at
        // once.
        EXPECT_EQ(server_->GetEventNumber(), c.number);
        ASSERT_TRUE(stepUntil([&] { return idle(); })) << c.number;
        EXPECT_EQ(sflag(0), c.mark) << c.number;
        EXPECT_EQ(server_->GetQueueCount(), 0);
    }
}

TEST_F(ScriptServerTest, WithoutABooterNothingIsQueued) {
    // No booter was set, so the entry is refused at the door with 8102 and leaves no trace in the
    // queue.
    EXPECT_EQ(server_->PushEvent(entry(1, "ev.mscr", 0)), 0);
    EXPECT_EQ(server_->GetQueueCount(), 0);
    EXPECT_EQ(server_->GetCurrentBootParam(), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 8102);
}

TEST_F(ScriptServerTest, TheQueueHoldsSixteen) {
    booter("boot.mscr");
    // The running event keeps its place in the queue, so it takes one of the sixteen and the loop
    // below adds fifteen. No frame is stepped, so none of them can leave.
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 50)), 1);
    for (int i = 1; i < 16; ++i)
        ASSERT_EQ(server_->PushEvent(entry(i, nullptr, 0)), 1) << i;
    EXPECT_EQ(server_->GetQueueCount(), 16);
    ErrorDialogClear();
    EXPECT_EQ(server_->PushEvent(entry(16, nullptr, 0)), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 8102);
    EXPECT_EQ(server_->GetQueueCount(), 16);
}

TEST_F(ScriptServerTest, BootParametersAreClamped) {
    BootParam p;
    // Slots 0 to 7 hold 10 to 17, so the value read back shows which slot was used: index 9 falls
    // to slot 7 (17), index -1 to slot 0 (10).
    for (int i = 0; i < 8; ++i)
        p.SetParamInt(i, 10 + i);
    ErrorDialogClear();
    EXPECT_EQ(p.GetParam(9).GetInt(), 17);
    EXPECT_EQ(ErrorDialogLastCode(), 8100);
    EXPECT_STREQ(ErrorDialogLastText(), "Nothing 9 in BootParam.");
    EXPECT_EQ(p.GetParam(-1).GetInt(), 10);
    EXPECT_STREQ(ErrorDialogLastText(), "Nothing -1 in BootParam.");
    // Writing is clamped like reading: index 8 lands in slot 7 and replaces the 17.
    p.SetParam(8, ScriptValue::Int(99));
    EXPECT_EQ(p.params[7].GetInt(), 99);
}

// Entries the booter refuses are passed over: after the running event the next two are
// refused and the fourth boots, so the queue then starts at that entry.
TEST_F(ScriptServerTest, RefusedEntriesArePassedOver) {
    booter("boot.mscr");
    // Module main_050 waits first, which holds the queue while the other entries are added behind
    // it.
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 50)), 1);
    ASSERT_EQ(server_->PushEvent(entry(2, nullptr, 0)), 1);
    ASSERT_EQ(server_->PushEvent(entry(3, nullptr, 0)), 1);
    ASSERT_EQ(server_->PushEvent(entry(4, "ev.mscr", 7)), 1);
    ASSERT_EQ(server_->PushEvent(entry(5, "ev.mscr", 0)), 1);
    ASSERT_EQ(server_->GetQueueCount(), 5);
    ASSERT_TRUE(stepUntil([&] { return server_->GetEventNumber() == 7; }));
    // Entries 1 to 3 are gone; what remains is the running entry 4 and the waiting entry 5. The
    // timing values serve as labels to tell them apart.
    EXPECT_EQ(server_->GetQueueCount(), 2);
    EXPECT_EQ(server_->GetQueueEntry(0).timing, 4);
    EXPECT_EQ(server_->GetQueueEntry(1).timing, 5);
    ASSERT_TRUE(stepUntil([&] { return idle(); }));
    EXPECT_EQ(sflag(0), 100);  // the last entry's event ran last
    EXPECT_EQ(server_->GetQueueCount(), 0);
}

TEST_F(ScriptServerTest, ABootDuringAnEventIsRefused) {
    booter("boot.mscr");
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 50)), 1);
    // State 6 is reached while the event is running; the direct boot has to be tried at that point
    // to be refused with 8103.
    ASSERT_TRUE(stepUntil([&] { return server_->GetState() == 6; }));
    ErrorDialogClear();
    EXPECT_EQ(server_->BootEvent("ev.mscr", 7), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 8103);
    // The refused call asked for number 7, so a 50 here shows that it did not overwrite the
    // running event's data.
    EXPECT_EQ(server_->GetEventNumber(), 50);
    EXPECT_STREQ(server_->GetEventName(), "ev.mscr");
}

TEST_F(ScriptServerTest, FlagBitsMapOntoTheIntegerFlags) {
    SetScriptFlag(ScriptParamManager::kSystem, 224, ScriptValue::Int(0x20));
    // Bits from 10000 lie in the system flags and from 20000 in the game flags, 32 to a flag
    // starting at flag 224. 10005 is bit 5 of flag 224; the result is the masked value 0x20, not
    // 1.
    EXPECT_EQ(server_->CheckBit(10005), 0x20);
    EXPECT_EQ(server_->CheckBit(10004), 0);
    server_->SetBit(20031, 1);
    // Bit 31 is the sign bit, so the flag reads as a negative integer; the cast allows comparing
    // the bit pattern.
    EXPECT_EQ(uint32_t(GetScriptFlag(ScriptParamManager::kGame, 224).GetInt()), 0x80000000u);
    server_->SetBit(10040, 1);
    // Offset 40 is 32 + 8: bit 8 of the next flag, 225, hence 0x100.
    EXPECT_EQ(sflag(225), 0x100);
    server_->ResetBit(10005);
    EXPECT_EQ(sflag(224), 0);
    ErrorDialogClear();
    // Offset 1024 would be bit 0 of flag 256, one past the 32 flags 224 to 255, and is refused.
    EXPECT_EQ(server_->CheckBit(11024), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 8107);
    EXPECT_STREQ(ErrorDialogLastText(), "11024 is not bit.");
}

TEST_F(ScriptServerTest, SaveAndLoadTheFlagsThroughTheSaveStream) {
    std::vector<uint8_t> buffer(16384);
    BmSaveStream stream;
    BmSaveStreamInit(&stream, buffer.data(), uint32_t(buffer.size()));
    // Save and Load take their stream from this global. It points at a local here, so it is set
    // back to null at the end.
    g_pBmSaveStream = &stream;
    SetScriptFlag(ScriptParamManager::kSystem, 12, ScriptValue::Int(1234));
    SetScriptFlag(ScriptParamManager::kGame, 3, ScriptValue::Int(-5));
    server_->SetBit(10040, 1);
    ASSERT_EQ(server_->Save(), 1);
    // The chunk's tag reads "SSEV" from its top byte.
    {
        // The copy has its own cursor but shares the buffer, so looking for the tag does not move
        // the server's stream.
        BmSaveStream reader = stream;
        reader.cursor = reader.buffer;
        EXPECT_NE(BmSaveStreamRead(&reader, 0, BmSaveTag("SSEV")), nullptr);
    }
    // The flags are overwritten first, so that the values checked afterwards can have come from
    // Load alone.
    SetScriptFlag(ScriptParamManager::kSystem, 12, ScriptValue::Int(0));
    SetScriptFlag(ScriptParamManager::kGame, 3, ScriptValue::Int(0));
    server_->ResetBit(10040);
    // Save left the cursor behind the data it wrote; Load reads from the cursor, so it must go
    // back to the start.
    stream.cursor = stream.buffer;
    ASSERT_EQ(server_->Load(), 1);
    EXPECT_EQ(sflag(12), 1234);
    EXPECT_EQ(GetScriptFlag(ScriptParamManager::kGame, 3).GetInt(), -5);
    EXPECT_EQ(server_->CheckBit(10040), 0x100);
    g_pBmSaveStream = nullptr;
}

TEST_F(ScriptServerTest, ASaveThatCannotBeWrittenFails) {
    // 64 bytes are too few for the chunk, so Save has to notice the full stream and return 0.
    std::vector<uint8_t> buffer(64);
    BmSaveStream stream;
    BmSaveStreamInit(&stream, buffer.data(), uint32_t(buffer.size()));
    g_pBmSaveStream = &stream;
    const std::string log = capture([&] { EXPECT_EQ(server_->Save(), 0); });
    EXPECT_NE(log.find("[Save]!failed! save error"), std::string::npos) << log;
    g_pBmSaveStream = nullptr;
    // With no stream set at all, both calls return 0 as well.
    EXPECT_EQ(server_->Save(), 0);
    EXPECT_EQ(server_->Load(), 0);
}

// An event whose module is missing is tried a few frames, then given up with 8108; every
// failed try leaves no binary behind.
TEST_F(ScriptServerTest, AnEventThatCannotStartIsGivenUp) {
    booter("boot.mscr");
    // Taken with the booter already loaded, so its binary is part of the count.
    const int32_t before = server_->GetSystem()->GetBinaryManager()->GetBinaryCount();
    // Number 5 asks for main_005, which the file lacks. The push is still accepted; the failure
    // shows up in later frames.
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 5)), 1);
    int32_t most = before;
    ASSERT_TRUE(stepUntil([&] {
        // Sampled before every step to catch the peak: comparing the count at the end alone would
        // miss binaries piling up during the tries.
        most = std::max(most, server_->GetSystem()->GetBinaryManager()->GetBinaryCount());
        return idle();
    }));
    EXPECT_EQ(ErrorDialogLastCode(), 8108);
    EXPECT_STREQ(ErrorDialogLastText(), "ev.mscr(5) Can't start script.");
    EXPECT_EQ(most, before);
    EXPECT_EQ(server_->GetSystem()->GetBinaryManager()->GetBinaryCount(), before);
    // The server goes on with the next event.
    EXPECT_EQ(server_->PushEvent(entry(1, "ev.mscr", 7)), 1);
    ASSERT_TRUE(stepUntil([&] { return idle(); }));
    EXPECT_EQ(sflag(0), 107);
}

TEST_F(ScriptServerTest, ReleaseTheBooterEndsTheEvent) {
    booter("boot.mscr");
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 50)), 1);
    step(2);
    server_->ReleaseBooter();
    // Releasing the booter in mid-event drops everything at once: state, event, booter binary and
    // the system slot. The server is then as it was before a booter was set, so the push below is
    // refused.
    EXPECT_EQ(server_->GetState(), 0);
    EXPECT_FALSE(server_->IsOnEvent());
    EXPECT_EQ(server_->GetBooterBinary(), 0);
    EXPECT_EQ(server_->GetSlot(BmScriptServer::kSlotSystem), 0);
    EXPECT_EQ(server_->PushEvent(entry(1, "ev.mscr", 0)), 0);
}

TEST_F(ScriptServerTest, ASecondServerReplacesTheFirst) {
    // Belongs to the task tree under top_, so TearDown frees it with the tasks. Its construction
    // alone takes over the instance and marks the first server as killed.
    auto* second = new BmScriptServer(top_);
    EXPECT_EQ(BmScriptServer::GetInstance(), second);
    // Read before the step, since the cleanup in step() may remove a killed task; server_ should
    // not be used after it.
    EXPECT_TRUE(server_->GetFlags() & Task::kKilled);
    step();
}

}  // namespace
