#include "platform/backend_sdl/SdlBackend.h"

#include <algorithm>
#include <memory>

#include <SDL.h>

#include "platform/base/Log.h"

namespace host {

namespace {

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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0)
        fatal("cannot open a window: %s", SDL_GetError());
    const int scale = options.windowScale > 0 ? options.windowScale : 1;
    impl_->window = SDL_CreateWindow("handheld", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     480 * scale, 272 * scale, 0);
    if (impl_->window == nullptr)
        fatal("cannot open a window: %s", SDL_GetError());
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    if (impl_->renderer == nullptr)
        fatal("cannot draw into the window: %s", SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_RenderSetLogicalSize(impl_->renderer, 480, 272);
    SDL_RenderSetIntegerScale(impl_->renderer, SDL_TRUE);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STREAMING, 480, 272);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    impl_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (impl_->audio == 0)
        log(LogLevel::Warning, "no audio device: %s", SDL_GetError());
    else
        SDL_PauseAudioDevice(impl_->audio, 0);
}

SdlBackend::~SdlBackend() {
    if (impl_->audio)
        SDL_CloseAudioDevice(impl_->audio);
    if (impl_->texture)
        SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer)
        SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window)
        SDL_DestroyWindow(impl_->window);
    SDL_Quit();
    delete impl_;
}

void SdlBackend::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            impl_->open = false;
        } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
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
    FrameView v = view;
    v.width = 480;
    v.height = 272;
    const std::vector<uint8_t> rgba = frameToRgba(v);
    SDL_UpdateTexture(impl_->texture, nullptr, rgba.data(), 480 * 4);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

void SdlBackend::queueAudio(const int16_t* samples, size_t frames) {
    recorder_.queueAudio(samples, frames);
    if (impl_->audio == 0 || samples == nullptr || frames == 0)
        return;
    // Keep the queue short so sound stays in step with the picture.
    const Uint32 queued = SDL_GetQueuedAudioSize(impl_->audio);
    if (queued > 44100 * 4 / 2)
        return;
    // Silence that fills a gap is dropped while sound is still queued, so it cannot build a lag.
    const bool silent =
        std::all_of(samples, samples + frames * 2, [](int16_t v) { return v == 0; });
    if (silent && queued >= frames * 4)
        return;
    SDL_QueueAudio(impl_->audio, samples, Uint32(frames * 4));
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
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0)
        return fallback;
    return chosen == 1;
}

void SdlBackend::flush() {
    recorder_.flush();
}

}  // namespace host
