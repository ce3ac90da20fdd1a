/*
 * Keeps four light records, the global ambient colour, a view matrix for the lights and the fog
 * settings in static memory, and turns them into GE command words. The light setters only change
 * the records; nothing reaches the command list until wqUploadLights walks the four lights, so
 * records and matrix must be in place before that call. Fog works differently: its colour and
 * range setters emit at once. All output passes through Cmd, which drops it when no sink is set,
 * although the stored state still changes.
 */
#include "standard/wq/wqLight.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "standard/wq/wqFrame.h"

namespace {

WqLight gLights[4];
float gAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
WqMatrix gLightView = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// The kept words hold the command number in the top byte and the argument in the low 24 bits, so
// they can be emitted even before the first upload.
uint32_t gKeptAmbient = 0x5C000000;
uint32_t gKeptAlpha = 0x5D000000;
// Last valid component mode of each light; the upload falls back on it when a record holds a mode
// outside 0 to 2.
int32_t gKinds[4] = {0, 0, 0, 0};

struct Fog {
    int32_t mode = 0;
    float nearZ = 0.0f, farZ = 1.0f;
    float colour[4] = {0, 0, 0, 1.0f};
} gFog;

// The mask lets callers pass a whole command word as the argument, as wqEmitKeptAmbient does.
void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

// A GE argument has room for only the top 24 bits of a float: 1.0f is 0x3F800000 and is sent as
// 0x3F8000.
uint32_t GeFloat(float f) {
    return std::bit_cast<uint32_t>(f) >> 8;
}

// The negated test sends NaN to 0 together with zero and negatives, so the cast below never sees a
// value out of range. The fraction is cut, not rounded: 0.5 gives 127.
uint32_t Byte(float v) {
    if (!(v > 0.0f)) {
        return 0;
    }
    if (v >= 1.0f) {
        return 255;
    }
    return static_cast<uint32_t>(v * 255.0f);
}

// Red sits in the lowest byte, blue in the highest.
uint32_t Colour24(float r, float g, float b) {
    return Byte(r) | Byte(g) << 8 | Byte(b) << 16;
}

// The one index check of the setters: outside 0 to 3 it yields null, and they then do nothing.
WqLight* Light(int i) {
    return i >= 0 && i <= 3 ? &gLights[i] : nullptr;
}

void Set3(float* out, float x, float y, float z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Copying the bytes lets a description arrive as a plain pointer without any alignment or type
// demand.
float F(const void* desc, int n) {
    float v;
    std::memcpy(&v, static_cast<const uint8_t*>(desc) + 4 * n, 4);
    return v;
}

int32_t I(const void* desc, int n) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(desc) + 4 * n, 4);
    return v;
}

void Read3(float* out, const void* desc, int n) {
    Set3(out, F(desc, n), F(desc, n + 1), F(desc, n + 2));
}

// The result is the number the upload puts above bit 8 of the light type command. Types not listed
// count as directional.
int Family(int32_t type) {
    switch (type) {
        case 2:
        case 0x40000:
            return 1;  // point
        case 4:
        case 8:
        case 0x20000:
            return 2;  // spot
        default:
            return 0;  // directional
    }
}

void RotationMatrix(WqMatrix* m, const WqLight& l) {
    switch (l.rotationOrder) {
        case 1:
            wqMatRotationXZY(m, l.rotation[0], l.rotation[1], l.rotation[2]);
            break;
        case 4:
            wqMatRotationZXY(m, l.rotation[0], l.rotation[1], l.rotation[2]);
            break;
        default:
            wqMatRotationXYZ(m, l.rotation[0], l.rotation[1], l.rotation[2]);
            break;
    }
}

// Finds the direction in which the light shines, not normalised. Aimed types subtract position
// from target, so a light at (0,10,0) aimed at the origin gives (0,-10,0). Types 8 and 32 turn
// (0,0,-1) by the stored angles and ignore the direction field.
void Vector(WqVector* v, const WqLight& l) {
    switch (l.type) {
        case 4:
        case 16:
            *v = {l.target[0] - l.position[0], l.target[1] - l.position[1],
                  l.target[2] - l.position[2], 0};
            return;
        case 8:
        case 32: {
            WqMatrix m;
            RotationMatrix(&m, l);
            WqVector down = {0, 0, -1, 0};
            wqMatRotateVector(v, &m, &down);
            return;
        }
        default:
            *v = {l.direction[0], l.direction[1], l.direction[2], 0};
            return;
    }
}

// The GE gets the far distance and the reciprocal of the span: near 10 and far 110 send 110 and
// 0.01. Equal distances send 0 instead of dividing by zero.
void FogSet() {
    Cmd(0xCF, Colour24(gFog.colour[0], gFog.colour[1], gFog.colour[2]));
    Cmd(0xCD, GeFloat(gFog.farZ));
    float span = gFog.farZ - gFog.nearZ;
    Cmd(0xCE, span != 0.0f ? GeFloat(1.0f / span) : 0);
}

}  // namespace

void wqInitLights() {
    Set3(gAmbient, 0.2f, 0.2f, 0.2f);
    gAmbient[3] = 1.0f;
    for (WqLight& l : gLights) {
        // Clearing the whole record first leaves the light disabled, with zero position, target,
        // angles and spot values.
        l = WqLight{};
        l.type = 1;
        l.components = 1;
        l.intensity = 1.0f;
        l.alpha = 1.0f;
        Set3(l.ambient, 0.2f, 0.2f, 0.2f);
        Set3(l.diffuse, 1, 1, 1);
        Set3(l.specular, 1, 1, 1);
        Set3(l.direction, 0, 0, -1);
        Set3(l.attenuation, 1, 0, 0);
    }
    for (int32_t& k : gKinds) {
        k = 0;
    }
}

const WqLight* wqGetLight(int i) {
    return Light(i);
}

void wqSetAmbientColour(float r, float g, float b) {
    Set3(gAmbient, r, g, b);
}

void wqSetLightEnable(int i, int32_t on) {
    if (WqLight* l = Light(i)) {
        l->enable = on;
    }
}

void wqSetLightType(int i, int32_t type) {
    if (WqLight* l = Light(i)) {
        l->type = type;
    }
}

void wqSetLightIntensity(int i, float x) {
    if (WqLight* l = Light(i)) {
        l->intensity = x;
    }
}

void wqSetLightAlpha(int i, float a) {
    if (WqLight* l = Light(i)) {
        l->alpha = a;
    }
}

void wqSetLightComponents(int i, int32_t mode) {
    if (WqLight* l = Light(i)) {
        l->components = mode;
    }
}

void wqSetLightAmbient(int i, float r, float g, float b) {
    if (WqLight* l = Light(i)) {
        Set3(l->ambient, r, g, b);
    }
}

void wqSetLightDiffuse(int i, float r, float g, float b) {
    if (WqLight* l = Light(i)) {
        Set3(l->diffuse, r, g, b);
    }
}

void wqSetLightSpecular(int i, float r, float g, float b) {
    if (WqLight* l = Light(i)) {
        Set3(l->specular, r, g, b);
    }
}

// Ambient is left as it was; only diffuse and specular share the colour.
void wqSetLightColour(int i, float r, float g, float b) {
    wqSetLightDiffuse(i, r, g, b);
    wqSetLightSpecular(i, r, g, b);
}

void wqSetLightPosition(int i, float x, float y, float z) {
    if (WqLight* l = Light(i)) {
        Set3(l->position, x, y, z);
    }
}

void wqSetLightDirection(int i, float x, float y, float z) {
    if (WqLight* l = Light(i)) {
        Set3(l->direction, x, y, z);
    }
}

void wqSetLightTarget(int i, float x, float y, float z) {
    if (WqLight* l = Light(i)) {
        Set3(l->target, x, y, z);
    }
}

// Stores the angles and also works out the direction they give, with one closed formula for each
// order. With all three angles zero, each branch yields (0,0,-1). The upload uses the angles again
// for types 8 and 32, and this direction for types that read the direction field.
void wqSetLightRotation(int i, int32_t order, int32_t ax, int32_t ay, int32_t az) {
    WqLight* l = Light(i);
    if (l == nullptr) {
        return;
    }
    l->rotationOrder = order;
    l->rotation[0] = ax;
    l->rotation[1] = ay;
    l->rotation[2] = az;
    float sx, cx, sy, cy, sz, cz;
    wqSinCos(ax, &sx, &cx);
    wqSinCos(ay, &sy, &cy);
    wqSinCos(az, &sz, &cz);
    if (order == 1) {
        Set3(l->direction, -sx * sz * cy - cx * sy, sx * cz, sx * sy * sz - cx * cy);
    } else if (order == 4) {
        Set3(l->direction, -cx * sy, sx, -cx * cy);
    } else {
        Set3(l->direction, -cx * sy * cz - sx * sz, sx * cz - cx * sy * sz, -cx * cy);
    }
}

void wqSetLightSpotAngle(int i, int32_t angle) {
    if (WqLight* l = Light(i)) {
        // The cutoff is kept as a cosine, the form in which it is uploaded.
        l->spotCutoff = wqCos(angle);
        l->spotExponent = 0.0f;
    }
}

void wqSetLightRange(int i, float range) {
    if (WqLight* l = Light(i)) {
        // Only the constant and quadratic terms are used: range 10 gives 1, 0, 0.01, so the
        // divisor reaches 2 at the range itself. Zero, negative and tiny ranges take the fixed
        // 1e12 and avoid the division.
        float sq = range * range;
        Set3(l->attenuation, 1.0f, 0.0f, range <= 1e-12f ? 1e12f : 1.0f / sq);
    }
}

// The matrix is copied, so later changes by the caller have no effect until it is set again.
void wqSetLightViewMatrix(const WqMatrix* matrix) {
    if (matrix != nullptr) {
        gLightView = *matrix;
    } else {
        wqMatIdentity(&gLightView);
    }
}

// Fills words 1 to 8 only. That completes a type 1 description; the other short types also need
// words from 9 on, which the caller must write.
void wqMakeLightDesc(WqLightDesc* desc, const float colour[4], float intensity,
                     const float vector[3]) {
    std::memcpy(&desc->word[1], colour, 16);
    std::memcpy(&desc->word[5], &intensity, 4);
    std::memcpy(&desc->word[6], vector, 12);
}

void wqSetLightFromDesc(int i, const void* d, int32_t type) {
    WqLight* l = Light(i);
    if (l == nullptr || d == nullptr) {
        return;
    }
    // The type is stored even if no layout below matches it; the other fields then stay unchanged.
    l->type = type;
    switch (type & 0x7003F) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 32: {
            float c[3];
            Read3(c, d, 1);
            wqSetLightColour(i, c[0], c[1], c[2]);
            l->intensity = F(d, 5);
            if (type == 1) {
                Read3(l->direction, d, 6);
            } else {
                Read3(l->position, d, 6);
            }
            if (type == 2) {
                wqSetLightRange(i, F(d, 9));
            } else if (type == 4) {
                // Word 12 is not read here; the angle is word 13 and the range word 14. The
                // rotation layout below puts them one word later.
                Read3(l->target, d, 9);
                wqSetLightSpotAngle(i, I(d, 13));
                wqSetLightRange(i, F(d, 14));
            } else if (type == 8) {
                wqSetLightRotation(i, I(d, 9), I(d, 10), I(d, 11), I(d, 12));
                wqSetLightSpotAngle(i, I(d, 14));
                wqSetLightRange(i, F(d, 15));
            } else if (type == 16) {
                Read3(l->target, d, 9);
            } else if (type == 32) {
                wqSetLightRotation(i, I(d, 9), I(d, 10), I(d, 11), I(d, 12));
            }
            // The short layouts carry no ambient colour, so the one from an earlier description is
            // cleared.
            Set3(l->ambient, 0, 0, 0);
            return;
        }
        case 0x10000:
            l->components = I(d, 1);
            // The full layouts have no intensity word; without this reset an earlier scale would
            // still act on the new colours.
            l->intensity = 1.0f;
            Read3(l->direction, d, 2);
            Read3(l->ambient, d, 5);
            Read3(l->diffuse, d, 8);
            Read3(l->specular, d, 11);
            return;
        case 0x20000:
            l->components = I(d, 1);
            l->intensity = 1.0f;
            Read3(l->position, d, 2);
            Read3(l->direction, d, 5);
            Read3(l->ambient, d, 8);
            Read3(l->diffuse, d, 11);
            Read3(l->specular, d, 14);
            Read3(l->attenuation, d, 17);
            l->spotExponent = F(d, 20);
            // Here the cutoff is taken as it stands, already a cosine, while the short spot
            // layouts supply an angle.
            l->spotCutoff = F(d, 21);
            return;
        case 0x40000:
            l->components = I(d, 1);
            l->intensity = 1.0f;
            Read3(l->position, d, 2);
            Read3(l->ambient, d, 5);
            Read3(l->diffuse, d, 8);
            Read3(l->specular, d, 11);
            Read3(l->attenuation, d, 14);
            return;
        default:
            return;
    }
}

void wqUploadLights() {
    // The words are rebuilt here and nowhere else, so a new ambient colour shows only after an
    // upload. A colour of 0.2 in each channel gives 0x5C333333.
    gKeptAmbient = 0x5C000000u | Colour24(gAmbient[0], gAmbient[1], gAmbient[2]);
    gKeptAlpha = 0x5D000000u | Byte(gAmbient[3]);
    wqEmitKeptAmbient();
    for (int i = 0; i < 4; ++i) {
        const WqLight& l = gLights[i];
        uint32_t n = static_cast<uint32_t>(i);
        if (l.enable == 0) {
            Cmd(0x18 + n, 0);
            continue;
        }
        Cmd(0x18 + n, 1);
        float k = l.intensity != 1.0f ? l.intensity : 1.0f;
        // Scaling comes before the clamp in Byte, so 0.75 at intensity 2 becomes 255 and does not
        // spill into the next channel.
        auto colour = [k](const float* c) { return Colour24(c[0] * k, c[1] * k, c[2] * k); };
        Cmd(0x8F + 3 * n, colour(l.ambient));
        Cmd(0x90 + 3 * n, colour(l.diffuse));
        Cmd(0x91 + 3 * n, colour(l.specular));
        WqVector v;
        Vector(&v, l);
        if (l.components >= 0 && l.components <= 2) {
            gKinds[i] = l.components;
        }
        WqVector pos = {l.position[0], l.position[1], l.position[2], 1};
        WqVector p;
        int family = Family(l.type);
        // A directional light has no position: its vector is only rotated, then flipped to point
        // towards the light and brought to length 1. A zero vector stays zero.
        if (family == 0) {
            WqVector r;
            wqMatRotateVector(&r, &gLightView, &v);
            float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
            float s = len > 0.0f ? -1.0f / len : 0.0f;
            p = {r.x * s, r.y * s, r.z * s, 0};
        } else {
            wqMatTransformPoint(&p, &gLightView, &pos);
        }
        // A spot light with component mode 1 sends 0x201.
        Cmd(0x5F + n, static_cast<uint32_t>(family) << 8 | static_cast<uint32_t>(gKinds[i]));
        Cmd(0x63 + 3 * n, GeFloat(p.x));
        Cmd(0x64 + 3 * n, GeFloat(p.y));
        Cmd(0x65 + 3 * n, GeFloat(p.z));
        if (family != 0) {
            Cmd(0x7B + 3 * n, GeFloat(l.attenuation[0]));
            Cmd(0x7C + 3 * n, GeFloat(l.attenuation[1]));
            Cmd(0x7D + 3 * n, GeFloat(l.attenuation[2]));
        }
        // The spot axis is flipped as well and rotated without the translation, since it is a
        // direction.
        if (family == 2) {
            WqVector neg = {-v.x, -v.y, -v.z, 0};
            WqVector d;
            wqMatRotateVector(&d, &gLightView, &neg);
            Cmd(0x6F + 3 * n, GeFloat(d.x));
            Cmd(0x70 + 3 * n, GeFloat(d.y));
            Cmd(0x71 + 3 * n, GeFloat(d.z));
            Cmd(0x87 + n, GeFloat(l.spotExponent));
            Cmd(0x8B + n, GeFloat(l.spotCutoff));
        }
    }
}

uint32_t wqKeptAmbientColour() {
    return gKeptAmbient;
}

uint32_t wqKeptAmbientAlpha() {
    return gKeptAlpha;
}

void wqEmitKeptAmbient() {
    Cmd(gKeptAmbient >> 24, gKeptAmbient);
    Cmd(gKeptAlpha >> 24, gKeptAlpha);
}

// Values other than 0 and 1 are stored but emit nothing; the material code later treats any
// non-zero mode as fog on.
void wqSetFogMode(int32_t mode) {
    gFog.mode = mode;
    if (mode == 1) {
        FogSet();
        Cmd(0x1F, 1);
    } else if (mode == 0) {
        Cmd(0x1F, 0);
    }
}

int32_t wqGetFogMode() {
    return gFog.mode;
}

// Emits the fog words even while fog is off, as the enable is a separate command.
void wqSetFogColour(float r, float g, float b) {
    Set3(gFog.colour, r, g, b);
    FogSet();
}

void wqSetFogRange(float nearZ, float farZ) {
    gFog.nearZ = nearZ;
    gFog.farZ = farZ;
    FogSet();
}

// Switches fog in the list without touching the stored mode, so a material that turns fog off does
// not lose the setting.
void wqApplyFog(int on) {
    if (on != 0) {
        FogSet();
        Cmd(0x1F, 1);
    } else {
        Cmd(0x1F, 0);
    }
}
