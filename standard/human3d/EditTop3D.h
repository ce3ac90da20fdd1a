#pragma once
// EditTop3D: one 3D person in a club's kit inside a rectangle of a menu screen (task row 12):
// the stock head on the club's outfield kit, still, lit by the preview lights.
// Module of the 3D presentation; it uses the human model and figure, the stock head and the
// camera and light slots.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/SceneEffects.h"
#include "standard/human3d/StockHead.h"

class CHeap;
class HumanModel;
struct TeamAppearance;

class EditTop3D {
  public:
    DECLARE_HEAP_ALLOCATED
    EditTop3D();
    virtual ~EditTop3D();

    // The club's appearance record (320 bytes) dresses the person; a second Init keeps the
    // model and buffers and sets them up again.
    void Init(CHeap* heap, const TeamAppearance* appearance, int32_t clubId);
    void Term();
    // Sets camera slot 1; true once the model and the head are ready (the first time the
    // figure is started).
    bool Update();
    // Scene slot 1.
    void Draw();
    void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);

    HumanFigure& Figure() { return figure_; }
    HumanModel* Human() const { return human_; }
    int32_t IsStarted() const { return started_; }
    int32_t ViewX() const { return x_; }
    int32_t ViewY() const { return y_; }

  private:
    void Start();

    CHeap* heap_ = nullptr;
    HumanFigure figure_;
    HumanFigureList figureList_;
    HumanModel* human_ = nullptr;
    StockHead head_;
    int32_t x_ = 0, y_ = 0, w_ = 480, h_ = 272;
    int32_t started_ = 0;
    WqMatrix placement_;
};
