#pragma once
// Grids of square cells over the pitch plane (x and z). A cell index packs column + (row << 16);
// -1 is no cell. `CellGrid` lays cols x rows cells over a rectangle; `AreaCellGrid` sets itself
// up from an area record of the match core and a cell size.
#include <cstdint>

// The difference of two cells, with its city-block length and angle computed once.
struct CellDelta {
    static constexpr int32_t kValid = 1;
    static constexpr int32_t kManhattanCached = 2;
    static constexpr int32_t kAngleCached = 4;
    int32_t dCol = 0;
    int32_t dRow = 0;
    int32_t manhattan = 0;
    int32_t angle = 0;
    int32_t flags = 0;
};

class CellGridBase {
  public:
    CellGridBase() = default;
    CellGridBase(const CellGridBase&) = default;
    CellGridBase& operator=(const CellGridBase&) = default;
    virtual ~CellGridBase() = default;

    virtual int32_t GetCount() const = 0;
    virtual int32_t GetEndIndex() const { return GetCount(); }
    virtual int32_t GetFirstIndex() const { return 0; }
    virtual int32_t NextIndex(int32_t i) const { return i + 1; }
    virtual int32_t GetLinearNumber(int32_t i) const { return i; }
    virtual int32_t IndexAtPoint(const float p[3]) const = 0;
    virtual int32_t CellCentre(float out[3], int32_t i) const = 0;
    virtual bool Contains(const float p[3]) const = 0;
    virtual int32_t MakeDelta(CellDelta* out, int32_t a, int32_t b) const = 0;
    virtual void ClearDelta(CellDelta* out) const = 0;
    virtual int32_t DeltaManhattan(CellDelta* d) const = 0;
    virtual int32_t DeltaAngle(CellDelta* d) const = 0;
    virtual int32_t DecodeIndex(int32_t* col, int32_t* row, int32_t i) const = 0;
    virtual int32_t EncodeIndex(int32_t col, int32_t row) const = 0;
    virtual int32_t FindOnRing(int32_t i, int32_t n, int32_t from) const = 0;
    virtual int32_t NeighbourInDirection(int32_t i, int32_t angle) const = 0;

    bool IsValid() const { return valid_ != 0; }
    float GetCellSize() const { return cellX_; }

  protected:
    uint8_t valid_ = 0;
    float centreX_ = 0.0f;
    float centreZ_ = 0.0f;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
    float minZ_ = 0.0f;
    float maxZ_ = 0.0f;
    float cellX_ = 0.0f;
    float cellZ_ = 0.0f;
};

class CellGrid : public CellGridBase {
  public:
    // The rectangle is rebuilt on whole cells of size s around the centre, which then lies in
    // the middle of a cell; the new rectangle covers the old one. A size that is not positive
    // leaves the grid unset.
    void SetupGrid(float centreX, float centreZ, float minX, float maxX, float minZ, float maxZ,
                   float s);

    int32_t GetCount() const override { return count_; }
    int32_t GetEndIndex() const override { return endIndex_; }
    int32_t GetFirstIndex() const override { return 0; }
    int32_t NextIndex(int32_t i) const override;
    int32_t GetLinearNumber(int32_t i) const override;
    int32_t IndexAtPoint(const float p[3]) const override;
    int32_t CellCentre(float out[3], int32_t i) const override;
    bool Contains(const float p[3]) const override;
    int32_t MakeDelta(CellDelta* out, int32_t a, int32_t b) const override;
    void ClearDelta(CellDelta* out) const override;
    int32_t DeltaManhattan(CellDelta* d) const override;
    int32_t DeltaAngle(CellDelta* d) const override;
    int32_t DecodeIndex(int32_t* col, int32_t* row, int32_t i) const override;
    int32_t EncodeIndex(int32_t col, int32_t row) const override;
    // The next cell in the grid on the diamond ring of cells n steps around the centre n rows
    // past cell i (i lies on it), walking on from `from`, or from i when `from` is -1. -1 when
    // the walk meets the centre or comes back to where it started with no cell found.
    int32_t FindOnRing(int32_t i, int32_t n, int32_t from) const override;
    int32_t NeighbourInDirection(int32_t i, int32_t angle) const override;

    int32_t GetCols() const { return cols_; }
    int32_t GetRows() const { return rows_; }

  private:
    int32_t count_ = 0;
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    int32_t endIndex_ = -1;
};

// The area of the pitch a grid covers: its centre, its extents and the cell size.
struct CellGridArea {
    float centreX;
    float centreZ;
    float minX;
    float maxX;
    float minZ;
    float maxZ;
    float cellSize;
};

class AreaCellGrid : public CellGrid {
  public:
    // Takes the centre and extents of the area (its own cell size is ignored) and the cell
    // size argument.
    void SetArea(const CellGridArea& area, float cellSize);
    const CellGridArea& GetArea() const { return area_; }

  private:
    CellGridArea area_{};
};
