#pragma once
// The screen object: a 3D projection, a 2D screen and a viewport that a draw environment sends
// to the GE before drawing, with projection helpers for game code.
#include <cstdint>

#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvObject.h"

class SvScreen : public SvObject {
  public:
    SvProjection projection;
    SvScreen2D screen2D;
    SvViewport viewport;

    SvScreen();
    // "HSCR" chunk; failure reports error 108.
    explicit SvScreen(SvChunkHeader* chunk);

    void Apply() const;
    // 1 when the point lies between the clip planes and inside the viewport.
    int Project(float* sx, float* sy, const SvMatrix* view, const SvVector* point) const;
    int ProjectToVector(SvVector* out, const SvMatrix* view, const SvVector* point) const;
    // z must be -1 or less; else (0, 0, 0) and 0.
    int Unproject(SvVector* out, float sx, float sy, float z) const;
    int IsSphereVisible(const SvMatrix* view, const SvVector* centre, float radius) const;
    // The motion's values at its frame into the projection, by flags: bit 0 field of view (in
    // 16-bit angle units; 0 makes the screen orthographic), bit 1 centre (the motion's centre
    // is relative to the viewport's middle), bit 2 aspect, bit 3 near, bit 4 far clip. 0 when
    // the motion is not created, else 1.
    int ApplyMotion(const class SvScreenMotion* motion, uint32_t flags);

  private:
    void defaults();
    float focal() const;
};

// A world point through `view` onto `screen`: out = (x, y, view depth, 1); 1 when the depth lies
// between the clip planes (x and y are then the screen position, else 0).
int SvProjectToScreen(const SvScreen* screen, SvVector* out, const SvMatrix* view,
                      const SvVector* point);
// The screen position alone; 1 as above.
int SvProjectToScreenXY(const SvScreen* screen, float* x, float* y, const SvMatrix* view,
                        const SvVector* point);
