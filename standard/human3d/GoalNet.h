#pragma once
// The goal net's give: a mass-spring net over the 128 net vertices of the goal model's mesh,
// moving the mesh's own positions in place so the model draws the deformed net. The net lies
// behind the goal line at x = -527; a ball at positive x is mirrored into it (x and z negated).
#include <cstdint>

struct GoalNetVertex {
    float* ref[9];  // mesh positions at this vertex; ref[0] is the live one
    int32_t refCount;
    float rest[3];
    float force[3];
    float velocity[3];
    int32_t fixed;
    GoalNetVertex* neighbour[8];
    float restLength[8];
};

struct GoalNetFace {
    uint8_t count;
    uint8_t cols;
    uint8_t rows;
    float cellW;
    float cellH;
    GoalNetVertex* cell[65];  // col + row * cols
};

class GoalNet {
  public:
    static constexpr int32_t kVertices = 128;
    static constexpr int32_t kFaceCells = 65;

    GoalNet();
    GoalNet(const GoalNet&) = delete;
    GoalNet& operator=(const GoalNet&) = delete;
    virtual ~GoalNet() = default;

    void Clear();
    // Builds the net from a goal model image of `size` bytes (relocated in place): the first
    // vertex list of its object, 24-byte records with the position at byte 12. A model whose
    // list leaves the image, or whose mesh holds more than 128 distinct positions or a position
    // more than 9 times, is built only as far as the limits allow (logged once).
    void Build(void* image, uint32_t size);
    void Reset();
    void Step();
    // Pushes the net at the ball on face 0-3; `before` and `after` get the average position of
    // the touched vertices before and after the step this runs.
    void Push(float before[3], float after[3], const float ballPos[3], const float ballVel[3],
              int32_t face);

    bool IsBuilt() const { return source_ != nullptr; }
    const GoalNetVertex& Vertex(int32_t i) const { return vertex_[i]; }
    const GoalNetFace& Face(int32_t f) const { return face_[f]; }
    GoalNetVertex* GetCell(int32_t face, int32_t c, int32_t r) const;
    GoalNetVertex* GetCellAcross(int32_t face, int32_t c, int32_t r) const;

  private:
    void StepVertex(GoalNetVertex& v);
    void StepAll();
    void Refuse(const char* what);

    const void* source_ = nullptr;
    GoalNetVertex vertex_[kVertices];
    GoalNetFace face_[4];
    int32_t skipNextStep_ = 0;
    int32_t vertexCount_ = 0;
    bool refused_ = false;
};
