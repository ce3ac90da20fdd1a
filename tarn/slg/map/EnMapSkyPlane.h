#pragma once
// The screen-filling sky ("ESYP"), drawn behind everything: a colour-graded band and a cloud
// layer, each a row of eight textured quads whose texture coordinates follow the camera's
// heading and pitch. A plane marked for the sniper targeting view shows only while it is open.
#include <cstdint>

#include "tarn/slg/map/SlgMapDisplaySteps.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/sv/SvPrim.h"

class SvVertexBuffer;

// The view a sky plane follows: the camera's eye and target, the vertical field of view
// (radians; 0 for an orthographic projection) and the display size.
struct EnMapSkyView {
    SvVector position;
    SvVector target;
    float fov;
    float width;
    float height;
};

class EnMapSkyPlane : public SlgMapEntityOnEntity {
  public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kError = 0x40000000;
    static constexpr int32_t kVertices = 32;
    // The layers BuildLayers wrote.
    static constexpr uint32_t kBand = 0x1;
    static constexpr uint32_t kClouds = 0x2;

    explicit EnMapSkyPlane(Task* parent);
    ~EnMapSkyPlane() override;
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    void Draw() override;
    void Kill() override;
    void ExecAtSniperTmodeBegin() override;
    void ExecAtSniperTmodeEnd() override;
    void Hook() override {}

    // The 32 vertices of each layer that has a texture, for the view; the layers written.
    uint32_t BuildLayers(const EnMapSkyView& view, SvTexturedVertex* band,
                         SvTexturedVertex* clouds) const;
    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return steps_.GetStep(); }
    bool IsHidden() const { return hidden_; }
    bool IsSniperPlane() const { return block_.GetInt(76) != 0; }
    // 0 band, 1 clouds.
    float GetOffset(int32_t layer) const { return layer == 0 || layer == 1 ? offsets_[layer] : 0; }

  private:
    void apply();
    void release();
    void submit(int32_t layer, float z, int32_t word, int32_t mode);

    SlgMapParamBlock block_;
    SlgMapDisplaySteps steps_;
    uint32_t objectFlags_ = 0;
    float offsets_[2] = {};
    bool hidden_ = false;
    // The layers whose texture was given and loaded (kBand, kClouds).
    uint32_t layers_ = 0;
    SvObject* textures_[2] = {};
    SvTexture* made_[2] = {};  // made over a texture file, when its resource is no texture
    SvVertexBuffer* buffers_[2] = {};
};

// The heading term of a view direction: 0 along -z, a quarter turn 0.25, negative toward +x.
float EnMapSkyHeading(const SvVector& direction);
