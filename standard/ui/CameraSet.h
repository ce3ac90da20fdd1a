#pragma once
// CameraSet: the camera of the 3D drawing: a current camera, eight slots that scenes fill, the
// look-at record, the view and projection matrices built from a camera, and the GE viewport
// (read once, when the set is made) through which world points become screen positions.
// Module of the screen framework; it uses the 3D library and the GE viewport.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/GeViewport.h"
#include "standard/ui/Camera3D.h"
#include "standard/wq/wqMath.h"

class CameraSet {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 8;

    CameraSet();
    virtual ~CameraSet() = default;

    // Copies every parameter of the camera into slot n (0..7).
    void SetCamera(int32_t n, const Camera3D& camera);
    const Camera3D* GetSlot(int32_t n) const;
    // The current camera takes the parameters; the matrices are built, the GE is not touched.
    void ApplyCamera(const Camera3D& camera);
    // Matrices from slot n, the library's depth range from its clip distances, and the
    // projection loaded into the GE.
    void ActivateSlot(int32_t n);
    // Screen x, y and depth of a world point; 0 when it cannot be projected.
    int32_t WorldToScreen(float out[3], const WqVector& point) const;
    // Screen distance between the point and the point raised by h in view space; 0 when
    // either does not project.
    float ScreenLengthOfHeight(const WqVector& point, float h) const;

    const WqMatrix& View() const { return view; }
    const WqMatrix& Projection() const { return projection; }
    const GeViewport& Viewport() const { return viewport; }

    struct LookAt {
        int32_t zero;
        int32_t fov;
        float aspect;
        float nearDistance, farDistance;
        float eye[3];
        float target[3];
        float up[3];
    };

    Camera3D current;
    Camera3D slots[kSlots];
    LookAt lookAt = {};
    uint32_t cleared[12] = {};
    WqMatrix view;
    WqMatrix projection;
    GeViewport viewport;

  private:
    void Build(const Camera3D& camera, bool toGe);
    int32_t ProjectView(float out[3], const WqVector& v) const;
};
static_assert(sizeof(CameraSet::LookAt) == 56);
