#pragma once
// BmSimpleFade: the level-100 process that covers the screen with one colour (8 rectangles of
// 64 x 272 pixels) and moves it towards a target colour over a given time.
#include <cstdint>

#include "tarn/framework/Task.h"

struct BmFadeVertex {
    uint32_t colour;  // ARGB
    float x, y, z;
};

// The graphics library's primitive draw of the rectangles (pairs of corner vertices) on the
// current screen with the layer's draw order raised by `orderOffset`; null restores the
// immediate screen polygons of the current draw environment.
using BmSimpleFadeDraw = void (*)(const BmFadeVertex* vertices, int rectangles,
                                  int32_t orderOffset);
void BmSimpleFadeSetDraw(BmSimpleFadeDraw draw);

class BmSimpleFade : public Task {
  public:
    static constexpr int kVertices = 16;

    BmSimpleFade(Task* parent, int32_t first, int32_t second);
    ~BmSimpleFade() override;
    void Phase2Begin() override;
    void DrawBegin() override;

    static BmSimpleFade* GetInstance();
    void Start(uint32_t colour, int32_t layer, float duration);
    int IsDone() const { return current_ == target_ ? 1 : 0; }

    uint32_t GetColour() const { return current_; }
    int32_t GetOrderOffset() const { return orderOffset_; }
    const BmFadeVertex* GetVertices() const { return vertices_; }
    bool IsUpdating() const { return !(GetFlags() & kSkipPhase2); }

  private:
    void writeVertices();
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    uint32_t current_ = 0;
    uint32_t target_ = 0;
    uint32_t start_ = 0;
    BmFadeVertex* vertices_ = nullptr;
    int32_t orderOffset_ = 20;
};
