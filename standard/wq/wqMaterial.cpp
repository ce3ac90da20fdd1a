#include "standard/wq/wqMaterial.h"

#include <bit>

#include "standard/wq/wqFrame.h"

namespace {

struct ColourOverride {
    int32_t mode = 0;
    float rgb[3] = {0, 0, 0};
};
ColourOverride gAmbient, gDiffuse;
struct {
    int32_t mode = 0;
    float value = 0;
} gAlpha;
struct {
    int32_t mode = 0;
    float u = 0, v = 0;
} gOffset[2];
int32_t gBlendMode = 0;

const WqMatrix kEnvMatrix = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};

void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

void Word(uint32_t w) {
    Cmd(w >> 24, w);
}

float Apply(int32_t mode, float base, float value) {
    switch (mode) {
        case 1:
            return value;
        case 2:
            return base + value;
        case 3:
            return base * value;
        default:
            return base;
    }
}

uint32_t Byte(float v) {
    if (!(v > 0.0f)) {
        return 0;
    }
    return v >= 1.0f ? 255 : static_cast<uint32_t>(v * 255.0f);
}

uint32_t Colour(uint32_t word, const ColourOverride& o) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        float base = static_cast<float>((word >> (8 * c)) & 0xFF) / 255.0f;
        out |= Byte(Apply(o.mode, base, o.rgb[c])) << (8 * c);
    }
    return out;
}

float GeToFloat(uint32_t word) {
    return std::bit_cast<float>((word & 0xFFFFFF) << 8);
}

}  // namespace

void wqSetAmbientOverride(int32_t mode, float r, float g, float b) {
    gAmbient = {mode, {r, g, b}};
}

void wqSetAlphaOverride(int32_t mode, float a) {
    gAlpha.mode = mode;
    gAlpha.value = a;
}

void wqSetDiffuseOverride(int32_t mode, float r, float g, float b) {
    gDiffuse = {mode, {r, g, b}};
}

void wqSetTextureOffsetOverride(int layer, int32_t mode, float u, float v) {
    if (layer == 1 || layer == 2) {
        gOffset[layer - 1] = {mode, u, v};
    }
}

void wqSetBlendOverrideMode(int32_t mode) {
    gBlendMode = mode;
}

void wqBindLayerTexture(const WqTexture* texture, int32_t textureIndex, uint32_t layerFlags,
                        uint32_t, float alphaFactor, float alpha) {
    if (texture != nullptr) {
        wqBindTexture(texture);
    } else {
        wqBindTextureIndex(nullptr, textureIndex);
    }
    if (layerFlags & 0x100) {
        Word(0xC0000201);
        Word(0xC1000100);
        wqSetEnvBaseMatrix(&kEnvMatrix);
    } else {
        Word(0xC0000200);
        Word(0xC1000100);
    }
    Cmd(0x58, static_cast<uint32_t>(alphaFactor * alpha * 255.0f));
}

void wqApplyOverrides(const WqOverrideSource& s) {
    uint32_t f = s.renderFlags;
    if (f & 0x100000) {
        uint32_t c = Colour(s.colours[1], gDiffuse);
        Cmd(0x56, c);
        if (s.unlitAmbient) {
            Cmd(0x55, c);
        }
    }
    if ((f & 0x200000) && !s.unlitAmbient) {
        Cmd(0x55, Colour(s.colours[0], gAmbient));
    }
    if (f & 0x800000) {
        float base = static_cast<float>(s.colours[3] & 0xFF) / 255.0f;
        float a = base;
        switch (gAlpha.mode) {
            case 1:
                a = gAlpha.value;
                if ((f & 0x800) == 0 && (s.materialFlags & 0x10000) == 0) {
                    a *= s.alphaFactor;
                }
                break;
            case 2:
                a = base + gAlpha.value;
                break;
            case 3:
                a = base * gAlpha.value;
                break;
            default:
                break;
        }
        Cmd(0x58, Byte(a));
        Cmd(0x5D, Byte(a));
    }
    if (f & 0x400) {
        Word(0x57000000);
    }
    if ((f & 0x10000000) && s.offsets != nullptr) {
        const auto& o = gOffset[s.layer == 2 ? 1 : 0];
        if (o.mode >= 1 && o.mode <= 3) {
            float u = Apply(o.mode, GeToFloat(s.offsets[0]), o.u);
            float v = Apply(o.mode, GeToFloat(s.offsets[1]), o.v);
            Cmd(0x4A, std::bit_cast<uint32_t>(u) >> 8);
            Cmd(0x4B, std::bit_cast<uint32_t>(v) >> 8);
        } else {
            Word(s.offsets[0]);
            Word(s.offsets[1]);
        }
    }
    if (f & 0x2000000) {
        Word(0x21000001);
        switch (gBlendMode) {
            case 0:
                Word(0xDF000032);
                Word(0xE0000000);
                Word(0xE1000000);
                break;
            case 1:
                Word(0xDF0000AA);
                Word(0xE0FFFFFF);
                Word(0xE1FFFFFF);
                break;
            case 2:
                Word(0xDF0002AA);
                Word(0xE0FFFFFF);
                Word(0xE1FFFFFF);
                break;
            default:
                break;
        }
    }
    if (f & 0x1000000) {
        Word(0xC0000301);  // texture matrix, projection by normals, light sources 0 and 1
        Word(0xC1000100);
        WqMatrix identity;
        wqMatIdentity(&identity);
        wqSetEnvBaseMatrix(&identity);
    }
}
