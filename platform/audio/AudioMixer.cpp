#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioInternal.h"
#include "platform/audio/OutputChannel.h"
#include "platform/backend/Backend.h"
#include "platform/base/HostAllocator.h"
#include "platform/kernel/Kernel.h"

namespace host {

namespace {

struct Stream {
    AudioStreamSource source;
    int gainLeft = 0;  // Q15
    int gainRight = 0;
    HostVector<int16_t> in;
    size_t inPos = 0;  // frames
    size_t inLen = 0;
    bool primed = false;
    int prev[2] = {0, 0};
    int cur[2] = {0, 0};
    uint32_t phase = 0;  // in 1/44100 of an input frame
    bool removed = false;
};

struct Mixer {
    HostVector<OutputChannel*> outputs;
    HostMap<AudioStreamId, Stream> streams;
    AudioStreamId nextStreamId = 1;
    uint64_t framesOut = 0;
    bool running = false;
    bool inTick = false;
    TimerId timer = 0;
    HostVector<int32_t> acc;  // the grain being mixed
    HostVector<int16_t> out;  // what goes to the back end
};

constexpr int kSilenceChunk = 4096;  // frames of silence handed over at a time

Mixer& mixer() {
    static Mixer m;
    return m;
}

void updateGains(Stream& s) {
    const float vol = std::clamp(s.source.volume, 0.0f, 1.0f);
    const float pan = std::clamp(s.source.pan, -1.0f, 1.0f);
    const float left = vol * std::min(1.0f, 1.0f - pan);
    const float right = vol * std::min(1.0f, 1.0f + pan);
    s.gainLeft = static_cast<int>(left * 32768.0f);
    s.gainRight = static_cast<int>(right * 32768.0f);
}

// Next input frame of a stream (silence when its source has nothing).
void nextInput(Stream& s, int* frame) {
    const int ch = s.source.channels;
    if (s.inPos == s.inLen) {
        constexpr size_t kChunk = 1024;
        s.in.resize(kChunk * ch);
        s.inLen = std::min(s.source.pull(s.in.data(), kChunk), kChunk);
        s.inPos = 0;
        if (s.inLen == 0) {
            frame[0] = frame[1] = 0;
            return;
        }
    }
    const int16_t* f = &s.in[s.inPos * ch];
    frame[0] = f[0];
    frame[1] = ch == 2 ? f[1] : f[0];
    ++s.inPos;
}

void mixStream(Stream& s, int32_t* acc, int frames) {
    if (!s.primed) {
        nextInput(s, s.prev);
        nextInput(s, s.cur);
        s.primed = true;
    }
    const uint32_t rate = static_cast<uint32_t>(s.source.sampleRate);
    if (rate == static_cast<uint32_t>(kAudioRate) && s.phase == 0) {
        // At the output's rate the phase stays 0: each frame is the previous input frame.
        const int ch = s.source.channels;
        auto add = [&s](int32_t* to, const int* frame) {
            to[0] += static_cast<int32_t>((int64_t{frame[0]} * s.gainLeft) >> 15);
            to[1] += static_cast<int32_t>((int64_t{frame[1]} * s.gainRight) >> 15);
        };
        auto read = [&s, ch](size_t at, int* frame) {
            const int16_t* f = &s.in[at * ch];
            frame[0] = f[0];
            frame[1] = ch == 2 ? f[1] : f[0];
        };
        int i = 0;
        while (i < frames) {
            const int m = static_cast<int>(std::min<size_t>(frames - i, s.inLen - s.inPos));
            if (m >= 2) {
                // m frames that each take the next of the last pull's: prev, cur, then that
                // pull's frames, whose last two read become prev and cur (a Q15 gain times a
                // 16-bit sample fits 32 bits).
                add(acc + 2 * i, s.prev);
                add(acc + 2 * i + 2, s.cur);
                addScaledFrames(reinterpret_cast<const uint8_t*>(&s.in[s.inPos * ch]), ch == 1,
                                m - 2, s.gainLeft, s.gainRight, acc + 2 * i + 4);
                read(s.inPos + m - 2, s.prev);
                read(s.inPos + m - 1, s.cur);
                s.inPos += static_cast<size_t>(m);
                i += m;
                continue;
            }
            add(acc + 2 * i, s.prev);
            s.prev[0] = s.cur[0];
            s.prev[1] = s.cur[1];
            if (s.inPos < s.inLen) {  // nextInput's frame from what the last pull gave
                read(s.inPos, s.cur);
                ++s.inPos;
            } else {
                nextInput(s, s.cur);
            }
            ++i;
        }
        return;
    }
    // The playing state in locals (the stores to acc cannot change them); a mono stream's
    // frames hold one sample on both sides, so one interpolation serves both.
    int prev[2] = {s.prev[0], s.prev[1]};
    int cur[2] = {s.cur[0], s.cur[1]};
    uint32_t phase = s.phase;
    const bool mono = s.source.channels == 1;
    const int gainLeft = s.gainLeft, gainRight = s.gainRight;
    for (int i = 0; i < frames; ++i) {
        const int64_t left = prev[0] + (int64_t{cur[0] - prev[0]} * phase) / kAudioRate;
        const int64_t right =
            mono ? left : prev[1] + (int64_t{cur[1] - prev[1]} * phase) / kAudioRate;
        acc[2 * i] += static_cast<int32_t>((left * gainLeft) >> 15);
        acc[2 * i + 1] += static_cast<int32_t>((right * gainRight) >> 15);
        phase += rate;
        while (phase >= static_cast<uint32_t>(kAudioRate)) {
            phase -= kAudioRate;
            prev[0] = cur[0];
            prev[1] = cur[1];
            nextInput(s, cur);
        }
    }
    s.prev[0] = prev[0];
    s.prev[1] = prev[1];
    s.cur[0] = cur[0];
    s.cur[1] = cur[1];
    s.phase = phase;
}

void emit(const int32_t* acc, int frames) {
    HostVector<int16_t>& out = mixer().out;
    out.resize(static_cast<size_t>(frames) * 2);
    saturate16(acc, out.size(), out.data());
    backend().queueAudio(out.data(), static_cast<size_t>(frames));
    mixer().framesOut += static_cast<uint64_t>(frames);
}

void emitSilenceTo(uint64_t frame) {
    Mixer& m = mixer();
    if (m.framesOut >= frame) {
        return;
    }
    static const HostVector<int16_t> kSilence(2 * kSilenceChunk, 0);
    while (m.framesOut < frame) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(frame - m.framesOut, kSilenceChunk));
        backend().queueAudio(kSilence.data(), n);
        m.framesOut += n;
    }
}

bool anyWaiter() {
    for (OutputChannel* ch : mixer().outputs) {
        if (ch->waiters.waiting() > 0) {
            return true;
        }
    }
    return false;
}

bool active() {
    Mixer& m = mixer();
    if (!m.streams.empty()) {
        return true;
    }
    for (OutputChannel* ch : m.outputs) {
        if (ch->endFrame() > m.framesOut || ch->waiters.waiting() > 0) {
            return true;
        }
    }
    return false;
}

void tick();

void scheduleNext() {
    Mixer& m = mixer();
    m.running = true;
    m.timer = scheduleAt(audioFrameTimeUs(m.framesOut + kMixGrain), tick, anyWaiter());
}

// Mixes `frames` frames of every source and hands them to the back end.
void mixFrames(int frames) {
    Mixer& m = mixer();
    m.inTick = true;
    HostVector<int32_t>& acc = m.acc;
    acc.assign(2 * static_cast<size_t>(frames), 0);
    for (OutputChannel* ch : m.outputs) {
        ch->mixInto(acc.data(), m.framesOut, frames);
    }
    for (auto& [id, s] : m.streams) {
        if (!s.removed) {
            mixStream(s, acc.data(), frames);
        }
    }
    m.inTick = false;
    std::erase_if(m.streams, [](const auto& kv) { return kv.second.removed; });
    emit(acc.data(), frames);
    for (OutputChannel* ch : m.outputs) {
        if (ch->waiters.waiting() > 0 && ch->canTake()) {
            ch->waiters.wakeAll();
        }
    }
}

void tick() {
    mixFrames(kMixGrain);
    if (active()) {
        scheduleNext();
    } else {
        mixer().running = false;
    }
}

}  // namespace

void mixerAddOutput(OutputChannel* ch) {
    auto& outs = mixer().outputs;
    if (std::find(outs.begin(), outs.end(), ch) == outs.end()) {
        outs.push_back(ch);
    }
}

void mixerKick() {
    Mixer& m = mixer();
    if (m.running || m.inTick) {
        return;
    }
    emitSilenceTo(nowUs() * kAudioRate / 1000000);
    scheduleNext();
}

AudioStreamId addAudioStream(AudioStreamSource source) {
    if (!source.pull || source.sampleRate < 8000 || source.sampleRate > 96000 ||
        (source.channels != 1 && source.channels != 2)) {
        return 0;
    }
    Mixer& m = mixer();
    const AudioStreamId id = m.nextStreamId++;
    Stream& s = m.streams[id];
    s.source = std::move(source);
    updateGains(s);
    mixerKick();
    return id;
}

void removeAudioStream(AudioStreamId id) {
    Mixer& m = mixer();
    auto it = m.streams.find(id);
    if (it == m.streams.end()) {
        return;
    }
    if (m.inTick) {
        it->second.removed = true;
    } else {
        m.streams.erase(it);
    }
}

void setAudioStreamVolume(AudioStreamId id, float volume) {
    auto it = mixer().streams.find(id);
    if (it != mixer().streams.end()) {
        it->second.source.volume = volume;
        updateGains(it->second);
    }
}

void setAudioStreamPan(AudioStreamId id, float pan) {
    auto it = mixer().streams.find(id);
    if (it != mixer().streams.end()) {
        it->second.source.pan = pan;
        updateGains(it->second);
    }
}

bool audioStreamExists(AudioStreamId id) {
    auto it = mixer().streams.find(id);
    return it != mixer().streams.end() && !it->second.removed;
}

uint64_t audioFramesMixed() {
    return mixer().framesOut;
}

void audioCatchUp() {
    Mixer& m = mixer();
    const uint64_t target = nowUs() * kAudioRate / 1000000;
    if (!m.running) {
        emitSilenceTo(target);
        return;
    }
    // Mix the part of the current grain that has played by now.
    if (target > m.framesOut) {
        cancelTimer(m.timer);
        m.running = false;
        mixFrames(static_cast<int>(std::min<uint64_t>(target - m.framesOut, kMixGrain)));
        if (active()) {
            scheduleNext();
        }
    }
}

void resetAudio() {
    Mixer& m = mixer();
    if (m.running) {
        cancelTimer(m.timer);
    }
    m.streams.clear();
    m.nextStreamId = 1;
    m.framesOut = 0;
    m.running = false;
    m.inTick = false;
    resetSoundSequence();
    resetSas();
    resetWave();
    resetAudioChannels();
}

}  // namespace host
