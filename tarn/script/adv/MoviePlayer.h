#pragma once
// The movie player: a full-screen PSMF movie played through the kit's movie playback, each
// decoded frame converted into one of two 512 x 272 texture surfaces for the caller to draw.
// Kinds 0 and 1 are stub players that finish at once; kind 2 plays a PSMF file.
#include <cstdint>

#include "platform/kit/KitMovie.h"

class SvTextureSurface;

class MoviePlayer {
  public:
    static constexpr uint32_t kPlaying = 0x80000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kStarted = 0x20000000u;
    static constexpr uint32_t kFinished = 0x08000000u;
    static constexpr uint32_t kStopRequested = 0x04000000u;
    static constexpr uint32_t kSurfaceWidth = 512;
    static constexpr uint32_t kSurfaceHeight = 272;
    static constexpr int32_t kPathBytes = 256;

    // The full path of `path` on `device` into `buffer`: 1, or 0 (the buffer untouched) when
    // it needs more than `capacity` bytes or cannot be built.
    static int BuildPath(char* buffer, int32_t capacity, const char* device, const char* path);
    // Joins device and file (at most 256 bytes: else error 70) and makes a player of `kind`;
    // null with error 71 when none results.
    static MoviePlayer* Create(const char* device, const char* file, int32_t width, int32_t height,
                               int32_t kind);
    virtual ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    virtual int ConvertFrame(SvTextureSurface*) { return 0; }
    // The surface to draw: null when failed, not started or without a valid frame.
    SvTextureSurface* GetFrameSurface() const;
    virtual int Play() = 0;
    virtual int Stop() = 0;
    virtual int Update() = 0;
    void Release() { delete this; }

    uint32_t GetStatus() const { return status_; }
    bool Is(uint32_t bits) const { return (status_ & bits) != 0; }
    const char* GetPath() const { return path_; }

    // Copies a frame of 32-bit pixels into a locked surface, row by row, clamped to the
    // surface's size and its line stride (in pixels); the bytes written.
    static uint32_t CopyFrame(uint8_t* surface, uint32_t width, uint32_t height, uint32_t stride,
                              const uint8_t* pixels, int32_t frameWidth, int32_t frameHeight,
                              int32_t framePitch);

  protected:
    MoviePlayer(const char* path, int32_t width, int32_t height);

    SvTextureSurface* front_ = nullptr;
    SvTextureSurface* back_ = nullptr;
    int32_t width_;
    int32_t height_;
    bool frameReady_ = false;
    bool frameValid_ = false;
    uint32_t status_ = 0;
    char* path_ = nullptr;
};

// Kinds 0 and 1: finish on their first Play, never give a surface.
class MovieStubPlayer : public MoviePlayer {
  public:
    MovieStubPlayer(const char* path, int32_t width, int32_t height, int32_t kind)
        : MoviePlayer(path, width, height), kind_(kind) {}
    int Play() override;
    int Stop() override { return 1; }
    int Update() override { return 1; }
    int32_t GetKind() const { return kind_; }

  private:
    int32_t kind_;
};

// Kind 2: a PSMF file through the kit.
class MoviePsmfPlayer : public MoviePlayer {
  public:
    MoviePsmfPlayer(const char* path, int32_t width, int32_t height);
    ~MoviePsmfPlayer() override;
    int ConvertFrame(SvTextureSurface* surface) override;
    int Play() override;
    int Stop() override;
    int Update() override;
    int32_t GetKitStatus() const { return kitStatus_; }
    // Frames taken from the kit so far.
    int32_t GetFramesTaken() const { return taken_; }

  private:
    void failPlay(const char* why);

    MVK handle_ = nullptr;
    int32_t kitStatus_ = 0;
    bool kitInitialised_ = false;
    void* work_ = nullptr;
    int32_t workSize_ = 0;
    MvkCreateRecord record_ = {};
    MvkFrame frame_ = {};
    int32_t taken_ = 0;
};
