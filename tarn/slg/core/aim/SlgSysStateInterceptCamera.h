#pragma once
// INTERCEPT_CAMERA ("SSIC", state 27): shows an opposing unit's action. It may watch for the
// acting unit's discovery first, then runs the camera commands the packet receivers post (camera
// work, camera to a target, overview, shot camera, camera back) and ends by asking for
// SELECT_UNIT.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"
#include "tarn/sv/SvMath.h"

class SlgSysStateInterceptCamera : public SlgSysState {
  public:
    // Request: int 0 watch mode, int 1 the unit id handed to SELECT_UNIT.
    SlgSysStateInterceptCamera(Task* parent, KdMessageRecord* request);
    void Phase1Begin() override;
    void Kill() override;

    int OnActionChange(KdMessageRecord* message);
    int OnCameraSync(KdMessageRecord* message);
    int OnVibrationSync(KdMessageRecord* message);

    void Driver();
    void Watch();
    void CameraWork();
    void CameraToTarget();
    void Overview();
    void ShotCamera();
    void CameraBack();

    int32_t GetPendingCommand() const { return pending_; }
    int32_t GetKeepWord() const { return keep_; }
    int32_t IsAlerted() const { return alerted_; }
    float GetLostTime() const { return lostTime_; }
    // The commands run so far, in order (1..6).
    const int32_t* GetRunCommands(int32_t* count) const {
        *count = runCount_;
        return run_;
    }

  private:
    void noteRun(int32_t command);
    int32_t watchMode_ = 0;
    int32_t pending_ = 0;
    int32_t nextUnit_ = -1;
    int32_t cameraUnit_ = -1;
    int32_t cameraObject_ = 0;
    int32_t keep_ = 1;
    float lostTime_ = 0.0f;
    float discoveryDelay_ = 0.0f;
    int32_t alerted_ = 0;
    int32_t firstFrame_ = 1;
    int32_t shotKind_ = 0;
    int32_t shotValue_ = 0;
    SvVector pointA_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector pointB_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t shotUnit_ = -1;
    int32_t shotEntity_ = 0;
    float shotHeight_ = 0.0f;
    float shotDistance_ = 0.0f;
    int32_t shotMode_ = 0;
    float vibration_[2] = {0.0f, 0.0f};
    int32_t run_[16] = {};
    int32_t runCount_ = 0;
    static const KdMessageMapEntry kMessageMap[];
};
