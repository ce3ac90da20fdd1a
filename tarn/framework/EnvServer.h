#pragma once
// The environment server: the four root draw environments of the game, placed in trees of
// KdEnvs, with the two shared screen and camera pairs; renders every tree once a frame.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/object/SvEnv.h"

class SvCamera;
class SvScreen;

class KdEnv : public SvEnv {
  public:
    int32_t index = 0;
    int32_t enabled = 1;
    int32_t clearFlag = 0;
    int32_t cameraMode = 0, pendingCameraMode = 0;
    int32_t screenMode = 0, pendingScreenMode = 0;
    SvCamera* ownCamera = nullptr;
    SvScreen* ownScreen = nullptr;
    KdEnv* parent = nullptr;
    KdEnv* firstChild = nullptr;
    KdEnv* back = nullptr;
    KdEnv* nextSibling = nullptr;

    KdEnv(int32_t rootIndex, int capacity);
    KdEnv(KdEnv* parentEnv, int capacity);
    ~KdEnv() override;

    // Mode 1 is never stored; while the stored mode is 1 a new one goes to the pending word.
    void SetCameraMode(int32_t mode);
    void SetScreenMode(int32_t mode);
    int32_t GetCameraMode() const { return cameraMode == 1 ? pendingCameraMode : cameraMode; }
    int32_t GetScreenMode() const { return screenMode == 1 ? pendingScreenMode : screenMode; }
};

class EnvServer : public KdUnit {
  public:
    KdEnv* roots[4] = {};
    SvScreen* screenA = nullptr;
    SvCamera* cameraA = nullptr;
    SvScreen* screenB = nullptr;
    SvCamera* cameraB = nullptr;
    float splitDistance = 0.0f;
    float splitOverlap = 0.0f;
    int32_t splitEnabled = 0;
    int32_t nearPassEnabled = 0;
    int32_t farPassEnabled = 0;
    uint32_t spare[2] = {};

    EnvServer(Task* parent, int32_t first = 0, int32_t second = 0);
    ~EnvServer() override;

    SvCamera* GetCamera(int index) const;
    SvScreen* GetScreen(int index) const;
    KdEnv* GetRoot(int index) const { return index >= 0 && index < 4 ? roots[index] : nullptr; }
    void ResolveScreens();
    void ResolveCameras();
    void RenderEnv(KdEnv* env);
    void RenderTree(KdEnv* env);
    void RenderAll();
    void RenderRoot(int index);
    void Phase1Begin() override;

  private:
    void fail(const char* message);
};

extern EnvServer* g_pEnvServer;
