#include "platform/audio/Reverb.h"

#include <sys/mman.h>

#include <algorithm>

namespace host {

namespace {
constexpr size_t kLineBytes = 2 * size_t(Reverb::kMaxDelay) * sizeof(int32_t);

// Base delays of the eight types, in samples (small room .. long echo).
constexpr int kBaseDelay[Reverb::kTypes] = {441, 882, 1323, 2205, 3528, 4410, 6615, 8820};

int32_t clampLine(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -0x7FFFFF, 0x7FFFFF));
}
}  // namespace

void Reverb::FreeLine::operator()(int32_t* p) const noexcept {
    munmap(p, kLineBytes);
}

Reverb::Reverb() : Reverb(mapLine()) {}

Reverb::Reverb(Line line) : line_(std::move(line)) {
    updateDelay();
}

Reverb::Line Reverb::mapLine() {
    // Mapped rather than allocated: a fresh mapping is zero without being written, where the
    // allocator may serve the line from reused memory that it must clear first.
    void* at =
        mmap(nullptr, kLineBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        hostMemoryExhausted(kLineBytes);
    return Line(static_cast<int32_t*>(at));
}

void Reverb::reset() {
    // The line kept, cleared: mapping a new one and unmapping the old takes the process's memory
    // map for writing each time, and the unmapping of pages the effect wrote stops every core
    // the other host threads run on to drop them from its address cache.
    clear();
    *this = Reverb(std::move(line_));
}

bool Reverb::setType(int type) {
    if (type < -1 || type >= kTypes) {
        return false;
    }
    if (type != type_) {
        type_ = type;
        clear();
        updateDelay();
    }
    return true;
}

void Reverb::setParam(int delay, int feedback) {
    delayParam_ = std::clamp(delay, 0, 127);
    feedback_ = std::clamp(feedback, 0, 127);
    updateDelay();
}

void Reverb::setVolume(int left, int right) {
    volLeft_ = std::clamp(left, -0x1000, 0x1000);
    volRight_ = std::clamp(right, -0x1000, 0x1000);
}

void Reverb::setSwitch(bool dry, bool wet) {
    dry_ = dry;
    wet_ = wet;
}

void Reverb::updateDelay() {
    const int base = type_ >= 0 ? kBaseDelay[type_] : kBaseDelay[0];
    delay_ = std::min(base + delayParam_ * 128, kMaxDelay);
}

void Reverb::clear() {
    // A line without a cell that holds something is all zero already.
    if (nonZero_ != 0)
        std::fill(line_.get(), line_.get() + 2 * size_t(kMaxDelay), 0);
    pos_ = 0;
    nonZero_ = 0;
}

void Reverb::process(const int32_t* send, int32_t* out, int frames) {
    if (frames <= 0) {
        return;
    }
    int32_t any = 0;
    for (int i = 0; send != nullptr && i < 2 * frames; ++i) {
        any |= send[i];
    }
    if (nonZero_ == 0 && any == 0) {
        // An empty line fed silence stays empty and adds nothing: only the position moves
        // (a position past a shortened delay first goes back to 0).
        if (pos_ >= delay_) {
            pos_ = 0;
            --frames;
        }
        pos_ = (pos_ + frames) % delay_;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        int32_t* cell = &line_[2 * pos_];
        const int32_t delayedL = cell[0];
        const int32_t delayedR = cell[1];
        const int32_t sendL = send != nullptr ? send[2 * i] : 0;
        const int32_t sendR = send != nullptr ? send[2 * i + 1] : 0;
        // Feedback is crossed between the sides for a wider tail.
        cell[0] = clampLine(int64_t{sendL} + ((int64_t{delayedR} * feedback_) >> 7));
        cell[1] = clampLine(int64_t{sendR} + ((int64_t{delayedL} * feedback_) >> 7));
        nonZero_ += (cell[0] != 0) + (cell[1] != 0) - (delayedL != 0) - (delayedR != 0);
        out[2 * i] += static_cast<int32_t>((int64_t{delayedL} * volLeft_) >> 12);
        out[2 * i + 1] += static_cast<int32_t>((int64_t{delayedR} * volRight_) >> 12);
        if (++pos_ >= delay_) {
            pos_ = 0;
        }
    }
}

}  // namespace host
