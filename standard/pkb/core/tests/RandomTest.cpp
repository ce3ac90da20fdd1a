/*
 * Checks which random stream PkbRandom draws from in each mode, and how it bounds the result.
 * Expected values are taken straight from RandomStreams, then the streams are reseeded so that the
 * object starts from the same point. The streams are shared static state, so the order and number
 * of draws decide every value that follows.
 */
#include <gtest/gtest.h>

#include "standard/core/RandomStreams.h"
#include "standard/pkb/core/PkbAppLink.h"

namespace {

class Random : public ::testing::Test {
  protected:
    void SetUp() override { Reseed(); }
    void TearDown() override { RandomStreams::Reset(); }
    static void Reseed() {
        RandomStreams::Reset();
        RandomStreams::SeedAll();
    }
    // The next value of a stream, without disturbing the streams the caller compares.
    static uint32_t Peek(int stream) {
        // Reseeding happens before the draw and not after it, so the stream is left one number on
        // and callers reseed again before they compare.
        Reseed();
        return RandomStreams::Next(stream);
    }
};

TEST_F(Random, NoModeBoundedForm) {
    PkbRandom random;
    const uint32_t first = Peek(5);
    Reseed();
    EXPECT_EQ(random.Rand(0), 0u);
    EXPECT_EQ(random.Rand(-5), 0u);
    // Nothing was drawn: the next draw is still stream 5's first number.
    EXPECT_EQ(random.Rand(100000), first % 32767u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_LT(random.Rand(100000), 32767u);
    }
}

TEST_F(Random, OwnStreamsInHomeMode) {
    struct Case {
        int stream;
        uint32_t (PkbRandom::*draw)(int32_t);
        void (PkbRandom::*enter)();
    };
    const Case cases[] = {
        {5, &PkbRandom::Rand, nullptr},
        {4, &PkbRandom::RandS4, nullptr},
        {6, &PkbRandom::RandS6, nullptr},
        {2, &PkbRandom::RandA, &PkbRandom::EnterModeA},
        {3, &PkbRandom::RandB, &PkbRandom::EnterModeB},
    };
    for (const Case& c : cases) {
        // In its home mode each draw reduces its own stream's number by the bound, here modulo
        // 1000.
        const uint32_t expected = Peek(c.stream) % 1000u;
        Reseed();
        PkbRandom random;
        if (c.enter != nullptr) {
            (random.*c.enter)();
        }
        EXPECT_EQ((random.*c.draw)(1000), expected) << c.stream;
    }
}

TEST_F(Random, ModeAPlainForm) {
    const uint32_t whole = Peek(2);
    Reseed();
    PkbRandom random;
    random.EnterModeA();
    // Rand's home mode is none: in mode A it takes stream 2 in the plain form.
    EXPECT_EQ(random.Rand(0), whole);
    // Rand(0) has used up the first number, so this is the second. After reseeding, one number is
    // thrown away to bring RandS4 to the same place in stream 2.
    const uint32_t second = RandomStreams::Next(2);
    Reseed();
    RandomStreams::Next(2);
    EXPECT_EQ(random.RandS4(0), second);
    // Mode B draws of RandA use stream 3 plainly.
    const uint32_t b = Peek(3);
    Reseed();
    PkbRandom other;
    other.EnterModeB();
    EXPECT_EQ(other.RandA(0), b);
}

TEST_F(Random, ModeFlags) {
    PkbRandom random;
    EXPECT_EQ(random.CurrentStream(), 5);
    random.EnterModeA();
    EXPECT_EQ(random.CurrentStream(), 2);
    random.EnterModeB();
    EXPECT_FALSE(random.IsModeA());
    EXPECT_TRUE(random.IsModeB());
    // Mode B has replaced mode A by now, so leaving A must change nothing.
    random.LeaveModeA();
    EXPECT_TRUE(random.IsModeB());
    EXPECT_EQ(random.CurrentStream(), 3);
    random.LeaveModeB();
    EXPECT_EQ(random.CurrentStream(), 5);
}

TEST_F(Random, FloatDrawsShareTheModeStream) {
    for (int mode = 0; mode < 3; ++mode) {
        const int stream = mode == 0 ? 5 : (mode == 1 ? 2 : 3);
        Reseed();
        // Three numbers in a row from one stream; the calls below must each take the next one,
        // whichever method is asked.
        const float a = RandomStreams::NextFloat(stream);
        const float b = RandomStreams::NextFloat(stream);
        const float c = RandomStreams::NextFloat(stream);
        Reseed();
        PkbRandom random;
        if (mode == 1)
            random.EnterModeA();
        if (mode == 2)
            random.EnterModeB();
        EXPECT_EQ(random.RandBFloat(), a) << mode;
        EXPECT_EQ(random.RandFloat(), b) << mode;
        EXPECT_EQ(random.RandAFloat(), c) << mode;
    }
}

}  // namespace
