#pragma once
// Placement and spin nodes: the copies of an element spread over an arc, a line, a set of
// placement records or a path (each copy by its copy index), and a frame turned with constant
// angular acceleration. They change the element matrix in place in the update pass.
#include "tarn/ferrolin/nodes/FrRotationNodes.h"

// Copy i of n at an angle of the arc from the start to the end angle (the full turn when they
// are equal), moved along it by the distance factor x dt.
class FrArcPlacementNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t angle = 0;
};

// Copy i of n at its share of the line from a to b (the midpoint for one copy).
class FrLinePlacementNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector offset = {0.0f, 0.0f, 0.0f, 1.0f};
};

// A placement record (position, rotation in degrees, scale) picked by the copy index, a seeded
// or a shared random draw, applied before the element matrix while running.
class FrRandomPlacementNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    SvMatrix placement = {};
    int32_t picked = -1;

  private:
    void pick();
};

// Copy i at its point along a path of points (evenly by length or by point weights), turned
// by the path's direction and the point's turn kind.
class FrPathPlacementNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    ~FrPathPlacementNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t rotation[3] = {};
    SvVector side = {};
    SvVector up = {};
    int32_t pointCount = 0;
    bool placed = false;

  private:
    struct Point {
        SvVector at;
        int32_t weight;
        int32_t turn;
        int32_t pad[2];
    };
    Point* points_ = nullptr;
};

// The rotation a t^2 / 2 per axis (degrees per time unit squared), stepped exactly per update.
class FrSpinNode : public FrRotChannel {
  public:
    using FrRotChannel::FrRotChannel;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t step[3] = {};
};
