#pragma once
// BmLoading: the level-10 process that shows an animated loading sprite (from the container
// "data/resource/system/tnif_loading.mlx") once the resource server has been busy for three
// seconds, or between BmLoadingStart and BmLoadingEnd, fading in and out over 15 units.
#include <cstdint>

#include "tarn/framework/Task.h"

// What the loading screen uses of the resource server and the sprite layer; set by the module
// that provides them. Without them the process shows nothing.
struct BmLoadingServices {
    uint64_t (*declare)(int32_t kind, const char* folder, const char* file);
    int (*enable)(uint64_t id);
    int32_t (*status)(uint64_t id);  // 1 failed, 3 ready
    void (*disable)(uint64_t id);
    int (*busy)();  // the resource server is loading
    int (*hasEnvironment)();
    // The sprite: made from the container's sprite 0 and motion 0 (0 on failure); its motion's
    // start and end frames; its draw at an opacity and motion time; its destruction.
    void* (*createSprite)(uint64_t id, float* startFrame, float* endFrame);
    void (*drawSprite)(void* sprite, float opacity, float time);
    void (*destroySprite)(void* sprite);
};
void BmLoadingSetServices(const BmLoadingServices* services);
// The services over the framework's resource server and the current environment, with the
// sprite half from the sprite layer (null members leave the process without a sprite, so it
// fails once its container is ready).
void BmLoadingUseResourceServer(void* (*createSprite)(uint64_t id, float* startFrame,
                                                      float* endFrame),
                                void (*drawSprite)(void* sprite, float opacity, float time),
                                void (*destroySprite)(void* sprite));

class BmLoading : public Task {
  public:
    enum Display : int32_t { kHidden = 0, kFadingOut = 1, kShown = 2, kFadingIn = 3 };
    static constexpr float kFadeSpeed = 1.0f / 15.0f;
    static constexpr float kShowAfter = 180.0f;

    BmLoading(Task* parent, int32_t first, int32_t second);
    ~BmLoading() override;
    void Phase2Begin() override;
    void DrawBegin() override;
    void Kill() override;

    void Start();
    void End();

    int32_t GetDisplay() const { return display_; }
    float GetOpacity() const { return opacity_; }
    float GetBusyTimer() const { return busy_; }

  private:
    void fail();
    void updateReady(float dt);
    void release();

    int32_t step_ = 0;
    int32_t created_ = 0;
    uint64_t resource_ = 0;
    void* sprite_ = nullptr;
    int32_t display_ = kHidden;
    int32_t wanted_ = kFadingOut;
    float opacity_ = 0.0f;
    float busy_ = 0.0f;
    float time_ = 0.0f;
    float startFrame_ = 0.0f;
    float endFrame_ = 0.0f;
    bool released_ = false;
};

extern BmLoading* g_pBmLoading;
void BmLoadingStart();
void BmLoadingEnd();
