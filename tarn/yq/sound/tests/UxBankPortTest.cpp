/*
 * Exercises the sound memory allocator on its own, then banks and ports on a started layer. A bank
 * block on the heap is bound by UxBindBank, either copied into a sound memory area or used in
 * place, and its id must be added to a port before that port accepts requests for it. Requests are
 * queued and take effect in UxUpdate, which starts players, follows their state and drops finished
 * ones. The tests sleep where the player thread needs time to render. They also check that a
 * refused bind leaves the record count and free memory as they were.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/tests/AudioTestUtil.h"
#include "tarn/yq/sound/UxBankRegistry.h"
#include "tarn/yq/sound/UxLayer.h"
#include "tarn/yq/sound/UxPort.h"
#include "tarn/yq/sound/UxSoundMemory.h"
#include "tarn/yq/sound/tests/UxTestSupport.h"

namespace {

// ---- Sound memory (fake addresses: the allocator never touches the memory) ----

std::vector<std::pair<uint32_t, uint32_t>> freeSegments(const UxSoundMemory& m, int area) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // Follows the address links, not the size list, so segments come out in address order and the
    // expected lists can be written that way.
    for (const auto* s = m.GetArea(area).first; s; s = s->addrNext) {
        if (!s->used)
            out.push_back({s->address, s->size});
    }
    return out;
}

TEST(UxSoundMemory, SplitsFirstFitAndMergesReleasedNeighbours) {
    YqLogInit();
    // Two areas as address and size pairs: area 0 is 0x100 bytes at 0x1000, area 1 is 0x1000 bytes
    // at 0x8000.
    const uint32_t areas[4] = {0x1000, 0x100, 0x8000, 0x1000};
    UxSoundMemory m(areas);
    EXPECT_EQ(m.Alloc(1, 0x100, 1), 0x8000u);
    EXPECT_EQ(m.Alloc(1, 0x200, 2), 0x8100u);
    EXPECT_EQ(m.Alloc(1, 0x100, 3), 0x8300u);
    // 0x1000 - (0x100 + 0x200 + 0x100) = 0xC00.
    EXPECT_EQ(m.GetArea(1).freeBytes, 0xC00u);
    EXPECT_EQ(m.Alloc(1, 0x1000, 4), 0u);  // nothing that large is free

    // Two adjacent blocks released: one free segment spans both.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m.Release(0x8000));
    EXPECT_TRUE(m.Release(0x8100));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Ux] purge sound work memory -- block id = 1, 0x8000 - 0x8100.\n"
              "[Ux] purge sound work memory -- block id = 2, 0x8100 - 0x8300.\n");
    // A block already released is refused, so a repeated release can't add its bytes to the free
    // count again.
    EXPECT_FALSE(m.Release(0x8000));
    using Seg = std::vector<std::pair<uint32_t, uint32_t>>;
    // 0x100 and 0x200 join into 0x300 at 0x8000. Block 3 at 0x8300 is still in use and keeps that
    // segment apart from the tail at 0x8400.
    EXPECT_EQ(freeSegments(m, 1), (Seg{{0x8000, 0x300}, {0x8400, 0xC00}}));
    // The merged segment kept its place in the size list (where the 0x100 block sat), so
    // first fit takes it before the larger tail.
    EXPECT_EQ(m.Alloc(1, 0x80, 5), 0x8000u);
    // The previous block took 0x80 of the 0x300 segment, leaving exactly 0x280 at 0x8080.
    EXPECT_EQ(m.Alloc(1, 0x280, 6), 0x8080u);  // exact fit of the rest

    // Area -1 falls back to area 1 when area 0 cannot hold the block.
    EXPECT_EQ(m.Alloc(-1, 0x80, 7), 0x1000u);
    // Area 0 has 0x80 bytes left, too few for 0x100, and the first 0x400 bytes of area 1 are in
    // use again, so the block lands at 0x8400.
    EXPECT_EQ(m.Alloc(-1, 0x100, 8), 0x8400u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m.Alloc(2, 0x10, 9), 0u);
    m.CollectGarbage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Ux] Illegal sound mem area number.\n[Ux] complete garbage collection.\n");
}

// ---- Banks and ports on a started layer ----

std::vector<uint8_t> bankBytes(bool withSequence = false) {
    const auto b = audiotest::twoProgramBank();
    // The leading chunk is neither header, body nor sequence. Banks built here still bind, so such
    // chunks are passed over and the order in the block isn't fixed to the header coming first.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {
        {"XTRA", {1, 2, 3}}, {"PHDC", b.header()}, {"PBDC", b.body()}};
    // With this chunk the bank's record gets a sequence id; without it the id stays -1.
    if (withSequence)
        chunks.push_back({"PSMF", audiotest::halfSecondNote()});
    return uxtest::bankBlock(chunks);
}

class UxPorts : public uxtest::UxTest {
  protected:
    // Starts the layer with 4 ports and no handles, runs `body`, then ends it.
    void scenario(std::function<void()> body) {
        run([&] {
            ASSERT_EQ(UxInit(areas_), 0);
            const int32_t config[2] = {4, 0};
            ASSERT_EQ(UxCreatePorts(config), 0);
            // A failed ASSERT inside the body returns from the body alone, so the ports and the
            // layer are still taken down afterwards.
            body();
            UxDestroyPorts();
            UxExit();
        });
    }
    static UxCueParam cue(int32_t bank, float pan = 0.0f) {
        UxCueParam p{};
        p.volume = 1.0f;
        // Kind 1 takes the pan value; kind 2 takes the direction and ignores the pan value.
        p.panKind = 1;
        p.pan = pan;
        p.bankId = bank;
        return p;
    }
};

TEST_F(UxPorts, BanksBindInPlaceOrCopiedAndLeaveNothingWhenTheyFail) {
    scenario([&] {
        void* data = uxtest::onHeap(bankBytes());
        const uint32_t freeBefore = UxGetSoundMemory()->GetArea(1).freeBytes;
        // A size of 0 stands for the size of the heap block. Area 1 asks for a copy in sound
        // memory, while -1 binds the data where it lies.
        const int32_t copied = UxBindBank(data, 0, 1);
        EXPECT_EQ(copied, 1);
        const UxBankRecord* r = UxGetBankRegistry()->Find(copied);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->copied, 1);
        EXPECT_EQ(r->sequenceId, -1);
        // The first copy sits at the very start of area 1, whose address is the third word of the
        // area table.
        EXPECT_EQ(guest::toGuest(r->data), areas_[2]);
        EXPECT_EQ(UxGetSoundMemory()->GetArea(1).freeBytes, freeBefore - r->size);
        const int32_t inPlace = UxBindBank(data, uint32_t(bankBytes().size()), -1);
        EXPECT_EQ(inPlace, 2);
        // The record points at the caller's own block, so nothing was taken from sound memory for
        // this bank.
        EXPECT_EQ(UxGetBankRegistry()->Find(inPlace)->data, data);

        // Illegal area: both lines, no record, the count and memory unchanged.
        testing::internal::CaptureStdout();
        // Area 2 doesn't exist. The size in the logged line is that of the heap block, since 0 was
        // passed.
        EXPECT_EQ(UxBindBank(data, 0, 2), 0);
        const std::string size = std::to_string(YqHeapGetBlockSize(data));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "[Ux] Illegal sound mem area number.\n"
                  "[ux] error: sound memory is not enough. alloc failed ( size: " +
                      size + " )\n[Ux] Error: Cannot create memory block.\n");
        EXPECT_EQ(UxGetBankRegistry()->GetCount(), 2);
        EXPECT_EQ(UxGetBankRegistry()->Find(3), nullptr);

        // Data the synthesizer refuses, and a chunk running past the block: undone likewise.
        auto broken = bankBytes();
        broken[32 + 48 + 7] = 0x7F;  // "PHDC" body size far past the end
        void* bad = uxtest::onHeap(broken);
        // The chunks themselves are well formed here, so this block gets through the chunk walk
        // and is refused later, by the synthesizer. The block above already fails in the walk.
        std::vector<uint8_t> junkBank = uxtest::bankBlock({{"PHDC", {1, 2, 3, 4}}, {"PBDC", {0}}});
        void* junk = uxtest::onHeap(junkBank);
        testing::internal::CaptureStdout();
        EXPECT_EQ(UxBindBank(bad, 0, 1), 0);
        EXPECT_EQ(UxBindBank(junk, 0, 1), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[Ux] Error: sound bank data is broken.\n"), std::string::npos);
        EXPECT_NE(out.find("[Ux] Error: sceSsBindSoundData() failed.\n"), std::string::npos);
        EXPECT_EQ(UxGetBankRegistry()->GetCount(), 2);
        // The free count still reflects the one good copy, so both failed binds gave back what
        // they had taken.
        EXPECT_EQ(UxGetSoundMemory()->GetArea(1).freeBytes, freeBefore - r->size);

        // Unbinding gives the copy back; the last unbind restarts the ids.
        EXPECT_EQ(UxUnbindBank(copied), 0);
        EXPECT_EQ(UxGetSoundMemory()->GetArea(1).freeBytes, freeBefore);
        EXPECT_EQ(UxUnbindBank(inPlace), 0);
        // Ids 1 and 2 were handed out; with no bank left the count starts again at 1.
        EXPECT_EQ(UxGetBankRegistry()->GetNextId(), 1);
        YqFree(data);
        YqFree(bad);
        YqFree(junk);
    });
    // The scenario has ended the layer by now, so there is no registry to look the id up in.
    EXPECT_EQ(UxUnbindBank(1), kUxErrorNoRegistry);
}

// Each part is bound with its chunk's size: a size word that reaches past its chunk (into the
// chunks and memory after it) is refused, not read on.
TEST_F(UxPorts, BankPartsAreReadNoFurtherThanTheirChunks) {
    // Adds 0x100 to the 32-bit size word at an offset. memcpy is used because the word may be
    // unaligned, as at offset 18. A big-endian word is swapped to host order, raised and swapped
    // back: 0x00000010 becomes 0x00000110.
    auto grow = [](std::vector<uint8_t>& bytes, size_t at, bool bigEndian) {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        if (bigEndian)
            v = __builtin_bswap32(__builtin_bswap32(v) + 0x100);
        else
            v += 0x100;
        std::memcpy(&bytes[at], &v, 4);
    };
    struct Case {
        const char* what;
        int part;  // 0 header, 1 sequence
        size_t at;
        bool bigEndian;
        const char* line;
    };
    // The header's words are little-endian and the sequence's are big-endian. Offset 18 is the
    // track length of a standard MIDI file: 14 bytes of file header, then the 4-byte track tag.
    const Case cases[] = {
        {"header size", 0, 4, false, "[Ux] Error: sceSsBindSoundData() failed.\n"},
        {"body size", 0, 8, false, "[Ux] Error: sceSsBindSoundData() failed.\n"},
        {"track length", 1, 18, true, "[Ux] Error: sceSsSMFBind() failed.\n"},
    };
    scenario([&] {
        for (const Case& c : cases) {
            const auto b = audiotest::twoProgramBank();
            std::vector<uint8_t> header = b.header();
            std::vector<uint8_t> sequence = audiotest::halfSecondNote();
            // Only the size word inside the part grows. The block is built afterwards from the
            // vectors' real lengths, so the chunk sizes stay right and the two disagree by 0x100.
            grow(c.part == 0 ? header : sequence, c.at, c.bigEndian);
            // Plenty of zeros after the last chunk, inside the heap block.
            std::vector<uint8_t> block =
                uxtest::bankBlock({{"PHDC", header}, {"PBDC", b.body()}, {"PSMF", sequence}});
            // Taken before the padding, so the bind is told the true end of the bank. The 0x400
            // zeros exceed the 0x100 overrun, which keeps a read past the last chunk inside the
            // heap block: it would then show up as a bind that succeeds, not as a crash.
            const uint32_t size = uint32_t(block.size());
            block.resize(block.size() + 0x400, 0);
            void* data = uxtest::onHeap(block);
            testing::internal::CaptureStdout();
            EXPECT_EQ(UxBindBank(data, size, -1), 0) << c.what;
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                      std::string(c.line) + "[Ux] Error: Cannot create memory block.\n")
                << c.what;
            EXPECT_EQ(UxGetBankRegistry()->GetCount(), 0) << c.what;
            YqFree(data);
        }
        // The same parts with their own sizes bind.
        void* good = uxtest::onHeap(bankBytes(true));
        const int32_t bank = UxBindBank(good, 0, -1);
        EXPECT_GT(bank, 0);
        EXPECT_NE(UxGetBankRegistry()->Find(bank)->sequenceId, -1);
        EXPECT_EQ(UxUnbindBank(bank), 0);
        YqFree(good);
    });
}

TEST_F(UxPorts, RequestsStartNewestFirstAndAStoppedRequestNeverSounds) {
    scenario([&] {
        void* data = uxtest::onHeap(bankBytes());
        const int32_t bank = UxBindBank(data, 0, 1);
        ASSERT_GT(bank, 0);
        const UxCueParam unknown = cue(bank + 7);
        EXPECT_EQ(UxPortRequest(0, 0, &unknown), 0);
        const UxCueParam p = cue(bank);
        EXPECT_EQ(UxPortRequest(0, 0, &p), 0);  // not in the port's list yet
        EXPECT_EQ(UxPortAddBank(0, bank + 7), kUxErrorNoRegistry);
        // There are four ports, so index 9 is turned down before the bank matters.
        EXPECT_EQ(UxPortAddBank(9, bank), kUxErrorBadIndex);
        ASSERT_EQ(UxPortAddBank(0, bank), 0);

        // The handles start at 1 although two requests were refused before, so a refused request
        // uses up no number.
        const int32_t a = UxPortRequest(0, 0, &p);
        const int32_t b = UxPortRequest(0, 1, &p);
        const int32_t c = UxPortRequest(0, 1, &p);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 2);
        EXPECT_EQ(c, 3);
        EXPECT_EQ(UxPortGetStatus(0, c), 1);  // pending
        // Stopping a pending request removes it from the queue, which is why the second stop finds
        // no such cue and the update below starts two players, not three.
        EXPECT_EQ(UxPortStop(0, c, 0), 0);
        EXPECT_EQ(UxPortStop(0, c, 0), kUxErrorNoSuchCue);
        UxUpdate();
        UxPort* port = UxGetPort(0);
        ASSERT_NE(port->FindPlayer(a), nullptr);
        ASSERT_NE(port->FindPlayer(b), nullptr);
        EXPECT_EQ(port->FindPlayer(c), nullptr);
        // The queue is taken from its newest end: b gets number 0 and a number 1, the reverse of
        // the order they were requested in.
        EXPECT_EQ(port->FindPlayer(b)->tag, 0x70000000u);  // started first
        EXPECT_EQ(port->FindPlayer(a)->tag, 0x70000001u);
        EXPECT_EQ(port->GetActiveCount(), 2);
        EXPECT_EQ(UxPortCountVoices(0), 2);
        EXPECT_EQ(UxCountBusyVoices(), 2);
        UxPortStop(0, a, 0);
        UxPortStop(0, b, 0);
        UxUpdate();
        EXPECT_EQ(port->GetActiveCount(), 0);

        // 33 requests in one frame: the oldest finds no free player slot.
        int32_t oldest = 0;
        for (int i = 0; i < 33; ++i) {
            const int32_t s = UxPortRequest(0, 1, &p);
            // Keeps the first handle. Since the newest requests start first, the 32 later ones
            // fill the slots and this one is left over.
            oldest = oldest ? oldest : s;
        }
        testing::internal::CaptureStdout();
        UxUpdate();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "UxPort error: Cannot sndp player create. port = 0, cue id = 1\n");
        // A request that couldn't be started is dropped, not queued for the next frame, so its
        // status reads 0 at once.
        EXPECT_EQ(UxPortGetStatus(0, oldest), 0);
        YqFree(data);
    });
}

TEST_F(UxPorts, OneShotStatusVolumeAndPan) {
    scenario([&] {
        void* data = uxtest::onHeap(bankBytes());
        const int32_t bank = UxBindBank(data, 0, -1);
        ASSERT_EQ(UxPortAddBank(1, bank), 0);
        UxPort* port = UxGetPort(1);

        // Keyed but not yet rendered: starting for three queries or updates, then finished.
        const UxCueParam p = cue(bank);
        const int32_t s = UxPortRequest(1, 1, &p);
        UxUpdate();  // started; its first check spends one of the three
        // Queries have a side effect here: each one spends part of the starting allowance, so the
        // third returns 0 without any update in between.
        EXPECT_EQ(UxPortGetStatus(1, s), 1);
        EXPECT_EQ(UxPortGetStatus(1, s), 1);
        EXPECT_EQ(UxPortGetStatus(1, s), 0);
        UxUpdate();
        EXPECT_EQ(port->FindPlayer(s), nullptr);
        EXPECT_EQ(UxPortGetStatus(1, s), 0);

        // Rendered by the player thread: sounding, with the port's volume applied.
        UxCueParam loud = cue(bank, -0.5f);
        loud.volume = 0.5f;
        const int32_t t = UxPortRequest(1, 0, &loud);  // program 0 loops
        UxUpdate();
        ASSERT_NE(port->FindPlayer(t), nullptr);
        // 0.5 * 127 = 63.5, cut to 63. The pan of -0.5 lands halfway between 0 and the centre at
        // 64.
        EXPECT_EQ(port->FindPlayer(t)->attr.volume, 63);
        EXPECT_EQ(port->FindPlayer(t)->attr.pan, 32);
        // The port number sits in bits 24 and up. The low part is 1 although the first player is
        // gone, so numbering goes on instead of reusing 0 straight away.
        EXPECT_EQ(port->FindPlayer(t)->tag, 0x71000001u);
        // 60 ms give the player thread time to render the note; without them the status would
        // still read as starting.
        sceKernelDelayThread(60000);
        UxUpdate();
        EXPECT_EQ(UxPortGetStatus(1, t), 2);
        EXPECT_EQ(UxPortSetCueVolume(1, t, 1.0f), 0);
        EXPECT_EQ(UxPortSetVolume(1, 0.5f), 0);
        EXPECT_EQ(UxPortSetCuePan(1, 999, 0.0f), kUxErrorNoSuchCue);
        UxUpdate();
        // The update has passed on the volume changes made above, so no level change is left
        // waiting.
        EXPECT_EQ(port->FindPlayer(t)->levelDirty, 0);
        // Stopped with tracking: released, still tracked until the release ends.
        EXPECT_EQ(UxPortStop(1, t, 1), 0);
        EXPECT_NE(port->FindPlayer(t)->note, -1);
        UxUpdate();
        EXPECT_EQ(UxPortGetStatus(1, t), 2);
        sceKernelDelayThread(200000);
        UxUpdate();
        EXPECT_EQ(port->FindPlayer(t), nullptr);
        YqFree(data);
    });
}

TEST_F(UxPorts, PanBytesFromValueAndDirection) {
    scenario([&] {
        void* data = uxtest::onHeap(bankBytes());
        const int32_t bank = UxBindBank(data, 0, -1);
        ASSERT_EQ(UxPortAddBank(2, bank), 0);
        // Values beyond 1 clamp, so 5.0 gives 127. A direction counts by its sine: 30 degrees acts
        // as 0.5 and gives 95, where a linear 30/90 would give about 85. The row with pan 0.9 and
        // direction 0 stays at 64 because kind 2 ignores the pan value.
        const struct {
            int32_t kind;
            float pan, direction;
            int pan8;
        } cases[] = {{1, -1.0f, 0, 0},  {1, 0.0f, 0, 64},  {1, 1.0f, 0, 127},
                     {1, -0.5f, 0, 32}, {1, 5.0f, 0, 127}, {2, 0.0f, 90, 127},
                     {2, 0.0f, -90, 0}, {2, 0.9f, 0, 64},  {2, 0.0f, 30, 95}};
        for (const auto& c : cases) {
            UxCueParam p = cue(bank, c.pan);
            p.panKind = c.kind;
            p.direction = c.direction;
            const int32_t s = UxPortRequest(2, 0, &p);
            UxUpdate();
            const UxPlayerSlot* slot = UxGetPort(2)->FindPlayer(s);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->attr.pan, c.pan8) << c.kind << " " << c.pan << " " << c.direction;
            // Each row is stopped and updated away before the next starts, so the looping notes
            // don't pile up on the port.
            UxPortStop(2, s, 0);
            UxUpdate();
        }
        YqFree(data);
    });
}

TEST_F(UxPorts, SequenceBankPlaysOnThePort) {
    scenario([&] {
        void* data = uxtest::onHeap(bankBytes(true));
        const int32_t bank = UxBindBank(data, 0, 1);
        ASSERT_GT(bank, 0);
        ASSERT_NE(UxGetBankRegistry()->Find(bank)->sequenceId, -1);
        ASSERT_EQ(UxPortAddBank(3, bank), 0);
        const UxCueParam p = cue(bank);
        const int32_t s = UxPortRequest(3, 0, &p);
        UxUpdate();
        UxPort* port = UxGetPort(3);
        // For a bank with a sequence, the request plays that sequence, and the port holds its id
        // while it runs.
        EXPECT_EQ(port->GetSequenceId(), UxGetBankRegistry()->Find(bank)->sequenceId);
        // A sequence reports 2 straight after the update that starts it, unlike a single note,
        // which first reads 1 until it has been rendered.
        EXPECT_EQ(UxPortGetStatus(3, s), 2);
        sceKernelDelayThread(100000);
        EXPECT_EQ(UxPortCountVoices(3), 1);
        EXPECT_EQ(UxPortStop(3, s, 0), 0);
        // The port lets go of the sequence inside the stop call itself; the player slot goes only
        // with the next update.
        EXPECT_EQ(port->GetSequenceId(), -1);
        UxUpdate();
        EXPECT_EQ(port->FindPlayer(s), nullptr);
        EXPECT_EQ(UxPortRemoveBank(3, bank), 0);
        // The bank is still bound, but once off the port's list it can't be requested there.
        EXPECT_EQ(UxPortRequest(3, 0, &p), 0);
        YqFree(data);
    });
}

}  // namespace
