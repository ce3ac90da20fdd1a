#pragma once
// The one interface through which the platform shows, plays and reads from the host: present a
// frame, queue audio, poll the keyboard, ask the user a question. The null back end (headless,
// CI) writes frame hashes, PNG shots and a WAV file and lives here; the SDL2 back end, in
// platform/backend_sdl, opens a window and is linked only into the game programs, which
// register it at start-up.
// Module of the host layer; it may use platform/base. Only platform/backend_sdl touches SDL.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host {

// A frame buffer as the display holds it: `pixels` in the console's pixel format
// (0 = 565, 1 = 5551, 2 = 4444, 3 = 8888), `stride` in pixels.
struct FrameView {
    const void* pixels = nullptr;  // nullptr: black picture
    int width = 480;
    int height = 272;
    int stride = 512;
    int format = 3;
};

// Converts a frame to 8-bit RGBA rows (width x height x 4 bytes). The screen shows no alpha:
// every pixel comes out opaque.
std::vector<uint8_t> frameToRgba(const FrameView& frame);
// Hash of a frame's visible pixels, read in place from the buffer: XXH3 (64 bits) of the width,
// height and format (three 32-bit words) and then the visible rows as stored, alpha and stencil
// bits included; independent of the stride. A null buffer or unknown format hashes as an 8888
// buffer of zero pixels.
uint64_t frameHash(const FrameView& frame);
// The same hash over plain bytes.
uint64_t bytesHash(const void* data, size_t size);

class Backend {
  public:
    // Back ends live in host memory (they may be made on a guest thread).
    HOST_ALLOCATED
    virtual ~Backend() = default;
    // Called once per vertical blank with the displayed buffer; `frame` counts from 1.
    virtual void presentFrame(uint64_t frame, const FrameView& view) = 0;
    // 44.1 kHz interleaved stereo 16-bit samples.
    virtual void queueAudio(const int16_t* samples, size_t frames) = 0;
    // Buttons held on the host keyboard, in the pad's bit layout (0 when headless).
    virtual uint32_t pollButtons() = 0;
    // False once the user closed the window.
    virtual bool running() = 0;
    // Asks a yes/no question (dialogs); headless answers with `fallback`.
    virtual bool ask(const std::string& question, bool fallback) = 0;
    // Writes what is buffered (WAV header, hash file).
    virtual void flush() = 0;
    // The digest of a piece of the game's state at the end of the run ("NAME HASH" in the hash
    // file, after the frames' lines); only the hash file keeps it.
    virtual void recordState(const char* name, uint64_t digest) {
        (void)name;
        (void)digest;
    }
};

// Writes 8-bit RGBA rows as a PNG file; false (and `error`) when it cannot.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height,
              std::string* error = nullptr);

// Pad button bits the back ends report (the console's layout).
constexpr uint32_t kPadSelect = 0x000001;
constexpr uint32_t kPadStart = 0x000008;
constexpr uint32_t kPadUp = 0x000010;
constexpr uint32_t kPadRight = 0x000020;
constexpr uint32_t kPadDown = 0x000040;
constexpr uint32_t kPadLeft = 0x000080;
constexpr uint32_t kPadLTrigger = 0x000100;
constexpr uint32_t kPadRTrigger = 0x000200;
constexpr uint32_t kPadTriangle = 0x001000;
constexpr uint32_t kPadCircle = 0x002000;
constexpr uint32_t kPadCross = 0x004000;
constexpr uint32_t kPadSquare = 0x008000;
constexpr uint32_t kPadHome = 0x010000;

struct HostOptions;
// Makes the window back end for --window; the SDL back end registers one when it is linked.
using WindowBackendFactory = std::unique_ptr<Backend> (*)(const HostOptions& options);
void setWindowBackendFactory(WindowBackendFactory factory);

// The back end of this run, chosen from the host options (null unless --window). A --window run
// of a program without a window back end stops with a clear message.
Backend& backend();
// Replaces the back end (tests); nullptr restores the default chosen from the options.
void setBackend(std::unique_ptr<Backend> backend);

}  // namespace host
