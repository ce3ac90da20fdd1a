#pragma once
// Movement input of a steered unit: the pad direction on the ground plane relative to where the
// battle camera looks (pushing up moves away from the camera), and angle helpers. The camera,
// the pad and the script's hold on the pad come from a source the battle installs.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SvMotion;

struct SlgMoveInputSource {
    // Bit 0 of the script server's flags word: the script holds the player's control.
    int (*scriptHoldsControl)() = nullptr;
    // Eye and look-at point of the current screen's camera; 0 without a camera.
    int (*camera)(SvVector* eye, SvVector* look) = nullptr;
    // Held direction bits of the current player's pad (0x1 up, 0x2 down, 0x4 left, 0x8 right).
    uint32_t (*heldDirections)() = nullptr;
    // The analog stick of pad 0 with a dead zone of 0.3 (x right, y up).
    void (*stick)(float* x, float* y, float deadZone) = nullptr;
};
// Installs the source (null: none; the vector is then zero).
void SlgSetMoveInputSource(const SlgMoveInputSource* source);

constexpr float kSlgRadToAngle = 10430.378f;

// The movement vector (w = 1): mode 2 the digital directions, any other mode the stick. `out`
// may be null only while the script holds the pad.
void SlgMovementVector(SvVector* out, int32_t mode);
// `out` = `in` turned about y by the 16-bit angle.
void SlgRotateVector(SvVector* out, const SvVector* in, int32_t angle);
// Pitch, yaw and 0 of the direction.
void SlgDirectionToAngles(int32_t out[3], const SvVector* v);
// The motion's frame count minus 1 (0 without a motion).
float SlgMotionLastFrame(const SvMotion* motion);
