/*
 * Holds one grid of AI cells per area, scores the cells for a unit, picks the best one and turns a
 * found route into a list of points. RequestBuild asks for the grid resource, Load waits for it
 * and has TakeData check it, and Setup copies it into work memory before letting the resource go.
 * Scoring adds up in each cell's evaluation byte: EvalReachable gives cells their first value, the
 * scoring passes after it skip cells at zero, and FindBestCell reads the result. Cell lookups use
 * the layer of area_, while RefreshObjects and ClearMarks go through every layer.
 */
#include "tarn/slg/ai/FieldEval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

// Steps {x, y} for directions 0 to 7, row by row from (-1, -1) to (1, 1) without the centre. The
// edge bytes of a cell use the same numbering, so this order is tied to the grid data.
const int8_t kAIDirStep[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
// The inverse of kAIDirStep, indexed by (dx + 1) * 3 + (dy + 1): step (1, -1) is entry 6 and gives
// direction 2. The centre entry is -1, as standing still has no direction.
const int8_t kAIStepDir[9] = {0, 3, 5, 1, -1, 6, 2, 4, 7};
// Number of 45-degree turns between two directions, 0 to 4: from direction 0 (-1, -1) to direction
// 4 (1, 0) it is 3.
const uint8_t kAITurn[8][8] = {{0, 1, 2, 1, 3, 2, 3, 4}, {1, 0, 1, 2, 2, 3, 4, 3},
                               {2, 1, 0, 3, 1, 4, 3, 2}, {1, 2, 3, 0, 4, 1, 2, 3},
                               {3, 2, 1, 4, 0, 3, 2, 1}, {2, 3, 4, 1, 3, 0, 1, 2},
                               {3, 4, 3, 2, 2, 1, 0, 1}, {4, 3, 2, 3, 1, 2, 1, 0}};

namespace {

// Shared by all FieldEval objects. Each query may stay null; the code then acts as if the object,
// unit or area were unknown, and as if grids were switched on.
FieldEvalObjectQuery g_objectQuery = nullptr;
FieldEvalUnitQuery g_unitQuery = nullptr;
FieldEvalAreaQuery g_areaQuery = nullptr;
FieldEvalSwitchQuery g_noGridQuery = nullptr;

// Grid data is big-endian. Joining single bytes also means p needs no alignment.
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
float beFloat(const uint8_t* p) {
    const uint32_t w = be32(p);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}
uint32_t le32(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

int noGrid() {
    return g_noGridQuery && g_noGridQuery();
}

// Clears the result first, so that a failed lookup leaves a default unit and not old values.
int unitInfo(int32_t unitId, FieldEvalUnit* out) {
    *out = FieldEvalUnit{};
    return g_unitQuery && g_unitQuery(unitId, out);
}

// Rounded half up when positive, cut towards zero when negative.
int32_t toCell(float v) {
    // 2.5 gives 3 and -1.2 gives -1, while -0.9 gives 0, so a point less than one cell before the
    // origin still lands in column or row 0.
    return v > 0.0f ? static_cast<int32_t>(v + 0.5f) : static_cast<int32_t>(v);
}

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kDataHeaderBytes = 32;

}  // namespace

void FieldEvalSetObjectQuery(FieldEvalObjectQuery query) {
    g_objectQuery = query;
}
void FieldEvalSetUnitQuery(FieldEvalUnitQuery query) {
    g_unitQuery = query;
}
void FieldEvalSetAreaQuery(FieldEvalAreaQuery query) {
    g_areaQuery = query;
}
void FieldEvalSetNoGridQuery(FieldEvalSwitchQuery query) {
    g_noGridQuery = query;
}

// Falls with the square of the distance to 100: 0 gives 10.0, 50 gives 0.1 + 9.9 * 0.25 = 2.575,
// and 100 or more gives 0.1. The factor never reaches zero, so a step always keeps some cost.
float AIStepCostFactor(int32_t e) {
    if (e >= 100)
        return 0.1f;
    const float d = static_cast<float>(100 - e) / 100.0f;
    return 0.1f + 9.9f * (d * d);
}

FieldEval::FieldEval(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("AFEV"));
    ClearFlags(kSkipPhase4);
}

// The route task was given this object, so it goes first, while the layers still exist.
FieldEval::~FieldEval() {
    StopRoute();
    FreeLayers();
    releaseResource();
}

// Clearing owned_ makes a second call do nothing. Without a resource server the id is simply
// forgotten.
void FieldEval::releaseResource() {
    if (!owned_)
        return;
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        rs->DisableResource(owned_);
        rs->DestroyResource(owned_);
    }
    owned_ = 0;
}

void FieldEval::report(const char* text) {
    ErrorDialogPrintf(6011, "%s", text);
}

// Meant to be called repeatedly: it returns at once until RequestBuild has set kFromResource, and
// again once data_ is there. A missing resource server counts as a failed load.
void FieldEval::Load() {
    if (data_ || !(state_ & kFromResource) || noGrid())
        return;
    ResourceServer* rs = ResourceServer::GetInstance();
    const int32_t status = rs ? rs->GetResourceStatus(resourceId_) : kRcsvStatusFailed;
    if (status == kRcsvStatusFailed) {
        // A grid file that cannot be read leaves the battle without a grid, reported once.
        YqPrintWarning("[AI][FieldEval] Warning: Grid resource failed to load.\n");
        report("[ERROR][AI] Grid resource is not exist.");
        state_ &= ~kFromResource;
        resourceId_ = 0;
        // With everBuilt_ set, later requests take the branch for areas without cells, and the
        // five bits set below keep that branch silent for areas 0 to 4.
        everBuilt_ = 1;
        emptyReported_ = 0x1F;
        return;
    }
    // Still loading; kFromResource stays set, so the next call asks again.
    if (status != kRcsvStatusLoaded)
        return;
    const uint8_t* data = static_cast<const uint8_t*>(rs->GetData(resourceId_));
    if (!TakeData(data, rs->GetDataSize(resourceId_))) {
        // Nothing to build from: the resource is let go, the areas then have no grid.
        report("[ERROR][AI] Grid resource is broken.");
        state_ &= ~kFromResource;
        resourceId_ = 0;
        everBuilt_ = 1;
    }
}

// Checks one layer and fills in its header fields; BuildLayers later reads the same bytes without
// checks. The layer holds a 16-byte header (two floats, then width, height, cell count and entry
// count), one 32-bit offset per grid position, and 32-byte cell records. Offset 0 means the area
// has no layer, which is valid and leaves it empty.
int FieldEval::checkLayer(int32_t area, uint32_t offset) {
    AIGridLayer& l = layers_[area];
    l = AIGridLayer{};
    if (!offset)
        return 1;
    const uint32_t avail = offset < dataSize_ ? dataSize_ - offset : 0;
    if (avail < 16)
        return 0;
    const uint8_t* h = data_ + offset;
    const uint32_t w = be16(h + 8), ht = be16(h + 10), d = be16(h + 12), c = be16(h + 14);
    // Columns and rows are signed bytes in the cells.
    if (w > kFieldEvalMaxSide || ht > kFieldEvalMaxSide || c != w * ht)
        return 0;
    // Summed in 64 bits so that the comparison cannot wrap.
    const uint64_t need = 16ull + 4ull * c + 32ull * d;
    if (need > avail)
        return 0;
    const uint32_t cellBase = 16 + 4 * c;
    for (uint32_t i = 0; i < c; ++i) {
        // An entry is an offset from the layer header, or 0 for a position without a cell. With 3
        // x 2 positions the records start at 16 + 24 = 40, so entry 72 is record 1, and 50 is
        // refused because it falls inside a record. Testing against cellBase first keeps the
        // unsigned subtraction from wrapping.
        const uint32_t e = be32(h + 16 + 4 * i);
        if (e && (e < cellBase || (e - cellBase) % 32 != 0 || (e - cellBase) / 32 >= d))
            return 0;
    }
    l.header = offset;
    l.originX = beFloat(h);
    l.originZ = beFloat(h + 4);
    l.width = static_cast<uint16_t>(w);
    l.height = static_cast<uint16_t>(ht);
    l.cellCount = static_cast<uint16_t>(d);
    l.entries = static_cast<uint16_t>(c);
    return 1;
}

// Drops the old layers before looking at the new data, so a failure leaves no grid at all. On
// success data_ points into the caller's buffer, which must stay valid until Setup has copied the
// cells.
int FieldEval::TakeData(const uint8_t* data, uint32_t size) {
    FreeLayers();
    data_ = nullptr;
    dataSize_ = 0;
    if (!data || size < kHeaderBytes)
        return 0;
    const uint32_t flags = le32(data + 12);
    // The place of the count depends on the top four bits of the flags, so the size is tested
    // again before it is read.
    const uint32_t countAt = (flags >> 28) ? 20 : 4;
    if (size < countAt + 4 || le32(data + countAt) == 0)
        return 0;
    const uint32_t at = le32(data + 8);
    // Comparing at with size first keeps size - at from wrapping.
    if (at > size || size - at < kDataHeaderBytes)
        return 0;
    data_ = data + at;
    dataSize_ = size - at;
    // A broken layer costs only its own area; the others stay usable and the call still succeeds.
    for (int32_t a = 0; a < kFieldEvalLayers; ++a)
        if (!checkLayer(a, be32(data_ + 12 + 4 * a))) {
            layers_[a] = AIGridLayer{};
            YqPrintWarning("[AI][FieldEval] Warning: Grid layer of area %d is broken.\n", a);
            report("[ERROR][AI] Grid layer is broken.");
        }
    state_ |= kDataReady | kTaken;
    return 1;
}

// Only starts a build or reports why there is none; the work itself is done by Load and Setup.
// Without a usable resource id it tells apart an unknown area, a grid that was built before, and a
// grid that never existed, which ends in the error trap.
void FieldEval::RequestBuild() {
    // A build already waiting for its resource goes on waiting.
    if ((state_ & kFromResource) && resourceId_ && !data_)
        return;
    // Comes before the test of resourceId_ below, because it drops the id of a load that was
    // already under way.
    ReleaseWork();
    state_ &= ~kDataReady;
    if (resourceId_ && !noGrid()) {
        data_ = nullptr;
        dataSize_ = 0;
        state_ |= kFromResource;
        return;
    }
    const int areaExists = g_areaQuery && g_areaQuery(area_);
    if (!areaExists) {
        YqPrintWarning("[AI][FieldEval] Warning: AreaInfo No.%d is not found.\n", area_);
        return;
    }
    // One bit per area, so that repeated requests for area 2, say, report it once through bit
    // value 4.
    if (everBuilt_) {
        // A built grid without cells in this area: the AI does not move there.
        if (!(emptyReported_ & (1u << area_))) {
            emptyReported_ |= 1u << area_;
            YqPrintWarning("[AI][FieldEval] Warning: Grid area %d has no cells.\n", area_);
            report("[ERROR][AI] Grid area is not exist.");
        }
        return;
    }
    report("[ERROR][AI] Grid resource is not exist.");
    YqErrorTrap();
}

// Needs the data from TakeData and a layer with cells for the current area. On success the cells
// live in work memory and nothing refers to the resource any more.
void FieldEval::Setup() {
    const AIGridLayer& cur = layers_[area_];
    if (!data_ || !cur.header || !cur.cellCount) {
        report("[ERROR][AI] Grid area is not exist.");
        ReleaseWork();
        state_ &= ~(kDataReady | kBuilt);
        // The grid counts as built: later requests find no resource to take.
        everBuilt_ = 1;
        resourceId_ = 0;
        return;
    }
    // Every layer is rebuilt, so every layer's old work goes.
    freeWork();
    BuildLayers();
    // The source pointer and the resource go only after BuildLayers, which reads every cell
    // through data_.
    resourceId_ = 0;
    data_ = nullptr;
    dataSize_ = 0;
    releaseResource();
    state_ &= ~(kFromResource | kDataReady);
    state_ |= kBuilt;
    everBuilt_ = 1;
}

// Copies each layer that has a header into one block: first the position table, then the cells.
// The table turns file offsets into cell indexes, with -1 for a position without a cell.
void FieldEval::BuildLayers() {
    for (int32_t a = 0; a < kFieldEvalLayers; ++a) {
        AIGridLayer& l = layers_[a];
        if (!l.header)
            continue;
        l.x0 = 0;
        l.y0 = 0;
        l.x1 = l.width - 1;
        l.y1 = l.height - 1;
        // 6 positions and 4 cells take 24 + 128 = 152 bytes. A cell counts as 32 bytes here, so
        // this sum must follow any change to the size of AIGridCell.
        const uint32_t bytes = 4u * l.entries + 32u * l.cellCount;
        workTotal_ += bytes;
        // Passing the limit is only reported; the layer is still built.
        if (workTotal_ > kFieldEvalWorkLimit)
            ErrorDialogPrintf(6011, "[ERROR][AI] Grid heap is Low. (%d)",
                              static_cast<int>(kFieldEvalWorkLimit));
        if (!bytes)
            continue;
        void* work = nullptr;
        // The AI heap is tried first and the general allocator is the fallback. A warning is given
        // only when the AI heap exists but is full.
        if (YqHeap* ai = BmGameHeapsGet(kBmHeapAi))
            work = ai->AllocAlign(bytes, 16);
        l.inAiHeap = work != nullptr;
        if (!work) {
            if (BmGameHeapsGet(kBmHeapAi)) {
                YqPrintWarning("[AI] Warning: AI Heap is not enough.\n");
                report("[ERROR][AI] Grid work alloc is failed by memory over.");
            }
            work = YqAllocAlign(bytes, 16);
            if (!work)
                YqErrorTrap();
        }
        if (l.inAiHeap)
            state_ |= kWorkInAiHeap;
        l.table = static_cast<int32_t*>(work);
        l.cells = reinterpret_cast<AIGridCell*>(static_cast<uint8_t*>(work) + 4u * l.entries);
        const uint8_t* h = data_ + l.header;
        const uint32_t cellBase = 16 + 4u * l.entries;
        for (uint32_t i = 0; i < l.entries; ++i) {
            const uint32_t e = be32(h + 16 + 4 * i);
            // Cannot go out of range, since checkLayer has tested each entry for alignment and
            // count.
            l.table[i] = e ? static_cast<int32_t>((e - cellBase) / 32) : -1;
        }
        for (uint32_t i = 0; i < l.cellCount; ++i) {
            const uint8_t* s = h + cellBase + 32 * i;
            AIGridCell& c = l.cells[i];
            for (int k = 0; k < 3; ++k)
                c.blockers[k] = be32(s + 4 * k);
            c.dependsOn = be32(s + 12);
            c.evaluation = s[16];
            c.height = s[17];
            c.x = static_cast<int8_t>(s[18]);
            c.y = static_cast<int8_t>(s[19]);
            // Unit marks belong to the running battle, so any in the file are removed; ClearMarks
            // handles them later.
            c.flags = be32(s + 20) & ~(kAICellMarkVehicle | kAICellMarkPerson);
            std::memcpy(c.edges, s + 24, 8);
        }
    }
}

// Resets state only. The tables and cells stay allocated until freeWork runs from Setup, TakeData
// or the destructor.
void FieldEval::ReleaseWork() {
    if (state_ & kFromResource)
        resourceId_ = 0;
    state_ &= ~(0x1u | kDataReady | kBuilt | kWorkInAiHeap);
}

// Keeps header offset, origin and size of each layer, because Setup calls BuildLayers right after
// this and needs them.
void FieldEval::freeWork() {
    for (AIGridLayer& l : layers_) {
        if (l.table)
            YqFree(l.table);
        l.table = nullptr;
        l.cells = nullptr;
        l.inAiHeap = 0;
    }
    workTotal_ = 0;
}

// The work goes first, since resetting the layers would lose the only pointers to it.
void FieldEval::FreeLayers() {
    freeWork();
    for (AIGridLayer& l : layers_)
        l = AIGridLayer{};
}

// Gives null outside the grid, at a position without a cell and before the layer is built, so
// callers need no range check of their own.
AIGridCell* FieldEval::GetCellXY(int32_t x, int32_t y) {
    const AIGridLayer& l = layers_[area_];
    if (!l.table || x < 0 || y < 0 || x >= l.width || y >= l.height)
        return nullptr;
    return CellOfIndex(y * l.width + x);
}

// The index counts positions row by row, not cells: in a grid 10 wide, (3, 2) is index 23. The
// table then leads to the cell. Index -1 from NeighbourIndex is accepted and gives null.
AIGridCell* FieldEval::CellOfIndex(int32_t index) {
    const AIGridLayer& l = layers_[area_];
    if (!l.table || index < 0 || index >= l.entries || l.table[index] < 0)
        return nullptr;
    return &l.cells[l.table[index]];
}

// The result tells whether a cell exists there. The coordinates are written even when it does not,
// and may then lie outside the grid; only a null p leaves them untouched.
int FieldEval::WorldToCell(const SvVector* p, int32_t* outX, int32_t* outY) {
    if (!p)
        return 0;
    const AIGridLayer& l = layers_[area_];
    const int32_t x = toCell((p->x - l.originX) / cellSize_);
    const int32_t y = toCell((p->z - l.originZ) / cellSize_);
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
    return GetCellXY(x, y) != nullptr;
}

AIGridCell* FieldEval::GetCellAt(float x, float z) {
    const AIGridLayer& l = layers_[area_];
    return GetCellXY(toCell((x - l.originX) / cellSize_), toCell((z - l.originZ) / cellSize_));
}

// Gives -1 beyond the rim. An index inside may still belong to a position without a cell, so it
// has to go through CellOfIndex.
int32_t FieldEval::NeighbourIndex(int32_t x, int32_t y, int32_t d) const {
    const AIGridLayer& l = layers_[area_];
    if (d < 0 || d > 7)
        return -1;
    const int32_t nx = x + kAIDirStep[d][0], ny = y + kAIDirStep[d][1];
    if (nx < 0 || ny < 0 || nx >= l.width || ny >= l.height)
        return -1;
    return ny * l.width + nx;
}

// Tells whether a line of the given kind may cross cell c, where t runs from 0 at the start of the
// line to 1 at its end. Kinds 3 and 4 look at flags only; the others also need the height test. A
// missing cell stops every kind.
int FieldEval::CellPassable(const AIGridCell* c, int32_t kind, float h0, float h1, float t) {
    if (!c)
        return 0;
    const uint32_t f = c->flags;
    // The line may pass up to 20 below the top of a cell: halfway from height 10 to 30 it is at
    // 20, so a cell of height 40 lets it through and one of 41 does not.
    const int heightOk = (h1 - h0) * t + h0 + 20.0f >= static_cast<float>(c->height);
    switch (kind) {
        case 1:
            // A blocked cell can be crossed when one of four flags excuses it; a wall is excused
            // only by pass-over or low.
            if ((f & kAICellBlocked) &&
                !(f & (kAICellLow | kAICellCostly | kAICellPassOver | kAICellBlockersGone)))
                return 0;
            if ((f & kAICellWall) && !(f & (kAICellPassOver | kAICellLow)))
                return 0;
            return heightOk;
        case 2:
            if ((f & kAICellBlocked) && !(f & kAICellLow) && !(f & kAICellBlockersGone))
                return 0;
            return heightOk;
        case 3:
            // kAICellUnusable is set by EvalReachable, so a kind 3 line depends on the unit that
            // pass last ran for.
            return !(f & (kAICellCostly | kAICellUnusable));
        case 4:
            return !(f & (kAICellWall | kAICellBlocked | kAICellCostly | kAICellLow));
        default:
            if ((f & kAICellBlocked) && !(f & (kAICellLow | kAICellCostly | kAICellOccupant)))
                return (f & (kAICellPassOver | kAICellBlockersGone)) ? heightOk : 0;
            return heightOk;
    }
}

// Walks the cells from one end to the other with an integer error term and asks CellPassable at
// each, both ends included. From (0, 0) to (4, 2) it visits (0, 0), (1, 0), (2, 1), (3, 1) and (4,
// 2). The way back visits (3, 2) and (1, 1) instead, so a caller who needs a symmetric answer must
// test both directions.
int FieldEval::TestLine(const AIGridCell* from, const AIGridCell* to, int32_t kind, int useHeights,
                        float h0, float h1) {
    if (!from || !to)
        return 0;
    if (!useHeights) {
        h0 = from->height;
        h1 = to->height;
    }
    const int32_t x0 = from->x, y0 = from->y, x1 = to->x, y1 = to->y;
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const int xMajor = dx >= dy;
    const int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const float total = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    int32_t x = x0, y = y0, err = major / 2, walked = 0;
    int ok = 1;
    for (int32_t i = 0;; ++i) {
        const AIGridCell* c = GetCellXY(x, y);
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        // Both ends can be the same cell; t is then 0 and the division is avoided.
        const float t = total > 0.0f ? std::sqrt(fx * fx + fy * fy) / total : 0.0f;
        ++walked;
        if (!CellPassable(c, kind, h0, h1, t)) {
            ok = 0;
            break;
        }
        // Tested after the cell check, so that the last cell is checked too.
        if (i >= major)
            break;
        const int32_t px = x, py = y;
        err -= minor;
        int side = 0;
        if (err < 0) {
            err += major;
            side = 1;
            if (xMajor)
                y += sy;
            else
                x += sx;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
        if (side && kind == 3) {
            // Both cells beside a diagonal step must carry a vehicle.
            const AIGridCell* a = GetCellXY(x, py);
            const AIGridCell* b = GetCellXY(px, y);
            if (!a || !b || !CellPassable(a, 3, 0, 0, 0) || !CellPassable(b, 3, 0, 0, 0)) {
                ok = 0;
                break;
            }
        }
    }
    // For kind 2 an obstacle counts only in the starting cell or the one next to it. If the third
    // cell or a later one stops the line, walked is 3 or more and the line is still open.
    if (!ok && kind == 2 && walked > 2)
        return 1;
    return ok;
}

// Checks the cells around the given one that a unit of size r would cover. An unknown unit is
// treated as a person, and a null cell gives 1.
int FieldEval::CanStandAt(const AIGridCell* cell, int32_t unitId, int32_t r, int strict,
                          int ignoreOccupants) {
    if (!cell)
        return 1;
    FieldEvalUnit u;
    const int vehicle = unitInfo(unitId, &u) && u.vehicle;
    const AIGridLayer& l = layers_[area_];
    // Size 1 checks the cell alone and size 2 a 3 x 3 square. The circle test below first matters
    // at size 4, where it drops the corners: 9 + 9 is not below 16.
    const int32_t half = r - 1;
    for (int32_t dy = -half; dy <= half; ++dy)
        for (int32_t dx = -half; dx <= half; ++dx) {
            const int32_t x = cell->x + dx, y = cell->y + dy;
            // Positions beyond the rim are passed over, while a position inside the grid without a
            // cell refuses the unit further down.
            if (x < 0 || y < 0 || x >= l.width || y >= l.height)
                continue;
            const AIGridCell* c = GetCellXY(x, y);
            if (c) {
                if (dx * dx + dy * dy >= r * r)
                    continue;
                // Marks do not say whose they are, so a unit's own marks refuse it as well. They
                // count even with ignoreOccupants set.
                if (c->flags & (kAICellMarkVehicle | kAICellMarkPerson))
                    return 0;
            }
            if (ignoreOccupants)
                continue;
            if (!c || (c->flags & (kAICellNoEval | kAICellNoEval2 | kAICellDependGone)))
                return 0;
            const uint32_t f = c->flags;
            if (f & kAICellWall)
                return 0;
            if ((f & kAICellNoPeople) && !vehicle)
                return 0;
            // While its blockers stand, a blocked cell takes a vehicle only if it is costly,
            // strict is off and it is not low without also being closed to people.
            if ((f & kAICellBlocked) && !(f & kAICellBlockersGone)) {
                if (f & kAICellOccupant)
                    return 0;
                if (vehicle) {
                    if (((f & kAICellLow) && !(f & kAICellNoPeople)) || strict ||
                        !(f & kAICellCostly))
                        return 0;
                    // One known blocker of a kind other than 2 is enough to refuse a vehicle; ids
                    // the query does not know are ignored.
                    for (uint32_t id : c->blockers) {
                        FieldEvalObject o;
                        if (id && g_objectQuery && g_objectQuery(id, &o) && o.kind != 2)
                            return 0;
                    }
                } else if (!(f & kAICellVehicleOnly)) {
                    return 0;
                }
            } else if ((f & kAICellBlocked) && strict && (f & kAICellCostly)) {
                return 0;
            }
            // A covered edge also refuses the unit if the neighbour behind it has an occupant
            // whose blockers still stand.
            for (int32_t d = 0; d < 8; ++d) {
                if (!(c->edges[d] & kAIEdgeCover))
                    continue;
                const AIGridCell* n = CellOfIndex(NeighbourIndex(x, y, d));
                if (n && !(n->flags & kAICellBlockersGone) && (n->flags & kAICellOccupant))
                    return 0;
            }
        }
    return 1;
}

// Brings the two "gone" flags in line with the state of the battle's objects. The line tests and
// CanStandAt read only these flags, so a change to an object shows there after the next call.
void FieldEval::RefreshObjects() {
    state_ |= kRefreshing;
    for (AIGridLayer& l : layers_)
        for (uint32_t i = 0; l.cells && i < l.cellCount; ++i) {
            AIGridCell& c = l.cells[i];
            c.flags &= ~kAICellDependGone;
            FieldEvalObject o;
            if (c.flags & kAICellDepends) {
                // Only an object that is found and disabled counts as gone; an unknown one leaves
                // the cell in use.
                if (g_objectQuery && g_objectQuery(c.dependsOn, &o) && !o.enabled) {
                    c.flags |= kAICellDependGone;
                    continue;
                }
            }
            if (c.flags & kAICellBlocked) {
                // Assumes all blockers are gone and takes that back at the first one still
                // standing. An unknown id counts as not standing.
                c.flags |= kAICellBlockersGone;
                for (uint32_t id : c.blockers) {
                    // Ids are packed from the front, so a zero ends the list.
                    if (!id)
                        break;
                    if (g_objectQuery && g_objectQuery(id, &o) && o.standing) {
                        c.flags &= ~kAICellBlockersGone;
                        break;
                    }
                }
            }
        }
    state_ &= ~kRefreshing;
}

// Calls fn with each cell near p and its distance in world units. With circle off the whole square
// is visited, so the distance can exceed range. With evaluated on, cells at evaluation 0 are left
// out, which keeps a ruled-out cell from gaining points again.
template <typename F>
void FieldEval::around(const SvVector* p, float range, int circle, int evaluated,
                       uint32_t skipFlags, F fn) {
    const AIGridLayer& l = layers_[area_];
    // Written this way round so that a NaN range is refused along with a negative one.
    if (!p || !l.table || !(range >= 0.0f))
        return;
    const int32_t cx = toCell((p->x - l.originX) / cellSize_);
    const int32_t cy = toCell((p->z - l.originZ) / cellSize_);
    // The cap keeps a huge range from overflowing the conversion to an integer.
    const int32_t half = static_cast<int32_t>(std::min(range / cellSize_, 256.0f));
    for (int32_t y = std::max(cy - half, 0); y <= std::min(cy + half, l.height - 1); ++y)
        for (int32_t x = std::max(cx - half, 0); x <= std::min(cx + half, l.width - 1); ++x) {
            AIGridCell* c = GetCellXY(x, y);
            if (!c || (c->flags & skipFlags) || (evaluated && !c->evaluation))
                continue;
            const float dx = static_cast<float>(x) * cellSize_ + l.originX - p->x;
            const float dz = static_cast<float>(y) * cellSize_ + l.originZ - p->z;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (circle && d > range)
                continue;
            fn(c, d);
        }
}

namespace {

// The sum is stored modulo 256, not clamped: 250 plus 10 leaves 4.
void addEval(AIGridCell* c, int32_t v) {
    c->evaluation = static_cast<uint8_t>(c->evaluation + v);
}

// Rounds halves upwards for negative values too, unlike toCell: -2.5 gives -2 and 2.5 gives 3.
int32_t roundHalfUp(float v) {
    return static_cast<int32_t>(std::floor(v + 0.5f));
}

}  // namespace

// Adds v, or 10 if v is 0, to each cell in range where the unit can stand, and flags the others as
// unusable. This pass also visits cells at zero, so it has to run before the passes that skip
// them.
void FieldEval::EvalReachable(int32_t unitId, float range, int32_t v, int strict) {
    const AIGridLayer& l = layers_[area_];
    for (uint32_t i = 0; l.cells && i < l.cellCount; ++i)
        l.cells[i].flags &= ~kAICellUnusable;
    FieldEvalUnit u;
    if (!unitInfo(unitId, &u))
        return;
    const SvVector at{u.x, u.y, u.z, 1.0f};
    AIGridCell* own = GetCellAt(u.x, u.z);
    const int32_t add = v ? v : 10;
    around(&at, range, 1, 0, 0, [&](AIGridCell* c, float) {
        // The unit's own cell counts without a test, since its own marks there would make
        // CanStandAt refuse it.
        if (c == own) {
            addEval(c, add);
            return;
        }
        if (c->flags & (kAICellDependGone | kAICellNoEval2)) {
            c->flags |= kAICellUnusable;
            return;
        }
        if (!CanStandAt(c, unitId, u.sizeCells, strict, 0)) {
            c->flags |= kAICellUnusable;
            return;
        }
        addEval(c, add);
        // A cell beside the rim, a gap or a cell already found unusable gets the extra cost flag.
        // The loop stops at the first such neighbour, so the value is halved at most once: 10
        // becomes 5.
        for (int32_t d = 0; d < 8; ++d) {
            const AIGridCell* n = CellOfIndex(NeighbourIndex(c->x, c->y, d));
            if (!n || (n->flags & kAICellUnusable)) {
                if (u.halveEdges)
                    c->evaluation = static_cast<uint8_t>(c->evaluation / 2);
                c->flags |= kAICellVehicleCost;
                break;
            }
        }
    });
}

// Touches only cells flagged by an earlier MarkNear.
void FieldEval::EvalZeroNear(const SvVector* p, float range) {
    around(p, range, 1, 1, 0, [](AIGridCell* c, float) {
        if (c->flags & kAICellNear)
            c->evaluation = 0;
    });
}

// Rules out every cell in the circle, flagged or not; the scoring passes that follow then skip
// them.
void FieldEval::EvalZeroInside(const SvVector* p, float range) {
    around(p, range, 1, 0, 0, [](AIGridCell* c, float) { c->evaluation = 0; });
}

// Adds v where cell and target see each other. The area is a square, so its corners lie farther
// away than range.
void FieldEval::EvalSeen(const SvVector* target, float range, int32_t v) {
    AIGridCell* t = target ? GetCellAt(target->x, target->z) : nullptr;
    if (!t)
        return;
    around(target, range, 0, 1, kAICellNoEval, [&](AIGridCell* c, float) {
        // The two directions can cross different cells, so both must be open.
        if (TestLine(c, t, 1, 0, 0, 0) && TestLine(t, c, 1, 0, 0, 0))
            addEval(c, v);
    });
}

// Adds v once, either for a blocked line or for a low edge towards a neighbour whose blockers have
// not gone.
void FieldEval::EvalHidden(const SvVector* target, float range, int32_t v) {
    AIGridCell* t = target ? GetCellAt(target->x, target->z) : nullptr;
    if (!t)
        return;
    around(target, range, 0, 1, kAICellNoEval | kAICellNoEval2, [&](AIGridCell* c, float) {
        // A kind 2 line fails only at the cell itself or the next one, so this finds cells right
        // behind an obstacle, not those with something farther along the line.
        int hidden = !TestLine(c, t, 2, 0, 0, 0);
        for (int32_t d = 0; d < 8 && !hidden; ++d) {
            const AIGridCell* n = CellOfIndex(NeighbourIndex(c->x, c->y, d));
            hidden = (c->edges[d] & kAIEdgeLow) && n && !(n->flags & kAICellBlockersGone);
        }
        if (hidden)
            addEval(c, roundHalfUp(static_cast<float>(v)));
    });
}

// Gives full v where the line to the target is blocked and four fifths where the cell has only low
// cover on the target's side.
void FieldEval::EvalBehindCover(const SvVector* target, float range, int32_t v) {
    AIGridCell* t = target ? GetCellAt(target->x, target->z) : nullptr;
    if (!t)
        return;
    around(target, range, 0, 1, kAICellNoEval | kAICellNoEval2, [&](AIGridCell* c, float) {
        if (!TestLine(c, t, 0, 0, 0, 0)) {
            addEval(c, v);
            return;
        }
        // Distance in king's moves. The neighbour with the cover must be at least one step closer
        // to the target: for a cell 5 away, at most 4.
        const int32_t dc = std::max(std::abs(c->x - t->x), std::abs(c->y - t->y));
        for (int32_t d = 0; d < 8; ++d) {
            const AIGridCell* n = CellOfIndex(NeighbourIndex(c->x, c->y, d));
            if ((c->edges[d] & kAIEdgeLow) && n && !(n->flags & kAICellBlockersGone) &&
                std::max(std::abs(n->x - t->x), std::abs(n->y - t->y)) <= dc - 1) {
                // Cut towards zero: 10 gives 8 and 7 gives 5. Leaving here keeps several low edges
                // from adding up.
                addEval(c, static_cast<int32_t>(0.8f * static_cast<float>(v)));
                return;
            }
        }
    });
}

// Falls in a straight line from v at the target to 0 at range: with v 10 and range 20, a cell 5
// away gets 7.5, rounded to 8. The range must be above zero because it is a divisor.
void FieldEval::EvalNearer(const SvVector* target, float range, int32_t v) {
    if (!(range > 0.0f))
        return;
    around(target, range, 1, 1, kAICellNoEval | kAICellNoEval2, [&](AIGridCell* c, float d) {
        addEval(c, roundHalfUp(static_cast<float>(v) * (1.0f - d / range)));
    });
}

// The mirror of EvalNearer, from 0 at the target to v at range: with v 10 and range 20, a cell 5
// away gets 2.5, rounded to 3.
void FieldEval::EvalFarther(const SvVector* target, float range, int32_t v) {
    if (!(range > 0.0f))
        return;
    around(target, range, 1, 1, kAICellNoEval | kAICellNoEval2, [&](AIGridCell* c, float d) {
        addEval(c, roundHalfUp(static_cast<float>(v) * d / range));
    });
}

// Both limits are exclusive. The scan covers a square, so the test against outer is what makes the
// ring round.
void FieldEval::EvalRing(const SvVector* target, float inner, float outer, int32_t v) {
    around(target, outer, 0, 1, kAICellNoEval | kAICellNoEval2, [&](AIGridCell* c, float d) {
        if (inner < d && d < outer)
            addEval(c, v);
    });
}

// Marks the cells a unit covers, at the given position or else at its own. A unit that is unknown
// or in another area marks nothing.
void FieldEval::MarkUnitCells(int32_t unitId, const SvVector* position, int widen) {
    FieldEvalUnit u;
    if (!unitInfo(unitId, &u) || u.area != area_)
        return;
    const SvVector own{u.x, u.y, u.z, 1.0f};
    const SvVector* p = position ? position : &own;
    const AIGridCell* centre = GetCellAt(p->x, p->z);
    if (!centre)
        return;
    const int32_t radius = u.sizeCells + (u.vehicle && widen ? 1 : 0);
    const int32_t half = radius - 1;
    int32_t sx = 0, sz = 0;
    if (u.vehicle) {
        const AIGridLayer& l = layers_[area_];
        const float dx = p->x - (static_cast<float>(centre->x) * cellSize_ + l.originX);
        const float dz = p->z - (static_cast<float>(centre->y) * cellSize_ + l.originZ);
        // An offset of up to 1 world unit counts as centred. With dx 1.5 and dz -0.4, only the
        // column to the right is added.
        sx = dx > 1.0f ? 1 : dx < -1.0f ? -1 : 0;
        sz = dz > 1.0f ? 1 : dz < -1.0f ? -1 : 0;
    }
    for (int32_t dy = -half; dy <= half; ++dy)
        for (int32_t dx = -half; dx <= half; ++dx) {
            MarkCell(unitId, centre, radius, centre->x + dx, centre->y + dy, 0, p->y);
            // A vehicle off its cell's centre also covers the cells on that side.
            if (sx)
                MarkCell(unitId, centre, radius, centre->x + dx + sx, centre->y + dy, 1, p->y);
            if (sx && sz)
                MarkCell(unitId, centre, radius, centre->x + dx + sx, centre->y + dy + sz, 1, p->y);
            if (sz)
                MarkCell(unitId, centre, radius, centre->x + dx, centre->y + dy + sz, 1, p->y);
        }
}

// Marks one cell as covered. Cells with neighbour set skip the distance test, because they lie on
// the side a vehicle leans to.
void FieldEval::MarkCell(int32_t unitId, const AIGridCell* centre, int32_t radius, int32_t x,
                         int32_t y, int neighbour, float height) {
    AIGridCell* c = GetCellXY(x, y);
    if (!c || !centre)
        return;
    FieldEvalUnit u;
    unitInfo(unitId, &u);
    if (!neighbour) {
        const float fx = static_cast<float>(x - centre->x), fy = static_cast<float>(y - centre->y);
        const float d = std::sqrt(fx * fx + fy * fy);
        // Rounding makes the shape of a fixed battery rounder: at radius 3 the corner (2, 2) is
        // 2.83 away, which rounds to 3 and is dropped, while other units cut it to 2 and keep it.
        const int32_t cells =
            u.fixedBattery ? static_cast<int32_t>(d + 0.5f) : static_cast<int32_t>(d);
        if (cells >= radius)
            return;
    }
    // A cell more than 15 above or below the unit is not covered by it.
    if (std::fabs(static_cast<float>(c->height) - height) > 15.0f)
        return;
    // The first mark decides the kind. A second one, from another unit or from the shifted cells
    // of the same vehicle, sets the evaluation to 0 instead.
    if (!(c->flags & (kAICellMarkVehicle | kAICellMarkPerson)))
        c->flags |= u.vehicle ? kAICellMarkVehicle : kAICellMarkPerson;
    else
        c->evaluation = 0;
}

// Sets the flag that EvalZeroNear looks for. Neither ClearEvaluation nor ClearMarks removes it.
void FieldEval::MarkNear(const SvVector* position, float distance) {
    around(position, distance, 1, 0, 0, [](AIGridCell* c, float) { c->flags |= kAICellNear; });
}

// Prepares the current area for a new round of scoring. It also removes the route flags set by
// TakeRoute, but leaves unit marks alone.
void FieldEval::ClearEvaluation() {
    const AIGridLayer& l = layers_[area_];
    for (uint32_t i = 0; l.cells && i < l.cellCount; ++i) {
        l.cells[i].evaluation = 0;
        l.cells[i].flags &= ~(kAICellVehicleCost | kAICellUnusable | kAICellOnRoute);
    }
}

void FieldEval::ClearMarks() {
    for (AIGridLayer& l : layers_)
        for (uint32_t i = 0; l.cells && i < l.cellCount; ++i)
            l.cells[i].flags &= ~(kAICellMarkVehicle | kAICellMarkPerson);
}

// Takes the highest evaluation and settles ties by distance to p, nearer or farther as asked.
// Without p the first cell in row order wins a tie. Costly cells and cells at 0 are never chosen,
// so the result can be null.
AIGridCell* FieldEval::FindBestCell(int preferNear, const SvVector* p) {
    const AIGridLayer& l = layers_[area_];
    AIGridCell* best = nullptr;
    float bestD = 0.0f;
    for (uint32_t i = 0; l.table && i < l.entries; ++i) {
        if (l.table[i] < 0)
            continue;
        AIGridCell* c = &l.cells[l.table[i]];
        if (!c->evaluation || (c->flags & kAICellCostly))
            continue;
        float d = 0.0f;
        if (p) {
            const float dx = static_cast<float>(c->x) * cellSize_ + l.originX - p->x;
            const float dz = static_cast<float>(c->y) * cellSize_ + l.originZ - p->z;
            // The squared distance is enough for comparing.
            d = dx * dx + dz * dz;
        }
        // The first candidate counts: a lone best cell is a result.
        if (!best || c->evaluation > best->evaluation ||
            (c->evaluation == best->evaluation && p && (preferNear ? d < bestD : d > bestD))) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

// Replaces any route still being searched. A negative unitId means a route for no unit, which
// TakeRoute then hands over without shortening it.
void FieldEval::StartRoute(AIGridCell* from, AIGridCell* to, int32_t unitId) {
    StopRoute();
    route_ = new AIRouteTask(this, this);
    if (!route_)
        return;
    FieldEvalUnit u;
    const int vehicle = unitId >= 0 && unitInfo(unitId, &u) && u.vehicle;
    route_->SetEnds(from, to);
    route_->Begin(vehicle);
    routeUnit_ = unitId;
}

// No route at all counts as done, so a caller waiting on this does not wait for ever.
int FieldEval::IsRouteDone() const {
    return route_ ? (route_->GetState() & AIRouteTask::kDone) != 0 : 1;
}

void FieldEval::StopRoute() {
    if (!route_)
        return;
    route_->Stop();
    delete route_;
    route_ = nullptr;
    routeUnit_ = -1;
}

void FieldEval::FreeRoute(AIRoutePoint* p) {
    while (p) {
        AIRoutePoint* n = p->next;
        delete p;
        p = n;
    }
}

// Hands the list of points to the caller, who gives it back through FreeRoute, and ends the route
// task. For a route with a unit, middle points that a straight drive can skip are removed first.
// The current area must still be the one the route was started in, as points are looked up there.
AIRoutePoint* FieldEval::TakeRoute() {
    if (!route_)
        return nullptr;
    AIRoutePoint* list = route_->TakeRoute(0);
    if (routeUnit_ >= 0) {
        // Looks at three points in a row: o, t and u. After t is removed, o stays and is tried
        // against the next point, so one long line can replace many short ones.
        for (AIRoutePoint* o = list; o && o->next;) {
            AIRoutePoint* t = o->next;
            AIRoutePoint* u = t->next;
            if (!u)
                break;
            AIGridCell* co = GetCellXY(o->x, o->y);
            AIGridCell* ct = GetCellXY(t->x, t->y);
            AIGridCell* cu = GetCellXY(u->x, u->y);
            int cut = co && ct && cu && t->evaluation > 0 && u->evaluation > 0;
            if (cut) {
                // The points can be several cells apart, so the step is cut to one cell: from t to
                // u by (3, -1) becomes (1, -1), direction 2. Two points on the same cell give -1,
                // and t is kept.
                const int32_t sx = std::clamp(u->x - t->x, -1, 1),
                              sy = std::clamp(u->y - t->y, -1, 1);
                const int32_t d = kAIStepDir[(sx + 1) * 3 + (sy + 1)];
                cut = d >= 0 && !(ct->edges[d] & kAIEdgeKeep) &&
                      !((co->flags | ct->flags | cu->flags) & kAICellCostly);
            }
            if (cut) {
                auto dist = [](const AIRoutePoint* a, const AIRoutePoint* b) {
                    const float dx = static_cast<float>(a->x - b->x);
                    const float dy = static_cast<float>(a->y - b->y);
                    return std::sqrt(dx * dx + dy * dy);
                };
                // Vehicle lines can differ by direction, so the shortcut must be open both ways.
                cut = dist(o, u) <= dist(o, t) + dist(t, u) && TestLine(co, cu, 3, 0, 0, 0) &&
                      TestLine(cu, co, 3, 0, 0, 0);
            }
            if (cut) {
                o->next = u;
                delete t;
            } else {
                o = t;
            }
        }
    }
    // The list is already out of the task here, and routeUnit_ is no longer needed.
    StopRoute();
    // Only the cells of the remaining points are flagged, not those a shortened line crosses
    // between them.
    for (AIRoutePoint* p = list; p; p = p->next)
        if (AIGridCell* c = GetCellXY(p->x, p->y))
            c->flags |= kAICellOnRoute;
    return list;
}
