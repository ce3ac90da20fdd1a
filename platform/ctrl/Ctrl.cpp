/*
 * Serves controller samples from an input script combined with live keyboard buttons. One shared
 * Pad holds the sampling settings, the script and the read positions. Samples are not stored: each
 * has a number derived from the clock, and its contents are worked out again on request. Buffer
 * calls go through fill() and latch calls through latch(), each with its own position, so reading
 * one does not consume samples of the other.
 */
#include "platform/ctrl/Ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"

namespace {

// A cycle of 0 means one sample per vertical blank; any other value is the sample spacing in
// microseconds. The positions are sample numbers in the current cycle, and -1 means none was taken
// yet.
struct Pad {
    bool initialised = false;
    int cycle = 0;
    int mode = PSP_CTRL_MODE_DIGITAL;
    host::PadScript script;
    host::HostFunction<uint32_t()> keyboard;
    int64_t lastRead = -1;  // index of the last sample read
    // Latch over the samples since the last latch read.
    int64_t lastLatched = -1;
    uint32_t latchPrev = 0;
    uint32_t make = 0;
    uint32_t brk = 0;
    int latchCount = 0;
};

void loadScript(Pad& p) {
    p.script = host::PadScript{};
    const std::string& file = host::options().inputFile;
    if (file.empty())
        return;
    std::string text;
    std::string error;
    if (!host::readHostFile(file, text, error))
        host::fatal("--input: %s", error.c_str());
    if (!p.script.parse(text, error))
        host::fatal("--input %s: %s", file.c_str(), error.c_str());
}

// The script is loaded on first use, so the host options must be set before any call that gets
// here.
Pad& pad() {
    static Pad p;
    if (!p.initialised) {
        p.initialised = true;
        loadScript(p);
    }
    return p;
}

int64_t sampleIndex(const Pad& p) {
    if (p.cycle == 0)
        return static_cast<int64_t>(host::vblankCount());
    // With a cycle of 10000, time 25000 falls in sample 2, which sampleTime() places at 20000.
    return static_cast<int64_t>(host::nowUs() / static_cast<uint64_t>(p.cycle));
}

uint64_t sampleTime(const Pad& p, int64_t index) {
    if (p.cycle == 0)
        return static_cast<uint64_t>(static_cast<double>(index) * host::kVblankPeriodUs);
    return static_cast<uint64_t>(index) * static_cast<uint64_t>(p.cycle);
}

// Frame whose script state a sample shows: the current vertical-blank count for the latest
// sample, the count at its time for older ones.
uint64_t sampleFrame(const Pad& p, int64_t index, int64_t latest) {
    // With a cycle of 20000, a call at 39000 finds sample 1 as the latest, stamped 20000, yet it
    // shows the frame current at the call.
    if (index == latest)
        return host::vblankCount();
    if (p.cycle == 0)
        return static_cast<uint64_t>(index);
    return static_cast<uint64_t>(static_cast<double>(sampleTime(p, index)) / host::kVblankPeriodUs);
}

// Buttons held on the host keyboard now (asked once per call).
uint32_t keyboardButtons(const Pad& p) {
    if (p.keyboard)
        return p.keyboard();
    return host::options().window ? host::backend().pollButtons() : 0;
}

host::PadSample sampleAt(const Pad& p, int64_t index, int64_t latest, uint32_t keys) {
    host::PadSample s = p.script.at(sampleFrame(p, index, latest));
    // The keys held now are added to each sample asked for, older ones included, since no keyboard
    // history is kept.
    s.buttons |= keys;
    // Digital mode hides the script's stick position behind the centre value.
    if (p.mode == PSP_CTRL_MODE_DIGITAL) {
        s.lx = 128;
        s.ly = 128;
    }
    return s;
}

void waitForNewSample(Pad& p) {
    // Rechecks the clock after each delay, since one sleep may end before the sample is due.
    // Outside a guest thread it returns at once, without a new sample.
    while (sampleIndex(p) <= p.lastRead && host::onGuestThread()) {
        const uint64_t now = host::nowUs();
        uint64_t next;
        if (p.cycle == 0) {
            // Rounded up, because a truncated time would lie just before the blank and wake the
            // thread too early.
            next = static_cast<uint64_t>(
                std::ceil(static_cast<double>(host::vblankCount() + 1) * host::kVblankPeriodUs));
        } else {
            next = static_cast<uint64_t>(p.lastRead + 1) * static_cast<uint64_t>(p.cycle);
        }
        host::FreeKernelCalls free;
        sceKernelDelayThread(
            static_cast<SceUInt>(std::max<uint64_t>(1, next > now ? next - now : 1)));
    }
}

int fill(SceCtrlData* data, int count, bool read, bool negative) {
    if (data == nullptr || count < 1 || count > kCtrlMaxSamples)
        return kErrorCtrlInvalidValue;
    Pad& p = pad();
    if (read) {
        waitForNewSample(p);
        // A read gives only the samples taken since the last one.
        const int64_t fresh = sampleIndex(p) - p.lastRead;
        // With sample 10 last read, 13 the latest and room for 64, this gives 3. The lower bound
        // returns the latest sample again when the wait ended without a new one.
        count = static_cast<int>(std::clamp<int64_t>(fresh, 1, count));
    }
    const int64_t latest = sampleIndex(p);
    const uint32_t keys = keyboardButtons(p);
    for (int i = 0; i < count; ++i) {
        // Oldest first: with latest 13 and count 3 the entries are samples 11, 12 and 13.
        const int64_t index = latest - (count - 1 - i);
        SceCtrlData& d = data[i];
        std::memset(&d, 0, sizeof(d));
        // Numbers before the first sample give a centred stick, no buttons and time 0.
        if (index < 0) {
            d.Lx = d.Ly = 128;
            d.Buttons = negative ? ~0u : 0u;
            continue;
        }
        const host::PadSample s = sampleAt(p, index, latest, keys);
        // Keeps the low 32 bits of the microsecond time, so the stamp wraps after about 71.6
        // minutes.
        d.TimeStamp = static_cast<uint32_t>(sampleTime(p, index));
        d.Buttons = negative ? ~s.buttons : s.buttons;
        d.Lx = s.lx;
        d.Ly = s.ly;
    }
    // A peek leaves the position alone, so the next read still returns these samples.
    if (read)
        p.lastRead = latest;
    return count;
}

int latch(SceCtrlLatch* out, bool read) {
    if (out == nullptr)
        return kErrorCtrlInvalidValue;
    Pad& p = pad();
    const int64_t latest = sampleIndex(p);
    const uint32_t keys = keyboardButtons(p);
    // Catches up on samples since the last latch call, but on no more than kCtrlMaxSamples of
    // them; presses that began and ended in older ones are not seen.
    for (int64_t k = std::max(p.lastLatched + 1, latest - (kCtrlMaxSamples - 1)); k <= latest;
         ++k) {
        const uint32_t b = sampleAt(p, k, latest, keys).buttons;
        // Collects changes, not states: going from 01 to 11 adds 10 to make, and going back adds
        // 10 to brk.
        p.make |= b & ~p.latchPrev;
        p.brk |= p.latchPrev & ~b;
        p.latchPrev = b;
        ++p.latchCount;
    }
    p.lastLatched = std::max(p.lastLatched, latest);
    // Until a sample follows a read of the latch, all four words are 0.
    const bool sampled = p.latchCount > 0;
    out->uiMake = p.make;
    out->uiBreak = p.brk;
    out->uiPress = sampled ? p.latchPrev : 0u;
    out->uiRelease = sampled ? ~p.latchPrev : 0u;
    const int count = p.latchCount;
    // Clears the collected changes but keeps latchPrev, so a button still held is not reported as
    // newly pressed.
    if (read) {
        p.make = 0;
        p.brk = 0;
        p.latchCount = 0;
    }
    return count;
}

}  // namespace

int sceCtrlSetSamplingCycle(int cycle) {
    if (cycle != 0 && (cycle < 5555 || cycle > 20000))
        return kErrorCtrlInvalidValue;
    Pad& p = pad();
    const int previous = p.cycle;
    if (cycle != previous) {
        p.cycle = cycle;
        // Sample numbers count in the new cycle from here on.
        p.lastRead = sampleIndex(p) - 1;
        // The buffer position is set one behind, so a read can return at once, while the latch
        // waits for the next sample. Positions in the old numbering could stall reads or skip
        // samples.
        p.lastLatched = sampleIndex(p);
    }
    return previous;
}

int sceCtrlGetSamplingCycle(int* cycle) {
    if (cycle == nullptr)
        return kErrorCtrlInvalidValue;
    *cycle = pad().cycle;
    return 0;
}

int sceCtrlSetSamplingMode(int mode) {
    if (mode != PSP_CTRL_MODE_DIGITAL && mode != PSP_CTRL_MODE_ANALOG)
        return kErrorCtrlInvalidValue;
    Pad& p = pad();
    const int previous = p.mode;
    p.mode = mode;
    return previous;
}

int sceCtrlGetSamplingMode(int* mode) {
    if (mode == nullptr)
        return kErrorCtrlInvalidValue;
    *mode = pad().mode;
    return 0;
}

int sceCtrlPeekBufferPositive(SceCtrlData* data, int count) {
    return fill(data, count, false, false);
}

int sceCtrlReadBufferPositive(SceCtrlData* data, int count) {
    return fill(data, count, true, false);
}

int sceCtrlPeekBufferNegative(SceCtrlData* data, int count) {
    return fill(data, count, false, true);
}

int sceCtrlReadBufferNegative(SceCtrlData* data, int count) {
    return fill(data, count, true, true);
}

int sceCtrlPeekLatch(SceCtrlLatch* out) {
    return latch(out, false);
}

int sceCtrlReadLatch(SceCtrlLatch* out) {
    return latch(out, true);
}

namespace host {

void resetCtrl() {
    Pad& p = pad();
    // The keyboard source is set by the host, not by the running program, so it is moved aside
    // before the state is replaced and then put back.
    auto keyboard = std::move(p.keyboard);
    p = Pad{};
    // Marked by hand because the script is loaded directly below; otherwise the next pad() call
    // would load it again.
    p.initialised = true;
    p.keyboard = std::move(keyboard);
    loadScript(p);
}

void setPadScript(PadScript script) {
    // pad() loads the --input script first if it has not yet been loaded, so the script given here
    // replaces it and is not overwritten by a later first use.
    pad().script = std::move(script);
}

void setKeyboardButtons(HostFunction<uint32_t()> poll) {
    pad().keyboard = std::move(poll);
}

}  // namespace host
