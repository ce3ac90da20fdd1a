#pragma once
// The host options both game programs take (--disc, --ms, --frames, ...), parsed once by the
// program entry and read by every part of the host layer.
// Module of the host layer's base; it may use only the C++ standard library.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    std::string discDir;                // --disc DIR: folder of "disc0:"
    std::string msDir;                  // --ms DIR: folder of "ms0:"/"fatms0:"
    std::string hostDir;                // --host DIR: folder of "host0:"
    std::optional<uint64_t> frames;     // --frames N: stop cleanly after N presented frames
    std::string inputFile;              // --input FILE: scripted pad input
    std::string shotsDir;               // --shots DIR: PNG screenshots
    std::vector<uint64_t> shotFrames;   // --shot-frames 1,30,300
    uint64_t shotEvery = 0;             // --shot-every N
    std::string wavFile;                // --wav FILE: mixed audio, 16-bit PCM
    std::string frameHashesFile;        // --frame-hashes FILE: one line per presented frame
    bool window = false;                // --window: SDL2 window and audio
    int windowScale = 2;                // --scale N
    bool realtime = false;              // --realtime: pace vertical blanks to the host clock
    int logLevel = 0;                   // --log-level N (0 quiet .. 4 debug)
    int rasterThreads = 0;              // --raster-threads N: GE raster threads, 0 every core
    bool geStats = false;               // --ge-stats: primitives and pixels per raster path
    std::vector<std::string> settings;  // --set key=value: system parameters and host settings
    std::vector<std::string>
        startArgs;  // everything after the options: the module's start argument
};

// Parses argv[1..]; on an unknown or malformed option returns false and sets `error`.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);

// The options of this run (defaults until the program entry sets them).
const HostOptions& options();
void setOptions(const HostOptions& options);

// Value of a --set key, or `fallback`.
std::string setting(const std::string& key, const std::string& fallback = "");

// Usage text of the host options.
const char* hostOptionsUsage();

}  // namespace host
