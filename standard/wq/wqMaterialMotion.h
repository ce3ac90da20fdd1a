#pragma once
// Material motion: a per-instance work block holding a copy of a draw object's head and material
// list and, for each animated material, a small GE list (colours, power, texture number, alpha
// factor, texture offsets) that the draw calls instead of the material's own colour list. Each
// applied frame resets the lists from the material records and patches them from the tracks.
#include <cstdint>

struct WqObject;
struct WqMotion;

uint32_t wqMaterialMotionWorkSize(const WqObject* object, const WqMotion* motion);
void wqMaterialMotionWorkInit(void* work, const WqObject* object, const WqMotion* motion);
void wqMaterialMotionReset(void* work, const WqObject* object, const WqMotion* motion);
void wqMaterialMotionApply(void* work, const WqObject* object, const WqMotion* motion, float t);
