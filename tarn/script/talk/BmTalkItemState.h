#pragma once
// The transform block of a talk item: id, parent link, colour, pivot, translation, scale,
// rotation, the world matrix and the resolved colour and tone, each with its dirty flag, and
// the draw priority word (priority above, insertion serial below).
#include <cstdint>

#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/sv/SvMath.h"

class BmTalkItemState {
  public:
    BmTalkItemState();
    virtual ~BmTalkItemState() = default;
    BmTalkItemState(const BmTalkItemState&) = delete;
    BmTalkItemState& operator=(const BmTalkItemState&) = delete;

    void SetTranslate(const SvVector& v) {
        translate = v;
        matrixDirty = 1;
    }
    void SetScale(const SvVector& v) {
        scale = v;
        matrixDirty = 1;
    }
    void SetRotate(const int32_t* r) {
        for (int i = 0; i < 4; ++i)
            rotate[i] = r[i];
        matrixDirty = 1;
    }
    void SetPivot(const SvVector& v) {
        pivot = v;
        matrixDirty = 1;
    }
    void SetColour(uint32_t c) {
        colour = c;
        colourDirty = 1;
    }
    void SetTone(const BmTalkTone& t) {
        tone = t;
        toneDirty = 1;
    }
    void SetPriority(int32_t p) { priority = (uint32_t(p) << 16) | (priority & 0xFFFFu); }

    uint8_t id = 0;
    BmTalkItemState* parent = nullptr;
    uint32_t colour = 0xFFFFFFFFu;
    SvVector pivot{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector translate{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector scale{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t rotate[4] = {};
    SvMatrix world;
    int32_t matrixDirty = 1;
    uint32_t finalColour = 0xFFFFFFFFu;
    int32_t colourDirty = 1;
    uint32_t priority = 1000u << 16;
    BmTalkTone tone;
    BmTalkTone finalTone;
    int32_t toneDirty = 1;
};
