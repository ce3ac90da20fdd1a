/*
 * Queues the sound written to an output channel and hands it to the mixer at its place on the 44.1
 * kHz output time line. writeOutput waits for room where allowed, then push scales the input,
 * resamples it if its rate differs, and appends stereo pairs to buf_, which mixInto later adds to
 * the mix and drops. Samples before read_ are spent, and start_ is the output frame of the pair at
 * read_, so both must advance together. The scaling loop exists once and is built with and without
 * AVX2, the choice being made at run time.
 */
#include "platform/audio/OutputChannel.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/CpuFeatures.h"

namespace host {

// Rounds down, while audioFrameTimeUs rounds up, so a timer set for frame f never sees an earlier
// frame: frame 1 starts at 23 us, and 23 * 44100 / 1000000 gives 1, where 22 us would still give
// 0.
uint64_t audioNowFrame() {
    return nowUs() * kAudioRate / 1000000;
}

int OutputChannel::rest() const {
    const uint64_t now = audioNowFrame();
    const uint64_t end = endFrame();
    // The comparison comes first because the unsigned difference would wrap once the queue's end
    // has passed.
    return end > now ? static_cast<int>(end - now) : 0;
}

namespace {

// Frames of 16-bit samples (stereo, or mono played on both sides; read as bytes, any alignment)
// scaled by the volumes into `to` (added to it with Add): the input's formula with the choices
// made once, so the loop runs in vector lanes.
template <bool Add>
[[gnu::always_inline]] inline void scaleFramesIn(const uint8_t* bytes, bool mono, int count,
                                                 int leftVol, int rightVol, int32_t* to) {
    auto put = [to](int i, int32_t v) {
        if constexpr (Add)
            to[i] += v;
        else
            to[i] = v;
    };
    if (mono) {
        for (int i = 0; i < count; ++i) {
            int16_t s;
            std::memcpy(&s, bytes + 2 * i, 2);
            // A volume of 32768 leaves the sample unchanged. The shift rounds towards minus
            // infinity: -3 at 16384 gives -2, not -1.
            put(2 * i, (s * leftVol) >> 15);
            put(2 * i + 1, (s * rightVol) >> 15);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        int16_t l, r;
        std::memcpy(&l, bytes + 4 * i, 2);
        std::memcpy(&r, bytes + 4 * i + 2, 2);
        put(2 * i, (l * leftVol) >> 15);
        put(2 * i + 1, (r * rightVol) >> 15);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same loops compiled for AVX2, whose 32-bit multiply takes eight lanes at once.
template <bool Add>
__attribute__((target("avx2"))) void scaleFramesAvx2(const uint8_t* bytes, bool mono, int count,
                                                     int leftVol, int rightVol, int32_t* to) {
    // The loop has to be inlined here to be compiled for AVX2; called as a separate function it
    // would keep the default target.
    scaleFramesIn<Add>(bytes, mono, count, leftVol, rightVol, to);
}
const bool g_scaleAvx2 = host::cpu::avx2();
#endif

template <bool Add>
void scaleFramesAny(const uint8_t* bytes, bool mono, int count, int leftVol, int rightVol,
                    int32_t* to) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (g_scaleAvx2) {
        scaleFramesAvx2<Add>(bytes, mono, count, leftVol, rightVol, to);
        return;
    }
#endif
    scaleFramesIn<Add>(bytes, mono, count, leftVol, rightVol, to);
}

}  // namespace

void scaleFrames(const uint8_t* bytes, bool mono, int count, int leftVol, int rightVol,
                 int32_t* to) {
    scaleFramesAny<false>(bytes, mono, count, leftVol, rightVol, to);
}

void addScaledFrames(const uint8_t* bytes, bool mono, int count, int leftVol, int rightVol,
                     int32_t* to) {
    scaleFramesAny<true>(bytes, mono, count, leftVol, rightVol, to);
}

void OutputChannel::append(int32_t left, int32_t right) {
    buf_.push_back(left);
    buf_.push_back(right);
}

void OutputChannel::push(const int16_t* data, int leftVol, int rightVol) {
    // Spent samples are erased only once they fill at least half the buffer, so the cost of moving
    // the rest stays small per sample queued.
    if (read_ > 0 && read_ * 2 >= buf_.size()) {
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<ptrdiff_t>(read_));
        read_ = 0;
    }
    // The grain starts where the queue ends, or now when it has run dry.
    const uint64_t now = audioNowFrame();
    if (frames() == 0) {
        buf_.clear();
        read_ = 0;
        // start_ may already lie past now; taking the larger keeps new sound off frames that were
        // already mixed.
        start_ = std::max(start_, now);
    } else {
        // Frames can still be queued although their end has passed, as the mixer runs a grain at a
        // time. Silence fills the gap: with the end at 1000 and now at 1010, ten frames are added
        // and the grain starts at 1010.
        for (uint64_t f = endFrame(); f < now; ++f)
            append(0, 0);
    }
    auto input = [&](int i, int32_t* frame) {
        int16_t l = 0, r = 0;
        if (data) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(data);
            if (mono) {
                std::memcpy(&l, bytes + 2 * i, 2);
                r = l;
            } else {
                std::memcpy(&l, bytes + 4 * i, 2);
                std::memcpy(&r, bytes + 4 * i + 2, 2);
            }
        }
        frame[0] = (l * leftVol) >> 15;
        frame[1] = (r * rightVol) >> 15;
    };
    int32_t in[2];
    if (inputRate == kAudioRate) {
        const int count = std::max(sampleCount, 0);
        const size_t at = buf_.size();
        buf_.resize(at + 2 * static_cast<size_t>(count));  // silence: every frame 0
        if (data != nullptr)
            scaleFrames(reinterpret_cast<const uint8_t*>(data), mono, count, leftVol, rightVol,
                        buf_.data() + at);
        return;
    }
    // Linear interpolation between input frames, the phase carried from grain to grain:
    // position 0 is the previous grain's last frame, position i + 1 this grain's frame i.
    const auto step = static_cast<uint32_t>(inputRate);
    int32_t prev[2] = {last_[0], last_[1]};
    int index = 0;  // this grain's frame at position index + 1
    input(0, in);
    // At 22050 Hz the phase goes 0, 22050, 0 and so on, so a grain of two frames f0, f1 gives four
    // outputs: the last frame before it, the midpoint to f0, f0, and the midpoint to f1. f1 itself
    // becomes last_ and opens the next grain.
    for (;;) {
        while (phase_ >= static_cast<uint32_t>(kAudioRate)) {
            phase_ -= kAudioRate;
            prev[0] = in[0];
            prev[1] = in[1];
            // Leaves before input would read past the grain. Above 44100 Hz the phase may still
            // hold a whole step here, which the next grain's first pass takes.
            if (++index == sampleCount)
                break;
            input(index, in);
        }
        if (index == sampleCount)
            break;
        int32_t out[2];
        for (int c = 0; c < 2; ++c)
            out[c] = prev[c] + static_cast<int32_t>(int64_t{in[c] - prev[c]} * phase_ / kAudioRate);
        append(out[0], out[1]);
        phase_ += step;
    }
    last_[0] = prev[0];
    last_[1] = prev[1];
}

void OutputChannel::mixInto(int32_t* acc, uint64_t first, int count) {
    if (read_ == buf_.size()) {  // nothing queued: nothing to mix or drop
        buf_.clear();
        read_ = 0;
        return;
    }
    const uint64_t last = first + static_cast<uint64_t>(count);
    // With first 1024, count 256 and 100 frames queued from 1100, frames 1100 to 1199 are added at
    // offset 76 of the grain.
    const uint64_t from = std::max(first, start_);
    const uint64_t to = std::min(last, endFrame());
    if (from < to) {
        int32_t* dst = acc + 2 * (from - first);
        const int32_t* src = buf_.data() + read_ + 2 * static_cast<size_t>(from - start_);
        addSamples(src, 2 * static_cast<size_t>(to - from), dst);
    }
    if (last > start_) {
        // Frames that began before first are dropped unheard along with the mixed ones, so a late
        // queue catches up with the mixer.
        const uint64_t drop = std::min<uint64_t>(last - start_, frames());
        read_ += 2 * static_cast<size_t>(drop);
        start_ += drop;
    }
    if (read_ == buf_.size()) {
        buf_.clear();
        read_ = 0;
    }
}

void OutputChannel::clear() {
    buf_.clear();
    read_ = 0;
    // Zero is fine for an empty queue, since push raises start_ to the current frame.
    start_ = 0;
    last_[0] = last_[1] = 0;
    phase_ = 0;
}

int writeOutput(OutputChannel& ch, int leftVol, int rightVol, const void* data, bool blocking,
                int busyError, bool nullWaits) {
    // Room is tested again after each wake, because wakeAll releases every waiter and another may
    // have filled the channel first.
    while (!ch.canTake()) {
        if (!blocking || !onGuestThread()) {
            return busyError;
        }
        // The mixer must be running before the wait, since its ticks drain the queue and wake
        // waiters once the channel can take more.
        mixerKick();
        // Woken when the queued grains have played (or by a release).
        OutputChannel* chp = &ch;
        const TimerId timer =
            scheduleAt(audioFrameTimeUs(ch.endFrame()), [chp] { chp->waiters.wakeAll(); });
        const int r = ch.waiters.wait();
        // Cancelled before any return, so that no timer is left holding the channel's pointer.
        cancelTimer(timer);
        if (r < 0) {
            return r;
        }
        if (!ch.reserved) {
            return kErrorWaitDelete;
        }
    }
    // Here a null buffer only waits for room and queues nothing; without nullWaits it is pushed as
    // a grain of silence.
    if (data == nullptr && nullWaits) {
        return ch.sampleCount;
    }
    ch.push(static_cast<const int16_t*>(data), leftVol, rightVol);
    mixerKick();
    return ch.sampleCount;
}

}  // namespace host
