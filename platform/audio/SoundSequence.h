#pragma once
// The sound sequence library: sound data (a program header and a wave body, see SoundBank.h)
// bound once and played as one-shot notes by program and note, and standard MIDI sequences
// bound to sound data and played on the voice core; one call renders one grain of all of it.
// Sequences: note on/off, program change, pitch bend (+-2 semitones), controllers 7 (volume),
// 10 (pan), 11 (expression), 120, 121 and 123, and tempo are played; other events are read and
// skipped. A sequence may mark a section with the marker texts "loopStart" and "loopEnd" (see
// SmfSequence.h); a looping sequence repeats that section, and one without repeats from its
// start at the end of its longest track. A one-shot note's handle is its voice number (0..31),
// so the voice core's own queries (end flag, envelope height) apply to it.
// Part of platform/audio.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int kErrorSsNotInitialized = static_cast<int>(0x80430001);
constexpr int kErrorSsInvalidArgument = static_cast<int>(0x80430002);
constexpr int kErrorSsUnknownData = static_cast<int>(0x80430003);  // not a bank or sequence
constexpr int kErrorSsCorruptData = static_cast<int>(0x80430004);  // offsets or counts wrong
constexpr int kErrorSsNoSlot = static_cast<int>(0x80430005);       // too many bindings
constexpr int kErrorSsInvalidId = static_cast<int>(0x80430006);
constexpr int kErrorSsNoTone = static_cast<int>(0x80430007);  // no tone for program and note
constexpr int kErrorSsInvalidHandle = static_cast<int>(0x80430008);

constexpr int SCE_SS_SOUND_DATA_MAX = 32;
constexpr int SCE_SS_SEQUENCE_MAX = 16;
constexpr int SCE_SS_CHANNELS = 16;
constexpr int SCE_SS_LOOP_ENDLESS = -1;

// Note status bits: 1 keyed (in use), 2 sounding (rendered at least once), 4 released.
// So 1 = just keyed, 3 = sounding, 5/7 = released, 0 = finished or not this library's note.
constexpr int SCE_SS_NOTE_KEYED = 1;
constexpr int SCE_SS_NOTE_SOUNDING = 2;
constexpr int SCE_SS_NOTE_RELEASED = 4;

// Work records the caller keeps for a binding; the library writes the id into them.
struct SceSsSoundDataWork {
    SceInt32 id;
    SceUInt32 reserved[7];
};
static_assert(sizeof(SceSsSoundDataWork) == 32);
struct SceSsSMFWork {
    SceInt32 id;
    SceUInt32 reserved[15];
};
static_assert(sizeof(SceSsSMFWork) == 64);

// Attributes of a one-shot note: volume 0..127, pan 0..127 (64 centre); the last two bytes
// are carried and not interpreted.
struct SceSsNoteAttr {
    SceUChar8 volume;
    SceUChar8 pan;
    SceUChar8 reserved[2];
};
static_assert(sizeof(SceSsNoteAttr) == 4);

// The effect record: which settings to apply (bit 0 type, bit 1 delay and feedback, bit 2
// volumes, bit 3 dry and wet switches), then the settings (volumes 4096 = unity).
struct SceSsEffectParam {
    SceInt32 flags;
    SceInt32 type;
    SceInt32 delay;
    SceInt32 feedback;
    SceInt32 volumeLeft;
    SceInt32 volumeRight;
    SceInt32 drySwitch;
    SceInt32 wetSwitch;
};
static_assert(sizeof(SceSsEffectParam) == 32);

// Starts the library on the voice core with `voices` voices (1..32) and grains of
// `grainSamples` samples (64..2048, a multiple of 32).
int sceSsInit(int voices, int grainSamples);
int sceSsExit();

// Binds sound data; returns its id (>= 0) or kErrorSsUnknownData / kErrorSsCorruptData.
// The data is copied: the caller's buffers may be reused after the call. Nothing is read past
// `headerSize` and `bodySize` bytes; a size of 0 stands for "not known": the data is then only
// bounded by the memory region that holds it.
int sceSsBindSoundData(SceSsSoundDataWork* work, const void* programHeader, const void* body,
                       SceSize headerSize = 0, SceSize bodySize = 0);
// Unbinds sound data: its notes stop at once, sequences bound to it stop.
int sceSsUnbindSoundData(int soundDataId);

// Binds a standard MIDI file (format 0 or 1, ticks per quarter note) to sound data; returns
// the sequence id. Nothing is read past `size` bytes (0: not known, as for sound data).
int sceSsSMFBind(SceSsSMFWork* work, const void* smf, int soundDataId, SceSize size = 0);
int sceSsSMFUnbind(int sequenceId);
// Plays from the start at volume and pan 0..127; `reserved1`/`reserved2` are carried only.
// `loops`: how many times to play it, SCE_SS_LOOP_ENDLESS for ever (0 counts as 1). With a
// marked section it counts the passes through the section: the part before it plays once,
// and after the last pass playback goes on past the section to the end.
int sceSsSMFPlay(int sequenceId, int volume, int pan, int reserved1, int reserved2, int loops);
// Stops: the sequence's notes are released.
int sceSsSMFStop(int sequenceId);
int sceSsSMFSetVolume(int sequenceId, int volume);
int sceSsSMFGetVolume(int sequenceId);
// 1 playing, 0 stopped (negative: error).
int sceSsSMFGetStatus(int sequenceId);
// Voices (bit per voice) sounding for the sequence.
SceUInt32 sceSsSMFGetVoiceMask(int sequenceId);

// Channel calls on a sequence's 16 MIDI channels.
// Sound data the channel plays from (negative: error).
int sceSsChannelGetSoundData(int sequenceId, int channel);
int sceSsChannelNoteOff(int sequenceId, int channel, int note);
// Releases every note of the channel: mode 0 lets the envelopes release, other values stop them.
int sceSsChannelRelease(int sequenceId, int channel, int mode);
SceUInt32 sceSsChannelGetVoiceMask(int sequenceId, int channel);

// Plays `note` of `program` as a one-shot; returns its handle, which is the voice number.
int sceSsNoteOn(int soundDataId, int program, int note, SceUInt32 tag, const SceSsNoteAttr* attr);
// Releases every one-shot note with this tag; returns how many.
int sceSsNoteOffByTag(SceUInt32 tag);
int sceSsNoteOff(int handle);
int sceSsNoteStop(int handle);  // silent at once
int sceSsNoteSetVolume(int handle, int volume);
// Status bits of a one-shot note (SCE_SS_NOTE_*), 0 once finished.
int sceSsNoteGetStatus(int handle);
// 1 when the voice is sounding (any owner), 0 when free.
int sceSsVoiceIsBusy(int voice);
// Stops every voice at once.
int sceSsStopAllVoices();

// Applies an effect record.
int sceSsSetEffect(const SceSsEffectParam* param);
// Renders one grain (grain x 2 interleaved samples) of notes and sequences into `out`.
int sceSsSynthesis(int16_t* out);
