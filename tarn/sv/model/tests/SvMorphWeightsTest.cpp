/*
 * Tests of the morph weight state that run through the hardware command list: weights set on a
 * state are applied between sceGuStart and sceGuFinish, then the morph commands found in the list
 * are decoded back into floats. A second test follows the dirty words, which drop to 0 when a
 * weight or target id changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "tarn/sv/model/SvMorphWeights.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

// The eight morph weights the call wrote into a GU list, decoded from their commands.
std::vector<float> appliedWeights(const SvMorphState& s) {
    tarnfix::GuestBuffer list(size_t(4096));
    sceGuStart(GU_SEND, list.data(), 4096);
    SvMorphApplyWeights(&s);
    const int words = sceGuFinish() / 4;
    // -1 marks a slot whose command never appeared, so a missing weight cannot pass for 0.
    std::vector<float> w(8, -1.0f);
    for (int i = 0; i < words; ++i) {
        const uint32_t c = list.as<uint32_t>()[i];
        const uint32_t cmd = c >> 24;
        if (cmd >= ge::MORPH0 && cmd < ge::MORPH0 + 8u) {
            // A command carries only the top 24 bits of the float: 0.25 (0x3E800000) travels as
            // 0x3E8000 and shifts back unchanged, so exact comparison works for these weights.
            const uint32_t bits = (c & 0xFFFFFFu) << 8;
            std::memcpy(&w[cmd - ge::MORPH0], &bits, 4);
        }
    }
    return w;
}

TEST(SvMorphWeights, InitKeepsSevenTargetsAndFeedsTheHardware) {
    host::resetPlatform();
    // Target i lands in hardware slot i + 1 while slot 0 stays 1, so weight 0 set to 0.25 is
    // expected second.
    const struct {
        int targets;
        std::vector<float> weights;
        std::vector<float> want;
    } cases[] = {
        {10, {1, 0.25f, 0.5f, 0, 0.75f, 0.125f, 1}, {1, 1, 0.25f, 0.5f, 0, 0.75f, 0.125f, 1}},
        {2, {0.25f, 0.5f}, {1, 0.25f, 0.5f, 0, 0, 0, 0, 0}},
        {0, {}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<SvMorphTarget> buffer(size_t(c.targets) + 1);
        std::memset(buffer.data(), 0xA5, buffer.size() * sizeof(SvMorphTarget));
        uint8_t data[240];
        for (int i = 0; i < 240; ++i)
            data[i] = uint8_t(i);
        SvMorphState s;
        ASSERT_EQ(SvMorphInit(&s, nullptr, buffer.data(), c.targets, data), 1);
        EXPECT_EQ(s.count, c.targets < 7 ? c.targets : 7);
        EXPECT_EQ(s.data[239], 239);
        EXPECT_EQ(SvMorphWorkSize(c.targets), uint32_t(c.targets) * 40u);
        for (size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_EQ(SvMorphSetWeight(&s, int(i), c.weights[i]), 1);
        EXPECT_EQ(SvMorphSetWeight(&s, 7, 1.0f), 0);  // past the seven kept
        EXPECT_EQ(appliedWeights(s), c.want) << c.targets;
    }
}

TEST(SvMorphWeights, OnlyAChangeClearsTheDirtyWords) {
    SvMorphTarget buffer[2];
    SvMorphState s;
    SvMorphInit(&s, nullptr, buffer, 2, nullptr);
    s.dirty[0] = s.dirty[1] = 1;
    SvMorphSetWeight(&s, 0, 0.5f);
    EXPECT_EQ(s.dirty[0], 0);
    // Raised again by hand, so the repeated 0.5 shows that an equal weight leaves the word alone.
    s.dirty[0] = s.dirty[1] = 1;
    SvMorphSetWeight(&s, 0, 0.5f);
    EXPECT_EQ(s.dirty[0], 1);
    SvMorphSetTarget(&s, 1, 9);
    EXPECT_EQ(s.dirty[1], 0);
    EXPECT_EQ(buffer[1].id, 9);
    SvMorphRelease(&s);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.targets, nullptr);
}

}  // namespace
