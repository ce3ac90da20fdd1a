/*
 * Shows frames in an SDL window, plays queued audio and turns key events into pad bits, with SDL
 * loaded at run time through a table of function pointers. Frames and audio go first to a headless
 * recorder as they came, then to the window or the sound device, where they may be resized or
 * dropped. Button state and the open flag change only in pumpEvents(), which presentFrame(),
 * pollButtons() and running() each call, so any of them keeps the window responsive. A start-up
 * initialiser registers the factory that makes this back end.
 */
#include "platform/backend_sdl/SdlBackend.h"

#include <algorithm>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"

namespace host {

namespace {

// SDL is opened when a window is asked for: headless runs never map it and the display and
// sound libraries it pulls in.
#define SDL_FUNCTIONS(X)         \
    X(SDL_CloseAudioDevice)      \
    X(SDL_CreateRenderer)        \
    X(SDL_CreateTexture)         \
    X(SDL_CreateWindow)          \
    X(SDL_DestroyRenderer)       \
    X(SDL_DestroyTexture)        \
    X(SDL_DestroyWindow)         \
    X(SDL_GetError)              \
    X(SDL_GetQueuedAudioSize)    \
    X(SDL_Init)                  \
    X(SDL_OpenAudioDevice)       \
    X(SDL_PauseAudioDevice)      \
    X(SDL_PollEvent)             \
    X(SDL_QueueAudio)            \
    X(SDL_Quit)                  \
    X(SDL_RenderClear)           \
    X(SDL_RenderCopy)            \
    X(SDL_RenderPresent)         \
    X(SDL_RenderSetIntegerScale) \
    X(SDL_RenderSetLogicalSize)  \
    X(SDL_SetHint)               \
    X(SDL_ShowMessageBox)        \
    X(SDL_UpdateTexture)

// One typed pointer for each name in SDL_FUNCTIONS, its type taken from SDL's own declaration. The
// same list drives the lookup in sdl(), so the two cannot drift apart; a further SDL call needs
// its name added there before sdl().name compiles.
struct Sdl {
    HOST_ALLOCATED
    host::SharedLibrary library;
#define SDL_POINTER(name) decltype(&::name) name = nullptr;
    SDL_FUNCTIONS(SDL_POINTER)
#undef SDL_POINTER
};

const Sdl& sdl() {
    // Runs once, on the first call, even if several threads arrive together. The table is never
    // deleted, so the pointers still work for a back end destroyed late in the program's exit.
    static const Sdl* const loaded = [] {
        auto* s = new Sdl;
        std::string why;
        if (!s->library.open({"libSDL2-2.0.so.0", "libSDL2.so"}, why))
            fatal("cannot open a window: %s", why.c_str());
#define SDL_RESOLVE(name) \
    s->name = reinterpret_cast<decltype(&::name)>(s->library.symbol(#name, why));
        // All the names are looked up before `why` is tested, so a missing function stops the
        // program here and not at its first call through a null pointer.
        SDL_FUNCTIONS(SDL_RESOLVE)
#undef SDL_RESOLVE
        if (!why.empty())
            fatal("cannot open a window: SDL lacks functions: %s", why.c_str());
        return s;
    }();
    return *loaded;
}

std::unique_ptr<Backend> makeSdlBackend(const HostOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

// The game programs link this library whole, so linking it is what offers --window.
[[maybe_unused]] const bool g_registered = (setWindowBackendFactory(&makeSdlBackend), true);

}  // namespace

struct SdlBackend::Impl {
    HOST_ALLOCATED
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    // Goes false on a quit event or Escape and is never set back.
    bool open = true;
    uint32_t buttons = 0;
};

uint32_t padBitsOfKey(int key) {
    switch (key) {
        case SDLK_UP:
            return kPadUp;
        case SDLK_DOWN:
            return kPadDown;
        case SDLK_LEFT:
            return kPadLeft;
        case SDLK_RIGHT:
            return kPadRight;
        case SDLK_z:
            return kPadCross;
        case SDLK_x:
            return kPadCircle;
        case SDLK_a:
            return kPadSquare;
        case SDLK_s:
            return kPadTriangle;
        case SDLK_q:
            return kPadLTrigger;
        case SDLK_w:
            return kPadRTrigger;
        case SDLK_RETURN:
            return kPadStart;
        case SDLK_BACKSPACE:
        case SDLK_RSHIFT:
            return kPadSelect;
        case SDLK_h:
            return kPadHome;
        default:
            return 0;
    }
}

SdlBackend::SdlBackend(const HostOptions& options) : impl_(new Impl), recorder_(options) {
    if (sdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0)
        fatal("cannot open a window: %s", sdl().SDL_GetError());
    // A scale of zero or less counts as 1; a scale of 2 makes the window 960 x 544.
    const int scale = options.windowScale > 0 ? options.windowScale : 1;
    impl_->window = sdl().SDL_CreateWindow("handheld", SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, 480 * scale, 272 * scale, 0);
    if (impl_->window == nullptr)
        fatal("cannot open a window: %s", sdl().SDL_GetError());
    impl_->renderer = sdl().SDL_CreateRenderer(impl_->window, -1, 0);
    if (impl_->renderer == nullptr)
        fatal("cannot draw into the window: %s", sdl().SDL_GetError());
    // Must come before SDL_CreateTexture, as a texture takes its filter from the hint when it is
    // created. "0" is nearest-pixel, which keeps the edges sharp.
    sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    sdl().SDL_RenderSetLogicalSize(impl_->renderer, 480, 272);
    sdl().SDL_RenderSetIntegerScale(impl_->renderer, SDL_TRUE);
    // On a little-endian host ABGR8888 lies in memory as R, G, B, A, the byte order frameToRgba()
    // gives.
    impl_->texture = sdl().SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ABGR8888,
                                             SDL_TEXTUREACCESS_STREAMING, 480, 272);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    // Without a callback in `want`, the device plays what SDL_QueueAudio() hands it. With no spec
    // returned and no changes allowed, SDL converts from this format if the hardware differs. A
    // device opens paused, hence the unpause below; failing to open leaves audio at 0 and the
    // program runs on without sound.
    impl_->audio = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (impl_->audio == 0)
        log(LogLevel::Warning, "no audio device: %s", sdl().SDL_GetError());
    else
        sdl().SDL_PauseAudioDevice(impl_->audio, 0);
}

SdlBackend::~SdlBackend() {
    // Released in the reverse order of creation: the texture belongs to the renderer and the
    // renderer to the window, and SDL_Quit() comes after them all. The recorder is a member, so it
    // closes its files after this body.
    if (impl_->audio)
        sdl().SDL_CloseAudioDevice(impl_->audio);
    if (impl_->texture)
        sdl().SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer)
        sdl().SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window)
        sdl().SDL_DestroyWindow(impl_->window);
    sdl().SDL_Quit();
    delete impl_;
}

void SdlBackend::pumpEvents() {
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            impl_->open = false;
        } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            // A key that is no button gives 0, which leaves the mask as it was on press and
            // release alike.
            const uint32_t bits = padBitsOfKey(e.key.keysym.sym);
            if (e.type == SDL_KEYDOWN)
                impl_->buttons |= bits;
            else
                impl_->buttons &= ~bits;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
                impl_->open = false;
        }
    }
}

void SdlBackend::presentFrame(uint64_t frame, const FrameView& view) {
    recorder_.presentFrame(frame, view);
    pumpEvents();
    // The texture is fixed at 480 x 272 and the upload's row length of 480 * 4 relies on it, so
    // the copy takes that size. The recorder has already had the view with its own size.
    FrameView v = view;
    v.width = 480;
    v.height = 272;
    const std::vector<uint8_t> rgba = frameToRgba(v);
    sdl().SDL_UpdateTexture(impl_->texture, nullptr, rgba.data(), 480 * 4);
    sdl().SDL_RenderClear(impl_->renderer);
    sdl().SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    sdl().SDL_RenderPresent(impl_->renderer);
}

void SdlBackend::queueAudio(const int16_t* samples, size_t frames) {
    // Before the early returns, so the WAV file also gets what the device is spared or cannot
    // play.
    recorder_.queueAudio(samples, frames);
    if (impl_->audio == 0 || samples == nullptr || frames == 0)
        return;
    // Keep the queue short so sound stays in step with the picture.
    const Uint32 queued = sdl().SDL_GetQueuedAudioSize(impl_->audio);
    // The queue is measured in bytes, at 4 a frame: 44100 * 4 / 2 = 88200 is half a second. Beyond
    // that the new block is dropped whole.
    if (queued > 44100 * 4 / 2)
        return;
    // Silence that fills a gap is dropped while sound is still queued, so it cannot build a lag.
    const bool silent =
        std::all_of(samples, samples + frames * 2, [](int16_t v) { return v == 0; });
    // 1024 silent frames are 4096 bytes: dropped with 4096 or more queued, played with less, so
    // that the device does not run dry.
    if (silent && queued >= frames * 4)
        return;
    sdl().SDL_QueueAudio(impl_->audio, samples, Uint32(frames * 4));
}

uint32_t SdlBackend::pollButtons() {
    pumpEvents();
    return impl_->buttons;
}

bool SdlBackend::running() {
    pumpEvents();
    return impl_->open;
}

bool SdlBackend::ask(const std::string& question, bool fallback) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = impl_->window;
    data.title = "Question";
    data.message = question.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    // Stays negative when the box is closed without a button, which then counts as no answer, like
    // a failure to show it.
    int chosen = -1;
    if (sdl().SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0)
        return fallback;
    return chosen == 1;
}

void SdlBackend::flush() {
    recorder_.flush();
}

}  // namespace host
