// ge-demo OUT.png: renders a lit, textured, depth-tested 3D scene with a translucent 2D overlay
// through the GE command-list library and the software GE, and writes the frame as a PNG.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"

namespace {

// Fixed guest addresses, spaced so that the areas don't meet: the list's 0x80000 bytes end at
// 0x08980000, below kData, and the vertices have 2 MiB before kTex.
constexpr uint32_t kList = 0x08900000;
constexpr uint32_t kData = 0x08A00000;
constexpr uint32_t kTex = 0x08C00000;
constexpr uint32_t kFontTex = 0x08C10000;
constexpr uint32_t kClut = 0x08C20000;
uint32_t g_next = kData;

// Hands out vertex memory by moving g_next forward, with each size rounded up to 16 bytes (20
// becomes 32). Nothing is given back: the display list refers to vertices by address, so they must
// stay unchanged until the list has been executed at the end of main.
template <class T>
T* alloc(size_t n) {
    T* p = static_cast<T*>(guest::toHost(g_next));
    g_next += uint32_t((sizeof(T) * n + 15) & ~size_t(15));
    return p;
}

// Red goes in the lowest byte and alpha in the highest: rgba(30, 34, 52) is 0xFF34221E. Components
// must be 0 to 255, since a larger one would spill into its neighbour.
uint32_t rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

ScePspFMatrix4 identity() {
    return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
}

// Returns a * b, which applies b to a point first and then a. Each matrix is read as 16 floats
// stored column by column, so element (row, column) is at column * 4 + row.
ScePspFMatrix4 multiply(const ScePspFMatrix4& a, const ScePspFMatrix4& b) {
    ScePspFMatrix4 r;
    const float* A = &a.x.x;
    const float* B = &b.x.x;
    float* R = &r.x.x;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += A[k * 4 + row] * B[c * 4 + k];
            R[c * 4 + row] = s;
        }
    return r;
}

// The assigned vectors are columns, the images of the axes: a quarter turn sends x to -z and z to
// x.
ScePspFMatrix4 rotateY(float a) {
    ScePspFMatrix4 m = identity();
    m.x = {std::cos(a), 0, -std::sin(a), 0};
    m.z = {std::sin(a), 0, std::cos(a), 0};
    return m;
}
ScePspFMatrix4 rotateX(float a) {
    ScePspFMatrix4 m = identity();
    m.y = {0, std::cos(a), std::sin(a), 0};
    m.z = {0, -std::sin(a), std::cos(a), 0};
    return m;
}
ScePspFMatrix4 translate(float x, float y, float z) {
    ScePspFMatrix4 m = identity();
    m.w = {x, y, z, 1};
    return m;
}
// The angle is the full vertical one in radians, and the camera looks along -z. The -1 puts -z
// into w; after the division, z = -n becomes -1 and z = -f becomes 1.
ScePspFMatrix4 perspective(float fovy, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovy / 2);
    return {{t / aspect, 0, 0, 0},
            {0, t, 0, 0},
            {0, 0, (f + n) / (n - f), -1},
            {0, 0, 2 * f * n / (n - f), 0}};
}

// The order of the fields is the one the GE reads: texture, normal, position. It must agree with
// the flags given to sceGuDrawArray in cube and floorQuad.
struct Vertex3D {
    float u, v;
    float nx, ny, nz;
    float x, y, z;
};
// For GU_TRANSFORM_2D draws: u and v are in texels, x and y in screen pixels. The pad brings the
// size to 16 bytes.
struct Vertex2D {
    uint16_t u, v;
    uint32_t colour;
    int16_t x, y, z, pad;
};

// A checkerboard with a border, 64x64 texels of 5650.
void makeTexture() {
    auto* t = static_cast<uint16_t*>(guest::toHost(kTex));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool border = x < 3 || y < 3 || x > 60 || y > 60;
            // Squares are 8 texels wide and the parity alternates: (8, 0) gives 1, (8, 8) gives 0.
            bool check = ((x / 8) ^ (y / 8)) & 1;
            int r = border  ? 31
                    : check ? 28
                            : 6,
                g = border  ? 50
                    : check ? 40
                            : 20,
                b = border  ? 4
                    : check ? 8
                            : 26;
            // Red takes the low 5 bits, green the next 6 and blue the top 5, so the values above
            // must stay within 31, 63 and 31.
            t[y * 64 + x] = uint16_t(r | (g << 5) | (b << 11));
        }
}

// A 4-bit indexed "panel" texture: a rounded frame with a gradient, and a 16-entry CLUT.
void makePanelTexture() {
    auto* t = static_cast<uint8_t*>(guest::toHost(kFontTex));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = std::min(x, 63 - x), dy = std::min(y, 31 - y);
            // The two outer texels on each side use entry 15. Inside, the index rises with x from
            // 1 to 13, as 61 * 13 / 64 is 12.
            int idx = (dx < 2 || dy < 2) ? 15 : 1 + (x * 13) / 64;
            uint8_t& b = t[y * 32 + x / 2];
            // Two texels share a byte, the even x in the low half. Each write keeps the other
            // half, and a row takes 32 bytes.
            b = (x & 1) ? uint8_t((b & 0x0f) | (idx << 4)) : uint8_t((b & 0xf0) | idx);
        }
    auto* clut = static_cast<uint32_t*>(guest::toHost(kClut));
    for (int i = 0; i < 16; ++i)
        clut[i] = rgba(20 + i * 6, 40 + i * 8, 120 + i * 8, 170);
    // Must follow the loop, which also writes entry 15. The frame is opaque while the gradient
    // entries have alpha 170.
    clut[15] = rgba(255, 255, 255, 255);
}

// The size is half the edge length: faces lie at -size and +size around the origin. Corners aren't
// shared between faces, so each face keeps its own normal and gets sharp lit edges.
void cube(float size) {
    static const float n[6][3] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    auto* v = alloc<Vertex3D>(36);
    int k = 0;
    for (int f = 0; f < 6; ++f) {
        float nx = n[f][0], ny = n[f][1], nz = n[f][2];
        // Two axes spanning the face.
        float ax[3] = {ny != 0 ? 1.0f : 0.0f, 0, 0}, ay[3] = {0, 0, 0};
        // The axes are chosen so that ax x ay equals the normal. Corners then run
        // counter-clockwise seen from outside, as GU_CCW with culling in main needs; a flipped
        // sign would make that face vanish.
        if (nz != 0) {
            ax[0] = nz;
            ay[1] = 1;
        } else if (nx != 0) {
            ax[2] = -nx;
            ay[1] = 1;
        } else {
            ax[0] = 1;
            ay[2] = -ny;
        }
        float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            float cx = corners[i][0], cy = corners[i][1];
            // Corner coordinates -1 to 1 become texture coordinates 0 to 1, with v reversed so
            // that the texture's top row is at cy = 1. For size 0.8 the first front corner is
            // (-0.8, -0.8, 0.8) with u = 0, v = 1.
            v[k++] = {(cx + 1) / 2,
                      (1 - cy) / 2,
                      nx,
                      ny,
                      nz,
                      size * (nx + cx * ax[0] + cy * ay[0]),
                      size * (ny + cx * ax[1] + cy * ay[1]),
                      size * (nz + cx * ax[2] + cy * ay[2])};
        }
    }
    sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_NORMAL_32BITF | GU_VERTEX_32BITF, 36,
                   nullptr, v);
}

void floorQuad() {
    auto* v = alloc<Vertex3D>(4);
    float s = 6;
    // The strip order makes the floor face upward, so culling keeps it. Coordinates up to 4 repeat
    // the texture four times along each side and rely on GU_REPEAT.
    v[0] = {0, 0, 0, 1, 0, -s, -1.2f, -s};
    v[1] = {0, 4, 0, 1, 0, -s, -1.2f, s};
    v[2] = {4, 0, 0, 1, 0, s, -1.2f, -s};
    v[3] = {4, 4, 0, 1, 0, s, -1.2f, s};
    sceGuDrawArray(GU_TRIANGLE_STRIP, GU_TEXTURE_32BITF | GU_NORMAL_32BITF | GU_VERTEX_32BITF, 4,
                   nullptr, v);
}

// A sprite is given by two opposite corners. The tw by th texels are stretched over w by h pixels,
// and the colour is multiplied in by the texture function main sets.
void sprite(int x, int y, int w, int h, int tw, int th, uint32_t colour) {
    auto* v = alloc<Vertex2D>(2);
    v[0] = {0, 0, colour, int16_t(x), int16_t(y), 0, 0};
    v[1] = {uint16_t(tw), uint16_t(th), colour, int16_t(x + w), int16_t(y + h), 0, 0};
    sceGuDrawArray(GU_SPRITES, GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D,
                   2, nullptr, v);
}

bool writePng(const char* path, const std::vector<uint8_t>& rgbaRows, int w, int h) {
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp with a nonzero value, so later failures
    // also end in this cleanup. png, info and f are not changed after it, which keeps their values
    // defined after the jump.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rgbaRows.data() + size_t(y) * w * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ge-demo OUT.png\n");
        return 2;
    }
    makeTexture();
    makePanelTexture();
    sceGuInit();
    sceGuStart(GU_SEND, guest::toHost(kList), 0x80000);
    // Buffers are 512 pixels wide in memory, 480 of them visible. One takes 512 * 272 * 4 =
    // 0x88000 bytes, which gives the display buffer's offset and, doubled, the depth buffer's.
    sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
    sceGuDispBuffer(480, 272, reinterpret_cast<void*>(0x88000), 512);
    sceGuDepthBuffer(reinterpret_cast<void*>(0x110000), 512);
    // Centres the screen in the GE's 4096-wide drawing space: the viewport centre 2048 less the
    // offset 1808 is pixel 240.
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    // Near points get the larger depth. The clear value 0 and the GU_GEQUAL test below depend on
    // this direction and must change with it.
    sceGuDepthRange(50000, 10000);
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_SCISSOR_TEST);
    sceGuClearColor(rgba(30, 34, 52));
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_FAST_CLEAR_BIT);

    // 3D: perspective camera, two lights, a textured floor and two lit cubes, in fog.
    ScePspFMatrix4 proj = perspective(1.0f, 480.0f / 272.0f, 0.5f, 50.0f);
    // Moves the world first and then tilts it, which places the camera at (0, 1.2, 6) looking down
    // by 0.35 radians.
    ScePspFMatrix4 view = multiply(rotateX(0.35f), translate(0, -1.2f, -6));
    ScePspFMatrix4 id = identity();
    sceGuSetMatrix(GU_PROJECTION, &proj);
    sceGuSetMatrix(GU_VIEW, &view);
    sceGuSetMatrix(GU_TEXTURE, &id);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuFrontFace(GU_CCW);
    sceGuEnable(GU_CULL_FACE);
    sceGuShadeModel(GU_SMOOTH);
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    sceGuEnable(GU_LIGHT1);
    ScePspFVector3 sun{0.4f, 1.0f, 0.8f}, lamp{-2.5f, 1.5f, 1.5f};
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &sun);
    sceGuLightColor(0, GU_DIFFUSE, rgba(230, 220, 200));
    sceGuLightColor(0, GU_SPECULAR, rgba(255, 255, 255));
    sceGuLight(1, GU_POINTLIGHT, GU_DIFFUSE, &lamp);
    sceGuLightColor(1, GU_DIFFUSE, rgba(60, 90, 255));
    sceGuLightAtt(1, 0.2f, 0.3f, 0.0f);
    sceGuAmbient(rgba(50, 50, 60));
    sceGuAmbientColor(rgba(255, 255, 255));
    sceGuMaterial(GU_DIFFUSE | GU_SPECULAR, int(rgba(255, 255, 255)));
    sceGuSpecular(12.0f);
    sceGuEnable(GU_FOG);
    // The fog has the same colour as the cleared background, so the far floor fades into it.
    sceGuFog(4.0f, 22.0f, rgba(30, 34, 52));
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_5650, 0, 0, 0);
    sceGuTexImage(0, 64, 64, 64, guest::toHost(kTex));
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGB);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    sceGuTexScale(1, 1);
    sceGuTexOffset(0, 0);
    sceGuSetMatrix(GU_MODEL, &id);
    floorQuad();
    // Read from the right: tilt about x, turn about y, then move. Moving first would swing the
    // cube around the origin.
    ScePspFMatrix4 m1 = multiply(translate(-1.1f, 0, 0), multiply(rotateY(0.6f), rotateX(0.3f)));
    sceGuSetMatrix(GU_MODEL, &m1);
    cube(0.8f);
    ScePspFMatrix4 m2 = multiply(translate(1.6f, -0.5f, -1.5f), rotateY(-0.4f));
    sceGuSetMatrix(GU_MODEL, &m2);
    cube(0.6f);

    // 2D overlay: a translucent CLUT panel and coloured markers, blended over the scene.
    sceGuDisable(GU_FOG);
    sceGuDisable(GU_LIGHTING);
    sceGuDisable(GU_DEPTH_TEST);
    sceGuDisable(GU_CULL_FACE);
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
    // The count is in blocks of eight 32-bit entries: 2 loads all 16.
    sceGuClutLoad(2, guest::toHost(kClut));
    sceGuTexMode(GU_PSM_T4, 0, 0, 0);
    sceGuTexImage(0, 64, 32, 64, guest::toHost(kFontTex));
    // GU_TCC_RGBA lets the palette's alpha reach the blend: at 170 a pixel is two thirds panel and
    // one third scene.
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    sprite(16, 200, 448, 56, 64, 32, rgba(255, 255, 255));
    // The markers take their colour from the vertices alone. Their last one spans x 390 to 440,
    // inside the panel.
    sceGuDisable(GU_TEXTURE_2D);
    for (int i = 0; i < 6; ++i) {
        auto* v = alloc<Vertex2D>(2);
        uint32_t c = rgba(255 - i * 30, 80 + i * 30, 60 + i * 20, 220);
        v[0] = {0, 0, c, int16_t(40 + i * 70), 214, 0, 0};
        v[1] = {0, 0, c, int16_t(40 + i * 70 + 50), 242, 0, 0};
        sceGuDrawArray(GU_SPRITES,
                       GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                       nullptr, v);
    }
    sceGuFinish();
    // The finished list is executed from its start address, so the pixels are ready to read once
    // this returns Finished.
    if (host::geExecuteList(kList) != host::GeRunResult::Finished) {
        std::fprintf(stderr, "ge-demo: the display list did not finish\n");
        return 1;
    }
    host::FrameView frame;
    // The draw buffer was set at VRAM offset 0 and buffers are never swapped, so the picture is
    // read from the start of VRAM.
    frame.pixels = guest::toHost(guest::kVramBase);
    frame.format = 3;
    if (!writePng(argv[1], host::frameToRgba(frame), frame.width, frame.height)) {
        std::fprintf(stderr, "ge-demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
