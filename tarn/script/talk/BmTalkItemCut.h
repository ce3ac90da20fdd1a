#pragma once
// A framed window of a talk scene: the balloon frame's nine-part tiling of a texture, sized to
// a width and height, that can clip image and talk-picture items to its inside.
#include <cstdint>

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/sv/SvPrim.h"

class BmTalkItemCut : public BmTalkItem {
  public:
    BmTalkItemCut();
    ~BmTalkItemCut() override;

    int Setup(uint64_t texture, int32_t kind, int32_t width, int32_t height);
    int AttachImage(uint8_t item);
    int Update() override;
    int Draw() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetColor(uint32_t colour) override;

    int32_t GetVertexCount() const { return count_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }

  private:
    int setVertex(int32_t across, int32_t down);

    uint64_t resource_ = 0;
    int32_t count_ = 0;
    SvTexturedVertex* vertices_ = nullptr;
    SvTexture* texture_ = nullptr;
    int32_t kind_ = 0;
};
