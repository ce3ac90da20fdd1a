#pragma once
// The windowed back end: an SDL2 window at an integer scale, the keyboard as the pad, and an
// audio queue; the frame hash, shot and WAV options work as headless. Only constructed for
// --window; headless runs never initialise SDL.
// Module of the host layer's window path; it may use platform/backend and platform/base. Only the
// game programs (and this folder's test) link it: headless tools and tests link no SDL.
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/NullBackend.h"
#include "platform/base/HostOptions.h"

namespace host {

class SdlBackend : public Backend {
  public:
    explicit SdlBackend(const HostOptions& options);
    ~SdlBackend() override;

    void presentFrame(uint64_t frame, const FrameView& view) override;
    void queueAudio(const int16_t* samples, size_t frames) override;
    uint32_t pollButtons() override;
    bool running() override;
    bool ask(const std::string& question, bool fallback) override;
    void flush() override;

  private:
    void pumpEvents();

    struct Impl;
    Impl* impl_;
    NullBackend recorder_;  // hashes, shots and WAV as headless, when asked for
};

// Pad bits of a keyboard key (SDL key code); 0 for keys that are no button.
uint32_t padBitsOfKey(int sdlKey);

}  // namespace host
