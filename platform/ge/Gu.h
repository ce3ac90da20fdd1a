#pragma once
// The GE command-list library the games draw through: lists started for immediate drawing,
// for a later send or as sub-lists, every render-state setter, matrices, lights, textures,
// clears, draws, image copies and buffer swaps. Each call writes the GE's own command words
// into the current list in guest memory, so lists, sub-lists and file data mix freely.
// Module of the host layer's GE; it may use platform/base, platform/mem, platform/kernel and
// platform/display (buffer swaps).
#include <cstdint>

#include "platform/ge/Ge.h"

struct ScePspFVector3 {
    float x, y, z;
};
struct ScePspFVector4 {
    float x, y, z, w;
};
// Column-major: x, y, z, w are the columns.
struct ScePspFMatrix4 {
    ScePspFVector4 x, y, z, w;
};

// List kinds of sceGuStart.
constexpr int GU_DIRECT = 0;  // queued at once, drawn while it is written
constexpr int GU_CALL = 1;    // a sub-list of the current list
constexpr int GU_SEND = 2;    // recorded, sent later with sceGuSendList
// Any other kind (the games use 4) is recorded for a later send too.

constexpr int GU_TAIL = 0;
constexpr int GU_HEAD = 1;

constexpr int GU_CALLBACK_SIGNAL = 1;
constexpr int GU_CALLBACK_FINISH = 4;

constexpr int GU_BEHAVIOR_SUSPEND = 1;
constexpr int GU_BEHAVIOR_CONTINUE = 2;

// States of sceGuEnable / sceGuDisable.
constexpr int GU_ALPHA_TEST = 0, GU_DEPTH_TEST = 1, GU_SCISSOR_TEST = 2, GU_STENCIL_TEST = 3,
              GU_BLEND = 4, GU_CULL_FACE = 5, GU_DITHER = 6, GU_FOG = 7, GU_CLIP_PLANES = 8,
              GU_TEXTURE_2D = 9, GU_LIGHTING = 10, GU_LIGHT0 = 11, GU_LIGHT1 = 12, GU_LIGHT2 = 13,
              GU_LIGHT3 = 14, GU_LINE_SMOOTH = 15, GU_PATCH_CULL_FACE = 16, GU_COLOR_TEST = 17,
              GU_COLOR_LOGIC_OP = 18, GU_FACE_NORMAL_REVERSE = 19, GU_PATCH_FACE = 20,
              GU_FRAGMENT_2X = 21;

// Primitives.
constexpr int GU_POINTS = 0, GU_LINES = 1, GU_LINE_STRIP = 2, GU_TRIANGLES = 3,
              GU_TRIANGLE_STRIP = 4, GU_TRIANGLE_FAN = 5, GU_SPRITES = 6;

// Vertex type bits.
constexpr int GU_TEXTURE_8BIT = 1, GU_TEXTURE_16BIT = 2, GU_TEXTURE_32BITF = 3;
constexpr int GU_COLOR_5650 = 4 << 2, GU_COLOR_5551 = 5 << 2, GU_COLOR_4444 = 6 << 2,
              GU_COLOR_8888 = 7 << 2;
constexpr int GU_NORMAL_8BIT = 1 << 5, GU_NORMAL_16BIT = 2 << 5, GU_NORMAL_32BITF = 3 << 5;
constexpr int GU_VERTEX_8BIT = 1 << 7, GU_VERTEX_16BIT = 2 << 7, GU_VERTEX_32BITF = 3 << 7;
constexpr int GU_WEIGHT_8BIT = 1 << 9, GU_WEIGHT_16BIT = 2 << 9, GU_WEIGHT_32BITF = 3 << 9;
constexpr int GU_INDEX_8BIT = 1 << 11, GU_INDEX_16BIT = 2 << 11;
constexpr int GU_TRANSFORM_2D = 1 << 23, GU_TRANSFORM_3D = 0;
constexpr int GU_WEIGHTS(int n) {
    return ((n - 1) & 7) << 14;
}
constexpr int GU_VERTICES(int n) {
    return ((n - 1) & 7) << 18;
}

// Pixel formats.
constexpr int GU_PSM_5650 = 0, GU_PSM_5551 = 1, GU_PSM_4444 = 2, GU_PSM_8888 = 3, GU_PSM_T4 = 4,
              GU_PSM_T8 = 5, GU_PSM_T16 = 6, GU_PSM_T32 = 7, GU_PSM_DXT1 = 8, GU_PSM_DXT3 = 9,
              GU_PSM_DXT5 = 10;

// Matrices of sceGuSetMatrix.
constexpr int GU_PROJECTION = 0, GU_VIEW = 1, GU_MODEL = 2, GU_TEXTURE = 3;

constexpr int GU_FLAT = 0, GU_SMOOTH = 1;
constexpr int GU_CW = 0, GU_CCW = 1;

// Test functions (depth, alpha, stencil, colour).
constexpr int GU_NEVER = 0, GU_ALWAYS = 1, GU_EQUAL = 2, GU_NOTEQUAL = 3, GU_LESS = 4,
              GU_LEQUAL = 5, GU_GREATER = 6, GU_GEQUAL = 7;
// Stencil operations.
constexpr int GU_KEEP = 0, GU_ZERO = 1, GU_REPLACE = 2, GU_INVERT = 3, GU_INCR = 4, GU_DECR = 5;
// Blending.
constexpr int GU_ADD = 0, GU_SUBTRACT = 1, GU_REVERSE_SUBTRACT = 2, GU_MIN = 3, GU_MAX = 4,
              GU_ABS = 5;
constexpr int GU_SRC_COLOR = 0, GU_ONE_MINUS_SRC_COLOR = 1, GU_SRC_ALPHA = 2,
              GU_ONE_MINUS_SRC_ALPHA = 3, GU_DST_ALPHA = 4, GU_ONE_MINUS_DST_ALPHA = 5,
              GU_DOUBLE_SRC_ALPHA = 6, GU_ONE_MINUS_DOUBLE_SRC_ALPHA = 7, GU_DOUBLE_DST_ALPHA = 8,
              GU_ONE_MINUS_DOUBLE_DST_ALPHA = 9, GU_FIX = 10;
constexpr int GU_DST_COLOR = 0, GU_ONE_MINUS_DST_COLOR = 1;
// Logic ops.
constexpr int GU_CLEAR = 0, GU_AND = 1, GU_AND_REVERSE = 2, GU_COPY = 3, GU_AND_INVERTED = 4,
              GU_NOOP = 5, GU_XOR = 6, GU_OR = 7, GU_NOR = 8, GU_EQUIV = 9, GU_INVERTED = 10,
              GU_OR_REVERSE = 11, GU_COPY_INVERTED = 12, GU_OR_INVERTED = 13, GU_NAND = 14,
              GU_SET = 15;
// Textures.
constexpr int GU_NEAREST = 0, GU_LINEAR = 1, GU_NEAREST_MIPMAP_NEAREST = 4,
              GU_LINEAR_MIPMAP_NEAREST = 5, GU_NEAREST_MIPMAP_LINEAR = 6,
              GU_LINEAR_MIPMAP_LINEAR = 7;
constexpr int GU_REPEAT = 0, GU_CLAMP = 1;
constexpr int GU_TFX_MODULATE = 0, GU_TFX_DECAL = 1, GU_TFX_BLEND = 2, GU_TFX_REPLACE = 3,
              GU_TFX_ADD = 4;
constexpr int GU_TCC_RGB = 0, GU_TCC_RGBA = 1;
constexpr int GU_TEXTURE_COORDS = 0, GU_TEXTURE_MATRIX = 1, GU_ENVIRONMENT_MAP = 2;
constexpr int GU_TEXTURE_AUTO = 0, GU_TEXTURE_CONST = 1, GU_TEXTURE_SLOPE = 2;
constexpr int GU_POSITION = 0, GU_UV = 1, GU_NORMALIZED_NORMAL = 2, GU_NORMAL = 3;
// Lights.
constexpr int GU_DIRECTIONAL = 0, GU_POINTLIGHT = 1, GU_SPOTLIGHT = 2;
constexpr int GU_AMBIENT = 1, GU_DIFFUSE = 2, GU_SPECULAR = 4, GU_AMBIENT_AND_DIFFUSE = 3,
              GU_DIFFUSE_AND_SPECULAR = 6, GU_UNKNOWN_LIGHT_COMPONENT = 8;
constexpr int GU_SINGLE_COLOR = 0, GU_SEPARATE_SPECULAR_COLOR = 1;
// Clears.
constexpr int GU_COLOR_BUFFER_BIT = 1, GU_STENCIL_BUFFER_BIT = 2, GU_DEPTH_BUFFER_BIT = 4,
              GU_FAST_CLEAR_BIT = 16;

using GuCallback = void (*)(int id);

// ---- Lists ----
void sceGuInit();
void sceGuTerm();
// Starts a list at `list` (host pointer into guest memory). `size` (bytes; 0: up to the end of
// the memory region) bounds what may be written; words past it are dropped with a diagnostic.
void sceGuStart(int cid, void* list, int size = 0);
// Ends the current list (FINISH + END, or RET for a sub-list); returns its size in bytes.
int sceGuFinish();
int sceGuFinishId(unsigned int id);
int sceGuSendList(int mode, const void* list, PspGeListArgs* args);
// What sceGuSync waits for (or, with what = GU_SYNC_NOWAIT, only reports): mode
// GU_SYNC_FINISH all drawing; any other mode the list queued last (immediate or sent).
constexpr int GU_SYNC_FINISH = 0, GU_SYNC_LIST = 1;
constexpr int GU_SYNC_WAIT = 0, GU_SYNC_NOWAIT = 1;
int sceGuSync(int mode, int what);
void sceGuSignal(int behaviour, int signal);
GuCallback sceGuSetCallback(int signal, GuCallback callback);
// Bytes written to the current list so far.
int sceGuCheckList();
// The write pointer of the current list (the games write raw words through it).
uint32_t* sceGuGetListPointer();
void sceGuSetListPointer(uint32_t* pointer);
void sceGuSendCommandi(int cmd, int argument);
void sceGuSendCommandf(int cmd, float argument);
// Reserves `size` bytes (rounded up to 4) inside the list behind a jump; returns their address.
void* sceGuGetMemory(int size);
void sceGuCallList(const void* list);
// Tells the GE that an immediate list has grown up to the write pointer.
void sceGuUpdateStallAddr();

// ---- States ----
void sceGuEnable(int state);
void sceGuDisable(int state);
void sceGuSetStatus(int state, int status);
int sceGuGetStatus(int state);
void sceGuSetAllStatus(int status);
int sceGuGetAllStatus();

// ---- Matrices ----
void sceGuSetMatrix(int type, const ScePspFMatrix4* matrix);
void sceGuBoneMatrix(unsigned int index, const ScePspFMatrix4* matrix);
void sceGuMorphWeight(int index, float weight);

// ---- Materials, lights, fog ----
void sceGuColor(unsigned int color);
void sceGuMaterial(int mode, int color);
void sceGuModelColor(unsigned int emissive, unsigned int ambient, unsigned int diffuse,
                     unsigned int specular);
void sceGuColorMaterial(int components);
void sceGuAmbient(unsigned int color);
void sceGuAmbientColor(unsigned int color);
void sceGuSpecular(float power);
void sceGuLight(int light, int type, int components, const ScePspFVector3* position);
void sceGuLightAtt(int light, float atten0, float atten1, float atten2);
void sceGuLightColor(int light, int component, unsigned int color);
void sceGuLightMode(int mode);
void sceGuLightSpot(int light, const ScePspFVector3* direction, float exponent, float cutoff);
void sceGuFog(float near, float far, unsigned int color);

// ---- Textures ----
void sceGuTexImage(int mipmap, int width, int height, int tbw, const void* tbp);
void sceGuTexMode(int tpsm, int maxmips, int multiClut, int swizzle);
void sceGuClutMode(unsigned int cpsm, unsigned int shift, unsigned int mask, unsigned int start);
void sceGuClutLoad(int numBlocks, const void* cbp);
void sceGuTexFilter(int min, int mag);
void sceGuTexWrap(int u, int v);
void sceGuTexFunc(int tfx, int tcc);
void sceGuTexEnvColor(unsigned int color);
void sceGuTexScale(float u, float v);
void sceGuTexOffset(float u, float v);
void sceGuTexMapMode(int mode, unsigned int a1, unsigned int a2);
void sceGuTexProjMapMode(int mode);
void sceGuTexLevelMode(unsigned int mode, float bias);
void sceGuTexSlope(float slope);
void sceGuTexFlush();
void sceGuTexSync();

// ---- Tests, blending, masks ----
void sceGuBlendFunc(int op, int src, int dest, unsigned int srcfix, unsigned int destfix);
void sceGuDepthFunc(int function);
void sceGuDepthMask(int mask);
void sceGuDepthRange(int near, int far);
void sceGuDepthOffset(unsigned int offset);
void sceGuStencilFunc(int func, int ref, int mask);
void sceGuStencilOp(int fail, int zfail, int zpass);
void sceGuAlphaFunc(int func, int value, int mask);
void sceGuColorFunc(int func, unsigned int color, unsigned int mask);
void sceGuLogicalOp(int op);
void sceGuPixelMask(unsigned int mask);
void sceGuShadeModel(int mode);
void sceGuFrontFace(int order);
void sceGuSetDither(const int matrix[16]);

// ---- Screen ----
// Scissor rectangle from (x, y) up to, not including, (endX, endY).
void sceGuScissor(int x, int y, int endX, int endY);
void sceGuViewport(int cx, int cy, int width, int height);
void sceGuOffset(unsigned int x, unsigned int y);
void sceGuDrawRegion(int x, int y, int width, int height);

// ---- Clears and draws ----
void sceGuClear(int flags);
void sceGuClearColor(unsigned int color);
void sceGuClearDepth(unsigned int depth);
void sceGuClearStencil(unsigned int stencil);
void sceGuDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices);

// ---- Curved surfaces ----
// Edges of a spline patch: an open edge reaches its end control points, a closed one stops
// short of them.
constexpr int GU_SPLINE_CLOSE_CLOSE = 0, GU_SPLINE_OPEN_CLOSE = 1, GU_SPLINE_CLOSE_OPEN = 2,
              GU_SPLINE_OPEN_OPEN = 3;
// Bezier patches from a grid of ucount x vcount control points (3n + 1 each way), row by row.
void sceGuDrawBezier(int vtype, int ucount, int vcount, const void* indices, const void* vertices);
// A cubic B-spline patch from ucount x vcount control points (at least 4 each way).
void sceGuDrawSpline(int vtype, int ucount, int vcount, int uedge, int vedge, const void* indices,
                     const void* vertices);
// Divisions of each patch (Bezier) or span (spline) along u and v.
void sceGuPatchDivide(unsigned int ulevel, unsigned int vlevel);
// How patches are drawn: GU_TRIANGLE_STRIP (filled), GU_LINE_STRIP (grid lines) or GU_POINTS.
void sceGuPatchPrim(int prim);
// Which side of a patch is the front: GU_CW (default) or GU_CCW.
void sceGuPatchFrontFace(unsigned int mode);

// ---- Object culling ----
// Tests the bounding volume given by `count` vertices against the view; when it lies wholly
// outside, the GE skips everything up to the matching sceGuEndObject. Objects nest up to 8 deep.
void sceGuBeginObject(int vtype, int count, const void* indices, const void* vertices);
void sceGuEndObject();
void sceGuCopyImage(int psm, int sx, int sy, int width, int height, int srcw, const void* src,
                    int dx, int dy, int destw, void* dest);

// ---- Buffers (offsets into VRAM) ----
void sceGuDrawBuffer(int psm, const void* fbp, int fbw);
void sceGuDrawBufferList(int psm, const void* fbp, int fbw);
void sceGuDispBuffer(int width, int height, const void* dispbp, int dispbw);
void sceGuDepthBuffer(const void* zbp, int zbw);
// Swaps the draw and display buffers; returns the new draw buffer (offset into VRAM).
void* sceGuSwapBuffers();
int sceGuDisplay(int state);
