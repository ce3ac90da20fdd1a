#pragma once
// The one interface through which the platform shows, plays and reads from the host: present a
// frame, queue audio, poll the keyboard, ask the user a question. The null back end (headless,
// CI) writes frame hashes, PNG shots and a WAV file; the SDL2 back end opens a window.
// Module of the host layer; it may use platform/base. Only back ends touch SDL.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Converts a frame to 8-bit RGBA rows (width x height x 4 bytes).
std::vector<uint8_t> frameToRgba(const FrameView& frame);
// Hash of a frame's visible pixels, independent of its stride (64-bit FNV-1a of the RGBA rows).
uint64_t frameHash(const FrameView& frame);

class Backend {
  public:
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
};

// The back end of this run, chosen from the host options (null unless --window).
Backend& backend();
// Replaces the back end (tests); nullptr restores the default chosen from the options.
void setBackend(std::unique_ptr<Backend> backend);

}  // namespace host
