#pragma once
// The run-time pieces of a layout that every instance and screen shares: name hashes, key
// tracks evaluated at a frame, the picture entry (blended toward the next picture), the item
// lookups by id and by name, and the shared part-name tables.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

// h = h * 137 + c over the name's signed bytes (32-bit unsigned), and the key h mod 9871.
uint32_t QlvNameHashValue(const char* name);
uint32_t QlvNameHash(const char* name);

// One key of a track (16 bytes): interpolation 0 constant, 1 linear, 2 Hermite; the value is a
// float, an int32 or an 0xAARRGGBB colour by the track's kind; tangents of the segment it starts.
struct QlvKey {
    uint16_t interpolation;
    int16_t frame;
    union {
        float f;
        int32_t i;
        uint32_t colour;
    } value;
    float tangentStart;
    float tangentEnd;
};
static_assert(sizeof(QlvKey) == 16);

// Track kinds.
constexpr uint8_t kQlvTrackFloat = 0;
constexpr uint8_t kQlvTrackInt = 1;
constexpr uint8_t kQlvTrackColour = 2;
constexpr uint8_t kQlvTrackFloatB = 3;

// The value of a track at a frame: one float (float and integer kinds; the integer kind is
// truncated toward zero) or four colour channels (0..255). False when the keys hold no pair
// around the frame (keys out of order) or there are none: the track then does nothing.
bool QlvEvaluateKeys(const QlvKey* keys, int32_t count, uint8_t kind, float frame, float* out);

// A picture entry of a picture record (24 bytes).
struct QlvPictureEntry {
    uint32_t number;
    uint16_t textureSlot;
    uint16_t pad;
    float coords[4];  // left, top, right, bottom
};
static_assert(sizeof(QlvPictureEntry) == 24);

// The entry numbered floor(picture) with its coordinates blended toward entry n + 1 by the
// fraction when that entry exists. False (no texture) for a negative picture or no entry n.
bool QlvPickPicture(const QlvPictureEntry* entries, int32_t count, float picture, float* coords,
                    uint16_t* textureSlot);

// A layout's item list: 28-byte records starting with {name pointer, id} words.
struct QlvItemList {
    const uint8_t* items;
    int32_t count;
};

class CHeap;
class DrawObjectQlvBase;
class QlvTextureSet;

class QlvLayout {
  public:
    // The instance of the item with the name or id (none when the list lacks it).
    static DrawObjectQlvBase* InstantiateItemByName(const QlvItemList& list, const char* name,
                                                    const QlvTextureSet* set, CHeap* heap);
    static DrawObjectQlvBase* InstantiateItemById(const QlvItemList& list, int32_t id,
                                                  const QlvTextureSet* set, CHeap* heap);
    static const uint8_t* FindItemById(const QlvItemList& list, int32_t id);
    static const uint8_t* FindItemByName(const QlvItemList& list, const char* name);
    // The {records, count} pair of the sixth and seventh words of an item.
    static QlvItemList GetSubList(const uint8_t* item);
    // In the item's sub-list of 20-byte {object, id, ...} records: the object of the first with
    // the id (a relocated pointer), else none.
    static const uint8_t* FindSubObjectById(const uint8_t* item, int32_t id);
};

// "pos_gk", "pos_df", "pos_mf", "pos_fw", "pos_sc", "pos_m" for 0..5; none outside.
const char* PositionIconPartName(int32_t n);
// 6, 3, 2, 1, 5, 4 for 0..5; 6 from 6 on.
int32_t PositionIconAnimId(int32_t n);
// Formation n (0..7, larger gives 7) as "3_4_3_L".. or, small, "..._S".
const char* FormationPartName(int32_t n, bool small);
