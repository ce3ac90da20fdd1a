#pragma once
// HumanModel: the shared store behind the 3D persons of a scene (both sides and the referee of
// a match, or the one person of an edit screen or photo): it loads the number sheets, the
// player model data, the uniforms, the emblems and the sponsor logos into its work area step
// by step, builds the chunk table, the textures and the texture tables from them, and then
// describes any of its persons as a part set. It never draws. The chronicle photo also keeps
// the pose of the player it shows on it.
// Module of the 3D presentation; it uses the file layer, the texture manager, the palette
// slots, the club emblem images, the kit choice and the season data's club records.
#include <cstdint>
#include <initializer_list>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanParts.h"
#include "standard/sys/TextureManager.h"

class FileBase;
class TeamEmblemTextureL;
struct PlayerMaster;

// The kit choice of two appearance records: kit of side A and B (0/1), keeper choice of side
// A and B (0-5), referee uniform (0-3). Without side B: kit 0, keeper choice 2 for a licensed
// side A, else 0.
void KitClashResolver(int32_t result[5], const TeamAppearance* a, const TeamAppearance* b);
// The neutral goalkeeper outfit n (0-3; others read as 0).
const OutfitBlock& DefaultOutfitColours(int32_t n);

class HumanModel {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kWorkBytes = 1275904;
    static constexpr uint32_t kNumberSlotBytes = 2304;
    static constexpr uint32_t kNumberSheetBytes = 262144;
    // Work-area slots, in the order Setup cuts them.
    enum Slot : int32_t {
        kNumbers = 0,  // 36 number textures
        kModelData = 36,
        kSheetA,
        kSheetB,
        kUniformA,  // shirt, shorts, socks
        kUniformB = kUniformA + 3,
        kKeeperA = kUniformB + 3,
        kKeeperB,
        kReferee,
        kSponsorA,
        kSponsorB,
        kSlotCount
    };

    // Loads and file objects are made on `heap` (null: the current heap).
    explicit HumanModel(CHeap* heap = nullptr);
    virtual ~HumanModel();

    void Setup(const HumanDescription* description);
    // 36 shirt numbers, then at byte 36 the guest address of a 512 KiB sheet buffer.
    void SetShirtNumbers(const uint8_t* numbers);
    int32_t ReleaseNumberBuffer();
    // Runs the current state's handler once; 1 in state 15.
    int32_t StepLoad();
    int32_t Update(int32_t side, int32_t slot, HumanPartSet* partSet, int32_t isCaptain,
                   int32_t isKeeper, int32_t shadeIndex, int32_t skinTone);
    void Release();
    // Points a work slot elsewhere before Setup cuts the area.
    void SetWorkSlot(int32_t slot, uint8_t* at);
    uint8_t* WorkSlot(int32_t slot) const;

    int32_t State() const { return state_; }
    int32_t ColdSeason() const { return coldSeason_; }
    int32_t Kit(int32_t side) const { return kit_[side & 1]; }
    int32_t KeeperChoice(int32_t side) const { return keeper_[side & 1]; }
    int32_t Licensed(int32_t side) const { return licensed_[side & 1]; }
    const TeamAppearance& Appearance(int32_t side) const { return appearance_[side & 1]; }
    const HumanPartTables& Tables() const { return tables_; }
    void SetEmblemFlag(int32_t on) { emblemFlag_ = on != 0 ? 1 : 0; }
    // Uniform editor: colour `i` of kit 0's outfield shirt (part 0, i 0-2), shorts (1, 0-2) or
    // socks (2, 0-1) of a side, clamped to 83; the side is then edited and its colour ramps
    // are rebuilt. Number colour i (0-2) of both of kit 0's outfits, with the number colours.
    void SetUniformColour(int32_t side, int32_t part, int32_t i, int32_t value);
    void SetNumberColour(int32_t side, int32_t i, int32_t value);
    // Part style 1 (which 0), part style 2 (1) or the body style (2) of both of kit 0's outfits.
    void SetPartStyle(int32_t side, int32_t which, int32_t value);
    // Kit style word 1 or 2 of kit 0; after word 2 the shorts tables still missing are made.
    void SetKitStyle(int32_t side, int32_t word, int32_t value);
    // The side's shirt (part 0), shorts (1) or socks (2) texture replaced by a registered
    // texture of the caller: the side becomes edited and its colour ramps are rebuilt.
    void ReplaceUniformTexture(int32_t side, int32_t part, int32_t textureId);
    // The number texture of every slot of the side, then the number colours.
    void ReplaceNumberTexture(int32_t side, int32_t textureId);
    // The table C[n] for n 1-8, else C[0]; the motion.
    uint32_t HeadTable(int32_t n) const { return tables_.common[n >= 1 && n <= 8 ? n : 0]; }
    uint32_t Motion() const { return tables_.motion; }

    // The chronicle photo's human: the club it shows and the player it is posed as.
    int32_t Club() const { return club_[0]; }
    int32_t IsSetUp() const { return setUp_; }
    void Reset() { posedPlayer_ = -1; }
    void Pose(const PlayerMaster* master, int32_t flag);
    int32_t IsShown() const { return setUp_ != 0 && posedPlayer_ >= 0 ? 1 : 0; }
    int32_t PosedPlayer() const { return posedPlayer_; }
    int32_t PoseFlag() const { return poseFlag_; }
    void SetNumberTexture(int32_t id) { numberTexture_ = id; }
    int32_t NumberTexture() const { return numberTexture_; }

  private:
    bool Wanted(int32_t side) const { return outfield_[side] != 0 || keeperWanted_[side] != 0; }
    void CutWorkArea();
    FileBase* LoadMember(int32_t fileId, int32_t member, uint8_t* into);
    void StartSheets();
    bool CopyNumbers();
    void ChooseUniforms();
    bool UniformsLoaded() const;
    void StartEmblems();
    bool EmblemsLoaded();
    void StartSponsors();
    void Build();
    // The palettes of the build: skin and default uniform palettes, kit colours, number
    // colours and the edited uniforms' colour ramps.
    void BuildPalettes(uint8_t* palettes, uint32_t size);
    void BuildNumberColours(uint8_t* palettes, uint32_t size);
    void BuildColourRamps(uint8_t* palettes, uint32_t size);
    int32_t Register(Texture& texture, const uint8_t* image, uint32_t size);
    int32_t RegisterPackImage(Texture& texture, const uint8_t* pack, uint32_t size, uint32_t i);
    uint32_t Table(uint32_t& word, std::initializer_list<int32_t> ids);
    void ReleaseFiles();

    CHeap* heap_ = nullptr;
    uint8_t* work_ = nullptr;
    uint8_t* slots_[kSlotCount] = {};
    FileBase* modelFile_ = nullptr;
    FileBase* sheet_[2] = {};
    FileBase* shirt_[2][3] = {};  // edited: shirt, shorts, socks; licensed: [0]
    FileBase* keeperFile_[2] = {};
    FileBase* refereeFile_ = nullptr;
    FileBase* sponsor_[2] = {};
    Texture uniformTextures_[12];  // [side][keeper 0 / outfield 1][part]
    Texture refereeTextures_[3];
    Texture baseTextures_[8];
    Texture numberTextures_[36];
    Texture sponsorTextures_[2];
    TeamEmblemTextureL* emblems_[2] = {};
    int32_t emblemLoading_[2] = {};
    int32_t baseIds_[8] = {};
    int32_t uniformIds_[12] = {};
    int32_t refereeIds_[3] = {};
    int32_t numberIds_[36] = {};
    int32_t sponsorIds_[2] = {};
    HumanPartTables tables_ = {};
    uint8_t* tableMemory_ = nullptr;
    alignas(16) uint8_t scratch_[1024] = {};
    uint8_t* palettes_ = nullptr;
    uint32_t paletteSize_ = 0;
    uint32_t tableUsed_ = 0;
    TeamAppearance appearance_[3] = {};
    int32_t club_[2] = {};
    int32_t outfield_[2] = {1, 1};
    int32_t keeperWanted_[2] = {1, 1};
    int32_t refereeWanted_ = 1;
    uint8_t numbers_[2][18] = {};
    int32_t numbersLater_ = 0;
    int32_t numbersGiven_ = 0;
    int32_t useKitChoice_ = 1;
    int32_t emblemFlag_ = 1;
    int32_t coldSeason_ = 0;
    int32_t state_ = 0;
    int32_t kit_[2] = {};
    int32_t keeper_[2] = {};
    int32_t referee_ = 0;
    int32_t licensed_[2] = {1, 1};
    int32_t setUp_ = 0;
    int32_t cutPending_ = 0;
    int32_t posedPlayer_ = -1;
    int32_t poseFlag_ = 0;
    int32_t numberTexture_ = -1;
};
