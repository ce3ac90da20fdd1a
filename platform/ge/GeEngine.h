#pragma once
// The GE's command interpreter: register state, matrices, the walk of a display list (jumps,
// calls, returns, base and offset addresses, stall) and the draw commands it hands to the
// rasteriser. One instance plays the console's one GE.
// Module of the host layer's GE; it may use platform/base, platform/mem and platform/texture.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/HostAllocator.h"
#include "platform/ge/GeCommands.h"
#include "platform/texture/TextureSampler.h"

namespace ge {

struct Vec3 {
    float x, y, z;
};

// A vertex after decoding, transform and lighting, ready for rasterising.
struct ScreenVertex {
    float x, y, z;     // screen pixels (1/16 precision) and depth 0..65535
    float invW;        // 1/w of the clip position (1 in through mode)
    float u, v;        // texture coordinates, normalised to the level-0 size
    float r, g, b, a;  // primary colour 0..255
    float sr, sg, sb;  // secondary (specular) colour 0..255
    float fog;         // fog coefficient: 1 no fog, 0 full fog colour
};

// A decoded vertex before transform (model space).
struct RawVertex {
    float weights[8];
    float u, v;
    float r, g, b, a;  // 0..255
    Vec3 normal;
    Vec3 pos;
    bool hasColour;
};

// The rasteriser's ways of drawing a primitive, for the counts of --ge-stats.
enum class RasterPath : uint8_t {
    Clear,            // clear-mode rectangles filled row by row
    Sprite,           // sprites of the fast path
    Triangle,         // triangles of the fast path, w different at the vertices
    TriangleAffine,   // triangles of the fast path with the same w at every vertex
    TriangleFill,     // triangles of the fast path whose pixels all get one colour
    SpriteGeneral,    // sprites pixel by pixel through the general path
    TriangleGeneral,  // triangles through the general path
    Line,
    Point,
    ClearSkipped,  // clear-mode rectangles left out: what they would write is there already
};
constexpr int kRasterPathCount = 10;
// Names of the paths, as --ge-stats prints them.
const char* rasterPathName(RasterPath path);

// Primitives and pixels drawn by each path (pixels that pass every test and are written; for
// the skipped clears, the pixels they cover).
struct RasterStats {
    uint64_t primitives[kRasterPathCount] = {};
    uint64_t pixels[kRasterPathCount] = {};
    void add(const RasterStats& o) {
        for (int i = 0; i < kRasterPathCount; ++i) {
            primitives[i] += o.primitives[i];
            pixels[i] += o.pixels[i];
        }
    }
};

// Floor and ceiling of a float well inside the int range, as std::floor and std::ceil give.
inline int floorToInt(float v) {
    const int i = int(v);
    return i - (float(i) > v);
}
inline int ceilToInt(float v) {
    const int i = int(v);
    return i + (float(i) < v);
}

class RasterQueue;

struct GeState {
    uint32_t regs[256] = {};
    float world[12], view[12], proj[16], tgen[12];
    float bones[8][12];
    uint32_t worldIndex = 0, viewIndex = 0, projIndex = 0, tgenIndex = 0, boneIndex = 0;
    uint8_t clut[1024] = {};
};

class GeEngine {
  public:
    enum class Stop { End, Finish, Signal, Stall, Pause, Error };

    struct ListContext {
        uint32_t pc = 0;
        uint32_t stall = 0;  // 0: none
        uint32_t stack[32][3];
        int depth = 0;
        int maxDepth = 32;
        int signal = -1;  // id of the last SIGNAL / FINISH, for the queue's callbacks
        int signalBehaviour = 0;
        bool finished = false;
        bool pendingSignal = false;
        uint32_t base = 0, offset = 0;
    };

    GeEngine();
    ~GeEngine();
    GeEngine(const GeEngine&) = delete;
    GeEngine& operator=(const GeEngine&) = delete;
    void reset();
    GeState& state() { return state_; }

    // Runs `ctx` until END, a stall, a signal or a fault. After Stop::Signal or Stop::Pause
    // ctx.signal holds the id; the caller delivers the callback and runs `ctx` again to go on.
    Stop run(ListContext& ctx);

    // One command word (also used by tests and the context restore).
    void execute(uint32_t word, ListContext& ctx);

    uint64_t pixelsDrawn = 0;
    // Primitives and pixels of each raster path since the last reset, while counting is on.
    RasterStats stats;
    bool countStats = false;
    // Work one run may do (commands, plus vertices and pixels drawn / 64) before the list is
    // taken for one that never ends and is stopped.
    uint64_t workLimit = uint64_t(1) << 32;
    uint32_t vertexAddr = 0, indexAddr = 0;
    // Result of the last BBOX: false when the box lies wholly outside the view (BJUMP jumps).
    bool bboxVisible = true;

  private:
    struct DrawSource;
    Stop runList(ListContext& ctx);
    // Draws every queued primitive.
    void flushRaster();
    // The texture flush: every entry is compared with memory before its next use.
    void flushTextures();
    // The texture flush inside a list: only entries the GE may have drawn over are compared.
    void flushTexturesWritten();
    // Remembers guest bytes [lo, hi) the GE writes, for flushTexturesWritten.
    void noteWrite(uint32_t lo, uint32_t hi);
    void noteRange(uint32_t lo, uint32_t hi);
    void clearWrites();
    // Whether the texture the next draw samples may lie where queued primitives draw.
    bool textureMayBeQueuedPixels() const;
    void loadMatrixWord(uint8_t cmd, uint32_t arg);
    void runPlainWords(ListContext& ctx, uint64_t& work);
    bool fetchVertices(int count, DrawSource& src);
    void drawPrimitive(uint32_t arg);
    void drawVertices(int prim, int count, const DrawSource& src);
    void drawPatch(uint8_t cmd, uint32_t arg);
    void boundingBox(uint32_t arg);
    void loadClut();
    void blockTransfer(uint32_t arg);
    uint32_t relative(const ListContext& ctx, uint32_t arg) const;

    GeState state_;
    host::TextureCache textures_;
    std::unique_ptr<RasterQueue> raster_;
    // The render setup of the last draw and what it was made from, for the next draw.
    struct SetupCache;
    std::unique_ptr<SetupCache> setupCache_;
    // Whether kept setup `entry` is the setup of the registers now; the entry that is, or -1.
    bool setupMatches(int entry, bool through) const;
    int keptSetup(bool through) const;
    bool deferring_ = false;  // inside run(): primitives wait in raster_ until a flush
    static constexpr size_t kMaxQueuedPrimitives = 16384;
    static constexpr size_t kMaxWriteRanges = 8;
    host::HostVector<std::array<uint32_t, 2>> geWrites_;  // written since the last flush
    uint32_t notedLo_ = 0, notedHi_ = 0;                  // the range noteWrite noted last
    bool faulted_ = false;
    uint64_t verticesProcessed_ = 0;  // for the work limit of run()
    float lastUv_[2] = {};            // texture coordinates of the last vertex read
    // Scratch of the patch tessellator, kept between draws.
    host::HostVector<RawVertex> patchControl_, patchBand_;
    host::HostVector<uint32_t> patchIndices_;
};

GeEngine& engine();

// Fills a sampler description from the texture registers.
void textureStateFromRegs(const GeState& st, host::TextureState& out);

}  // namespace ge
