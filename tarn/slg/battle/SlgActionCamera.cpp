#include "tarn/slg/battle/SlgActionCamera.h"

#include <new>

namespace {
SlgActionCamera* g_camera = nullptr;
}  // namespace

SlgActionCamera* SlgActionCamera::GetInstance() {
    return g_camera;
}

SlgActionCamera* SlgActionCamera::Start() {
    if (!g_camera)
        g_camera = new (std::nothrow) SlgActionCamera();
    return g_camera;
}

void SlgActionCamera::End() {
    delete g_camera;
    g_camera = nullptr;
}

void SlgActionCamera::SetDistanceViewSafe(const SvVector* l, const SvVector* s, float h, float d,
                                          int) {
    if (l)
        look = *l;
    if (s)
        side = *s;
    height = h;
    distance = d;
}

int SlgActionCamera::IsTimeUp(int32_t, float frames) const {
    return timer_ >= frames ? 1 : 0;
}
