// Command lines from untrusted bytes (arguments separated by NUL bytes). The option parser
// either refuses with a message or gives options that, written out again, parse to the same
// options; the program entry's checks end in 0 or a bad-option status, never anything else.
// The second half runs against a scratch disc so that the checks after the disc folder's run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/HostOptions.h"
#include "platform/host/ProgramMain.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

namespace fs = std::filesystem;

// Ends the process by abort(), so a broken rule reaches the fuzz driver as a crash on the input
// that caused it.
[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "ProgramOptionsFuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// Slot 0 is filled with "prog", as the parser reads from argv[1]. N zero bytes make N + 1
// arguments, and empty ones are kept: the bytes a, 0, 0, b give "a", "" and "b".
std::vector<std::string> splitArgs(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"prog"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    // The last argument has no zero byte after it and is added here. Empty input therefore still
    // gives one empty argument.
    args.push_back(current);
    return args;
}

// The result borrows the strings' buffers, so `args` must outlive it and stay unchanged meanwhile.
// No null pointer closes the list; callers pass its size as argc.
std::vector<const char*> pointers(const std::vector<std::string>& args) {
    std::vector<const char*> out;
    for (const std::string& a : args)
        out.push_back(a.c_str());
    return out;
}

// The options as a command line of separate "--opt value" pairs.
std::vector<std::string> render(const host::HostOptions& o) {
    std::vector<std::string> a{"prog"};
    auto pair = [&a](const char* name, const std::string& value) {
        a.emplace_back(name);
        a.push_back(value);
    };
    // Empty values are written out too, so the parser has to accept an empty string after these
    // options; a refusal fails the check in checkParse().
    pair("--disc", o.discDir);
    pair("--ms", o.msDir);
    pair("--host", o.hostDir);
    // Left out only when unset: a limit of 0 is still written, since same() tells an unset limit
    // from a set one.
    if (o.frames)
        pair("--frames", std::to_string(*o.frames));
    pair("--input", o.inputFile);
    pair("--shots", o.shotsDir);
    // Frames 1, 30 and 300 become "1,30,300". An empty list drops the option instead of passing an
    // empty value.
    if (!o.shotFrames.empty()) {
        std::string list;
        for (uint64_t f : o.shotFrames) {
            if (!list.empty())
                list += ',';
            list += std::to_string(f);
        }
        pair("--shot-frames", list);
    }
    if (o.shotEvery != 0)
        pair("--shot-every", std::to_string(o.shotEvery));
    pair("--wav", o.wavFile);
    pair("--frame-hashes", o.frameHashesFile);
    if (o.window)
        a.emplace_back("--window");
    pair("--scale", std::to_string(o.windowScale));
    if (o.realtime)
        a.emplace_back("--realtime");
    pair("--log-level", std::to_string(o.logLevel));
    pair("--raster-threads", std::to_string(o.rasterThreads));
    for (const std::string& s : o.settings)
        pair("--set", s);
    // The separator keeps a start argument such as "--scale" from being read back as an option.
    a.emplace_back("--");
    for (const std::string& s : o.startArgs)
        a.push_back(s);
    return a;
}

// Covers the fields that render() writes. An option added to render() alone is not compared, and
// one added here alone fails as soon as its value is not the default.
bool same(const host::HostOptions& x, const host::HostOptions& y) {
    return x.discDir == y.discDir && x.msDir == y.msDir && x.hostDir == y.hostDir &&
           x.frames == y.frames && x.inputFile == y.inputFile && x.shotsDir == y.shotsDir &&
           x.shotFrames == y.shotFrames && x.shotEvery == y.shotEvery && x.wavFile == y.wavFile &&
           x.frameHashesFile == y.frameHashesFile && x.window == y.window &&
           x.windowScale == y.windowScale && x.realtime == y.realtime && x.logLevel == y.logLevel &&
           x.rasterThreads == y.rasterThreads && x.settings == y.settings &&
           x.startArgs == y.startArgs;
}

// A disc folder and a pad script for the checks past the disc folder, removed at exit.
struct Scratch {
    fs::path root;
    Scratch() {
        // The process id keeps fuzz processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("program-options-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(root / "disc" / "PSP_GAME");
        std::ofstream(root / "pad.txt") << "30 CROSS\n";
    }
    // The error_code form of remove_all does not throw, so a failed removal cannot end the process
    // from a destructor.
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Built on first use and shared by the inputs after it, which saves making the folders each time;
// the static's destructor removes them at a normal exit.
const Scratch& scratch() {
    static const Scratch s;
    return s;
}

// Works on local options only and leaves the process's own options alone. A refused line is a good
// outcome as long as it carries a message.
void checkParse(const std::vector<std::string>& args) {
    const std::vector<const char*> argv = pointers(args);
    host::HostOptions first;
    std::string error;
    if (!host::parseHostOptions(static_cast<int>(argv.size()), argv.data(), first, error)) {
        if (error.empty())
            fail("refused without a message", args.size() > 1 ? args[1] : "");
        return;
    }
    // The ranges are 1 to 8 for the scale, 0 to 4 for the log level and 0 to 64 for the raster
    // threads. takeProgramOptions() casts the log level straight to its enum, so the parser has to
    // hold the bound.
    if (first.windowScale < 1 || first.windowScale > 8 || first.logLevel < 0 ||
        first.logLevel > 4 || first.rasterThreads < 0 || first.rasterThreads > 64)
        fail("value out of its range", std::to_string(first.windowScale));
    for (const std::string& s : first.settings) {
        if (s.find('=') == std::string::npos)
            fail("setting without '='", s);
    }
    // The round trip: "--frames=1" is written back as "--frames" "1" and must give equal options,
    // whichever spelling came in.
    const std::vector<std::string> again = render(first);
    const std::vector<const char*> againArgv = pointers(again);
    host::HostOptions second;
    if (!host::parseHostOptions(static_cast<int>(againArgv.size()), againArgv.data(), second,
                                error))
        fail("written-out options refused", error);
    if (!same(first, second))
        fail("written-out options parse differently", first.discDir);
}

// Takes its arguments by value because it inserts into them.
void checkProgram(std::vector<std::string> args) {
    // The scratch disc and pad script come first, so the bytes' own options win.
    const Scratch& s = scratch();
    // Inserted after "prog" in slot 0.
    args.insert(args.begin() + 1,
                {"--disc", (s.root / "disc").string(), "--input", (s.root / "pad.txt").string()});
    const std::vector<const char*> argv = pointers(args);
    std::string error;
    bool usage = false;
    const int status =
        host::takeProgramOptions(static_cast<int>(argv.size()), argv.data(), error, &usage);
    // The other exit statuses belong to a run that has started, which cannot happen here.
    if (status != 0 && status != host::kUsageExit && status != host::kNoInputExit)
        fail("unexpected status", std::to_string(status));
    if (status != 0 && error.empty())
        fail("refused without a message", std::to_string(status));
    // An accepted line became the process's options; the defaults go back so that the next input
    // does not start from them.
    host::setOptions(host::HostOptions{});
}

}  // namespace

// Seeds leave out the program name, since splitArgs() puts it in front.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::vector<std::vector<std::string>> lines = {
        {"--frames", "300", "--shots", "s", "--shot-frames", "1,30,300", "--window"},
        {"--set", "language=1", "--set=nickname=Kim", "--log-level=3", "--", "QuoriPSP", "x"},
        {"--scale", "8", "--shot-every", "30", "--realtime", "--wav", "a.wav", "arg"},
        {"--raster-threads", "4", "--frames=1"},
        {"--set", "confirm_button=1", "--set", "standard.first_request=26", "--frame-hashes", "h"},
        {"--input", ".", "--disc", "nowhere"},
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& line : lines) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < line.size(); ++i) {
            // The zero byte goes between arguments and not after the last, so splitArgs() gives
            // back exactly the line; a closing zero would add an empty argument.
            if (i > 0)
                bytes.push_back(0);
            bytes.insert(bytes.end(), line[i].begin(), line[i].end());
        }
        seeds.push_back(bytes);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bounds the work per input; 4096 bytes still run, 4097 do not.
    if (size > 4096)
        return 0;
    const std::vector<std::string> args = splitArgs(data, size);
    checkParse(args);
    checkProgram(args);
    return 0;
}
