/*
 * Plays a movie by taking decoded frames from the kit's movie playback and copying them into two
 * texture surfaces that swap roles between frames. Create joins the path, picks the player for the
 * kind and hands back only one whose construction did not fail. After Play succeeds the caller
 * must keep calling Update, because that is where frames are taken and the end of the movie is
 * noticed. The methods share the bits in status_: once kFailed is set nothing here clears it, and
 * the PSMF player then refuses to play, update or stop.
 */
#include "tarn/script/adv/MoviePlayer.h"

#include <cstring>
#include <new>

#include "platform/kernel/Kernel.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr int32_t kPixelFormat = 2;  // 32-bit pixels
constexpr uint32_t kWorkAlignment = 64;

SvTextureSurface* makeSurface() {
    return SvTextureSurfaceCreate(MoviePlayer::kSurfaceWidth, MoviePlayer::kSurfaceHeight,
                                  kPixelFormat, nullptr);
}

// Nulls the caller's pointer, so releasing twice does nothing; the destructor relies on this when
// the constructor has already dropped a half-made pair.
void releaseSurface(SvTextureSurface*& s) {
    if (s)
        SvTextureSurfaceDestroy(s, 1);
    s = nullptr;
}

}  // namespace

// ---- the player base ----

MoviePlayer::MoviePlayer(const char* path, int32_t width, int32_t height)
    : width_(width), height_(height) {
    front_ = makeSurface();
    back_ = makeSurface();
    if (!front_ || !back_) {
        releaseSurface(front_);
        releaseSurface(back_);
        YqPrintf("MoviePlayer: Failed to create surfaces.\n");
        status_ |= kFailed;
    }
    // The player keeps its own copy, since Create passes a buffer on its stack.
    const size_t n = std::strlen(path) + 1;
    path_ = static_cast<char*>(YqAlloc(uint32_t(n)));
    if (path_)
        std::memcpy(path_, path, n);
    else
        status_ |= kFailed;
}

MoviePlayer::~MoviePlayer() {
    if (path_)
        YqFree(path_);
    releaseSurface(front_);
    releaseSurface(back_);
}

int MoviePlayer::BuildPath(char* buffer, int32_t capacity, const char* device, const char* path) {
    const int32_t needed = YqFsPathLength(device, path);
    if (capacity < needed)
        return 0;
    return YqFsBuildPath(buffer, needed, device, path) ? 1 : 0;
}

MoviePlayer* MoviePlayer::Create(const char* device, const char* file, int32_t width,
                                 int32_t height, int32_t kind) {
    char path[kPathBytes];
    if (!device || !file || !BuildPath(path, kPathBytes, device, file)) {
        ErrorDialogPrintf(70, "MOVIE FILE NAME");
        return nullptr;
    }
    // A kind outside 0 to 2 leaves the pointer null and ends in error 71, as do a failed
    // allocation and a player whose constructor set kFailed.
    MoviePlayer* player = nullptr;
    if (kind == 0 || kind == 1)
        player = new (std::nothrow) MovieStubPlayer(path, width, height, kind);
    else if (kind == 2)
        player = new (std::nothrow) MoviePsmfPlayer(path, width, height);
    if (player && player->Is(kFailed)) {
        player->Release();
        player = nullptr;
    }
    if (!player)
        ErrorDialogPrintf(71, "MOVIE CREATE");
    return player;
}

SvTextureSurface* MoviePlayer::GetFrameSurface() const {
    // frameValid_ turns true at the first swap in Update, so there is no surface while only one
    // frame has been taken. A normal finish does not clear kStarted, so the surface stays
    // available after the last frame.
    if (Is(kFailed) || !Is(kStarted) || !frameValid_)
        return nullptr;
    return back_;
}

// Strides differ in unit: stride counts pixels, framePitch counts bytes. A 480 x 272 frame copied
// into a 512 x 272 surface with stride 512 moves 1920 bytes a row, steps 2048 bytes in the surface
// and returns 480 * 272 * 4 = 522240; the 32 columns on the right keep their old content.
uint32_t MoviePlayer::CopyFrame(uint8_t* surface, uint32_t width, uint32_t height, uint32_t stride,
                                const uint8_t* pixels, int32_t frameWidth, int32_t frameHeight,
                                int32_t framePitch) {
    if (!surface || !pixels || frameWidth <= 0 || frameHeight <= 0 || stride < width)
        return 0;
    const uint32_t columns = uint32_t(frameWidth) < width ? uint32_t(frameWidth) : width;
    const uint32_t rows = uint32_t(frameHeight) < height ? uint32_t(frameHeight) : height;
    // A pitch too small for one row, such as 0, is taken as tightly packed rows.
    const uint32_t pitch =
        framePitch >= frameWidth * 4 ? uint32_t(framePitch) : uint32_t(frameWidth) * 4u;
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(surface + size_t(y) * stride * 4u, pixels + size_t(y) * pitch,
                    size_t(columns) * 4u);
    return columns * rows * 4u;
}

// ---- stub players ----

int MovieStubPlayer::Play() {
    // Finished is set without kPlaying, so a caller waiting for the end sees it at once.
    status_ |= kStarted | kFinished;
    return 1;
}

// ---- the PSMF player ----

MoviePsmfPlayer::MoviePsmfPlayer(const char* path, int32_t width, int32_t height)
    : MoviePlayer(path, width, height) {
    // Leaving here keeps kitInitialised_ false, so the destructor does not finish a kit that was
    // never initialised.
    if (Is(kFailed))
        return;
    MvkInitRecord init = {};
    const float interval = SvGetFrameInterval();
    // Truncated to a whole number and never below 1: 2.0 gives 2, 0.5 gives 1.
    init.frameInterval = interval >= 1.0f ? int32_t(interval) : 1;
    init.mode = 1;
    mvk_Init(&init);
    kitInitialised_ = true;
}

MoviePsmfPlayer::~MoviePsmfPlayer() {
    // The handle was created on work_, so it is destroyed first and the memory is freed last.
    if (handle_)
        mvk_Destroy(handle_);
    handle_ = nullptr;
    if (kitInitialised_)
        mvk_Finish();
    if (work_)
        YqFree(work_);
    work_ = nullptr;
}

// Makes the failure permanent: later Play calls return 0 at once. The work memory stays allocated
// until the destructor.
void MoviePsmfPlayer::failPlay(const char* why) {
    record_ = {};
    YqPrintf("%s\n", why);
    status_ = (status_ | kFinished | kFailed) & ~(kPlaying | kStarted);
}

int MoviePsmfPlayer::Play() {
    if (Is(kFailed) || Is(kPlaying))
        return 0;
    BmVoice::StopStream(0.0f);
    BmVoice::StopVoice(0.0f);
    BmSound::StopBgm(0.0f);
    BmSound::StopAllSe(0);
    record_ = {};
    record_.mode = 1;
    record_.maxBitRate = 2000000;
    record_.width = width_;
    record_.height = height_;
    record_.frameBuffers = 2;
    record_.sound = 1;
    const int32_t size = mvk_CalcWorkSize(&record_);
    // The work memory is allocated once and kept; a later play that needs more than workSize_
    // fails instead of growing it.
    if (!work_ && size > 0) {
        work_ = YqAllocAlign(uint32_t(size), kWorkAlignment);
        workSize_ = work_ ? size : 0;
    }
    if (!work_ || workSize_ < size) {
        failPlay("MoviePlayer: Memory alloc fail.");
        return 0;
    }
    record_.work = guest::GuestPtr<void>(work_);
    record_.workSize = workSize_;
    handle_ = mvk_Create(&record_);
    if (!handle_) {
        failPlay("MoviePlayer: Can't Create Handle.");
        return 0;
    }
    YqPrintf("MoviePlayer: Play Psmf movie %s\n", path_);
    mvk_StartFname(handle_, path_);
    // kStarted stays clear until Update sees the kit playing.
    status_ = (status_ & ~(kStarted | kFinished | kStopRequested)) | kPlaying;
    return 1;
}

int MoviePsmfPlayer::Update() {
    if (Is(kFailed))
        return 0;
    if (!Is(kPlaying) || Is(kFinished))
        return 1;
    // Resets the system's idle timer, so the console does not suspend during a movie watched
    // without pressing buttons.
    sceKernelPowerTick(0);
    if (!Is(kStopRequested) && mvk_GetFrame(handle_, &frame_)) {
        ++taken_;
        // The first frame only fills back_. The second finds frameReady_ set, swaps the surfaces
        // and then converts into the other one. If a conversion fails, the next frame reuses the
        // same surface without a swap.
        if (frameReady_) {
            SvTextureSurface* t = front_;
            front_ = back_;
            back_ = t;
            frameReady_ = false;
            frameValid_ = true;
        }
        frameReady_ = ConvertFrame(back_) != 0;
        // Released after the conversion, which reads frame_.pixels, and also when that failed, so
        // each frame taken is given back.
        mvk_ReleaseFrame(handle_, &frame_);
    }
    kitStatus_ = mvk_GetStat(handle_);
    if (kitStatus_ >= MVK_STAT_PLAYING)
        status_ |= kStarted;
    // A kit error also ends as finished, without kFailed.
    if (kitStatus_ == MVK_STAT_STOP || kitStatus_ == MVK_STAT_PLAYEND ||
        kitStatus_ == MVK_STAT_ERROR)
        status_ = (status_ & ~kPlaying) | kFinished;
    return 1;
}

int MoviePsmfPlayer::ConvertFrame(SvTextureSurface* surface) {
    if (Is(kFailed) || !surface || !surface->unit)
        return 0;
    uint32_t w = 0, h = 0, stride = 0;
    uint8_t* pixels = SvTextureUnitLock(surface->unit, 0, &w, &h, &stride);
    if (!pixels)
        return 0;
    // CopyFrame rejects a stride below the width, so a reported stride of 0 is replaced by the
    // width.
    CopyFrame(pixels, w, h, stride ? stride : w, frame_.pixels, frame_.width, frame_.height,
              frame_.pitch);
    SvTextureUnitUnlock(surface->unit);
    return 1;
}

int MoviePsmfPlayer::Stop() {
    if (Is(kFailed))
        return 0;
    if (!Is(kPlaying))
        return 1;
    // This only requests the stop: kPlaying stays set until Update sees the kit's final status, so
    // the caller must go on updating until kFinished.
    mvk_Stop(handle_);
    status_ |= kStopRequested;
    return 1;
}
