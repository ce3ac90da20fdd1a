#pragma once
// "Operate Camera": a debug menu page that lets the pad fly a camera (moves along the view and
// over the ground, turns about the target, zoom and roll), with two preset poses and a switch
// that keeps writing the stored pose while the page is closed.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/vok/DebugMenu.h"

class SvCamera;

class DebugCameraEditor : public DebugMenu {
  public:
    // One pad source of an axis: active always (mask 0), while a held bit of the mask is set
    // (mode 1) or while none is (mode 0); source is a virtual axis of the pad (0: none).
    struct Binding {
        uint32_t mask;
        int32_t mode;
        float scale;
        int32_t source;
        int32_t negate;
    };
    struct Controls {
        uint32_t preset0, preset1, endOperate, holdTimes10, holdTimes100;
        Binding axes[10][2];
    };
    static constexpr int32_t kOperateId = -10200;
    static constexpr int32_t kForceSetId = -10199;
    static constexpr int32_t kMoveRateId = -10198;
    static constexpr int32_t kInit200Id = -10197;
    static constexpr int32_t kInit500Id = -10196;

    // A null camera edits the camera of the draw environment current at construction.
    DebugCameraEditor(DebugMenuItem* parent, SvCamera* camera, int32_t id, const char* label);

    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;
    void DebugDrawEnd() override;

    int IsOperating() const { return operating_; }
    void SetAlwaysShow(int on) { alwaysShow_ = on; }
    float GetMoveRate() const { return moveRate_; }
    SvCamera* GetCamera() const { return camera_; }
    const SvVector& StoredEye() const { return eye_; }
    const SvVector& StoredTarget() const { return target_; }
    int32_t StoredRoll() const { return roll_; }

  private:
    bool isActive() const;
    bool forceSet() const;
    void loadPreset(int n);
    void writePose();
    void fly(const DebugPadState& pad);
    float axisValue(const DebugPadState& pad, int axis) const;

    SvCamera* camera_ = nullptr;
    int32_t operating_ = 0;
    SvVector eye_{}, target_{};
    int32_t roll_ = 0;
    Controls controls_;
    int32_t alwaysShow_ = 0;
    int32_t spare_ = 0;
    float moveRate_ = 1.0f;
};
