#pragma once
// The GE's command numbers (the top byte of every display-list word) and the bit layouts of
// the vertex type and primitive words, shared by the command-list library and the GE.
// Module of the host layer's GE; it uses nothing else.
#include <cstdint>

namespace ge {

enum Cmd : uint8_t {
    NOP = 0x00, VADDR = 0x01, IADDR = 0x02, PRIM = 0x04, BEZIER = 0x05, SPLINE = 0x06,
    BBOX = 0x07, JUMP = 0x08, BJUMP = 0x09, CALL = 0x0A, RET = 0x0B, END = 0x0C,
    SIGNAL = 0x0E, FINISH = 0x0F, BASE = 0x10, VTYPE = 0x12, OFFSETADDR = 0x13, ORIGIN = 0x14,
    REGION1 = 0x15, REGION2 = 0x16, LIGHTING = 0x17, LIGHT0 = 0x18, LIGHT1 = 0x19,
    LIGHT2 = 0x1A, LIGHT3 = 0x1B, CLIPPING = 0x1C, CULL = 0x1D, TEXTURE = 0x1E, FOG = 0x1F,
    DITHER = 0x20, BLEND = 0x21, ALPHATEST = 0x22, DEPTHTEST = 0x23, STENCILTEST = 0x24,
    ANTIALIAS = 0x25, PATCHCULL = 0x26, COLORTEST = 0x27, LOGICOPENABLE = 0x28,
    BONENUM = 0x2A, BONEDATA = 0x2B, MORPH0 = 0x2C, PATCHDIV = 0x36, PATCHPRIM = 0x37,
    PATCHFACE = 0x38, WORLDNUM = 0x3A, WORLDDATA = 0x3B, VIEWNUM = 0x3C, VIEWDATA = 0x3D,
    PROJNUM = 0x3E, PROJDATA = 0x3F, TGENNUM = 0x40, TGENDATA = 0x41, VPXSCALE = 0x42,
    VPYSCALE = 0x43, VPZSCALE = 0x44, VPXCENTER = 0x45, VPYCENTER = 0x46, VPZCENTER = 0x47,
    TEXSCALEU = 0x48, TEXSCALEV = 0x49, TEXOFFSETU = 0x4A, TEXOFFSETV = 0x4B, OFFSETX = 0x4C,
    OFFSETY = 0x4D, SHADEMODE = 0x50, REVERSENORMAL = 0x51, MATERIALUPDATE = 0x53,
    MATERIALEMISSIVE = 0x54, MATERIALAMBIENT = 0x55, MATERIALDIFFUSE = 0x56,
    MATERIALSPECULAR = 0x57, MATERIALALPHA = 0x58, MATERIALSPECULARCOEF = 0x5B,
    AMBIENTCOLOR = 0x5C, AMBIENTALPHA = 0x5D, LIGHTMODE = 0x5E, LIGHTTYPE0 = 0x5F,
    LX0 = 0x63, LDX0 = 0x6F, LKA0 = 0x7B, LKS0 = 0x87, LKO0 = 0x8B, LAC0 = 0x8F,
    FRONTFACE = 0x9B, FRAMEBUFPTR = 0x9C, FRAMEBUFWIDTH = 0x9D, ZBUFPTR = 0x9E,
    ZBUFWIDTH = 0x9F, TEXADDR0 = 0xA0, TEXBUFWIDTH0 = 0xA8, CLUTADDR = 0xB0,
    CLUTADDRUPPER = 0xB1, TRANSFERSRC = 0xB2, TRANSFERSRCW = 0xB3, TRANSFERDST = 0xB4,
    TRANSFERDSTW = 0xB5, TEXSIZE0 = 0xB8, TEXMAPMODE = 0xC0, TEXSHADELS = 0xC1,
    TEXMODE = 0xC2, TEXFORMAT = 0xC3, LOADCLUT = 0xC4, CLUTFORMAT = 0xC5, TEXFILTER = 0xC6,
    TEXWRAP = 0xC7, TEXLEVEL = 0xC8, TEXFUNC = 0xC9, TEXENVCOLOR = 0xCA, TEXFLUSH = 0xCB,
    TEXSYNC = 0xCC, FOG1 = 0xCD, FOG2 = 0xCE, FOGCOLOR = 0xCF, TEXLODSLOPE = 0xD0,
    FRAMEBUFPIXFORMAT = 0xD2, CLEARMODE = 0xD3, SCISSOR1 = 0xD4, SCISSOR2 = 0xD5,
    MINZ = 0xD6, MAXZ = 0xD7, COLORTESTFUNC = 0xD8, COLORREF = 0xD9, COLORTESTMASK = 0xDA,
    ALPHATESTFUNC = 0xDB, STENCILTESTFUNC = 0xDC, STENCILOP = 0xDD, ZTESTFUNC = 0xDE,
    BLENDMODE = 0xDF, BLENDFIXEDA = 0xE0, BLENDFIXEDB = 0xE1, DITH0 = 0xE2, LOGICOP = 0xE6,
    ZWRITEDISABLE = 0xE7, MASKRGB = 0xE8, MASKALPHA = 0xE9, TRANSFERSTART = 0xEA,
    TRANSFERSRCPOS = 0xEB, TRANSFERDSTPOS = 0xEC, TRANSFERSIZE = 0xEE,
};

// Vertex type word.
constexpr uint32_t VT_TC_SHIFT = 0, VT_COL_SHIFT = 2, VT_NRM_SHIFT = 5, VT_POS_SHIFT = 7,
                   VT_WT_SHIFT = 9, VT_IDX_SHIFT = 11, VT_WCOUNT_SHIFT = 14,
                   VT_MCOUNT_SHIFT = 18;
constexpr uint32_t VT_THROUGH = 1u << 23;

// Primitive kinds of the PRIM word (bits 16-18).
enum Prim : uint8_t { Points = 0, Lines = 1, LineStrip = 2, Triangles = 3, TriangleStrip = 4,
                      TriangleFan = 5, Sprites = 6 };

// Signal behaviours (bits 16-23 of a SIGNAL word).
enum SignalBehaviour : uint8_t {
    SignalSuspend = 1, SignalContinue = 2, SignalPause = 3, SignalSync = 8,
    SignalJump = 0x10, SignalCall = 0x11, SignalReturn = 0x12,
};

constexpr uint32_t word(uint8_t cmd, uint32_t arg) { return (uint32_t(cmd) << 24) | (arg & 0xFFFFFF); }

// A float as a command argument (the top 24 bits of its IEEE bits), and back.
uint32_t floatArg(float f);
float argFloat(uint32_t arg);

}  // namespace ge
