#pragma once
// A talk picture read from one pose of an "NCPA" talk pack: the base picture (part 0, in columns
// of at most 256 pixels from the right edge) and two overlay quads (part 1 blinks by itself,
// part 2 shows the second expression), each overlay showing the sub-picture its state selects.
// The pack is read in place by offsets, each checked against the pack's size.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

class SvEnv;
class SvTexture;

struct BmTalkNcPos {
    int16_t x, y;
};
struct BmTalkNcState {
    BmTalkNcPos pos[4];
};

class BmTalkNcRaw {
  public:
    static constexpr int32_t kAutoBlink = 4;

    BmTalkNcRaw() = default;
    ~BmTalkNcRaw();
    BmTalkNcRaw(const BmTalkNcRaw&) = delete;
    BmTalkNcRaw& operator=(const BmTalkNcRaw&) = delete;

    int Setup(uint64_t resource, int32_t pose, int32_t dx, int32_t dy, int32_t width,
              int32_t height);
    // Reads a pose of a pack image of `size` bytes (the read of Setup, without the resource).
    int ReadPack(const uint8_t* pack, uint32_t size, int32_t pose);
    void SetStatus(int32_t part1, int32_t part2);
    void SetBlink(int32_t frame);
    void SetClipRect(const float* rect);
    void SetColor(uint32_t colour);
    float GetWidth() const;
    float GetHeight() const;
    int Draw(int batch, const SvMatrix* matrix, SvEnv* env);
    // Rebuilds the three parts (the owner calls it after copying its placement in).
    void BuildParts();
    void SetPlacement(const SvVector& translate, const SvVector& pivot, const SvVector& scale) {
        translation_ = translate;
        pivot_ = pivot;
        scale_ = scale;
    }

    int32_t GetVertexCount() const { return vertexCount_; }
    int32_t GetUsedBaseVertices() const { return usedBase_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }
    const SvVector& GetPivot() const { return pivot_; }
    SvTexture* GetTexture() const { return texture_; }
    int32_t GetStateCount() const { return stateCount_; }
    int32_t GetStateIndex(int part) const { return stateIndex_[part]; }
    int32_t GetSubIndex(int part) const { return subIndex_[part]; }
    int32_t IsBlinkAutomatic() const { return blinkAuto_; }
    int32_t IsClipEnabled() const { return clipEnabled_; }
    const uint16_t* GetPartRect(int part) const { return rects_[part]; }

  private:
    void freeStates();
    bool checkNcPack(uint32_t documentAt, const uint8_t* pack, uint32_t size);
    void setVertexPart(int part);
    void clipRect(const uint16_t* rect, float* out) const;
    void blink();

    uint64_t resource_ = 0;
    uint16_t rects_[3][4] = {};
    BmTalkNcState* states_ = nullptr;
    int32_t stateCount_ = 0;
    int32_t stateIndex_[3] = {};
    int32_t subIndex_[3] = {4, 0, 3};
    int32_t vertexCount_ = 0;
    int32_t usedBase_ = 0;
    SvTexturedVertex* vertices_ = nullptr;
    SvTexture* texture_ = nullptr;
    int32_t textureIndex_ = 0;
    int32_t clipEnabled_ = 0;
    float clip_[4] = {};
    float blinkTimer_ = 0.0f;
    int32_t blinkAuto_ = 1;
    SvVector translation_{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector pivot_{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector scale_{1.0f, 1.0f, 1.0f, 1.0f};
};
