#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/SmfSequence.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/tests/AudioTestUtil.h"

namespace {

constexpr uint32_t kHeaderAddr = guest::kUserBase;
constexpr uint32_t kBodyAddr = guest::kUserBase + 0x10000;
constexpr uint32_t kSmfAddr = guest::kUserBase + 0x20000;

class SoundSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetAudio();
        ASSERT_EQ(sceSsInit(32, 256), 0);
        auto bank = audiotest::twoProgramBank();
        header = audiotest::toGuest(kHeaderAddr, bank.header());
        body = audiotest::toGuest(kBodyAddr, bank.body());
        sd = sceSsBindSoundData(&work, header, body);
        ASSERT_GE(sd, 0);
        ASSERT_EQ(work.id, sd);
    }
    void TearDown() override { host::resetAudio(); }

    // Renders `grains` grains and returns the left channel.
    std::vector<int> render(int grains) {
        std::vector<int> left;
        int16_t buf[512];
        for (int g = 0; g < grains; ++g) {
            EXPECT_EQ(sceSsSynthesis(buf), 0);
            for (int i = 0; i < 256; ++i) {
                left.push_back(buf[2 * i]);
            }
        }
        return left;
    }

    void* header = nullptr;
    void* body = nullptr;
    SceSsSoundDataWork work{};
    int sd = -1;
};

}  // namespace

TEST_F(SoundSequenceTest, OneShotNoteStatusFollowsKeyOnRenderAndRelease) {
    const SceSsNoteAttr attr{127, 64, {0, 0}};
    const int h = sceSsNoteOn(sd, 0, 60, 0x70000001, &attr);
    ASSERT_GE(h, 0);
    ASSERT_LT(h, 32);
    EXPECT_EQ(sceSsNoteGetStatus(h), 1);
    EXPECT_EQ(sceSsVoiceIsBusy(h), 1);
    auto held = render(4);
    EXPECT_EQ(held[100], 16383);
    EXPECT_EQ(sceSsNoteGetStatus(h), 3);
    EXPECT_EQ(sceSsNoteOffByTag(0x70000002), 0);
    EXPECT_EQ(sceSsNoteOffByTag(0x70000001), 1);
    EXPECT_EQ(sceSsNoteGetStatus(h), 7);
    // The release (2048 samples) ends within 8 grains; then the voice is free and silent.
    auto rel = render(10);
    EXPECT_GT(rel[0], 16000);
    for (size_t i = 2048; i < rel.size(); ++i) {
        ASSERT_EQ(rel[i], 0) << i;
    }
    EXPECT_EQ(sceSsNoteGetStatus(h), 0);
    EXPECT_NE(sceSasGetEndFlag() & (1u << h), 0u);

    // Volume halves the output; a one-shot wave ends by itself after 280 samples.
    const int h2 = sceSsNoteOn(sd, 1, 72, 0, nullptr);
    ASSERT_GE(h2, 0);
    EXPECT_EQ(sceSsNoteSetVolume(h2, 64), 0);
    auto shot = render(2);
    EXPECT_NEAR(shot[100], 16383 * 64 / 127, 2);
    EXPECT_EQ(shot[300], 0);
    EXPECT_EQ(sceSsNoteGetStatus(h2), 0);
}

TEST_F(SoundSequenceTest, ProgramNoteWordSitsWhereSoundEffectCallersReadIt) {
    // Callers find the note of program p at header[word 0x14] + 0x20 + 96 * p + 0x30.
    const auto* h = static_cast<const uint8_t*>(header);
    uint32_t table;
    std::memcpy(&table, h + 0x14, 4);
    uint32_t note;
    std::memcpy(&note, h + table + 0x20 + 96 * 1 + 0x30, 4);
    EXPECT_EQ(note, 72u);
}

TEST_F(SoundSequenceTest, NoteOnErrors) {
    EXPECT_EQ(sceSsNoteOn(sd + 1, 0, 60, 0, nullptr), kErrorSsInvalidId);
    EXPECT_EQ(sceSsNoteOn(sd, 5, 60, 0, nullptr), kErrorSsNoTone);
    EXPECT_EQ(sceSsNoteOn(sd, 0, 128, 0, nullptr), kErrorSsInvalidArgument);
    EXPECT_EQ(sceSsNoteGetStatus(32), kErrorSsInvalidHandle);
    const SceSsEffectParam badType{1, 8, 0, 0, 0, 0, 0, 0};
    const SceSsEffectParam badDelay{2, 0, 128, 0, 0, 0, 0, 0};
    const SceSsEffectParam startup{15, -1, 0, 0, 4096, 4096, 1, 0};
    EXPECT_EQ(sceSsSetEffect(&badType), kErrorSsInvalidArgument);
    EXPECT_EQ(sceSsSetEffect(&badDelay), kErrorSsInvalidArgument);
    EXPECT_EQ(sceSsSetEffect(&startup), 0);
    EXPECT_EQ(sceSsSetEffect(nullptr), kErrorSsInvalidArgument);
    EXPECT_EQ(sceSsUnbindSoundData(sd), 0);
    EXPECT_EQ(sceSsNoteOn(sd, 0, 60, 0, nullptr), kErrorSsInvalidId);
}

TEST_F(SoundSequenceTest, EffectRecordAppliesOnlyItsFlaggedSettings) {
    // A looping tone with an effect send: with the dry path off and the wet on, it is heard
    // only after the effect's delay.
    host::SoundBankBuilder b;
    host::SsToneRecord t = audiotest::tone(b.addWave(audiotest::constantWave(2, true)), 32, true);
    t.effect = 1;
    b.addProgram(b.addTone(t), 1, 60);
    const int fx = sceSsBindSoundData(nullptr, audiotest::toGuest(kHeaderAddr + 0x8000, b.header()),
                                      audiotest::toGuest(kBodyAddr + 0x8000, b.body()));
    ASSERT_GE(fx, 0);
    const SceSsEffectParam wetOnly{15, 0, 0, 0, 4096, 4096, 0, 1};
    ASSERT_EQ(sceSsSetEffect(&wetOnly), 0);
    const host::Reverb& rv = host::voiceCore().reverb();
    const int delay = rv.delaySamples();
    ASSERT_GT(delay, 0);
    ASSERT_LT(delay, 256 * 16);
    ASSERT_GE(sceSsNoteOn(fx, 0, 60, 1, nullptr), 0);
    auto out = render(20);
    for (int i = 0; i < delay; ++i)
        ASSERT_EQ(out[size_t(i)], 0) << i;
    EXPECT_EQ(out[size_t(delay) + 300], 16383);

    // Volumes only: type and switches stay, the wet output goes silent.
    const SceSsEffectParam mute{4, 5, 100, 100, 0, 0, 1, 1};
    ASSERT_EQ(sceSsSetEffect(&mute), 0);
    EXPECT_EQ(rv.type(), 0);
    EXPECT_EQ(rv.delaySamples(), delay);
    EXPECT_FALSE(rv.dry());
    for (int v : render(4))
        ASSERT_EQ(v, 0);
    // Switches only: the dry path comes back at once.
    const SceSsEffectParam dry{8, -1, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(sceSsSetEffect(&dry), 0);
    EXPECT_EQ(rv.type(), 0);
    EXPECT_EQ(render(1)[10], 16383);
}

TEST_F(SoundSequenceTest, SequencePlaysItsNotesOnTimeAndEnds) {
    SceSsSMFWork smfWork{};
    const int seq =
        sceSsSMFBind(&smfWork, audiotest::toGuest(kSmfAddr, audiotest::halfSecondNote()), sd);
    ASSERT_GE(seq, 0);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 0);
    ASSERT_EQ(sceSsSMFPlay(seq, 127, 64, 127, 64, 1), 0);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 1);
    // The note sounds (channel default volume 100) until sample 22050, then releases.
    auto out = render(10);
    const int level = 16383 * 100 / 127;
    EXPECT_NEAR(out[1000], level, 2);
    EXPECT_NE(sceSsSMFGetVoiceMask(seq), 0u);
    EXPECT_EQ(sceSsChannelGetVoiceMask(seq, 0), sceSsSMFGetVoiceMask(seq));
    EXPECT_EQ(sceSsChannelGetVoiceMask(seq, 1), 0u);
    EXPECT_EQ(sceSsChannelGetSoundData(seq, 0), sd);
    const auto more = render(90);
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_NEAR(out[22049], level, 2);
    EXPECT_LT(out[22050 + 100], level - 200);
    for (size_t i = 22050 + 2048; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << i;
    }
    EXPECT_EQ(sceSsSMFGetVoiceMask(seq), 0u);
    // The track ends at 44100 samples: still playing after 172 grains, stopped after 173.
    render(72);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 1);
    render(1);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 0);

    // Endless: the note comes back after each second.
    ASSERT_EQ(sceSsSMFPlay(seq, 127, 64, 0, 0, SCE_SS_LOOP_ENDLESS), 0);
    auto loop = render(200);
    EXPECT_NEAR(loop[44100 + 1000], level, 2);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 1);
    EXPECT_EQ(sceSsSMFSetVolume(seq, 0), 0);
    EXPECT_EQ(sceSsSMFGetVolume(seq), 0);
    EXPECT_EQ(render(1)[0], 0);
    EXPECT_EQ(sceSsSMFStop(seq), 0);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 0);
    EXPECT_EQ(sceSsSMFUnbind(seq), 0);
    EXPECT_EQ(sceSsSMFGetStatus(seq), kErrorSsInvalidId);
}

TEST_F(SoundSequenceTest, CorruptOrUnknownBanksAreRefused) {
    const auto good = audiotest::twoProgramBank();
    struct Case {
        const char* name;
        size_t offset;  // byte of the header to overwrite
        uint32_t value;
        int expected;
    };
    const size_t prog = sizeof(host::SsProgramHeader);
    const size_t tone = prog + sizeof(host::SsSectionHeader) + 2 * sizeof(host::SsProgramRecord);
    const size_t tone0 = tone + sizeof(host::SsSectionHeader);
    const Case cases[] = {
        {"magic", 0, 0x12345678, kErrorSsUnknownData},
        {"version", 12, 2, kErrorSsUnknownData},
        {"header size beyond memory", 4, 0x7FFFFFFF, kErrorSsCorruptData},
        {"body size beyond memory", 8, 0x7FFFFFFF, kErrorSsCorruptData},
        {"program section outside", 0x14, 0x10000, kErrorSsCorruptData},
        {"program section magic", prog, 0x474F5250 + 1, kErrorSsCorruptData},
        {"program count too large", prog + 8, 1000, kErrorSsCorruptData},
        {"program record size", prog + 12, 95, kErrorSsCorruptData},
        {"program tones beyond table", prog + 32 + 4, 3, kErrorSsCorruptData},
        {"tone section outside", 0x10, 0xFFFFFFF0, kErrorSsCorruptData},
        {"wave beyond body", tone0 + 8, 0x1000, kErrorSsCorruptData},
        {"wave size not whole blocks", tone0 + 12, 17, kErrorSsCorruptData},
        {"key range reversed", tone0, 0x0000107F, kErrorSsCorruptData},
    };
    for (const Case& c : cases) {
        auto bytes = good.header();
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        void* h = audiotest::toGuest(kHeaderAddr, bytes);
        EXPECT_EQ(sceSsBindSoundData(nullptr, h, body), c.expected) << c.name;
    }
    // A header that runs past the end of memory.
    auto bytes = good.header();
    const uint32_t tail = guest::kMainEnd - 40;
    std::memcpy(guest::toHost(tail), bytes.data(), 40);
    EXPECT_EQ(sceSsBindSoundData(nullptr, guest::toHost(tail), body), kErrorSsCorruptData);
    EXPECT_EQ(sceSsBindSoundData(nullptr, nullptr, body), kErrorSsInvalidArgument);
}

TEST_F(SoundSequenceTest, CorruptSequencesAreRefused) {
    auto good = audiotest::halfSecondNote();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int expected;
    };
    auto longTrack = good;
    longTrack[18] = 0x7F;  // track length far beyond the data
    auto smpte = good;
    smpte[12] = 0xE7;
    const Case cases[] = {
        {"not a midi file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         kErrorSsUnknownData},
        {"track length", longTrack, kErrorSsCorruptData},
        {"smpte division", smpte, kErrorSsCorruptData},
        {"running status without status", audiotest::smf({0x00, 0x3C, 0x40}), kErrorSsCorruptData},
        {"truncated event", audiotest::smf({0x00, 0x90, 0x3C}), kErrorSsCorruptData},
        {"endless delta", audiotest::smf({0xFF, 0xFF, 0xFF, 0xFF, 0x00}), kErrorSsCorruptData},
    };
    for (const Case& c : cases) {
        // Fill the rest with zeros so a bad length meets the end of the data, not old bytes.
        std::memset(guest::toHost(kSmfAddr), 0, 0x1000);
        void* p = audiotest::toGuest(kSmfAddr, c.data);
        EXPECT_EQ(sceSsSMFBind(nullptr, p, sd), c.expected) << c.name;
    }
    EXPECT_EQ(sceSsSMFBind(nullptr, audiotest::toGuest(kSmfAddr, good), sd + 5), kErrorSsInvalidId);
}

TEST_F(SoundSequenceTest, NotePitchFollowsTheRootKey) {
    // Program 1 is a 280-sample one-shot with root key 60: an octave up plays it in 140
    // samples, an octave down in 560, a semitone up (pitch 4339) in 265.
    struct Case {
        int note;
        size_t lastSounding;
    };
    const Case cases[] = {{60, 279}, {72, 139}, {48, 559}, {61, 264}};
    for (const Case& c : cases) {
        const int h = sceSsNoteOn(sd, 1, c.note, 0, nullptr);
        ASSERT_GE(h, 0);
        const auto out = render(3);
        EXPECT_NE(out[c.lastSounding], 0) << c.note;
        EXPECT_EQ(out[c.lastSounding + 1], 0) << c.note;
        EXPECT_EQ(sceSsNoteGetStatus(h), 0);
    }
}

TEST_F(SoundSequenceTest, VoicesAreStolenOldestReleasedFirst) {
    ASSERT_EQ(sceSsInit(3, 256), 0);
    sd = sceSsBindSoundData(nullptr, header, body);
    ASSERT_GE(sd, 0);
    const int a = sceSsNoteOn(sd, 0, 60, 1, nullptr);
    const int b = sceSsNoteOn(sd, 0, 62, 2, nullptr);
    const int c = sceSsNoteOn(sd, 0, 64, 3, nullptr);
    EXPECT_EQ((1 << a) | (1 << b) | (1 << c), 7);
    render(1);
    // All busy: a released note goes first, else the oldest.
    sceSsNoteOffByTag(2);
    EXPECT_EQ(sceSsNoteOn(sd, 0, 65, 4, nullptr), b);
    EXPECT_EQ(sceSsNoteOn(sd, 0, 67, 5, nullptr), a);
    EXPECT_EQ(sceSsNoteGetStatus(a), 1);
    EXPECT_EQ(sceSsNoteOffByTag(1), 0);  // the stolen note is gone
}

TEST_F(SoundSequenceTest, ChannelCallsSilenceASequence) {
    const int seq =
        sceSsSMFBind(nullptr, audiotest::toGuest(kSmfAddr, audiotest::halfSecondNote()), sd);
    ASSERT_EQ(sceSsSMFPlay(seq, 127, 64, 127, 64, SCE_SS_LOOP_ENDLESS), 0);
    render(4);
    EXPECT_EQ(sceSsChannelNoteOff(seq, 0, 61), 0);
    EXPECT_EQ(sceSsChannelNoteOff(seq, 0, 60), 1);
    EXPECT_EQ(sceSsChannelRelease(seq, 0, 1), 1);  // the releasing note stops at once
    EXPECT_EQ(sceSsSMFGetVoiceMask(seq), 0u);
    EXPECT_EQ(render(1)[0], 0);
    EXPECT_EQ(sceSsChannelGetSoundData(seq, 16), kErrorSsInvalidId);
    // Unbinding the sound data stops the sequence and refuses to play it again.
    EXPECT_EQ(sceSsUnbindSoundData(sd), 0);
    EXPECT_EQ(sceSsSMFGetStatus(seq), 0);
    EXPECT_EQ(sceSsSMFPlay(seq, 127, 64, 0, 0, 1), kErrorSsInvalidId);
}

TEST_F(SoundSequenceTest, LoopMarkersRepeatTheSection) {
    // Intro note (velocity 40) on ticks 0-48; "loopStart" at 96; section note (127) on 96-144;
    // tempo halves at 144; "loopEnd" at 192; closing note (80) on 192-240; end at 288. At 96
    // ticks a second, 48 ticks are 11025 samples at the first tempo and 22050 at the second.
    const auto text = [](std::vector<uint8_t>& t, uint8_t delta, const char* s) {
        t.insert(t.end(), {delta, 0xFF, 0x06, static_cast<uint8_t>(std::strlen(s))});
        t.insert(t.end(), s, s + std::strlen(s));
    };
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000
                                  0x00, 0x90, 60,   40,   0x30, 0x80, 60,   0};
    text(track, 0x30, "loopStart");
    track.insert(track.end(), {0x00, 0x90, 60, 127, 0x30, 0x80, 60, 0,      // section note
                               0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});  // 1000000
    text(track, 0x30, "loopEnd");
    track.insert(track.end(), {0x00, 0x90, 60, 80, 0x30, 0x80, 60, 0, 0x30, 0xFF, 0x01, 0x00});
    SceSsSMFWork smfWork{};
    const int seq = sceSsSMFBind(&smfWork, audiotest::toGuest(kSmfAddr, audiotest::smf(track)), sd);
    ASSERT_GE(seq, 0);

    // Output of a note of velocity `vel` on a channel at volume 100.
    const auto level = [](int vel) {
        const int full = (vel * 100 / 127) * SCE_SAS_VOLUME_MAX / 127;
        return (16383 * full) >> 12;
    };
    // Three passes: the section starts at 22050, 55125 and 88200 (the tempo is back to the
    // first at each start); the closing note follows at 121275; the end is at 165375.
    ASSERT_EQ(sceSsSMFPlay(seq, 127, 64, 0, 0, 3), 0);
    auto out = render(700);
    struct Probe {
        int sample, vel;
    };
    const Probe probes[] = {{5000, 40},   {16000, 0},   {27000, 127}, {40000, 0},
                            {60000, 127}, {69500, 0},   {93000, 127}, {110000, 0},
                            {126000, 80}, {140000, 80}, {150000, 0},  {170000, 0}};
    for (const Probe& p : probes) {
        EXPECT_NEAR(out[p.sample], p.vel ? level(p.vel) : 0, 2) << p.sample;
    }
    EXPECT_EQ(sceSsSMFGetStatus(seq), 0);

    // Endless: the section comes back for ever and the closing note never plays.
    ASSERT_EQ(sceSsSMFPlay(seq, 127, 64, 0, 0, SCE_SS_LOOP_ENDLESS), 0);
    out = render(700);
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_NEAR(out[27000 + 33075 * pass], level(127), 2) << pass;
        EXPECT_EQ(out[40000 + 33075 * pass], 0) << pass;
    }
    EXPECT_EQ(sceSsSMFGetStatus(seq), 1);
}

// A file's own size bounds every read of it: a track declared longer than the file is corrupt
// even when the memory after the file would complete it.
TEST_F(SoundSequenceTest, BindingIsBoundedByTheDataSize) {
    // 94 bytes: the header, then a track that declares 2 MiB and holds 72 bytes of events.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6,    0,    0,    0,
                                 1,   0,   96,  'M', 'T', 'r', 'k', 0x00, 0x20, 0x00, 0x00};
    file.resize(94);
    for (size_t i = 22; i + 4 <= 94; i += 4) {
        file[i] = 0x00;  // delta 0, a note on at velocity 0
        file[i + 1] = 0x90;
        file[i + 2] = 60;
        file[i + 3] = 0;
    }
    ASSERT_EQ(file.size(), 94u);
    // What follows in memory would let a reader that ignores the size go on to 2 MiB.
    std::vector<uint8_t> memory(file);
    memory.resize(22 + 0x200000, 0);
    for (size_t i = 94; i + 4 <= memory.size(); i += 4) {
        memory[i] = 0x00;
        memory[i + 1] = 0x90;
        memory[i + 2] = 60;
        memory[i + 3] = 0;
    }
    const uint32_t end = 22 + 0x200000;
    memory[end - 4] = 0x00;
    memory[end - 3] = 0xFF;
    memory[end - 2] = 0x2F;
    memory[end - 1] = 0x00;
    void* smf = audiotest::toGuest(kSmfAddr, memory);

    struct Case {
        SceSize size;
        int result;  // < 0: the code, else a sequence id is expected
    };
    const Case cases[] = {
        {94, kErrorSsCorruptData},
        {13, kErrorSsUnknownData},
        {end - 1, kErrorSsCorruptData},
        {end, 0},
    };
    for (const Case& c : cases) {
        const int id = sceSsSMFBind(nullptr, smf, sd, c.size);
        if (c.result < 0) {
            EXPECT_EQ(id, c.result) << c.size;
        } else {
            EXPECT_GE(id, 0) << c.size;
            sceSsSMFUnbind(id);
        }
    }

    // The bank's header and body are bounded by their sizes too.
    auto bank = audiotest::twoProgramBank();
    const auto h = bank.header();
    const auto b = bank.body();
    struct BankCase {
        SceSize headerSize, bodySize;
        int result;
    };
    const BankCase banks[] = {
        {static_cast<SceSize>(h.size()), static_cast<SceSize>(b.size()), 0},
        {static_cast<SceSize>(h.size() - 1), static_cast<SceSize>(b.size()), kErrorSsCorruptData},
        {static_cast<SceSize>(h.size()), static_cast<SceSize>(b.size() - 16), kErrorSsCorruptData},
    };
    for (const BankCase& c : banks) {
        SceSsSoundDataWork w{};
        const int id = sceSsBindSoundData(&w, header, body, c.headerSize, c.bodySize);
        if (c.result < 0) {
            EXPECT_EQ(id, c.result) << c.headerSize << " " << c.bodySize;
        } else {
            EXPECT_GE(id, 0);
            sceSsUnbindSoundData(id);
        }
    }
}
