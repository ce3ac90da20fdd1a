/*
 * Runs the loading sprite as a process that reaches the resource server and sprite layer only
 * through a table of function pointers. The constructor declares the container, Phase2Begin
 * enables it, waits for it and makes the sprite, and from then on each call advances the fade and
 * the motion time that DrawBegin passes on. The services must be set before the process is
 * constructed, since the constructor decides by them whether there is anything to load.
 */
#include "tarn/framework/BmLoading.h"

#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

BmLoading* g_pBmLoading = nullptr;

namespace {

BmLoadingServices g_services = {};

float frameTime() {
    // Without settings a frame counts as 1 unit.
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

}  // namespace

void BmLoadingSetServices(const BmLoadingServices* services) {
    // The table is copied, so the caller's struct may be a local one, as in
    // BmLoadingUseResourceServer.
    g_services = services ? *services : BmLoadingServices{};
}

void BmLoadingUseResourceServer(void* (*createSprite)(uint64_t, float*, float*),
                                void (*drawSprite)(void*, float, float),
                                void (*destroySprite)(void*)) {
    BmLoadingServices s = {};
    s.declare = [](int32_t kind, const char* folder, const char* file) {
        return RcsvCreateResource(kind, folder, file);
    };
    s.enable = [](uint64_t id) { return RcsvEnableResource(id); };
    s.status = [](uint64_t id) {
        ResourceServer* server = ResourceServer::GetInstance();
        return server ? server->GetResourceStatus(id) : kRcsvStatusFailed;
    };
    s.disable = [](uint64_t id) {
        if (ResourceServer* server = ResourceServer::GetInstance())
            server->DisableResource(id);
    };
    s.busy = [] {
        ResourceServer* server = ResourceServer::GetInstance();
        return server ? server->IsLoading() : 0;
    };
    s.hasEnvironment = [] { return SvGetCurrentEnv() != nullptr ? 1 : 0; };
    s.createSprite = createSprite;
    s.drawSprite = drawSprite;
    s.destroySprite = destroySprite;
    BmLoadingSetServices(&s);
}

BmLoading::BmLoading(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("BMLD"));
    if (g_services.declare)
        resource_ = g_services.declare(8, "data/resource/system", "tnif_loading.mlx");
    if (!g_services.declare) {
        // No resource server in this build: ready at once, nothing to show.
        SetStatus(GetStatus() | kStatusReady);
        SetFlags(kInertFlags);
        return;
    }
    if (resource_ == 0) {
        fail();
        return;
    }
    ClearFlags(kSkipPhase2);
    // Set only here, so a process that left by one of the returns above is not reached by
    // BmLoadingStart and BmLoadingEnd.
    g_pBmLoading = this;
}

BmLoading::~BmLoading() {
    release();
}

void BmLoading::Kill() {
    release();
    Task::Kill();
}

void BmLoading::release() {
    // Kill and the destructor both come here; the flag lets only the first of them do the work.
    if (released_)
        return;
    released_ = true;
    // The sprite was made from the resource, so it goes before the resource is disabled.
    if (sprite_ && g_services.destroySprite)
        g_services.destroySprite(sprite_);
    sprite_ = nullptr;
    if (created_ && g_services.disable)
        g_services.disable(resource_);
    created_ = 0;
    if (g_pBmLoading == this)
        g_pBmLoading = nullptr;
}

void BmLoading::fail() {
    SetStatus(GetStatus() | kStatusError);
    SetFlags(kInertFlags);
}

void BmLoading::Start() {
    // With wanted_ at kFadingIn the sprite stays up even while the server is idle, until End.
    display_ = wanted_ = kFadingIn;
    time_ = startFrame_;
}

void BmLoading::End() {
    // If the server has been busy past kShowAfter and still is, the next update turns this back
    // into a fade-in.
    display_ = wanted_ = kFadingOut;
}

void BmLoading::Phase2Begin() {
    if (!(GetStatus() & kStatusReady)) {
        switch (step_) {
            case 0:
                if (g_services.enable)
                    g_services.enable(resource_);
                // Tells release to disable the resource, also when a later step fails.
                created_ = 1;
                step_ = 1;
                return;
            case 1: {
                int32_t st = g_services.status ? g_services.status(resource_) : 1;
                if (st == 1) {
                    fail();
                    return;
                }
                // Neither failed nor ready: ask again on the next call.
                if (st != 3)
                    return;
                step_ = 2;
                [[fallthrough]];
            }
            default:
                sprite_ = g_services.createSprite
                              ? g_services.createSprite(resource_, &startFrame_, &endFrame_)
                              : nullptr;
                if (!sprite_) {
                    fail();
                    return;
                }
                time_ = startFrame_;
                SetStatus(GetStatus() | kStatusReady);
                // Opacity is still 0 here, so the first update clamps this fade-out straight to
                // kHidden and sets kSkipDraw.
                End();
                return;
        }
    }
    if (g_services.hasEnvironment && !g_services.hasEnvironment())
        return;
    updateReady(frameTime());
}

void BmLoading::updateReady(float dt) {
    // Counts unbroken busy time, since one idle call puts it back to 0. With a step of 1 the
    // threshold is met on the 180th busy call in a row.
    busy_ = g_services.busy && g_services.busy() ? busy_ + dt : 0.0f;
    if (busy_ < kShowAfter) {
        if (wanted_ == kFadingOut && display_ != kHidden && display_ != kFadingOut)
            display_ = kFadingOut;
    } else if (display_ != kShown && display_ != kFadingIn) {
        // Past the threshold the sprite is shown whatever wanted_ says.
        display_ = kFadingIn;
        time_ = startFrame_;
    }
    if (endFrame_ > 0.0f) {
        time_ += dt;
        float length = endFrame_ - startFrame_;
        // Wraps while keeping the remainder: in a motion from 10 to 40, a time of 41 becomes 11.
        // The length test stops a motion of no length from looping forever.
        while (length > 0.0f && time_ >= endFrame_)
            time_ -= length;
    }
    if (display_ == kFadingOut) {
        // Opacity carries over when the direction changes: a fade-in turned round at 0.4 takes 6
        // units to vanish, not 15.
        opacity_ -= kFadeSpeed * dt;
        if (opacity_ <= 0.0f) {
            opacity_ = 0.0f;
            display_ = kHidden;
            SetFlags(kSkipDraw);
        }
    } else if (display_ == kFadingIn) {
        ClearFlags(kSkipDraw);
        opacity_ += kFadeSpeed * dt;
        if (opacity_ >= 1.0f) {
            opacity_ = 1.0f;
            display_ = kShown;
        }
    }
}

void BmLoading::DrawBegin() {
    if (sprite_ && g_services.drawSprite)
        g_services.drawSprite(sprite_, opacity_, time_);
}

void BmLoadingStart() {
    if (g_pBmLoading)
        g_pBmLoading->Start();
}

void BmLoadingEnd() {
    if (g_pBmLoading)
        g_pBmLoading->End();
}
