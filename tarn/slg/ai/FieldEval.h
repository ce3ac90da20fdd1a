#pragma once
// The AI grid of the battle field ("ai_grid_%03d.grd"): one layer of 32-byte cells per battle
// area, built into AI-heap work from the big-endian grid file, with the object-dependent cell
// flags, the cell, line and standing tests, the evaluation bytes and the route search of the
// AI's moves. Map objects and units are reached through hooks the battle installs.
#include <cstddef>
#include <cstdint>

#include "tarn/framework/Task.h"

class AIRouteTask;
struct AIRoutePoint;
struct SvVector;

// One cell as the grid file lays it out (words 0 to 3 and 5 big-endian in the file).
struct AIGridCell {
    uint32_t blockers[3];
    uint32_t dependsOn;
    uint8_t evaluation;
    uint8_t height;
    int8_t x;
    int8_t y;
    uint32_t flags;
    uint8_t edges[8];
};
static_assert(sizeof(AIGridCell) == 32);
static_assert(offsetof(AIGridCell, evaluation) == 16);
static_assert(offsetof(AIGridCell, flags) == 20);
static_assert(offsetof(AIGridCell, edges) == 24);

// Cell flags.
constexpr uint32_t kAICellNoEval = 0x1;
constexpr uint32_t kAICellWall = 0x2;
constexpr uint32_t kAICellBlocked = 0x4;
constexpr uint32_t kAICellCostly = 0x8;
constexpr uint32_t kAICellLow = 0x10;
constexpr uint32_t kAICellVehicleOnly = 0x20;
constexpr uint32_t kAICellNoPeople = 0x40;
constexpr uint32_t kAICellPassOver = 0x80;
constexpr uint32_t kAICellOccupant = 0x100;
constexpr uint32_t kAICellDepends = 0x200;
constexpr uint32_t kAICellNoEval2 = 0x400;
constexpr uint32_t kAICellDependGone = 0x1000000;
constexpr uint32_t kAICellBlockersGone = 0x2000000;
constexpr uint32_t kAICellVehicleCost = 0x4000000;
constexpr uint32_t kAICellNear = 0x8000000;
constexpr uint32_t kAICellUnusable = 0x10000000;
constexpr uint32_t kAICellOnRoute = 0x20000000;
constexpr uint32_t kAICellMarkVehicle = 0x40000000;
constexpr uint32_t kAICellMarkPerson = 0x80000000;
// Edge bits.
constexpr uint8_t kAIEdgeClosed = 0x80;
constexpr uint8_t kAIEdgeKeep = 0x20;
constexpr uint8_t kAIEdgeCover = 0x10;
constexpr uint8_t kAIEdgeLow = 0x08;

// The column and row steps of the eight directions, the direction of a step (dx, dy) by
// (dx + 1) * 3 + (dy + 1), and the 45-degree turns between two directions.
extern const int8_t kAIDirStep[8][2];
extern const int8_t kAIStepDir[9];
extern const uint8_t kAITurn[8][8];

// A battle area's layer: cell table (cell index per position, -1 none) and cells in one work.
struct AIGridLayer {
    int32_t* table = nullptr;
    AIGridCell* cells = nullptr;
    int32_t inAiHeap = 0;
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t entries = 0;
    uint16_t cellCount = 0;
    // Offset of the layer header in the grid data (0: no layer).
    uint32_t header = 0;
    float originX = 0.0f;
    float originZ = 0.0f;
};

// What the grid needs of a map object (by instance id) and of a unit.
struct FieldEvalObject {
    int32_t kind = 0;
    int32_t enabled = 1;
    int32_t standing = 1;
};
struct FieldEvalUnit {
    int32_t vehicle = 0;
    // The movement halves the evaluation of cells at the edge of its reach.
    int32_t halveEdges = 0;
    int32_t fixedBattery = 0;
    int32_t area = 0;
    int32_t sizeCells = 1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
using FieldEvalObjectQuery = int (*)(uint32_t instanceId, FieldEvalObject* out);
using FieldEvalUnitQuery = int (*)(int32_t unitId, FieldEvalUnit* out);
// Area information of a battle area exists (the grid is then required there).
using FieldEvalAreaQuery = int (*)(int32_t area);
// The battle's no-grid switch.
using FieldEvalSwitchQuery = int (*)();
void FieldEvalSetObjectQuery(FieldEvalObjectQuery query);
void FieldEvalSetUnitQuery(FieldEvalUnitQuery query);
void FieldEvalSetAreaQuery(FieldEvalAreaQuery query);
void FieldEvalSetNoGridQuery(FieldEvalSwitchQuery query);

// The work all layers may take of the AI heap.
constexpr uint32_t kFieldEvalWorkLimit = 0x79800;
constexpr int32_t kFieldEvalLayers = 5;
constexpr int32_t kFieldEvalMaxSide = 128;

class FieldEval : public Task {
  public:
    static constexpr uint32_t kDataReady = 0x2;
    static constexpr uint32_t kTaken = 0x10;
    static constexpr uint32_t kBuilt = 0x20;
    static constexpr uint32_t kRefreshing = 0x40;
    static constexpr uint32_t kFromResource = 0x100;
    static constexpr uint32_t kWorkInAiHeap = 0x200;

    explicit FieldEval(Task* parent);
    ~FieldEval() override;

    // Phase 4: takes the grid resource once it is loaded.
    void Phase4Begin() override { Load(); }
    void Load();
    // Takes a grid file image (the resource's data): header words and layer headers, each
    // layer checked against the data; a broken layer is refused (6011) and the others kept.
    // 0 when the image holds no data block.
    int TakeData(const uint8_t* data, uint32_t size);
    // The grid resource to take; the grid owns it and lets it go once its layers are built.
    void SetResourceId(uint64_t id) { resourceId_ = owned_ = id; }
    uint64_t GetResourceId() const { return resourceId_; }

    void RequestBuild();
    void Setup();
    void BuildLayers();
    void ReleaseWork();
    void FreeLayers();

    uint32_t GetState() const { return state_; }
    int HasData() const { return data_ != nullptr; }
    void SetArea(int32_t area) { area_ = area >= 0 && area < kFieldEvalLayers ? area : 0; }
    int32_t GetArea() const { return area_; }
    uint32_t GetWorkTotal() const { return workTotal_; }
    float GetCellSize() const { return cellSize_; }
    const AIGridLayer& GetLayer(int32_t area) const { return layers_[area]; }
    const AIGridLayer& CurrentLayer() const { return layers_[area_]; }
    // The current layer has cells.
    int HasCells() const { return layers_[area_].cellCount != 0 && layers_[area_].table; }

    AIGridCell* GetCellAt(float x, float z);
    int WorldToCell(const SvVector* position, int32_t* outX, int32_t* outY);
    AIGridCell* GetCellXY(int32_t x, int32_t y);
    int32_t NeighbourIndex(int32_t x, int32_t y, int32_t direction) const;
    AIGridCell* CellOfIndex(int32_t index);
    static int CellPassable(const AIGridCell* cell, int32_t kind, float h0, float h1, float t);
    int TestLine(const AIGridCell* from, const AIGridCell* to, int32_t kind, int useHeights,
                 float h0, float h1);
    int CanStandAt(const AIGridCell* cell, int32_t unitId, int32_t radius, int strict,
                   int ignoreOccupants);
    void RefreshObjects();
    // Marks the cells a unit covers at a position (its own when null); `widen` adds a cell to
    // a vehicle's radius.
    void MarkUnitCells(int32_t unitId, const SvVector* position, int widen);
    void MarkCell(int32_t unitId, const AIGridCell* centre, int32_t radius, int32_t x, int32_t y,
                  int neighbour, float height);
    // Sets 0x8000000 on the cells within `distance` of a position.
    void MarkNear(const SvVector* position, float distance);

    // The evaluation operations: the cells of the current layer within the square of half-size
    // range / cell size around the cell under a position, some also within the circle of the
    // range; the evaluation byte wraps at 256.
    void EvalReachable(int32_t unitId, float range, int32_t value, int strict);
    void EvalZeroNear(const SvVector* position, float range);
    void EvalZeroInside(const SvVector* centre, float range);
    void EvalSeen(const SvVector* target, float range, int32_t value);
    void EvalHidden(const SvVector* target, float range, int32_t value);
    void EvalBehindCover(const SvVector* target, float range, int32_t value);
    void EvalNearer(const SvVector* target, float range, int32_t value);
    void EvalFarther(const SvVector* target, float range, int32_t value);
    void EvalRing(const SvVector* target, float inner, float outer, int32_t value);
    void ClearEvaluation();
    void ClearMarks();
    // The cell of highest evaluation (without 0x8); ties go to the nearer (or farther) cell
    // to a given position, else to the first met.
    AIGridCell* FindBestCell(int preferNear, const SvVector* position);

    void StartRoute(AIGridCell* from, AIGridCell* to, int32_t unitId);
    int IsRouteDone() const;
    void StopRoute();
    AIRouteTask* GetRouteTask() const { return route_; }
    // The finished route, smoothed when it was made for a unit; the caller owns the list.
    AIRoutePoint* TakeRoute();
    static void FreeRoute(AIRoutePoint* route);

  private:
    int checkLayer(int32_t area, uint32_t offset);
    // Calls `fn(cell, distance)` for the cells around the position (within the circle when
    // `circle`), skipping those with any of `skipFlags` and, with `evaluated`, those of
    // evaluation 0.
    template <typename F>
    void around(const SvVector* p, float range, int circle, int evaluated, uint32_t skipFlags,
                F fn);
    void freeWork();
    void releaseResource();
    void report(const char* text);

    uint32_t state_ = 0;
    const uint8_t* data_ = nullptr;
    uint32_t dataSize_ = 0;
    float cellSize_ = 10.0f;
    int32_t area_ = 0;
    uint32_t workTotal_ = 0;
    AIRouteTask* route_ = nullptr;
    int32_t routeUnit_ = -1;
    uint64_t resourceId_ = 0;
    uint64_t owned_ = 0;
    // Areas whose empty layer has been reported.
    uint32_t emptyReported_ = 0;
    int32_t everBuilt_ = 0;
    AIGridLayer layers_[kFieldEvalLayers];
};

// The step cost factor of a cell's evaluation byte.
float AIStepCostFactor(int32_t evaluation);
