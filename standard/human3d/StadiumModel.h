#pragma once
// StadiumModel: the stadium layout of a match, chosen from the stadium kind, its facility and
// its roof: which model-set parts, textures and motions the stadium draws, the crowd levels
// and values of both sides, the fill of the stands, the big-crowd flags, the advertising
// boards and the pitch member; and the 76-word draw description of the 3D stadium filled from
// the model set's part pairs and tables.
// Module of the 3D presentation.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "standard/human3d/Stadium.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ResourceSet.h"

class CHeap;
class FileBase;
struct TextureTable;

// The program's directory of a stadium archive (files 28, 60, 50 and 51): a pack header with
// its member offsets inline, then one Adler-32 per member; null for any other id.
const void* StadiumArchiveHeader(int32_t fileId);
const uint32_t* StadiumArchiveValues(int32_t fileId);
uint32_t StadiumArchiveMembers(int32_t fileId);

// The stadium record fields the layout reads (the scene scripts build it).
struct StadiumRecord {
    int32_t kind;  // 1 and 2 keep T4
    uint8_t reserved4[20];
    int32_t roof1;
    int32_t roof2;  // 1: full roof
    int32_t facility;
    uint32_t neutral;  // guest address of a record whose word at +12 is the neutral attendance
    uint8_t reserved40[8];
    int32_t attendance[3];  // +48 fill only, +52 home stand, +56 away stand
    int32_t homeSupporters;
    int32_t awaySupporters;
    uint8_t reserved68[4];
    uint8_t advertising;  // 0: the fixed board set
    uint8_t reserved73[3];
    int32_t sponsor;
    int32_t sponsors[6];
};
static_assert(sizeof(StadiumRecord) == 104);

struct StadiumDescription {
    const StadiumRecord* record = nullptr;
    int32_t homeClub = 0;
    int32_t awayClub = 0;
};

class StadiumModel {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSetParts = 31;
    static constexpr int32_t kRows = 33;
    static constexpr int32_t kCrowdTables = 14;

    // A model-set part: its object and texture table.
    struct Pair {
        const WqObject* object = nullptr;
        const TextureTable* table = nullptr;
    };
    // What the load builds, handed to the description: the model set's parts and motions,
    // the two pitch sets, and the tables.
    struct Sets {
        Pair parts[kSetParts];
        const WqMotion* motions[6] = {};
        Pair pitch[2];
        const TextureTable* crowd[kCrowdTables] = {};
        const TextureTable* emblem[2][3] = {};
        const TextureTable* sideA[2] = {};
        const TextureTable* sideB[2] = {};
        const TextureTable* ground = nullptr;
        const TextureTable* board = nullptr;
    };

    static constexpr int32_t kSetTextures = 80;
    static constexpr uint32_t kStadiumBufferBytes = 878592;
    static constexpr uint32_t kPitchBufferBytes = 312136;
    static constexpr uint32_t kBoardBytes = 1584;
    static constexpr uint32_t kPartTableBytes = 16000;
    static constexpr uint32_t kPitchTableBytes = 500;
    static constexpr int32_t kReady = 18;

    explicit StadiumModel(CHeap* heap = nullptr);
    // Does not release: the owner calls Release first.
    virtual ~StadiumModel() = default;
    StadiumModel(const StadiumModel&) = delete;
    StadiumModel& operator=(const StadiumModel&) = delete;

    void Setup(const StadiumDescription* d);
    void SetSets(const Sets& sets) { sets_ = sets; }
    // One state of the load machine; 1 once ready.
    int32_t Step();
    int32_t State() const { return state_; }
    // Drops what the load built (after the GE has finished) and goes back to state 0.
    void Release();
    const Sets& Built() const { return sets_; }
    // The slots of the crowd colouring: per block 0 empty, 1 home, 2 away.
    int32_t Block(int32_t k) const { return k >= 0 && k < 12 ? blocks_[k] : 0; }
    void FillDrawDescription(StadiumDrawDescription* out) const;

    // The layout row of a roof kind and facility (clamped into 0-32).
    static int32_t LayoutRow(int32_t roofKind, int32_t facility);
    static int32_t RoofKind(int32_t roof1, int32_t roof2);
    // The four board entries: sponsor ids of the record (mode non-zero) or the fixed set 0-3;
    // `sponsorBoards` tells which archive they come from.
    void BoardEntries(int32_t out[4], bool* sponsorBoards) const;
    // The home club's row of the club ground table: its pitch pattern, the pitch member
    // 5 x roof kind + pattern (a pattern of 5 or more reads as 0), and the flag that draws the
    // second pitch set.
    struct GroundRow {
        int32_t pattern;
        int32_t flag;
    };
    static GroundRow ClubGround(int32_t clubNumber);
    int32_t PitchMember() const;
    // Starts the load of member `member` of a stadium archive into `buffer` (null: a buffer
    // from `heap`); null, logged once, for an archive without a directory or a member past it.
    static FileBase* LoadMember(int32_t fileId, int32_t member, void* buffer, CHeap* heap);

    // The goal model: the image of the part the stadium draws as the goals' nets (part 1,
    // description words 64 and 65, at both ends), with its size; null before the load. Its net
    // mesh is what the goal net moves, so both goals show the one net.
    static constexpr int32_t kGoalPart = 1;
    void* GoalModel(uint32_t* size) const;

    int32_t Row() const { return row_; }
    int32_t PartIndex(int32_t k) const { return partMap_[k]; }
    int32_t TextureIndex(int32_t i) const { return textures_[i]; }
    int32_t MotionIndex(int32_t i) const { return motions_[i]; }
    int32_t StadiumDataEntry() const { return dataEntry_; }
    int32_t KindValue() const { return kindValue_; }
    int32_t Capacity() const { return capacity_; }
    int32_t CrowdLevel(int32_t side) const { return crowdLevel_[side & 1]; }
    int32_t CrowdValue(int32_t side) const { return crowdValue_[side & 1]; }
    int32_t FillIndex() const { return fillIndex_; }
    int32_t BigCrowd(int32_t side) const { return bigCrowd_[side & 1]; }

  private:
    Pair Part(int32_t k) const;
    // The registered texture of model-set index i (T0-T8), -1 while there is none.
    int32_t SetTexture(int32_t t) const;
    TextureTable* NewTable(std::initializer_list<int32_t> ids);
    bool OpenModelSet();
    bool OpenPitchSets();
    bool StartBoards();
    bool ColourCrowd();
    bool AllocateBuffers();

    CHeap* heap_ = nullptr;
    int32_t state_ = 0;
    FileBase* dataFile_ = nullptr;
    FileBase* pitchFile_ = nullptr;
    FileBase* boardFile_[4] = {};
    uint8_t* stadiumBuffer_ = nullptr;
    uint8_t* pitchBuffer_ = nullptr;
    uint8_t* boardBuffer_ = nullptr;
    uint8_t* partTableMemory_ = nullptr;
    uint8_t* smallTableMemory_ = nullptr;
    uint32_t smallTableUsed_ = 0;
    Texture setTextures_[kSetTextures];
    int32_t setTextureCount_ = 0;
    Texture pitchTextures_[2][3];
    Texture boardTextures_[4];
    ResourceSetModel setPairs_[kSetParts] = {};
    uint8_t* setEntries_[kSetParts] = {};
    uint32_t setEntrySizes_[kSetParts] = {};
    ResourceSetModel pitchPairs_[2] = {};
    const void* setMotions_[6] = {};
    TeamEmblemTextureL emblems_[2];
    int32_t blocks_[12] = {};
    int32_t emblemWait_[2] = {};

    const StadiumRecord* record_ = nullptr;
    int32_t homeClub_ = 0;
    int32_t awayClub_ = 0;
    int32_t partMap_[kSetParts];
    int32_t textures_[9];
    int32_t motions_[6];
    int32_t dataEntry_ = 0;
    int32_t row_ = 0;
    int32_t roofKind_ = 0;
    int32_t kindValue_ = 2;
    int32_t capacity_ = 0;
    int32_t crowdLevel_[2] = {18, 18};
    int32_t crowdValue_[2] = {11, 11};
    int32_t fillIndex_ = 15;
    int32_t bigCrowd_[2] = {};
    int32_t setUp_ = 0;
    Sets sets_;
};
static_assert(offsetof(StadiumRecord, roof1) == 24);
static_assert(offsetof(StadiumRecord, facility) == 32);
static_assert(offsetof(StadiumRecord, attendance) == 48);
static_assert(offsetof(StadiumRecord, homeSupporters) == 60);
static_assert(offsetof(StadiumRecord, advertising) == 72);
static_assert(offsetof(StadiumRecord, sponsors) == 80);
