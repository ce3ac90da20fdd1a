// Hardware output channels (sceAudio*) and the extra channel (second output / rate converter).
#include <algorithm>
#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/OutputChannel.h"

namespace host {

namespace {

// Which reserve call holds the extra channel; the output calls of the other one are refused
// meanwhile.
enum class ExtraUse { None, Output2, Src };

struct Channels {
    OutputChannel chans[PSP_AUDIO_CHANNEL_MAX];
    OutputChannel extra;
    // Reserving and releasing the extra channel go by this field, not by extra.reserved, so the
    // two must change together.
    ExtraUse extraUse = ExtraUse::None;
};

Channels& state() {
    static Channels c;
    static bool registered = false;
    // The first use hands every channel to the mixer, once. The mixer is given addresses inside
    // the static object, which stays in place until the program exits.
    if (!registered) {
        registered = true;
        for (OutputChannel& ch : c.chans) {
            mixerAddOutput(&ch);
        }
        mixerAddOutput(&c.extra);
    }
    return c;
}

OutputChannel* channels() {
    return state().chans;
}

bool validSampleCount(int n) {
    // The upper limit is itself a multiple of 64 (1023 * 64 = 65472).
    return n >= PSP_AUDIO_SAMPLE_MIN && n <= PSP_AUDIO_SAMPLE_MAX && n % 64 == 0;
}

bool validExtraSampleCount(int n) {
    return n >= PSP_AUDIO_OUTPUT2_SAMPLE_MIN && n <= PSP_AUDIO_OUTPUT2_SAMPLE_MAX;
}

// The reserved channel, or an error code in `err`.
OutputChannel* reservedChannel(int channel, int& err) {
    // The range test has to come before the indexing below. `err` is written only on failure.
    if (channel < 0 || channel >= PSP_AUDIO_CHANNEL_MAX) {
        err = kErrorAudioInvalidChannel;
        return nullptr;
    }
    OutputChannel* ch = &channels()[channel];
    if (!ch->reserved) {
        err = kErrorAudioChannelNotInit;
        return nullptr;
    }
    return ch;
}

// Negative volumes mean "keep"; 0x10000 and above are too loud.
bool validVolume(int v) {
    return v <= PSP_AUDIO_VOLUME_MAX;
}

void fresh(OutputChannel& ch, int sampleCount, bool mono, int rate) {
    // Starts a new reservation: nothing queued or set by the previous holder carries over, and
    // writers still waiting from then are woken.
    ch.clear();
    ch.waiters.wakeAll();
    ch.reserved = true;
    ch.sampleCount = sampleCount;
    ch.mono = mono;
    ch.inputRate = rate;
    // Two volume pairs are kept: vol* is the channel's own, set by sceAudioChangeChannelVolume,
    // and out* is the last one given with an output call. Both restart at unity.
    ch.volLeft = ch.volRight = PSP_AUDIO_VOLUME_UNITY;
    ch.outLeft = ch.outRight = PSP_AUDIO_VOLUME_UNITY;
}

// What is queued plays out; writers still waiting are let go.
void release(OutputChannel& ch) {
    ch.reserved = false;
    ch.waiters.wakeAll();
}

int output(OutputChannel& ch, int left, int right, const void* buffer, bool blocking) {
    // Both sides are checked before either is stored, so a refused call leaves the kept volumes
    // alone.
    if (!validVolume(left) || !validVolume(right)) {
        return kErrorAudioInvalidVolume;
    }
    if (left >= 0) {
        ch.outLeft = left;
    }
    if (right >= 0) {
        ch.outRight = right;
    }
    // The channel's own volume scales the call's (0x8000 = unity for both).
    const int l =
        static_cast<int>(std::min<int64_t>(int64_t{ch.outLeft} * ch.volLeft >> 15, 0xFFFF));
    // Half by half gives a quarter: 0x4000 * 0x4000 >> 15 = 0x2000. Two full volumes give 0x1FFFC,
    // which is cut to 0xFFFF; their product does not fit a 32-bit int, hence the 64-bit multiply.
    const int r =
        static_cast<int>(std::min<int64_t>(int64_t{ch.outRight} * ch.volRight >> 15, 0xFFFF));
    // The call's volumes are stored by now, so they stay as the kept ones even if the grain is
    // turned away as busy.
    return writeOutput(ch, l, r, buffer, blocking, kErrorAudioChannelBusy, true);
}

int outputTo(int channel, int left, int right, const void* buffer, bool blocking) {
    int err = 0;
    OutputChannel* ch = reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    return output(*ch, left, right, buffer, blocking);
}

// The extra channel when taken for `use`.
OutputChannel* extraFor(ExtraUse use) {
    Channels& c = state();
    // Null both when the channel is free and when the other call holds it; callers report the two
    // cases alike.
    return c.extraUse == use ? &c.extra : nullptr;
}

int reserveExtra(ExtraUse use, int sampleCount, int rate) {
    Channels& c = state();
    // A bad sample count is reported even when the channel is taken, as this test comes first.
    if (!validExtraSampleCount(sampleCount)) {
        return kErrorAudioBadArgument;
    }
    if (c.extraUse != ExtraUse::None) {
        return kErrorAudioExtraChannelBusy;
    }
    // The extra channel is always stereo; only its rate differs between the two uses.
    fresh(c.extra, sampleCount, false, rate);
    c.extraUse = use;
    return 0;
}

// Either release call frees the extra channel, whichever call took it.
int releaseExtra() {
    Channels& c = state();
    if (c.extraUse == ExtraUse::None) {
        return kErrorAudioChannelNotReserved;
    }
    release(c.extra);
    c.extraUse = ExtraUse::None;
    return 0;
}

int outputExtra(ExtraUse use, int volume, const void* buffer) {
    OutputChannel* ch = extraFor(use);
    if (!ch) {
        return kErrorAudioChannelNotInit;
    }
    // One volume serves both sides, and the extra channel has no non-blocking form.
    return output(*ch, volume, volume, buffer, true);
}

}  // namespace

// Puts every channel back to unreserved. Unlike release(), it also clears what is queued.
void resetAudioChannels() {
    Channels& c = state();
    for (OutputChannel* ch : {&c.chans[0], &c.chans[1], &c.chans[2], &c.chans[3], &c.chans[4],
                              &c.chans[5], &c.chans[6], &c.chans[7], &c.extra}) {
        ch->clear();
        ch->reserved = false;
        // A placeholder length: fresh() sets the real one on the next reservation.
        ch->sampleCount = 256;
        ch->mono = false;
        ch->inputRate = kAudioRate;
        ch->volLeft = ch->volRight = PSP_AUDIO_VOLUME_UNITY;
        ch->outLeft = ch->outRight = PSP_AUDIO_VOLUME_UNITY;
        ch->waiters.wakeAll();
    }
    // Without this, reserveExtra() would go on reporting the extra channel as busy after a reset.
    c.extraUse = ExtraUse::None;
}

}  // namespace host

using host::OutputChannel;

int sceAudioChReserve(int channel, int sampleCount, int format) {
    // Size and format are judged before the channel, so a bad size is what the caller hears about
    // even when no channel is free.
    if (!host::validSampleCount(sampleCount)) {
        return kErrorAudioInvalidSize;
    }
    if (format != PSP_AUDIO_FORMAT_STEREO && format != PSP_AUDIO_FORMAT_MONO) {
        return kErrorAudioInvalidFormat;
    }
    OutputChannel* chans = host::channels();
    if (channel < 0) {
        // Any negative channel: the highest free one.
        channel = -1;
        // Searching from the top leaves the low numbers free longest for callers that ask for one
        // by number: with 7 taken, the next is 6.
        for (int i = PSP_AUDIO_CHANNEL_MAX - 1; i >= 0; --i) {
            if (!chans[i].reserved) {
                channel = i;
                break;
            }
        }
        // Still -1 when the loop found nothing.
        if (channel < 0) {
            return kErrorAudioNoChannelsAvailable;
        }
    }
    if (channel >= PSP_AUDIO_CHANNEL_MAX) {
        return kErrorAudioInvalidChannel;
    }
    OutputChannel& ch = chans[channel];
    // A channel that is already taken gets the same code as one out of range.
    if (ch.reserved) {
        return kErrorAudioInvalidChannel;
    }
    host::fresh(ch, sampleCount, format == PSP_AUDIO_FORMAT_MONO, host::kAudioRate);
    return channel;
}

int sceAudioChRelease(int channel) {
    if (channel < 0 || channel >= PSP_AUDIO_CHANNEL_MAX) {
        return kErrorAudioInvalidChannel;
    }
    OutputChannel& ch = host::channels()[channel];
    if (!ch.reserved) {
        // Releasing twice ends here: the first release cleared the flag.
        return kErrorAudioChannelNotReserved;
    }
    host::release(ch);
    return 0;
}

int sceAudioSetChannelDataLen(int channel, int sampleCount) {
    // The order of the tests decides the code. Channel 3 unreserved with 100 samples is
    // kErrorAudioChannelNotInit, the same call once reserved is kErrorAudioInvalidSize, and
    // channel 9 is kErrorAudioInvalidSize whatever the count.
    const bool known = channel >= 0 && channel < PSP_AUDIO_CHANNEL_MAX;
    if (known && !host::channels()[channel].reserved) {
        return kErrorAudioChannelNotInit;
    }
    if (!known || !host::validSampleCount(sampleCount)) {
        return kErrorAudioInvalidSize;
    }
    host::channels()[channel].sampleCount = sampleCount;
    return 0;
}

int sceAudioChangeChannelConfig(int channel, int format) {
    if (channel < 0 || channel >= PSP_AUDIO_CHANNEL_MAX) {
        return kErrorAudioInvalidChannel;
    }
    OutputChannel& ch = host::channels()[channel];
    // Here the reservation is tested before the format, so a bad format on an unreserved channel
    // reports the channel.
    if (!ch.reserved) {
        return kErrorAudioChannelNotReserved;
    }
    if (format != PSP_AUDIO_FORMAT_STEREO && format != PSP_AUDIO_FORMAT_MONO) {
        return kErrorAudioInvalidFormat;
    }
    ch.mono = format == PSP_AUDIO_FORMAT_MONO;
    return 0;
}

int sceAudioChangeChannelVolume(int channel, int leftVolume, int rightVolume) {
    if (channel < 0 || channel >= PSP_AUDIO_CHANNEL_MAX) {
        return kErrorAudioInvalidChannel;
    }
    // Tested before the reservation, so a volume of 0x10000 fails even on an unreserved channel,
    // where a valid one returns 0.
    if (!host::validVolume(leftVolume) || !host::validVolume(rightVolume)) {
        return kErrorAudioInvalidVolume;
    }
    OutputChannel& ch = host::channels()[channel];
    if (!ch.reserved) {
        return 0;  // accepted, and nothing to change
    }
    // The new volume scales grains from the next output call on, since output() works out the
    // product when it is called.
    if (leftVolume >= 0) {
        ch.volLeft = leftVolume;
    }
    if (rightVolume >= 0) {
        ch.volRight = rightVolume;
    }
    return 0;
}

int sceAudioOutput(int channel, int volume, const void* buffer) {
    return host::outputTo(channel, volume, volume, buffer, false);
}

int sceAudioOutputBlocking(int channel, int volume, const void* buffer) {
    return host::outputTo(channel, volume, volume, buffer, true);
}

int sceAudioOutputPanned(int channel, int leftVolume, int rightVolume, const void* buffer) {
    return host::outputTo(channel, leftVolume, rightVolume, buffer, false);
}

int sceAudioOutputPannedBlocking(int channel, int leftVolume, int rightVolume, const void* buffer) {
    // This form keeps no volume: a negative one is as bad as one too loud.
    if (leftVolume < 0 || rightVolume < 0) {
        int err = 0;
        // Channel errors come before the volume error: a negative volume on an unreserved channel
        // gives kErrorAudioChannelNotInit.
        return host::reservedChannel(channel, err) ? kErrorAudioInvalidVolume : err;
    }
    return host::outputTo(channel, leftVolume, rightVolume, buffer, true);
}

int sceAudioGetChannelRestLen(int channel) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    return ch ? ch->rest() : err;
}

int sceAudioGetChannelRestLength(int channel) {
    return sceAudioGetChannelRestLen(channel);
}

int sceAudioOutput2Reserve(int sampleCount) {
    return host::reserveExtra(host::ExtraUse::Output2, sampleCount, host::kAudioRate);
}

int sceAudioOutput2Release() {
    return host::releaseExtra();
}

int sceAudioOutput2ChangeLength(int sampleCount) {
    // An extra channel held by the rate converter counts as not reserved for this call.
    OutputChannel* ch = host::extraFor(host::ExtraUse::Output2);
    if (!ch) {
        return kErrorAudioChannelNotReserved;
    }
    if (!host::validExtraSampleCount(sampleCount)) {
        return kErrorAudioBadArgument;
    }
    ch->sampleCount = sampleCount;
    return 0;
}

int sceAudioOutput2OutputBlocking(int volume, const void* buffer) {
    return host::outputExtra(host::ExtraUse::Output2, volume, buffer);
}

int sceAudioOutput2GetRestSample() {
    OutputChannel* ch = host::extraFor(host::ExtraUse::Output2);
    return ch ? ch->rest() : kErrorAudioChannelNotReserved;
}

int sceAudioSRCChReserve(int sampleCount, int frequency, int channels) {
    // Replaced before the lookup, because 0 is not in the table.
    if (frequency == 0) {
        frequency = host::kAudioRate;
    }
    static constexpr int kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    // Errors come in the order frequency, channel count, sample count, busy; the last two are
    // found by reserveExtra().
    if (std::find(std::begin(kRates), std::end(kRates), frequency) == std::end(kRates)) {
        return kErrorAudioInvalidFrequency;
    }
    if (channels == 4) {
        return kErrorAudioUnsupported;
    }
    if (channels != 2) {
        return kErrorAudioBadArgument;
    }
    // The frequency becomes the channel's inputRate, while the second output reserves with
    // kAudioRate.
    return host::reserveExtra(host::ExtraUse::Src, sampleCount, frequency);
}

int sceAudioSRCChRelease() {
    return host::releaseExtra();
}

int sceAudioSRCOutputBlocking(int volume, const void* buffer) {
    return host::outputExtra(host::ExtraUse::Src, volume, buffer);
}
