#pragma once
// PersonAppearance: the head of one person (player, staff, referee or any other person of the
// game) loaded from the appearance archives and built: the face and hair models found in their
// images, their textures registered and laid out in one-entry texture tables, the hair given
// the large palette slot of the person's tone, and an optional head variant (a small model
// with its own texture), and the program-side directories of the appearance archives.
// Module of the 3D presentation; it uses the file layer, the texture manager, the palette
// slots, the face manager, the model reader and the season data's edit players.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureManager.h"

class FileBase;

// The program's directory of appearance archive 35, 36, 37, 40, 41, 44, 47 or 52 or uniform
// archive 39, 45, 53, 54 or 56 (a pack header with its member offsets inline), one value per
// member, and the member count; none for other ids.
const void* AppearanceArchiveHeader(int32_t fileId);
const uint32_t* AppearanceArchiveValues(int32_t fileId);
uint32_t AppearanceArchiveMembers(int32_t fileId);

struct PersonAppearanceRequest {
    int32_t kind = 0;
    int32_t id = 0;
    void* inflateDest = nullptr;
    void* fileBuffer = nullptr;
    void* headVariantBuffer = nullptr;
    int32_t inflateSize = 0;
    int32_t value0 = 0;
    int32_t value1 = 0;
    FileBase* parent = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(PersonAppearanceRequest) == 36);

class PersonAppearance {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFaceImageBytes = 46080;
    static constexpr uint32_t kLoadFlagSecondQueue = 16;
    static constexpr int32_t kEditOwn = 0xffff;

    // File objects are made on the heap current at construction.
    PersonAppearance();
    virtual ~PersonAppearance();

    // Records the request and starts its loads; the file object of the main load (0 for the
    // face-image players, who load nothing). 0 without a new load while a main file exists.
    FileBase* Request(const PersonAppearanceRequest& request);
    // 1 once the person is built, 0 while files are loading; builds once.
    int32_t Build();
    void Release();
    uint32_t GetLoadFlags() const { return secondQueue_ != 0 ? kLoadFlagSecondQueue : 0; }
    void SetSecondQueue(int32_t on) { secondQueue_ = on != 0 ? 1 : 0; }
    // The player whose appearance a kind-2 staff id is shown with, 0 for none.
    static int32_t RemapStaffId(int32_t id);
    // The head-variant table of kind 2 (679 entries), 3 (306) or 16 (238): one archive-36
    // member per person, 255 for none. Every person has none until a table is given.
    static void SetHeadVariantTable(int32_t kind, const uint8_t* table, uint32_t entries);

    // What the request chose: the archive and member of the main load (-1 none), the
    // head-variant member (-1 none).
    int32_t MainFileId() const { return mainFileId_; }
    int32_t MainMember() const { return mainMember_; }
    int32_t HeadVariantMember() const { return headVariantMember_; }
    int32_t IsEditPlayer() const { return editPath_; }
    int32_t IsFaceImagePlayer() const { return faceImagePath_; }

    // The built head; none before Build reports 1.
    const void* FaceModel() const { return faceModel_; }
    const void* HairModel() const { return hairModel_; }
    const void* HeadVariantModel() const { return headVariantModel_; }
    const TextureTable* FaceTextures() const { return faceTable_; }
    const TextureTable* HairTextures() const { return hairTable_; }
    const TextureTable* HeadVariantTextures() const { return headVariantTable_; }
    float HeadWidth() const { return headWidth_; }
    int32_t ShadeIndex() const { return shade_; }
    int32_t ToneIndex() const { return tone_; }
    int32_t IsBuilt() const { return built_; }

  private:
    struct Piece {
        Texture texture;
        TextureTable* table = nullptr;
        int32_t id = -1;
    };
    FileBase* LoadMember(FileBase* parent, int32_t fileId, int32_t member, void* buffer);
    void RequestPlayer();
    void RequestHeadVariant(int32_t member);
    bool BuildPiece(Piece& piece, const void** model, void* modelImage, uint32_t modelSize,
                    const void* image, uint32_t imageSize, int32_t a, uint8_t* block);
    bool BuildFromPacks(const uint8_t* facePack, uint32_t faceSize, const uint8_t* hairPack,
                        uint32_t hairSize);
    void BuildHeadVariant();
    bool ToneApplies() const;
    void ReleasePiece(Piece& piece);

    FileBase* faceResourceFile_ = nullptr;
    FileBase* mainFile_ = nullptr;
    FileBase* editFaceFile_ = nullptr;
    FileBase* headVariantFile_ = nullptr;
    PersonAppearanceRequest request_;
    alignas(16) uint8_t faceBlock_[172] = {};
    alignas(16) uint8_t hairBlock_[172] = {};
    alignas(16) uint8_t headVariantBlock_[172] = {};
    Piece face_;
    Piece hair_;
    Piece headVariant_;
    CHeap* heap_ = nullptr;
    int32_t built_ = 0;
    int32_t inflated_ = 0;
    int32_t headVariantWanted_ = 0;
    const void* faceModel_ = nullptr;
    const void* hairModel_ = nullptr;
    const void* headVariantModel_ = nullptr;
    const TextureTable* faceTable_ = nullptr;
    const TextureTable* hairTable_ = nullptr;
    const TextureTable* headVariantTable_ = nullptr;
    float headWidth_ = 1.0f;
    int32_t shade_ = 0;
    int32_t tone_ = 0;
    int32_t editPath_ = 0;
    int32_t faceImagePath_ = 0;
    int32_t faceFileRequested_ = 0;
    int32_t secondQueue_ = 0;
    int32_t mainFileId_ = -1;
    int32_t mainMember_ = -1;
    int32_t headVariantMember_ = -1;
};
