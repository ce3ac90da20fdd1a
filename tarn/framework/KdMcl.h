#pragma once
// The MCL collision object: a loaded "CCOL" chunk's shape records (32 bytes each, read in place)
// with one table entry per record, and the owner actor that builds shapes from them.
#include <cstddef>
#include <cstdint>

struct SvChunkHeader;
struct KdCollisionShapeRecord;
class KdCollisionActor;

// A record of the table: flags bit 0 = a record of the file (first layout), bit 1 = a record of
// the second layout (built by the collision layer); anything else reads as absent. Bit 2: the
// table owns the record and its block (freed to the collision heap on release).
struct KdMclEntry {
    uint32_t flags;
    KdCollisionShapeRecord* record;
};

class KdMcl {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit KdMcl(SvChunkHeader* chunk = nullptr);
    ~KdMcl();
    KdMcl(const KdMcl&) = delete;
    KdMcl& operator=(const KdMcl&) = delete;

    // Reads the chunk's records; 1, or 0 (with its error report) for an old, unknown or
    // damaged body.
    int Create(SvChunkHeader* chunk);
    void Release();
    void SetOwner(KdCollisionActor* actor) { owner_ = actor; }
    KdCollisionActor* GetOwner() const { return owner_; }
    int32_t GetRecordCount() const { return count_; }
    KdMclEntry* GetRecord(int32_t i) const;
    // Records of kind "BSPH" with a node id of 0 or more; negative node ids are reported.
    int32_t CountBoundingSpheres() const;

    // Entry accessors. The kind is the four characters in file order as a big-endian code.
    static uint32_t KindOf(const KdMclEntry* entry);
    static int32_t NodeIdOf(const KdMclEntry* entry);
    static int32_t ShapeTypeOf(const KdMclEntry* entry);
    // The geometry block, or null when absent or outside guest memory.
    static void* GeometryOf(const KdMclEntry* entry);
    static int32_t AttributeOf(const KdMclEntry* entry, int32_t i);
    // The five words of the block when the parameter kind is 0: 1, else 0.
    static int GetParams(const KdMclEntry* entry, uint32_t out[5]);
    // Second layout only: centre words 8-10 (1, else 0) and radius k (0..3), 0 otherwise.
    static int GetCenter(const KdMclEntry* entry, uint32_t out[3]);
    static float GetRadius(const KdMclEntry* entry, int32_t k);

  private:
    SvChunkHeader* chunk_ = nullptr;
    uint8_t* body_ = nullptr;
    KdCollisionActor* owner_ = nullptr;
    KdMclEntry* entries_ = nullptr;
    int32_t count_ = 0;
};

constexpr uint32_t kKdMclFile = 1;
constexpr uint32_t kKdMclBuilt = 2;
constexpr uint32_t kKdMclOwned = 4;

// Four characters as the big-endian kind code.
constexpr uint32_t KdMclKind(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}
