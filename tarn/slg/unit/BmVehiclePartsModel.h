#pragma once
// A vehicle drawn from separate parts: the parts model turns a parts record (or a vehicle's
// resource block) into model and pack files in the resource server, waits for them, drops the
// files that fail, unpacks each part's colour (texture and palette chunks) from its pack, and
// builds the textures that carry the chosen colour and sticker. Colours unpacked from one pack
// position are shared by every parts model through one cache.
#include <cstdint>

class SvClut;
class SvModelObject;
class KdMlxResource;
class SvObject;
class SvTexture;
struct SvChunkHeader;

// The seven numbers of a parts record, in this order.
struct BmVehiclePartsRecord {
    int16_t sticker, body, turret, armor, shoulder, backpack, colour;
};
// The default record: no sticker, body 0, turret 100, no armor, shoulder or backpack, colour 52.
constexpr BmVehiclePartsRecord kBmDefaultPartsRecord = {0, 0, 100, 19, 31, 41, 52};

// Part numbers (0 absent) of a record: body, turret, armor, shoulder, backpack, colour,
// sticker.
void BmVehiclePartsNumbers(const BmVehiclePartsRecord& record, uint8_t out[7]);
// The part-number table rows: the entry of `index` in row 0 body .. 5 colour (0 outside).
int32_t BmVehiclePartsTableEntry(int32_t row, int32_t index);
int32_t BmVehiclePartsTableSize(int32_t row);

// The chunks of a pack's chain that colour index `c` selects: the last texture position (0, 7
// or 10) at or before c, and chunk c as palette when c is not a texture position. The walk
// ends at "EOFC", and also at a chunk that does not advance or does not lie within the root's
// data. Positions -1 and null chunks for what the chain does not hold.
struct BmPackSelection {
    int32_t texturePos = -1;
    int32_t palettePos = -1;
    const SvChunkHeader* texture = nullptr;
    const SvChunkHeader* palette = nullptr;
};
BmPackSelection BmSelectPackChunks(const void* pack, uint32_t packSize, int32_t c);

class BmVehiclePartsModel {
  public:
    static constexpr int32_t kSlots = 13;
    static constexpr int32_t kMaxBuiltTextures = 8;

    BmVehiclePartsModel() = default;
    ~BmVehiclePartsModel();
    BmVehiclePartsModel(const BmVehiclePartsModel&) = delete;
    BmVehiclePartsModel& operator=(const BmVehiclePartsModel&) = delete;

    void LoadFromPartsRecord(const BmVehiclePartsRecord& record);
    // `data`: the vehicle's resource block (seven 64-bit ids) or null; `mode` 0, 1 or 2.
    void LoadFromVehicleData(const uint8_t* data, int32_t mode);
    // 1 once every file is loaded (a failed one dropped) and the packs are unpacked.
    int FinishLoading();
    SvObject* GetPartResource(int32_t i) const;
    SvTexture* GetPartTexture(int32_t i) const {
        return i >= 0 && i < 7 ? partTextures[i] : nullptr;
    }
    SvClut* GetPartPalette(int32_t i) const { return i >= 0 && i < 7 ? partPalettes[i] : nullptr; }
    uint64_t GetResourceId(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? resourceIds[slot] : 0;
    }
    // A new texture sharing `texture`'s surfaces, surface `index` taken from `source`'s
    // `sourceIndex` when a source is given.
    SvTexture* ComposeTexture(SvTexture* texture, int32_t index, SvTexture* source,
                              int32_t sourceIndex);
    // The composed texture coloured by `palettes`, kept by the model; `texture` unchanged
    // without source and palettes. The model keeps at most eight: a ninth is released again and
    // `texture` answered.
    SvTexture* BuildTexture(SvTexture* texture, int32_t index, SvTexture* source,
                            int32_t sourceIndex, SvClut* palettes);
    // A drawable object of part `part` over a loaded MLX container: its `modelIndex`-th model,
    // the part's texture (else the container's texture 1) coloured by the part's palette, and
    // the sticker on the turret's (or, without a turret, the body's) surface 0.
    SvModelObject* CreatePartObject(KdMlxResource* container, int32_t part, int32_t modelIndex);
    // The same over slot `part`'s own container; null when the slot is empty.
    SvModelObject* CreatePart(int32_t part, int32_t modelIndex);
    // Unpacks part `part`'s colour index `c` from a loaded pack.
    void ExtractColour(const void* pack, uint32_t size, int32_t part, int32_t c, uint64_t packId);

    uint8_t partNumbers[7] = {};
    SvTexture* builtTextures[kMaxBuiltTextures] = {};
    int32_t builtTextureCount = 0;
    uint64_t resourceIds[kSlots] = {};
    int32_t fromPartsRecord = 0;
    SvTexture* partTextures[7] = {};
    SvClut* partPalettes[7] = {};

  private:
    void create(int32_t slot, int32_t kind, const char* format, int32_t a, int32_t b = 0);
    void dropSlot(int32_t slot, bool destroy);
};

// The colour cache's entry count (its entries live while a parts model uses them).
int32_t BmPartColourCacheCount();
