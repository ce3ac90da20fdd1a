// Hardware output channels (sceAudio*).
#include <algorithm>
#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/OutputChannel.h"

namespace host {

namespace {

OutputChannel* channels() {
    static OutputChannel chans[PSP_AUDIO_CHANNEL_MAX];
    static bool registered = false;
    if (!registered) {
        registered = true;
        for (OutputChannel& ch : chans) {
            mixerAddOutput(&ch);
        }
    }
    return chans;
}

bool validSampleCount(int n) {
    return n >= PSP_AUDIO_SAMPLE_MIN && n <= PSP_AUDIO_SAMPLE_MAX && n % 64 == 0;
}

// The reserved channel, or an error code in `err`.
OutputChannel* reservedChannel(int channel, int& err) {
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

bool validVolume(int v) {
    return v >= 0 && v <= PSP_AUDIO_VOLUME_MAX;
}

int output(int channel, int left, int right, const void* buffer, bool blocking) {
    int err = 0;
    OutputChannel* ch = reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    if (!validVolume(left) || !validVolume(right)) {
        return kErrorAudioInvalidVolume;
    }
    // The channel's own volume scales the call's (0x8000 = unity for both).
    const int l = static_cast<int>(std::min<int64_t>(int64_t{left} * ch->volLeft >> 15, 0xFFFF));
    const int r = static_cast<int>(std::min<int64_t>(int64_t{right} * ch->volRight >> 15, 0xFFFF));
    return writeOutput(*ch, l, r, buffer, blocking, kErrorAudioChannelBusy);
}

}  // namespace

void resetAudioChannels() {
    OutputChannel* chans = channels();
    for (int i = 0; i < PSP_AUDIO_CHANNEL_MAX; ++i) {
        chans[i].clear();
        chans[i].reserved = false;
        chans[i].sampleCount = 256;
        chans[i].mono = false;
        chans[i].volLeft = chans[i].volRight = PSP_AUDIO_VOLUME_UNITY;
        chans[i].waiters.wakeAll();
    }
}

}  // namespace host

using host::OutputChannel;

int sceAudioChReserve(int channel, int sampleCount, int format) {
    if (!host::validSampleCount(sampleCount)) {
        return kErrorAudioInvalidSize;
    }
    if (format != PSP_AUDIO_FORMAT_STEREO && format != PSP_AUDIO_FORMAT_MONO) {
        return kErrorAudioInvalidFormat;
    }
    OutputChannel* chans = host::channels();
    if (channel == PSP_AUDIO_NEXT_CHANNEL) {
        for (int i = PSP_AUDIO_CHANNEL_MAX - 1; i >= 0; --i) {
            if (!chans[i].reserved) {
                channel = i;
                break;
            }
        }
        if (channel < 0) {
            return kErrorAudioNoChannelsAvailable;
        }
    }
    if (channel < 0 || channel >= PSP_AUDIO_CHANNEL_MAX) {
        return kErrorAudioInvalidChannel;
    }
    OutputChannel& ch = chans[channel];
    if (ch.reserved) {
        return kErrorAudioInvalidChannel;
    }
    ch.clear();
    ch.reserved = true;
    ch.sampleCount = sampleCount;
    ch.mono = format == PSP_AUDIO_FORMAT_MONO;
    ch.volLeft = ch.volRight = PSP_AUDIO_VOLUME_UNITY;
    return channel;
}

int sceAudioChRelease(int channel) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    if (ch->rest() > 0) {
        return kErrorAudioChannelBusy;
    }
    ch->reserved = false;
    ch->waiters.wakeAll();
    return 0;
}

int sceAudioSetChannelDataLen(int channel, int sampleCount) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    if (!host::validSampleCount(sampleCount)) {
        return kErrorAudioInvalidSize;
    }
    ch->sampleCount = sampleCount;
    return 0;
}

int sceAudioChangeChannelConfig(int channel, int format) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    if (format != PSP_AUDIO_FORMAT_STEREO && format != PSP_AUDIO_FORMAT_MONO) {
        return kErrorAudioInvalidFormat;
    }
    ch->mono = format == PSP_AUDIO_FORMAT_MONO;
    return 0;
}

int sceAudioChangeChannelVolume(int channel, int leftVolume, int rightVolume) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    if (!ch) {
        return err;
    }
    if (leftVolume > PSP_AUDIO_VOLUME_MAX || rightVolume > PSP_AUDIO_VOLUME_MAX) {
        return kErrorAudioInvalidVolume;
    }
    if (leftVolume >= 0) {
        ch->volLeft = leftVolume;
    }
    if (rightVolume >= 0) {
        ch->volRight = rightVolume;
    }
    return 0;
}

int sceAudioOutput(int channel, int volume, const void* buffer) {
    return host::output(channel, volume, volume, buffer, false);
}

int sceAudioOutputBlocking(int channel, int volume, const void* buffer) {
    return host::output(channel, volume, volume, buffer, true);
}

int sceAudioOutputPanned(int channel, int leftVolume, int rightVolume, const void* buffer) {
    return host::output(channel, leftVolume, rightVolume, buffer, false);
}

int sceAudioOutputPannedBlocking(int channel, int leftVolume, int rightVolume, const void* buffer) {
    return host::output(channel, leftVolume, rightVolume, buffer, true);
}

int sceAudioGetChannelRestLen(int channel) {
    int err = 0;
    OutputChannel* ch = host::reservedChannel(channel, err);
    return ch ? ch->rest() : err;
}

int sceAudioGetChannelRestLength(int channel) {
    return sceAudioGetChannelRestLen(channel);
}
