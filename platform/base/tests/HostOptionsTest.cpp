/*
 * Runs the command-line parser on short argument lists and checks the resulting fields or the
 * refusal. The accepting test also installs the parsed options and reads settings back through the
 * global lookup. The refusing test goes through malformed values one at a time.
 */
#include "platform/base/HostOptions.h"

#include <gtest/gtest.h>

namespace {

bool parse(std::vector<const char*> args, host::HostOptions& out, std::string& error) {
    // The parser gets a program name in front, as main would; it must not turn up among the start
    // arguments.
    args.insert(args.begin(), "prog");
    return host::parseHostOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(HostOptions, ParsesEveryOption) {
    host::HostOptions o;
    std::string error;
    // Mixes both spellings, "--ms=m" and "--frames 300", with flags that take no value and a bare
    // word that ends up in startArgs.
    ASSERT_TRUE(parse({"--disc",     "d",
                       "--ms=m",     "--frames",
                       "300",        "--input",
                       "pad.txt",    "--shots",
                       "s",          "--shot-frames",
                       "1,30,300",   "--wav",
                       "a.wav",      "--frame-hashes",
                       "h",          "--window",
                       "--realtime", "--log-level",
                       "3",          "--set",
                       "language=1", "--raster-threads=3",
                       "--ge-stats", "QuoriPSP"},
                      o, error))
        << error;
    EXPECT_EQ(o.discDir, "d");
    EXPECT_EQ(o.msDir, "m");
    EXPECT_EQ(o.frames, 300u);
    EXPECT_EQ(o.inputFile, "pad.txt");
    EXPECT_EQ(o.shotsDir, "s");
    EXPECT_EQ(o.shotFrames, (std::vector<uint64_t>{1, 30, 300}));
    EXPECT_EQ(o.wavFile, "a.wav");
    EXPECT_EQ(o.frameHashesFile, "h");
    EXPECT_TRUE(o.window);
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.logLevel, 3);
    EXPECT_EQ(o.rasterThreads, 3);
    EXPECT_TRUE(o.geStats);
    EXPECT_EQ(o.startArgs, (std::vector<std::string>{"QuoriPSP"}));
    // Settings are looked up in the installed options, so this comes before the two reads; the
    // second shows the fallback for a key that was not set.
    host::setOptions(o);
    EXPECT_EQ(host::setting("language"), "1");
    EXPECT_EQ(host::setting("nickname", "x"), "x");
}

TEST(HostOptions, RefusesBadInput) {
    // Signs and leading blanks are listed because the C number parsers accept them, and an
    // unsigned parse would turn -1 into a huge count. The twenty nines exceed the 64-bit maximum
    // of about 1.8e19.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--frames", " -1"},
        {"--frames", "+3"},
        {"--frames", "99999999999999999999"},
        {"--shot-every", "\t2"},
        {"--shot-frames", "1,,3"},
        {"--log-level", "9"},
        {"--set", "novalue"},
        {"--scale", "0"},
        {"--raster-threads", "65"},
        {"--raster-threads", "two"},
    };
    for (const auto& args : bad) {
        host::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    host::HostOptions o;
    std::string error;
    // A valid option ahead of the unknown one must not hide it, and the message must name the
    // offending word.
    EXPECT_FALSE(parse({"--frames", "3", "--bogus"}, o, error));
    EXPECT_EQ(error, "unknown option --bogus");
}

}  // namespace
