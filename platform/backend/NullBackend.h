#pragma once
// The headless back end: frame hashes, PNG shots and a WAV file of the queued audio, as the
// host options ask; no input, dialogs answered with their fallback.
#include <cstdio>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"

namespace host {

class NullBackend : public Backend {
  public:
    explicit NullBackend(const HostOptions& options);
    ~NullBackend() override;

    void presentFrame(uint64_t frame, const FrameView& view) override;
    void queueAudio(const int16_t* samples, size_t frames) override;
    uint32_t pollButtons() override { return 0; }
    bool running() override { return true; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override;
    void recordState(const char* name, uint64_t digest) override;

    // Whether `frame` is one of the frames to shoot.
    bool shootsFrame(uint64_t frame) const;

  private:
    // What the recorder needs of the options, in host memory (the back end may be made lazily on
    // a guest thread).
    struct Recording {
        explicit Recording(const HostOptions& o)
            : shotsDir(o.shotsDir),
              shotFrames(o.shotFrames.begin(), o.shotFrames.end()),
              shotEvery(o.shotEvery),
              wavFile(o.wavFile),
              frameHashesFile(o.frameHashesFile) {}
        HostString shotsDir;
        HostVector<uint64_t> shotFrames;
        decltype(HostOptions::shotEvery) shotEvery;
        HostString wavFile;
        HostString frameHashesFile;
    };
    Recording options_;
    FILE* hashes_ = nullptr;
    FILE* wav_ = nullptr;
    uint64_t wavFrames_ = 0;
};

}  // namespace host
