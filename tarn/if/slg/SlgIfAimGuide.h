#pragma once
// The aiming display (screen 41): two plates with three readouts, a gauge that slides between
// its ends, a look mark, two dials (the range ring and the reticle), the firing arc from the
// shooter over an apex to the target, and an impact marker that fades in and out. The aim
// controller drives it with messages 49 to 61; it reads no unit data itself. Its parts come
// from layout 5 of the battle model; the dials, the arc and the marker are made in code.
#include <cstdint>

#include "tarn/if/slg/SlgIfPictures.h"
#include "tarn/if/slg/SlgIfScreen.h"
#include "tarn/sv/SvMath.h"

class SvSprite;
class SvTextureSurface;
class SlgIfRouteStrip;
class SlgIfTrailRibbon;
struct IfArcArgs;

class SlgIfAimGuide : public SlgIfScreen {
  public:
    static constexpr int32_t kPictures = 5;
    static constexpr int32_t kDial1 = 30;
    static constexpr int32_t kDial2 = 31;
    static constexpr int32_t kMarker = 888;
    static constexpr int32_t kArc = 999;

    explicit SlgIfAimGuide(SlgInterfaceManager* manager);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    void DrawBegin() override;

    int32_t GetMode() const { return mode_; }
    int32_t GetLook() const { return look_; }
    float GetGaugeSpeed() const { return speed_; }
    int IsArcDrawn() const { return arcOn_; }
    int IsMarkerDrawn() const { return markerOn_; }
    // Dial 1 (0) or 2 (1) as last set.
    int32_t GetDialValue(int i) const { return dials_[i & 1]; }
    float GetFade() const { return fade_; }
    float GetFadeTarget() const { return fadeTarget_; }
    int IsCaptured() const { return captured_; }
    // The marker's current (0, 1) and captured (2, 3) vectors.
    const SvVector& GetMarkerVector(int i) const { return vectors_[i & 3]; }
    SlgIfRouteStrip* GetArc() const { return arc_; }
    SlgIfTrailRibbon* GetMarker() const { return marker_; }
    float GetSmoothedExtension() const { return smoothed_; }

  private:
    void buildPictures();
    void makeParts();
    void setMode(int32_t mode);
    void setLook(int32_t look);
    void stepGauge(IfParts* gauge);
    void startGauge(float duration, int32_t direction);
    void setDial1(int32_t value);
    void setDial2(int32_t value);
    void computeArc(const IfArcArgs& arc);
    // Missing parts are skipped.
    void hide(int32_t id, bool on);
    void draw(int32_t id, bool on);

    float speed_ = 0.0f;
    int32_t look_ = -1;
    int32_t mode_ = -1;
    int32_t arcOn_ = 0;
    int32_t markerOn_ = 0;
    SvObject* textures_[kPictures] = {};
    SvSprite* sprites_[kPictures] = {};
    // The surface of the common model's texture object 1 (picture 1).
    SlgIfPictures pictures_;
    int32_t dials_[2] = {};
    // The arc's extension past the target, as asked and as smoothed; its origin.
    float extension_ = 0.0f;
    float smoothed_ = 0.0f;
    SvVector origin_{0.0f, 0.0f, 0.0f, 1.0f};
    // The marker: fade and its target, the capture flag and the current then captured pairs.
    float fade_ = 0.0f;
    float fadeTarget_ = 0.0f;
    int32_t captured_ = 0;
    SvVector vectors_[4] = {};
    SlgIfRouteStrip* arc_ = nullptr;
    SlgIfTrailRibbon* marker_ = nullptr;
};
