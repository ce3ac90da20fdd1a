// The sound sequence library (sceSs*): bound sound data and sequences, one-shot notes and
// sequence playback on the module's voice core.
#include "platform/audio/SoundSequence.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioInternal.h"
#include "platform/audio/Sas.h"
#include "platform/audio/SmfSequence.h"
#include "platform/audio/SoundBank.h"
#include "platform/base/HostAllocator.h"
#include "platform/mem/GuestMemory.h"

namespace host {

namespace {

// A slot whose index is the sound data id. Voices keep pointers to tones inside the bank, so they
// must be stopped and forgotten before the slot is cleared.
struct SoundData {
    bool used = false;
    SoundBank bank;
};

// Controller state of one sequence channel. sceSsSMFPlay restores these defaults, but a loop does
// not, so a later pass starts with whatever the previous one left.
struct Channel {
    int program = 0;
    int volume = 100;
    int expression = 127;
    int pan = 64;
    int bendCents = 0;
};

// A bound sequence and its play position. `next` indexes the first event not yet handled, and
// loopsLeft counts the current pass too. sdId becomes -1 when the sound data is unbound; `playing`
// must then be false, since channelEvent indexes the sound data without a check.
struct Sequence {
    bool used = false;
    int sdId = -1;
    SmfSequence smf;
    bool playing = false;
    int volume = 127;
    int pan = 64;
    int loopsLeft = 1;
    size_t next = 0;
    uint64_t tick = 0;
    int64_t acc = 0;  // fraction of a tick, in 1/(tempo * 44100)
    uint32_t tempo = 500000;
    Channel ch[SCE_SS_CHANNELS];
};

enum class Owner : uint8_t { None, Note, Sequence };

// What the library knows about the voice of the same index in the voice core. The record outlives
// the sound, so code that wants live notes must also ask the core whether the voice is sounding. A
// lower serial means an earlier start.
struct VoiceInfo {
    Owner owner = Owner::None;
    int sdId = -1;
    int seq = -1;
    int channel = 0;
    int note = 0;
    int program = 0;
    uint32_t tag = 0;
    const SsToneRecord* tone = nullptr;
    int velocity = 127;  // note volume for one-shots
    int pan = 64;        // note pan for one-shots
    bool rendered = false;
    bool released = false;
    uint64_t serial = 0;
};

struct SsState {
    bool initialised = false;
    int voices = SCE_SAS_VOICE_MAX;
    int grain = 256;
    SoundData data[SCE_SS_SOUND_DATA_MAX];
    Sequence seqs[SCE_SS_SEQUENCE_MAX];
    VoiceInfo info[SCE_SAS_VOICE_MAX];
    uint64_t serial = 0;
    HostVector<int32_t> acc;
};

SsState& ss() {
    // Built once in host-allocated storage and reached through a pointer, so no static destructor
    // runs; resetSoundSequence rebuilds the object at the same address.
    static SsState* s = ::new (hostAlloc(sizeof(SsState), alignof(SsState))) SsState;
    return *s;
}

// Bytes readable from `p`: bounded by the guest arena's region for guest memory; host memory
// (the host's own callers) is trusted up to the cap.
size_t regionBytes(const void* p) {
    constexpr size_t kCap = size_t{64} << 20;
    if (!p || !guest::contains(p, 1)) {
        return p ? kCap : 0;
    }
    if (guest::contains(p, kCap)) {
        return kCap;
    }
    // Binary search that keeps `lo` bytes inside the region and `hi` bytes outside it, ending when
    // they are neighbours. Both ends hold at the start because of the two checks above.
    size_t lo = 1, hi = kCap;
    while (lo + 1 < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        (guest::contains(p, mid) ? lo : hi) = mid;
    }
    return lo;
}

// Bytes a reader may take from `p`: the caller's `size` when given (never past the region).
size_t availableBytes(const void* p, SceSize size) {
    const size_t region = regionBytes(p);
    return size == 0 ? region : std::min<size_t>(size, region);
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero:
// floorDiv(-50, 100) is -1, leaving computePitch a remainder of 50, not -50.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// 2^(i/12) in 1/65536.
constexpr int64_t kSemitone[13] = {65536, 69433,  73562,  77936,  82570,  87480, 92682,
                                   98193, 104032, 110218, 116772, 123715, 131072};

// Converts the distance from the root key into a voice pitch, where 4096 plays at 44100 Hz. The
// cents split into octave, semitone and remainder; the table gives the semitone, interpolated by
// the remainder, and the octave is a shift. One semitone up at 44100 Hz gives 4096 * 69433 / 65536
// = 4339; 50 cents down gives octave -1, index 11, remainder 50 and pitch 3981.
int computePitch(const SsToneRecord& t, int note, int bendCents) {
    const int64_t rate = t.sampleRate ? t.sampleRate : 44100;
    const int cents = (note - t.rootKey) * 100 + t.fineTune + bendCents;
    const int semis = floorDiv(cents, 100);
    const int rem = cents - semis * 100;
    const int oct = floorDiv(semis, 12);
    const int idx = semis - oct * 12;
    const int64_t f = kSemitone[idx] + (kSemitone[idx + 1] - kSemitone[idx]) * rem / 100;
    int64_t p = 4096 * rate * f / 44100;
    // Very large octaves are settled before shifting, as the shift would overflow 64 bits; very
    // low ones become 0 and are then raised to the minimum of 1.
    if (oct > 16) {
        return SCE_SAS_PITCH_MAX;
    }
    p = oct >= 0 ? p << oct : (oct < -40 ? 0 : p >> -oct);
    return static_cast<int>(std::clamp<int64_t>(p >> 16, 1, SCE_SAS_PITCH_MAX));
}

bool validSd(int id) {
    return id >= 0 && id < SCE_SS_SOUND_DATA_MAX && ss().data[id].used;
}
bool validSeq(int id) {
    return id >= 0 && id < SCE_SS_SEQUENCE_MAX && ss().seqs[id].used;
}
// Checks against the voice count given to sceSsInit, not the size of the info array.
bool validVoice(int v) {
    return v >= 0 && v < ss().voices;
}

// Recomputes a voice's left and right levels from its stored settings, so it can be called again
// after a change to any of them. Volumes multiply on a 0 to 127 scale: velocity 127, program 127
// and tone 64 give 64, and a sequence channel at 100 with the rest full brings that to 50.
void applyVolume(int v) {
    VoiceInfo& vi = ss().info[v];
    if (vi.owner == Owner::None || !vi.tone || !validSd(vi.sdId)) {
        return;
    }
    const SsProgramRecord* prog = ss().data[vi.sdId].bank.program(vi.program);
    const int64_t progVol = prog ? prog->volume : 127;
    const int progPan = prog ? prog->pan : 64;
    int64_t vol = int64_t{vi.velocity} * progVol * vi.tone->volume / (127 * 127);
    // Pans add as offsets from the centre, 64, so a centred stage changes nothing; the sum is
    // clamped only at the end.
    int pan = vi.pan + (progPan - 64) + (vi.tone->pan - 64);
    if (vi.owner == Owner::Sequence) {
        const Sequence& s = ss().seqs[vi.seq];
        const Channel& c = s.ch[vi.channel];
        vol = vol * c.volume * c.expression * s.volume / (int64_t{127} * 127 * 127);
        pan += (c.pan - 64) + (s.pan - 64);
    }
    vol = std::clamp<int64_t>(vol, 0, 127);
    pan = std::clamp(pan, 0, 127);
    const int full = static_cast<int>(vol * SCE_SAS_VOLUME_MAX / 127);
    // Only the side opposite the pan is lowered. The divisors differ because there are 63 steps
    // from the centre up to 127 but 64 down to 0, and both ends must reach silence.
    const int left = pan <= 64 ? full : full * (127 - pan) / 63;
    const int right = pan >= 64 ? full : full * pan / 64;
    const bool effect = vi.tone->effect != 0;
    voiceCore().setVolume(v, left, right, effect ? left : 0, effect ? right : 0);
}

void applyPitch(int v) {
    VoiceInfo& vi = ss().info[v];
    if (!vi.tone) {
        return;
    }
    const int bend = vi.owner == Owner::Sequence ? ss().seqs[vi.seq].ch[vi.channel].bendCents : 0;
    voiceCore().setPitch(v, computePitch(*vi.tone, vi.note, bend));
}

// A free voice, else the oldest released one, else the oldest.
int allocVoice() {
    SsState& s = ss();
    VoiceCore& core = voiceCore();
    int best = -1;
    for (int v = 0; v < s.voices; ++v) {
        if (!core.sounding(v)) {
            return v;
        }
    }
    // The first pass considers only released voices, the second any voice; the lowest serial wins.
    // There is at least one voice, so a choice is always made.
    for (int pass = 0; pass < 2 && best < 0; ++pass) {
        for (int v = 0; v < s.voices; ++v) {
            const bool released = s.info[v].released || core.released(v);
            if ((pass == 1 || released) && (best < 0 || s.info[v].serial < s.info[best].serial)) {
                best = v;
            }
        }
    }
    core.stop(best);
    return best;
}

// Claims a voice and starts it with `setup`, which needs a valid sdId and a tone from that bank.
// The voice index returned also serves as the note handle.
int startVoice(const VoiceInfo& setup) {
    const int v = allocVoice();
    SsState& s = ss();
    VoiceInfo& vi = s.info[v];
    // Copying the setup clears the previous note's rendered and released marks. It must come
    // before applyPitch and applyVolume, which read this record, and before the serial is set,
    // which it would overwrite.
    vi = setup;
    vi.serial = ++s.serial;
    const SoundBank& bank = s.data[vi.sdId].bank;
    VoiceCore& core = voiceCore();
    core.setWave(v, bank.wave(*vi.tone), static_cast<int>(vi.tone->waveSize),
                 (vi.tone->flags & kSsToneLoop) != 0);
    core.setAdsr(v, vi.tone->adsr1, vi.tone->adsr2);
    applyPitch(v);
    applyVolume(v);
    // Keyed on last, so the note begins with its own wave, envelope, pitch and volume.
    core.keyOn(v);
    return v;
}

// Releases or cuts the sounding voices that `pred` accepts and returns how many were affected. A
// release skips voices already released, so repeating it returns 0; a stop also cuts those still
// fading.
template <class Pred>
int forVoices(Pred pred, bool stop) {
    int n = 0;
    for (int v = 0; v < ss().voices; ++v) {
        VoiceInfo& vi = ss().info[v];
        if (vi.owner != Owner::None && voiceCore().sounding(v) && pred(vi)) {
            if (stop) {
                voiceCore().stop(v);
            } else if (!vi.released) {
                voiceCore().keyOff(v);
            } else {
                continue;
            }
            vi.released = true;
            ++n;
        }
    }
    return n;
}

int releaseSequenceVoices(int seq, bool stop) {
    return forVoices(
        [seq](const VoiceInfo& vi) { return vi.owner == Owner::Sequence && vi.seq == seq; }, stop);
}

// Sets bit v for each sounding voice of the sequence, fading ones included; a negative channel
// matches all channels.
uint32_t voiceMask(int seq, int channel) {
    uint32_t mask = 0;
    for (int v = 0; v < ss().voices; ++v) {
        const VoiceInfo& vi = ss().info[v];
        if (vi.owner == Owner::Sequence && vi.seq == seq &&
            (channel < 0 || vi.channel == channel) && voiceCore().sounding(v)) {
            mask |= 1u << v;
        }
    }
    return mask;
}

// Applies one MIDI channel event. Controller and bend changes are stored in the channel for later
// notes and also pushed to its sounding voices.
void channelEvent(int id, Sequence& s, const SmfSequence::Event& e) {
    const int chan = e.status & 0x0F;
    Channel& c = s.ch[chan];
    auto each = [&](auto fn) {
        for (int v = 0; v < ss().voices; ++v) {
            const VoiceInfo& vi = ss().info[v];
            if (vi.owner == Owner::Sequence && vi.seq == id && vi.channel == chan &&
                voiceCore().sounding(v)) {
                fn(v);
            }
        }
    };
    switch (e.status & 0xF0) {
        case 0x90:
            // A note-on with velocity 0 is a note-off in MIDI and falls through to the release. A
            // note that no tone covers is skipped silently.
            if (e.data2 > 0) {
                const SsToneRecord* tone = ss().data[s.sdId].bank.findTone(c.program, e.data1);
                if (tone) {
                    VoiceInfo setup;
                    setup.owner = Owner::Sequence;
                    setup.sdId = s.sdId;
                    setup.seq = id;
                    setup.channel = chan;
                    setup.note = e.data1;
                    setup.program = c.program;
                    setup.tone = tone;
                    setup.velocity = e.data2;
                    startVoice(setup);
                }
                break;
            }
            [[fallthrough]];
        case 0x80:
            forVoices(
                [&](const VoiceInfo& vi) {
                    return vi.owner == Owner::Sequence && vi.seq == id && vi.channel == chan &&
                           vi.note == e.data1;
                },
                false);
            break;
        case 0xB0:
            switch (e.data1) {
                case 7:
                    c.volume = e.data2;
                    each(applyVolume);
                    break;
                case 10:
                    c.pan = e.data2;
                    each(applyVolume);
                    break;
                case 11:
                    c.expression = e.data2;
                    each(applyVolume);
                    break;
                case 120:
                    // All sound off cuts at once, with no release phase, unlike controller 123
                    // below.
                    each([](int v) { voiceCore().stop(v); });
                    break;
                case 121:
                    // Resets expression and bend only; channel volume, pan and program stay.
                    c.expression = 127;
                    c.bendCents = 0;
                    each(applyVolume);
                    each(applyPitch);
                    break;
                case 123:
                    each([](int v) {
                        voiceCore().keyOff(v);
                        ss().info[v].released = true;
                    });
                    break;
                default:
                    break;
            }
            break;
        case 0xC0:
            // Affects later notes only: sounding voices keep the program number they started with,
            // which applyVolume uses.
            c.program = e.data1;
            break;
        case 0xE0:
            // Joins two 7-bit halves into a value centred on 8192, for a range of two semitones
            // each way. Data bytes 0 and 96 give 12288, which is +100 cents.
            c.bendCents = ((e.data2 << 7 | e.data1) - 8192) * 200 / 8192;
            each(applyPitch);
            break;
        default:
            break;
    }
}

// Rewinds to tick 0 at the MIDI default tempo of 500000 microseconds per quarter note. Channels
// and loopsLeft are left alone, because the whole-sequence loop also comes through here.
void restartPosition(Sequence& s) {
    s.next = 0;
    s.tick = 0;
    s.acc = 0;
    s.tempo = 500000;
}

// True while the marked section still has passes to play.
bool sectionPending(const Sequence& s) {
    // With one pass left this is false, so the last pass runs on through the section's end to the
    // end of the sequence.
    return s.smf.hasLoop() && (s.loopsLeft == SCE_SS_LOOP_ENDLESS || s.loopsLeft > 1);
}

// Changes tempo without moving the position. The unit of `acc` depends on the tempo, so it is
// rescaled: half a tick stays half a tick. The old tempo is the divisor, so it must be non-zero
// and replaced last. The product can exceed 64 bits for large MIDI tempos, hence the wider type.
void setTempo(Sequence& s, uint32_t tempo) {
    const __int128 scaled = static_cast<__int128>(s.acc) * tempo / s.tempo;
    s.acc = static_cast<int64_t>(scaled);
    s.tempo = tempo;
}

// Back to the start of the marked section, keeping any ticks run past its end.
void jumpToSection(Sequence& s) {
    const SmfSequence& m = s.smf;
    const uint64_t length = m.loopEndTick() - m.loopStartTick();
    // For a section from 100 to 500, tick 503 becomes 103. The remainder covers an overshoot
    // longer than the section, whose length must not be zero.
    s.tick = m.loopStartTick() + (s.tick - m.loopEndTick()) % length;
    s.next = m.loopStartIndex();
    // The tempo may have changed inside the section, so the one in force at its start is restored.
    setTempo(s, m.loopTempo());
    // Ticks carried past the section's end leave its first events due at once.
}

// Handles everything due at the sequence's current tick: events, the end of a section pass and the
// end of the sequence. It loops because a jump back can make further events due at once.
void processDue(int id) {
    Sequence& s = ss().seqs[id];
    const auto& events = s.smf.events();
    for (int restarts = 0; s.playing; ++restarts) {
        const bool section = sectionPending(s);
        const uint64_t limit = section ? s.smf.loopEndTick() : UINT64_MAX;
        // Events exactly on the section's end tick are held back while passes remain, and play
        // only on the last pass.
        while (s.next < events.size() && events[s.next].tick <= s.tick &&
               events[s.next].tick < limit) {
            const SmfSequence::Event& e = events[s.next++];
            if (e.status == 0xFF) {
                setTempo(s, e.tempo);
            } else {
                channelEvent(id, s, e);
            }
        }
        if (section && s.tick >= limit) {
            // The end of a pass of the section: its notes are released and it starts again.
            if (s.loopsLeft != SCE_SS_LOOP_ENDLESS) {
                --s.loopsLeft;
            }
            releaseSequenceVoices(id, false);
            jumpToSection(s);
            continue;
        }
        // The sequence lasts until its end tick, even when the last event comes earlier.
        if (s.next < events.size() || s.tick < s.smf.endTick()) {
            return;
        }
        // At the end: loop (a sequence without a section), or stop with the notes released.
        const bool again = !s.smf.hasLoop() && s.smf.endTick() > 0 && restarts == 0 &&
                           (s.loopsLeft == SCE_SS_LOOP_ENDLESS || --s.loopsLeft > 0);
        releaseSequenceVoices(id, false);
        if (!again) {
            s.playing = false;
            return;
        }
        restartPosition(s);
    }
}

// Frames that can be rendered before the sequence needs attention at its next event, section end
// or final tick; 0 means something is due now.
int64_t framesUntilNext(const Sequence& s) {
    const auto& events = s.smf.events();
    uint64_t target = s.next < events.size() ? events[s.next].tick : s.smf.endTick();
    if (sectionPending(s)) {
        target = std::min(target, s.smf.loopEndTick());
    }
    if (target <= s.tick) {
        return 0;
    }
    const uint64_t delta = target - s.tick;
    const int64_t perTick = int64_t{s.tempo} * 44100;
    const int64_t perFrame = int64_t{1000000} * s.smf.division();
    // A target too far off for 64-bit arithmetic counts as infinitely distant; the caller limits
    // the span to the grain anyway.
    if (delta > static_cast<uint64_t>(INT64_MAX / perTick)) {
        return INT_MAX;
    }
    const int64_t need = static_cast<int64_t>(delta) * perTick - s.acc;
    // Rounded up so that the event is due once these frames have passed. With division 480 and
    // tempo 500000 a tick lasts 45.9375 frames, giving 46. Rounding down could yield 0 with
    // nothing due, and sceSsSynthesis would loop forever.
    return std::min<int64_t>((need + perFrame - 1) / perFrame, INT_MAX);
}

// Moves the position on by rendered frames and keeps the remainder, so rounding never adds up to
// drift. After 46 frames in that case the tick rises by one and 30000000 units carry over.
// `frames` must not exceed framesUntilNext, or an event would come late.
void advance(Sequence& s, int frames) {
    const int64_t perTick = int64_t{s.tempo} * 44100;
    s.acc += int64_t{frames} * 1000000 * s.smf.division();
    s.tick += static_cast<uint64_t>(s.acc / perTick);
    s.acc %= perTick;
}

void dropSequence(int id) {
    // Cut rather than released: a fading voice would still name this slot, which a later bind can
    // reuse.
    releaseSequenceVoices(id, true);
    ss().seqs[id] = Sequence{};
}

}  // namespace

void resetSoundSequence() {
    SsState& s = ss();
    // Destroyed and rebuilt in place, so the pointer held by ss() stays valid.
    s.~SsState();
    new (&s) SsState();
}

// Clears the record so that the voice belongs to no note or sequence; the voice core is not
// touched.
void sequenceForgetVoice(int voice) {
    if (voice >= 0 && voice < SCE_SAS_VOICE_MAX) {
        ss().info[voice] = VoiceInfo{};
    }
}

}  // namespace host

using host::ss;

int sceSsInit(int voices, int grainSamples) {
    if (voices < 1 || voices > SCE_SAS_VOICE_MAX) {
        return kErrorSsInvalidArgument;
    }
    // The rate is fixed at 44100 because the pitch and tick arithmetic assume it. This runs before
    // the reset, so a failure leaves the library's own state as it was.
    const int r = sceSasInit(grainSamples, voices, 0, 44100);
    if (r < 0) {
        return kErrorSsInvalidArgument;
    }
    host::resetSoundSequence();
    ss().initialised = true;
    ss().voices = voices;
    ss().grain = grainSamples;
    return 0;
}

int sceSsExit() {
    if (!ss().initialised) {
        return kErrorSsNotInitialized;
    }
    host::resetSoundSequence();
    sceSasExit();
    return 0;
}

int sceSsBindSoundData(SceSsSoundDataWork* work, const void* programHeader, const void* body,
                       SceSize headerSize, SceSize bodySize) {
    host::SsState& s = ss();
    if (!s.initialised) {
        return kErrorSsNotInitialized;
    }
    if (!programHeader) {
        return kErrorSsInvalidArgument;
    }
    int id = -1;
    for (int i = 0; i < SCE_SS_SOUND_DATA_MAX; ++i) {
        if (!s.data[i].used) {
            id = i;
            break;
        }
    }
    if (id < 0) {
        return kErrorSsNoSlot;
    }
    host::SoundData& sd = s.data[id];
    const auto r = sd.bank.load(
        static_cast<const uint8_t*>(programHeader), host::availableBytes(programHeader, headerSize),
        static_cast<const uint8_t*>(body), host::availableBytes(body, bodySize));
    if (r != host::SoundBank::Result::Ok) {
        return r == host::SoundBank::Result::Unknown ? kErrorSsUnknownData : kErrorSsCorruptData;
    }
    // Marked used only after a successful load, so a refused bank leaves the slot free.
    sd.used = true;
    if (work) {
        work->id = id;
    }
    return id;
}

int sceSsUnbindSoundData(int soundDataId) {
    if (!host::validSd(soundDataId)) {
        return kErrorSsInvalidId;
    }
    // The voices must stop before the bank is cleared below, as they play waves stored in it.
    host::forVoices([&](const host::VoiceInfo& vi) { return vi.sdId == soundDataId; }, true);
    // Voices that have ended still name the data and its tones: forget them, so a later
    // binding under the same id is never read through them.
    for (int v = 0; v < SCE_SAS_VOICE_MAX; ++v) {
        if (ss().info[v].sdId == soundDataId) {
            ss().info[v] = host::VoiceInfo{};
        }
    }
    for (int i = 0; i < SCE_SS_SEQUENCE_MAX; ++i) {
        host::Sequence& q = ss().seqs[i];
        if (q.used && q.sdId == soundDataId) {
            // The sequences stay bound but cannot play any more: sceSsSMFPlay refuses an sdId of
            // -1, and they still have to be unbound.
            q.playing = false;
            q.sdId = -1;
        }
    }
    ss().data[soundDataId] = host::SoundData{};
    return 0;
}

int sceSsSMFBind(SceSsSMFWork* work, const void* smf, int soundDataId, SceSize size) {
    host::SsState& s = ss();
    if (!s.initialised) {
        return kErrorSsNotInitialized;
    }
    if (!host::validSd(soundDataId)) {
        return kErrorSsInvalidId;
    }
    if (!smf) {
        return kErrorSsInvalidArgument;
    }
    int id = -1;
    for (int i = 0; i < SCE_SS_SEQUENCE_MAX; ++i) {
        if (!s.seqs[i].used) {
            id = i;
            break;
        }
    }
    if (id < 0) {
        return kErrorSsNoSlot;
    }
    host::Sequence& q = s.seqs[id];
    const auto r = q.smf.load(static_cast<const uint8_t*>(smf), host::availableBytes(smf, size));
    if (r != host::SmfSequence::Result::Ok) {
        // Puts the slot back to its defaults, whatever the failed load left in it.
        q = host::Sequence{};
        return r == host::SmfSequence::Result::Unknown ? kErrorSsUnknownData : kErrorSsCorruptData;
    }
    q.used = true;
    q.sdId = soundDataId;
    if (work) {
        work->id = id;
    }
    return id;
}

int sceSsSMFUnbind(int sequenceId) {
    if (!host::validSeq(sequenceId)) {
        return kErrorSsInvalidId;
    }
    host::dropSequence(sequenceId);
    return 0;
}

// Starts the sequence from the beginning, even if it is already playing. The two unnamed arguments
// are ignored. No note sounds until the next sceSsSynthesis handles the first events.
int sceSsSMFPlay(int sequenceId, int volume, int pan, int, int, int loops) {
    if (!host::validSeq(sequenceId)) {
        return kErrorSsInvalidId;
    }
    host::Sequence& q = ss().seqs[sequenceId];
    if (!host::validSd(q.sdId)) {
        return kErrorSsInvalidId;
    }
    if (volume < 0 || volume > 127 || pan < 0 || pan > 127 || loops < SCE_SS_LOOP_ENDLESS) {
        return kErrorSsInvalidArgument;
    }
    host::releaseSequenceVoices(sequenceId, true);
    host::restartPosition(q);
    for (host::Channel& c : q.ch) {
        c = host::Channel{};
    }
    q.volume = volume;
    q.pan = pan;
    // A loop count of 0 plays once, the same as 1.
    q.loopsLeft = loops == 0 ? 1 : loops;
    q.playing = true;
    return 0;
}

int sceSsSMFStop(int sequenceId) {
    if (!host::validSeq(sequenceId)) {
        return kErrorSsInvalidId;
    }
    // Notes fade through their release phase. The position is not kept for resuming, since
    // sceSsSMFPlay always rewinds.
    ss().seqs[sequenceId].playing = false;
    host::releaseSequenceVoices(sequenceId, false);
    return 0;
}

int sceSsSMFSetVolume(int sequenceId, int volume) {
    if (!host::validSeq(sequenceId)) {
        return kErrorSsInvalidId;
    }
    // Out-of-range volumes are clamped here, whereas sceSsSMFPlay rejects them. Fading voices
    // follow the change too.
    ss().seqs[sequenceId].volume = std::clamp(volume, 0, 127);
    for (int v = 0; v < ss().voices; ++v) {
        const host::VoiceInfo& vi = ss().info[v];
        if (vi.owner == host::Owner::Sequence && vi.seq == sequenceId) {
            host::applyVolume(v);
        }
    }
    return 0;
}

int sceSsSMFGetVolume(int sequenceId) {
    return host::validSeq(sequenceId) ? ss().seqs[sequenceId].volume : kErrorSsInvalidId;
}

int sceSsSMFGetStatus(int sequenceId) {
    return host::validSeq(sequenceId) ? (ss().seqs[sequenceId].playing ? 1 : 0) : kErrorSsInvalidId;
}

SceUInt32 sceSsSMFGetVoiceMask(int sequenceId) {
    // An invalid id gives an empty mask, as a mask has no room for an error code.
    return host::validSeq(sequenceId) ? host::voiceMask(sequenceId, -1) : 0;
}

int sceSsChannelGetSoundData(int sequenceId, int channel) {
    if (!host::validSeq(sequenceId) || channel < 0 || channel >= SCE_SS_CHANNELS) {
        return kErrorSsInvalidId;
    }
    const int sd = ss().seqs[sequenceId].sdId;
    return sd >= 0 ? sd : kErrorSsInvalidId;
}

int sceSsChannelNoteOff(int sequenceId, int channel, int note) {
    if (!host::validSeq(sequenceId) || channel < 0 || channel >= SCE_SS_CHANNELS) {
        return kErrorSsInvalidId;
    }
    // Returns the number of voices released. The sequence keeps playing and may start the same
    // note again.
    return host::forVoices(
        [&](const host::VoiceInfo& vi) {
            return vi.owner == host::Owner::Sequence && vi.seq == sequenceId &&
                   vi.channel == channel && vi.note == note;
        },
        false);
}

int sceSsChannelRelease(int sequenceId, int channel, int mode) {
    if (!host::validSeq(sequenceId) || channel < 0 || channel >= SCE_SS_CHANNELS) {
        return kErrorSsInvalidId;
    }
    return host::forVoices(
        [&](const host::VoiceInfo& vi) {
            return vi.owner == host::Owner::Sequence && vi.seq == sequenceId &&
                   vi.channel == channel;
        },
        mode != 0);
}

SceUInt32 sceSsChannelGetVoiceMask(int sequenceId, int channel) {
    if (!host::validSeq(sequenceId) || channel < 0 || channel >= SCE_SS_CHANNELS) {
        return 0;
    }
    return host::voiceMask(sequenceId, channel);
}

// Plays a one-shot note and returns its voice index as the handle. Once the note ends or its voice
// is taken, the same number can refer to another note.
int sceSsNoteOn(int soundDataId, int program, int note, SceUInt32 tag, const SceSsNoteAttr* attr) {
    if (!ss().initialised) {
        return kErrorSsNotInitialized;
    }
    if (!host::validSd(soundDataId)) {
        return kErrorSsInvalidId;
    }
    if (note < 0 || note > 127) {
        return kErrorSsInvalidArgument;
    }
    const host::SsToneRecord* tone = ss().data[soundDataId].bank.findTone(program, note);
    if (!tone) {
        return kErrorSsNoTone;
    }
    host::VoiceInfo setup;
    setup.owner = host::Owner::Note;
    setup.sdId = soundDataId;
    setup.note = note;
    setup.program = program;
    setup.tag = tag;
    setup.tone = tone;
    setup.velocity = attr ? std::min<int>(attr->volume, 127) : 127;
    setup.pan = attr ? std::min<int>(attr->pan, 127) : 64;
    return host::startVoice(setup);
}

int sceSsNoteOffByTag(SceUInt32 tag) {
    // Several notes may share a tag; all of them are released, and the count is returned.
    return host::forVoices(
        [tag](const host::VoiceInfo& vi) { return vi.owner == host::Owner::Note && vi.tag == tag; },
        false);
}

namespace {

int noteCall(int handle, bool stop) {
    if (!host::validVoice(handle)) {
        return kErrorSsInvalidHandle;
    }
    host::forVoices(
        [&](const host::VoiceInfo& vi) {
            // Comparing addresses picks out the one voice while reusing the sounding and released
            // checks of forVoices. A handle whose note has ended, or whose voice now belongs to a
            // sequence, is left alone and still returns 0.
            return vi.owner == host::Owner::Note && &vi == &ss().info[handle];
        },
        stop);
    return 0;
}

}  // namespace

int sceSsNoteOff(int handle) {
    return noteCall(handle, false);
}
int sceSsNoteStop(int handle) {
    return noteCall(handle, true);
}

int sceSsNoteSetVolume(int handle, int volume) {
    if (!host::validVoice(handle)) {
        return kErrorSsInvalidHandle;
    }
    host::VoiceInfo& vi = ss().info[handle];
    if (vi.owner == host::Owner::Note) {
        // For one-shots velocity serves as the note volume, so this replaces the value given at
        // note-on.
        vi.velocity = std::clamp(volume, 0, 127);
        host::applyVolume(handle);
    }
    return 0;
}

int sceSsNoteGetStatus(int handle) {
    if (!host::validVoice(handle)) {
        return kErrorSsInvalidHandle;
    }
    const host::VoiceInfo& vi = ss().info[handle];
    if (vi.owner != host::Owner::Note || !host::voiceCore().sounding(handle)) {
        return 0;
    }
    // Keyed is reported for as long as the voice sounds, even after release; the sounding bit
    // appears only once a synthesis call has rendered the note.
    return SCE_SS_NOTE_KEYED | (vi.rendered ? SCE_SS_NOTE_SOUNDING : 0) |
           (vi.released ? SCE_SS_NOTE_RELEASED : 0);
}

int sceSsVoiceIsBusy(int voice) {
    if (!host::validVoice(voice)) {
        return kErrorSsInvalidHandle;
    }
    return host::voiceCore().sounding(voice) ? 1 : 0;
}

int sceSsStopAllVoices() {
    // Covers every voice record, beyond the configured count too. Sequences are not stopped and go
    // on to start new notes.
    for (int v = 0; v < SCE_SAS_VOICE_MAX; ++v) {
        host::voiceCore().stop(v);
        ss().info[v].released = true;
    }
    return 0;
}

int sceSsSetEffect(const SceSsEffectParam* param) {
    if (!param) {
        return kErrorSsInvalidArgument;
    }
    const int f = param->flags;
    // Each flag bit selects a group of fields, and unselected groups are neither checked nor
    // applied. All checks come before the first change, so a rejected call alters nothing. Flags
    // of 5 set the type and the volumes.
    if (((f & 1) && (param->type < -1 || param->type >= host::Reverb::kTypes)) ||
        ((f & 2) && (param->delay < 0 || param->delay > 127 || param->feedback < 0 ||
                     param->feedback > 127)) ||
        ((f & 4) && (std::abs(param->volumeLeft) > SCE_SAS_VOLUME_MAX ||
                     std::abs(param->volumeRight) > SCE_SAS_VOLUME_MAX))) {
        return kErrorSsInvalidArgument;
    }
    host::Reverb& rv = host::voiceCore().reverb();
    if (f & 1) {
        rv.setType(param->type);
    }
    if (f & 2) {
        rv.setParam(param->delay, param->feedback);
    }
    if (f & 4) {
        rv.setVolume(param->volumeLeft, param->volumeRight);
    }
    if (f & 8) {
        rv.setSwitch(param->drySwitch != 0, param->wetSwitch != 0);
    }
    return 0;
}

// Renders one grain of interleaved stereo, split wherever a sequence has something due, so notes
// start on their exact frame instead of at the grain's edge. With a grain of 256 and an event 46
// frames away, it renders 46, handles the event, then goes on with the other 210.
int sceSsSynthesis(int16_t* out) {
    host::SsState& s = ss();
    if (!s.initialised) {
        return kErrorSsNotInitialized;
    }
    if (!out) {
        return kErrorSsInvalidArgument;
    }
    s.acc.assign(static_cast<size_t>(s.grain) * 2, 0);
    for (int id = 0; id < SCE_SS_SEQUENCE_MAX; ++id) {
        if (s.seqs[id].playing) {
            host::processDue(id);
        }
    }
    int done = 0;
    while (done < s.grain) {
        int64_t span = s.grain - done;
        for (const host::Sequence& q : s.seqs) {
            if (q.playing) {
                span = std::min(span, host::framesUntilNext(q));
            }
        }
        // A span of 0 means a sequence already has something due: nothing is rendered, and
        // processDue below clears it so the loop can move on.
        if (span > 0) {
            host::voiceCore().render(s.acc.data() + 2 * done, static_cast<int>(span));
            // All playing sequences advance by the same span, which keeps them in step with the
            // audio and each other.
            for (host::Sequence& q : s.seqs) {
                if (q.playing) {
                    host::advance(q, static_cast<int>(span));
                }
            }
            done += static_cast<int>(span);
        }
        for (int id = 0; id < SCE_SS_SEQUENCE_MAX; ++id) {
            if (s.seqs[id].playing) {
                host::processDue(id);
            }
        }
    }
    for (int v = 0; v < s.voices; ++v) {
        if (host::voiceCore().sounding(v)) {
            s.info[v].rendered = true;
        }
    }
    // The mix is kept in 32 bits and reduced to 16 only here, so loud voices can add up without
    // wrapping.
    host::saturate16(s.acc.data(), s.acc.size(), out);
    return 0;
}
