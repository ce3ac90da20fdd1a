#pragma once
// Shared pieces of the cursor-control tests: a pad state whose buttons a test presses (fresh)
// or holds (auto-repeat) for one frame, a layout part that records its states and finishes its
// animations after a set number of updates, and a log of the menus' sound requests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/MenuControlServices.h"
#include "tools/stdfixtures/StdFixtures.h"

struct FakePart : LayoutPart {
    void SetState(int32_t s, int32_t) override {
        if (s != state) {
            frame = 0;
        }
        state = s;
        states.push_back(s);
    }
    void Draw() override { ++draws; }
    bool Update(int32_t) override { return ++frame >= length; }
    void SetPriority(uint8_t) override {}
    void SetLayer(uint8_t l) override { layer = l; }
    void Restart() override { frame = 0; }
    void Submit() override { ++submits; }
    int32_t GetTag() const override { return tag; }
    int32_t state = -1;
    int32_t frame = 0;
    int32_t length = 1;
    int32_t draws = 0;
    int32_t submits = 0;
    int32_t tag = 0;
    uint8_t layer = 0;
    std::vector<int32_t> states;
};

// A relocated layout of one item on the current heap: a root (id 1000) and parts of the given
// ids at (10 x id, 5 x id), with the cursor-state animations 0x10001..0x10007 and
// 0x10009..0x10010 of `endFrame`
// ticks each (a frame advances 2), and animations of the given names; part i takes
// partNames[i] when given.
inline const uint8_t* LayoutItem(const std::vector<int32_t>& ids, uint16_t endFrame = 2,
                                 const std::vector<std::string>& named = {},
                                 const std::vector<std::string>& partNames = {}) {
    stdfix::QlvItemDesc item{"item", {}, 0, {}};
    for (int32_t a = 0; a < 7; ++a) {
        item.anims.push_back({{}, "", 0x10001 + a, endFrame});
    }
    for (int32_t a = 0; a < 8; ++a) {  // the alternate looks
        item.anims.push_back({{}, "", 0x10009 + a, endFrame});
    }
    for (size_t n = 0; n < named.size(); ++n) {
        item.anims.push_back({{}, named[n], 0x20000 + static_cast<int32_t>(n), endFrame});
    }
    item.parts.push_back({static_cast<uint16_t>(ids.empty() ? 0 : 1), 0, 0xFFFF, 1000, 0, 0});
    for (size_t i = 0; i < ids.size(); ++i) {
        const uint16_t next = static_cast<uint16_t>(i + 1 < ids.size() ? i + 2 : 0);
        item.parts.push_back(
            {0, next, 0xFFFF, ids[i], 10.0f * float(ids[i]), 5.0f * float(ids[i])});
        if (i < partNames.size()) {
            item.parts.back().name = partNames[i];
        }
    }
    return LoadQlvImage(stdfix::qlvLayout({item}, {}));
}

inline std::vector<int32_t>& SoundLog() {
    static std::vector<int32_t> log;
    return log;
}

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapMode));
        SoundLog().clear();
        MenuSoundSetObserver([](int32_t, int32_t effect) { SoundLog().push_back(effect); });
        input_.Attach(&pad_);
    }
    void TearDown() override {
        MenuSoundSetObserver(nullptr);
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // The pad for the next frame: `fresh` buttons pressed this frame, `held` repeating.
    void Pad(std::initializer_list<int32_t> fresh, std::initializer_list<int32_t> held = {}) {
        pad_.pressed = pad_.repeat = pad_.held = 0;
        pad_.consumed = 0;
        for (int32_t b : fresh) {
            pad_.pressed |= 1u << b;
            pad_.held |= 1u << b;
        }
        for (int32_t b : held) {
            pad_.repeat |= 1u << b;
            pad_.held |= 1u << b;
        }
    }
    void NoPad() { Pad({}); }
    PadState pad_{0};
    PadInput input_;
};
