#pragma once
// The 3D library's frame-wide state: screen geometry, the current projection and its side
// planes, cached GE state setters, the environment base matrix, debug colours, the error report
// and copy helpers; and the GE output the library writes into the frame's current list.
#include <cstdint>

#include "standard/wq/wqMath.h"

// Where the library's GE output goes (the frame's current display list).
class WqGeSink {
  public:
    virtual ~WqGeSink() = default;
    virtual void Command(uint8_t command, uint32_t argument) = 0;
    virtual void SetState(int state, bool on) = 0;
    // Memory inside the current list (behind a jump), or null.
    virtual void* AllocListMemory(uint32_t size) = 0;
    // Draws `count` vertices of the vertex type from list memory.
    virtual void DrawArray(int primitive, uint32_t vertexType, int count, const void* vertices) = 0;
    // GE matrix 0 projection, 1 view, 2 world, 3 texture.
    virtual void LoadMatrix(int which, const WqMatrix& m) = 0;
    // Calls the sub-list at a guest address (base and call); the sub-list ends with a return.
    virtual void BoneMatrix(uint32_t index, const WqMatrix& m) {
        Command(0x2A, index * 12);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                uint32_t bits;
                __builtin_memcpy(&bits, &m.m[4 * c + r], 4);
                Command(0x2B, bits >> 8);
            }
        }
    }
    // Tells the GE that the list has grown (stall address update).
    virtual void UpdateStall() {}
    // Writes memory the GE will read back from the data cache.
    virtual void WritebackRange(const void*, uint32_t) {}
    // Draws `count` vertices through 16-bit indices (vertex type with index bits).
    virtual void DrawIndexed(int primitive, uint32_t vertexType, int count, const void* indices,
                             const void* vertices);
    virtual void CallList(uint32_t address) {
        Command(0x10, (address >> 8) & 0x0F0000);
        Command(0x0A, address & 0xFFFFFF);
    }
};
void wqSetGeSink(WqGeSink* sink);
WqGeSink* wqGetGeSink();
// Writes back through the sink, when one is set.
void wqWritebackRange(const void* p, uint32_t size);

// GE states by number.
constexpr int kWqStateAlphaTest = 0;
constexpr int kWqStateDepthTest = 1;
constexpr int kWqStateStencilTest = 3;
constexpr int kWqStateBlend = 4;
constexpr int kWqStateCullFace = 5;
constexpr int kWqStateFog = 7;
constexpr int kWqStateLighting = 10;
constexpr int kWqStateColourTest = 17;
constexpr int kWqStateLogicOp = 18;

struct WqScreenRect {
    float farZ, nearZ, right, left, bottom, top;
};
struct WqScreenSize {
    float halfWidth, halfHeight, width, height;
};
struct WqPlane2 {
    float a, b;
};

extern WqScreenRect wqScreenRect;
extern WqScreenRect wqScreenCentreRect;
extern WqScreenSize wqScreenSize;
extern WqMatrix wqProjectionMatrix;
extern int32_t wqProjectionIsOrtho;
extern WqPlane2 wqFrustumSidePlanes[4];
extern WqMatrix wqEnvBaseMatrix;

struct WqRenderStateCache {
    int32_t blendOp = 0, blendSrc = 2, blendDst = 10;
    uint32_t blendSrcFix = 0, blendDstFix = 0xFFFFFFFF;
    int32_t depthMask = 0;
    int32_t alphaFunc = 7, alphaRef = 0, alphaMask = 0xFF;
    int32_t depthFunc = 7;
    uint32_t pixelMask = 0;
    const void* textureTable = nullptr;
};
extern WqRenderStateCache wqRenderState;

void wqInitScreen(const int size[2]);
void wqSetProjection(const WqMatrix* matrix, int32_t ortho);
// Loads wqProjectionMatrix as GE matrix 0 (the projection).
void wqLoadProjectionMatrix();
void wqComputeFrustumPlanes();
void wqSetBlendEnable(int on);
void wqSetBlendFunc(int op, int src, int dst, uint32_t srcFix, uint32_t dstFix);
void wqSetDepthMask(int mask);
void wqSetEnvBaseMatrix(const WqMatrix* matrix);
void wqSetDebugDrawState();
uint32_t wqColourWord(float r, float g, float b, float a);
// The same word, one channel at a time (the portable form).
uint32_t wqColourWordPerChannel(float r, float g, float b, float a);
uint32_t wqSetDebugSeedColor(int32_t seed);
uint32_t wqSetDebugColor1(int32_t a);
uint32_t wqSetDebugColor2(int32_t a, int32_t b);
uint32_t wqSetDebugColor3(int32_t a, int32_t b, int32_t c);
uint32_t wqSetDebugPaletteColor(int32_t index);
uint32_t wqSetDebugFormatColorIndex(int32_t index);
// Colour of a vertex list's format from its table entry (type word and GE vertex type); 0 and
// no colour for lists of no known kind.
struct WqTableEntry;
uint32_t wqSetDebugFormatColor(const WqTableEntry* entry);
// Sets one colour word as the material colour (ambient with alpha, diffuse, specular).
void wqSetMaterialColourWord(uint32_t word);
// Assertion report of a broken caller contract: names the source and gives up the call.
void wqAssertionReport(const char* source);
void wqReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void wqMemCopy(void* dst, const void* src, uint32_t n);
void wqMemCopyWords(void* dst, const void* src, uint32_t n);
float wqGeFloat(uint32_t bits);
void wqMatCopyRotation(WqMatrix* dst, const WqMatrix* src);

// Sets the global ambient colour and uploads the lights.
void wqSetDefaultLights(float r, float g, float b);

// Vertex type of 2D drawing: colour 8888 with 16-bit positions, through mode.
constexpr uint32_t kWqVertexColour8888Pos16 = (7u << 2) | (2u << 7) | (1u << 23);
constexpr int kWqPrimTriangleStrip = 4;

// The second matrix buffer the application hands the library at start-up (address and count).
void wqRegisterMatrixBuffer(WqMatrix* buffer, uint32_t count);
WqMatrix* wqRegisteredMatrixBuffer(uint32_t* count);
