/*
 * Evaluates key tracks and picture numbers, hashes names and searches the records of a relocated
 * layout image. The functions keep no state of their own. QlvPart runs each channel through
 * QlvEvaluateKeys, then picks its texture entry with QlvPickPicture when it writes its sprite. The
 * record searches are linear, the first match wins, and they return pointers into the image
 * itself, which must therefore stay loaded while a result is in use.
 */
#include "standard/ui/QlvRuntime.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"

#include "standard/core/ByteOrder.h"

namespace {

constexpr uint32_t kItemRecord = 28;
constexpr uint32_t kSubRecord = 20;

const uint8_t* Pointer(uint32_t address) {
    return address != 0 ? static_cast<const uint8_t*>(guest::toHost(address)) : nullptr;
}

// Mode 0 holds a until the end key's frame and gives b exactly there. Mode 2 is a cubic that meets
// a at t = 0 and b at t = 1; its tangents are slopes per frame, hence the factor delta. With a =
// 0, b = 10, flat tangents and t = 0.25 it gives 1.5625, where mode 1 gives 2.5. An unknown mode
// gives 0.
float Interpolate(uint16_t mode, float a, float b, float t, float delta, float m0, float m1,
                  bool beforeEnd) {
    switch (mode) {
        case 0:
            return beforeEnd ? a : b;
        case 1:
            return a + t * (b - a);
        case 2:
            return a + t * (delta * m0 + t * (3 * (b - a) - delta * (2 * m0 + m1) +
                                              t * (-2 * (b - a) + delta * (m0 + m1))));
        default:
            return 0;
    }
}

// Reorders to red, green, blue, alpha, the order the colour setters take: 0x80FF4000 gives 255,
// 64, 0, 128.
void Channels(uint32_t argb, float* out4) {
    out4[0] = static_cast<float>((argb >> 16) & 0xFF);
    out4[1] = static_cast<float>((argb >> 8) & 0xFF);
    out4[2] = static_cast<float>(argb & 0xFF);
    out4[3] = static_cast<float>(argb >> 24);
}

float Scalar(const QlvKey& k, uint8_t kind) {
    return kind == kQlvTrackInt ? static_cast<float>(k.value.i) : k.value.f;
}

void KeyValue(const QlvKey& k, uint8_t kind, float* out) {
    if (kind == kQlvTrackColour) {
        Channels(k.value.colour, out);
    } else if (kind == kQlvTrackInt) {
        out[0] = static_cast<float>(k.value.i);
    } else {
        out[0] = k.value.f;
    }
}

const char* const kPositionIcons[6] = {"pos_gk", "pos_df", "pos_mf", "pos_fw", "pos_sc", "pos_m"};
const int32_t kPositionAnims[6] = {6, 3, 2, 1, 5, 4};
const char* const kFormationsL[8] = {"3_4_3_L", "3_5_2_L", "3_6_1_L", "4_3_3_L",
                                     "4_4_2_L", "4_5_1_L", "5_3_2_L", "5_4_1_L"};
const char* const kFormationsS[8] = {"3_4_3_S", "3_5_2_S", "3_6_1_S", "4_3_3_S",
                                     "4_4_2_S", "4_5_1_S", "5_3_2_S", "5_4_1_S"};

}  // namespace

// Bytes count as signed, so 0xE9 adds -23 modulo 2^32; an unsigned char would change the keys of
// names outside ASCII. "ab" gives 97 * 137 + 98 = 13387, and QlvNameHash reduces that to 3516. A
// null name gives 0.
uint32_t QlvNameHashValue(const char* name) {
    uint32_t h = 0;
    for (const char* c = name; c != nullptr && *c != 0; ++c) {
        h = h * 137u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    }
    return h;
}

uint32_t QlvNameHash(const char* name) {
    return QlvNameHashValue(name) % 9871u;
}

bool QlvEvaluateKeys(const QlvKey* keys, int32_t count, uint8_t kind, float frame, float* out) {
    if (keys == nullptr || count <= 0) {
        return false;
    }
    // Frames outside the track hold the first or last key, which also covers a track with a single
    // key.
    if (frame <= keys[0].frame) {
        KeyValue(keys[0], kind, out);
    } else if (frame >= keys[count - 1].frame) {
        KeyValue(keys[count - 1], kind, out);
    } else {
        int32_t i = 0;
        // The start key lies strictly before the frame and the end key at or after it, so delta is
        // positive and the division below can't be by zero. With keys at 0, 10 and 30, frame 15
        // takes the second segment: delta 20, t 0.25. A frame exactly on a key uses the segment
        // that ends there.
        while (i + 1 < count && !(keys[i].frame < frame && frame <= keys[i + 1].frame)) {
            ++i;
        }
        if (i + 1 >= count) {
            return false;
        }
        const QlvKey& k0 = keys[i];
        const QlvKey& k1 = keys[i + 1];
        const float delta = static_cast<float>(k1.frame - k0.frame);
        const float t = (frame - k0.frame) / delta;
        const bool beforeEnd = frame < k1.frame;
        if (kind == kQlvTrackColour) {
            float a[4];
            float b[4];
            Channels(k0.value.colour, a);
            Channels(k1.value.colour, b);
            for (int32_t c = 0; c < 4; ++c) {
                out[c] = Interpolate(k0.interpolation, a[c], b[c], t, delta, k0.tangentStart,
                                     k0.tangentEnd, beforeEnd);
            }
        } else {
            out[0] = Interpolate(k0.interpolation, Scalar(k0, kind), Scalar(k1, kind), t, delta,
                                 k0.tangentStart, k0.tangentEnd, beforeEnd);
        }
    }
    // Truncates after interpolating, so 2.9 gives 2 and -2.9 gives -2.
    if (kind == kQlvTrackInt) {
        out[0] = std::trunc(out[0]);
    }
    return true;
}

// Entries are matched by their number, not their index, so they need no order. Picture 2.25 takes
// entry 2 and moves its coordinates a quarter of the way to entry 3; the texture slot stays that
// of entry 2. On false the outputs are left unwritten, so callers must test the result first.
bool QlvPickPicture(const QlvPictureEntry* entries, int32_t count, float picture, float* coords,
                    uint16_t* textureSlot) {
    if (picture < 0 || entries == nullptr) {
        return false;
    }
    const float whole = std::floor(picture);
    const float fraction = picture - whole;
    const uint32_t n = static_cast<uint32_t>(whole);
    const QlvPictureEntry* base = nullptr;
    const QlvPictureEntry* next = nullptr;
    for (int32_t i = 0; i < count && base == nullptr; ++i) {
        if (entries[i].number == n) {
            base = &entries[i];
        }
    }
    if (base == nullptr) {
        return false;
    }
    if (fraction > 0) {
        for (int32_t i = 0; i < count && next == nullptr; ++i) {
            if (entries[i].number == n + 1) {
                next = &entries[i];
            }
        }
    }
    for (int32_t c = 0; c < 4; ++c) {
        coords[c] = next != nullptr
                        ? base->coords[c] + (next->coords[c] - base->coords[c]) * fraction
                        : base->coords[c];
    }
    *textureSlot = base->textureSlot;
    return true;
}

const uint8_t* QlvLayout::FindItemById(const QlvItemList& list, int32_t id) {
    for (int32_t i = 0; list.items != nullptr && i < list.count; ++i) {
        const uint8_t* item = list.items + kItemRecord * i;
        if (static_cast<int32_t>(LeU32(item, 4)) == id) {
            return item;
        }
    }
    return nullptr;
}

const uint8_t* QlvLayout::FindItemByName(const QlvItemList& list, const char* name) {
    for (int32_t i = 0; list.items != nullptr && name != nullptr && i < list.count; ++i) {
        const uint8_t* item = list.items + kItemRecord * i;
        const char* itemName = reinterpret_cast<const char*>(Pointer(LeU32(item, 0)));
        // An item whose name address is 0 has no name and is passed over.
        if (itemName != nullptr && std::strcmp(itemName, name) == 0) {
            return item;
        }
    }
    return nullptr;
}

QlvItemList QlvLayout::GetSubList(const uint8_t* item) {
    if (item == nullptr) {
        return {nullptr, 0};
    }
    // A zero address becomes null items, which the searches treat as an empty list whatever the
    // count says.
    return {Pointer(LeU32(item, 20)), static_cast<int32_t>(LeU32(item, 24))};
}

const uint8_t* QlvLayout::FindSubObjectById(const uint8_t* item, int32_t id) {
    const QlvItemList sub = GetSubList(item);
    for (int32_t i = 0; sub.items != nullptr && i < sub.count; ++i) {
        const uint8_t* record = sub.items + kSubRecord * i;
        if (static_cast<int32_t>(LeU32(record, 4)) == id) {
            // A record with a zero object address gives null, which callers can't tell from an id
            // that isn't there.
            return Pointer(LeU32(record, 0));
        }
    }
    return nullptr;
}

const char* PositionIconPartName(int32_t n) {
    return n >= 0 && n < 6 ? kPositionIcons[n] : nullptr;
}

// An index outside 0..5, negative ones included, gives 6, the same id as index 0.
int32_t PositionIconAnimId(int32_t n) {
    return n >= 0 && n < 6 ? kPositionAnims[n] : 6;
}

// Clamped at both ends, so unlike PositionIconPartName it doesn't return null: -1 gives the first
// formation.
const char* FormationPartName(int32_t n, bool small) {
    const int32_t i = n < 0 ? 0 : (n > 7 ? 7 : n);
    return small ? kFormationsS[i] : kFormationsL[i];
}
