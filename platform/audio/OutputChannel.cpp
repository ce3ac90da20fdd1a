#include "platform/audio/OutputChannel.h"

#include <algorithm>
#include <cstring>

namespace host {

void OutputChannel::push(const int16_t* data, int leftVol, int rightVol) {
    if (read_ > 0 && read_ * 2 >= buf_.size()) {
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<ptrdiff_t>(read_));
        read_ = 0;
    }
    const size_t start = buf_.size();
    buf_.resize(start + static_cast<size_t>(sampleCount) * 2, 0);
    if (!data) {
        return;
    }
    int32_t* out = buf_.data() + start;
    for (int i = 0; i < sampleCount; ++i) {
        int16_t l, r;
        if (mono) {
            std::memcpy(&l, reinterpret_cast<const uint8_t*>(data) + 2 * i, 2);
            r = l;
        } else {
            std::memcpy(&l, reinterpret_cast<const uint8_t*>(data) + 4 * i, 2);
            std::memcpy(&r, reinterpret_cast<const uint8_t*>(data) + 4 * i + 2, 2);
        }
        out[2 * i] = (l * leftVol) >> 15;
        out[2 * i + 1] = (r * rightVol) >> 15;
    }
}

void OutputChannel::mixInto(int32_t* acc, int frames) {
    const int n = std::min(frames, rest());
    const int32_t* src = buf_.data() + read_;
    for (int i = 0; i < 2 * n; ++i) {
        acc[i] += src[i];
    }
    read_ += static_cast<size_t>(n) * 2;
    if (read_ == buf_.size()) {
        buf_.clear();
        read_ = 0;
    }
}

void OutputChannel::clear() {
    buf_.clear();
    read_ = 0;
}

int writeOutput(OutputChannel& ch, int leftVol, int rightVol, const void* data, bool blocking,
                int busyError) {
    while (!ch.canTake()) {
        if (!blocking || !onGuestThread()) {
            return busyError;
        }
        mixerKick();
        const int r = ch.waiters.wait();
        if (r < 0) {
            return r;
        }
        if (!ch.reserved) {
            return kErrorWaitDelete;
        }
    }
    ch.push(static_cast<const int16_t*>(data), leftVol, rightVol);
    mixerKick();
    return ch.sampleCount;
}

}  // namespace host
