#pragma once
// GmscGraphicResource: the graphic resources of a match scene, owned by the scene scripts: the
// match human set (on the human heap, its heads on the head heap once given), the stadium model
// (on the stadium heap) and the match effect resource (on the motion and tactics heap), loaded
// in two stages and reported by stage flags; the scene data file and the cut-in request.
// Module of the match scene scripts; it uses the 3D presentation's resource holders.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/sys/RenderTarget.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqTexture.h"

class CHeap;
struct WqMotion;
class FileBase;
class MatchEffectResource;
class Texture;
struct CutInPictureBinding;
struct ScreenFanBinding;
struct ScreenPolygonBinding;

// The background decompression the application installs (its "decompress" worker): start
// returns a ticket (0: none free); a finished request reports done, with its result (bytes
// written, negative on error); release gives a finished or running request back.
struct GmscDecompressHooks {
    int32_t (*start)(void* destination, uint32_t capacity, const void* source) = nullptr;
    bool (*isDone)(int32_t ticket) = nullptr;
    void (*cancel)(int32_t ticket) = nullptr;
    int32_t (*result)(int32_t ticket) = nullptr;
    void (*release)(int32_t ticket) = nullptr;
};
void GmscSetDecompressHooks(const GmscDecompressHooks& hooks);

// The capture of a scene slot's frame that the application installs: a capture area of GE
// memory for a width, height and format (its colour and depth addresses and line width) and its
// release; the request that a scene slot draw its next frame into a target and copy it out (a
// null target takes a request back); the wait for the GE to finish the list in flight.
struct GmscCaptureHooks {
    bool (*alloc)(int32_t width, int32_t height, int32_t format, uint32_t* colour, uint32_t* depth,
                  int32_t* stride) = nullptr;
    void (*release)(uint32_t colour, uint32_t depth) = nullptr;
    bool (*request)(int32_t sceneSlot, const RenderTarget* target, const ImageCopy* copy) = nullptr;
    void (*waitDrawIdle)() = nullptr;
    // The frames presented so far: a capture ends only in a step of a later frame than the one
    // that asked for it, whoever steps the resources in between. Without it every step counts.
    uint64_t (*framesPresented)() = nullptr;
};
void GmscSetCaptureHooks(const GmscCaptureHooks& hooks);

// A capture texture: its pixels (a power-of-two box of line width x rows) with a one-entry
// texture table over them, the format word, pixel kind, picture size and colour word.
struct GmscCaptureTexture {
    uint8_t* pixels = nullptr;
    void* tableMemory = nullptr;
    WqTextureTable* table = nullptr;
    int32_t format = 32771;
    int32_t pixelKind = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t lineWidth = 0;
    uint32_t colour = 0;
};

// One of the two background image slots: a texture override pack read from the image archive
// (kind 1) or a scene pack read from file 87 (kind 2), decompressed into the slot's half of the
// image block.
struct GmscImageSlot {
    static constexpr int32_t kMaxTextures = 157;
    FileBase* file = nullptr;
    uint8_t* buffer = nullptr;
    int32_t requested = 0;
    int32_t kind = 0;
    int32_t ticket = 0;
    uint8_t cancel = 0;
    int32_t ready = 0;
    const uint8_t* entry0 = nullptr;
    uint32_t entry0Size = 0;
    const uint8_t* entry1 = nullptr;
    uint32_t entry1Size = 0;
    void* sceneData = nullptr;  // kind 2: the fixed-up "SCNB" block, or null
    Texture* textures = nullptr;
    int32_t textureCount = 0;
};

// What the scene scripts know of the match's people and ground: the two line-ups, the two
// appearance records, the referee kind and the no-referee flag, and the stadium record (null:
// a plain ground, every field 0).
struct GmscGraphicDescription {
    const MatchLineup* lineup[2] = {nullptr, nullptr};
    const TeamAppearance* appearance[2] = {nullptr, nullptr};
    int32_t refereeKind = 0;
    int32_t noReferee = 0;
    const StadiumRecord* stadium = nullptr;
};

// The cut-in request of the match task: its two words and four words of its record.
struct GmscCutInRequest {
    int32_t a = 0;
    int32_t b = 0;
    int32_t data[4] = {};
};
static_assert(sizeof(GmscCutInRequest) == 24);

class GmscGraphicResource {
  public:
    DECLARE_HEAP_ALLOCATED
    // Stage flags.
    static constexpr uint32_t kModels = 1;
    static constexpr uint32_t kTextures = 2;
    static constexpr uint32_t kHumans = 4;
    static constexpr uint32_t kCutIn = 8;
    static constexpr uint32_t kSceneData = 16;

    GmscGraphicResource(CHeap* motionHeap, CHeap* humanHeap, CHeap* stadiumHeap, CHeap* heap2D);
    // Releases everything it loaded.
    virtual ~GmscGraphicResource();
    GmscGraphicResource(const GmscGraphicResource&) = delete;
    GmscGraphicResource& operator=(const GmscGraphicResource&) = delete;

    void Start();
    // Venue, home club, away club; the description is copied (null: none but the clubs).
    void RequestSet(const int32_t set[3], const GmscGraphicDescription* d = nullptr);
    // Stage 1 creates and sets up the three holders; stage 2 steps them until each is ready.
    void StartStages();
    void Step();
    uint32_t StageFlags() const { return flags_; }
    int32_t Stage() const { return stage_; }

    void SetSceneFile(FileBase* file) { sceneFile_ = file; }
    // Cut-in stage: 0 none, 1 requested, 2 ready.
    void RequestCutIn(const GmscCutInRequest* record);
    int32_t CutInStage() const { return cutInStage_; }
    const GmscCutInRequest& CutIn() const { return cutIn_; }
    // Gives the heads their memory on the head heap (once); 1 once every head is in.
    int32_t RequestHeads(CHeap* headHeap);
    int32_t AreHeadsReady() const { return headsReady_; }

    // Scene textures: file 86 (base textures, the archive's member table and data base, file
    // 87's directory) read on the human heap once the stages start; the 1142-entry table maps
    // scene texture indexes to the base default or to a kind-1 slot's override textures.
    static constexpr int32_t kTableEntries = 1142;
    static constexpr int32_t kBaseTextures = 29;
    static constexpr int32_t kDefaultBase = 26;
    static constexpr uint32_t kImageBlockBytes = 2355200;
    static constexpr uint32_t kSlotImageBytes = kImageBlockBytes / 2;
    static constexpr uint32_t kReadBufferBytes = 870400;
    static constexpr int32_t kTextureFile = 86;
    static constexpr int32_t kImageFile = 87;
    static constexpr int32_t kArchiveFile = 448;
    int32_t AreTexturesLoaded() const { return texturesLoaded_; }
    Texture* GetTexture(int32_t index) const;
    Texture* GetBaseTexture(int32_t index) const;
    Texture* GetDefaultTexture() const { return GetBaseTexture(kDefaultBase); }
    Texture* GetBaseTextureOrDefault(int32_t index) const;
    Texture* GetGroupTexture(int32_t group, int32_t item) const;
    Texture* GetSlotImage(int32_t slot, int32_t image) const;
    void* GetSlotData(int32_t slot) const;
    int32_t IsSlotRequested(int32_t slot) const;
    int32_t IsSlotReady(int32_t slot) const;
    int32_t AllocateImageBuffers();
    int32_t ReleaseImageBuffers(int32_t force);
    // Kind 1: member (member table[index]) of the image archive; kind 2: member `member` of
    // file 87. Only with the textures loaded, the buffers taken and the slot free.
    int32_t RequestArchiveImages(int32_t slot, int32_t index);
    int32_t RequestImageFile(int32_t slot, int32_t member);
    void CancelSlot(int32_t slot);
    int32_t ReleaseSlot(int32_t slot);
    void RebuildTextureTable();

    // Models, textures, humans and the scene textures are in.
    int32_t AllGraphicPartsLoaded() const;
    int32_t ImageBuffersAllocated() const { return imageBlock_ != nullptr ? 1 : 0; }
    // The directory of the scene archive (file 448) that file 86 carries.
    const uint8_t* GetArchiveDirectory(uint32_t* size) const;
    // A model binding for (side 0/1, place 0..17) or the referee (side 2): 1 when the human
    // set can give one.
    int32_t GetPlayerModel(int32_t side, int32_t place) const;
    // Exchange the models of two places of a side (1 accepted); commit the exchanges.
    int32_t ChangeHumanSet(int32_t side, int32_t placeOut, int32_t placeIn);
    void ResetHumanSet();
    // No exchanged model is still loading.
    int32_t IsHumanSetSettled() const;

    // Stadium resources: file 85, a resource set whose records 0 and 1 are the ball and its
    // ground shadow, read on the stadium heap once the stages start.
    static constexpr int32_t kStadiumResourceFile = 85;
    static constexpr int32_t kStadiumRecords = 2;
    static constexpr int32_t kStadiumResourceTextures = 8;
    static constexpr uint32_t kStadiumResourceWork = 344;
    // The scene humans' common motions, by motion id: the motion table of file 85.
    static constexpr int32_t kCommonMotions = 32;
    // Loaded once file 85 has been read and parsed (a file without the two records is logged
    // and gives none).
    int32_t AreStadiumResourcesLoaded() const { return stadiumResLoaded_; }
    // Records 0 and 1 (model and texture table); 0 before they are loaded or when file 85 gave
    // none.
    int32_t GetStadiumRecords(ResourceSetModel out[kStadiumRecords]) const;
    // Common motion `id` of the scene humans; null outside the table or before file 85 is in.
    const WqMotion* CommonMotion(int32_t id) const;
    // Takes file 85's loaded pack of `size` bytes (kept by the caller while the records are in
    // use) as the stadium resources: 1 when it holds the two records.
    int32_t SetStadiumResources(void* pack, uint32_t size);

    // Capture textures A (240 x 136, scene slot 1) and B (210 x 100, scene slot 3), format
    // 32769, on the motion heap. A capture asks the scene slot for its next frame and ends one
    // step later (the pixels made opaque); one at a time.
    static constexpr int32_t kCaptureFormat = 32769;
    int32_t CreateCaptureTextures();
    // Refused (0) while a capture is pending, unless forced.
    int32_t ReleaseCaptureTextures(int32_t force);
    int32_t CaptureTexturesCreated() const { return captureCreated_; }
    int32_t CaptureSceneToTextureA() { return StartCapture(0, 1); }
    int32_t CaptureSceneToTextureB() { return StartCapture(1, 3); }
    int32_t IsCapturePending() const { return captureIndex_ != -1 ? 1 : 0; }
    // Texture A (0) or B (1) as a texture table of one entry; null before they are created.
    const WqTextureTable* GetCaptureTable(int32_t target) const;
    const GmscCaptureTexture& CaptureTexture(int32_t target) const { return capture_[target]; }
    // Texture A as a screen quad's binding {texture, 240, 136, 1, mode 0x490000, depth -1.0};
    // texture B as the cut-in picture's {texture, 1}: 0 (nothing written) before they exist.
    int32_t GetCaptureTextureA(ScreenPolygonBinding* out) const;
    int32_t GetCaptureTextureB(CutInPictureBinding* out) const;
    // The screen burst's binding {0x4c0000, -1, -1 (white)} once the graphic parts are in.
    int32_t GetSceneObjectsDescriptor(ScreenFanBinding* out) const;

    const int32_t* Set() const { return set_; }
    CHeap* Heap2D() const { return heap2D_; }
    MatchHumanSet* Humans() { return humans_; }
    StadiumModel* Stadium() { return stadium_; }
    MatchEffectResource* Effects() { return effects_; }

  private:
    int32_t CreateCaptureTexture(GmscCaptureTexture& t, int32_t width, int32_t height,
                                 uint32_t colour);
    void FreeCaptureTexture(GmscCaptureTexture& t);
    int32_t StartCapture(int32_t target, int32_t sceneSlot);
    // Ends the capture in flight: the request taken back, the area released and, when it was
    // drawn, the pixels made opaque.
    void EndCapture(bool drawn);
    void StepCapture();
    static void FixCaptureAlpha(GmscCaptureTexture& t);
    void CreateHolders();
    void StepHolders();
    void StepTextures();
    void StepSlots();
    int32_t FinishSlot(GmscImageSlot& s, int32_t bytes);
    int32_t RequestSlot(int32_t slot, int32_t kind, int32_t fileId, const uint8_t* dir,
                        uint32_t dirSize, int32_t member);
    void ReleaseSlotTextures(GmscImageSlot& s);
    void ReleaseTextures();
    void StepStadiumResources();
    bool ParseStadiumResources(void* pack, uint32_t size);
    void LoadCommonMotions(const ResourceSetTable* motions, const void* pack);
    void ReleaseStadiumResources();

    CHeap* motionHeap_;
    CHeap* humanHeap_;
    CHeap* stadiumHeap_;
    CHeap* heap2D_;
    int32_t set_[3] = {0, 0, 0};
    GmscGraphicDescription description_;
    StadiumRecord record_{};
    MatchHumanSet* humans_ = nullptr;
    StadiumModel* stadium_ = nullptr;
    MatchEffectResource* effects_ = nullptr;
    uint8_t* headWork_ = nullptr;
    CHeap* headHeap_ = nullptr;
    FileBase* sceneFile_ = nullptr;
    GmscCutInRequest cutIn_;
    int32_t started_ = 0;
    int32_t stage_ = 0;
    uint32_t flags_ = 0;
    int32_t cutInStage_ = 0;
    int32_t headsReady_ = 0;

    FileBase* textureFile_ = nullptr;
    Texture* base_ = nullptr;  // kBaseTextures on the human heap
    int32_t texturesLoaded_ = 0;
    const uint8_t* memberTable_ = nullptr;  // int16 archive members by image index
    uint32_t memberCount_ = 0;
    const uint8_t* archiveDir_ = nullptr;
    uint32_t archiveDirSize_ = 0;
    const uint8_t* imageDir_ = nullptr;
    uint32_t imageDirSize_ = 0;
    uint8_t* imageBlock_ = nullptr;
    uint8_t* readBuffer_ = nullptr;
    int32_t readBusy_ = 0;
    GmscImageSlot slots_[2];
    Texture* table_[kTableEntries] = {};

    FileBase* stadiumResFile_ = nullptr;
    Texture stadiumResTextures_[kStadiumResourceTextures];
    int32_t stadiumResTextureCount_ = 0;
    ResourceSetModel stadiumRecords_[kStadiumRecords] = {};
    const void* commonMotions_[kCommonMotions] = {};
    int32_t commonMotionCount_ = 0;
    void* stadiumResWork_ = nullptr;
    int32_t stadiumResLoaded_ = 0;
    int32_t stadiumResValid_ = 0;
    GmscCaptureTexture capture_[2];
    int32_t captureCreated_ = 0;
    int32_t captureIndex_ = -1;
    int32_t captureCountdown_ = 0;
    uint64_t captureFrame_ = 0;  // frames presented when the capture was asked for
    int32_t captureSlot_ = -1;
    uint32_t captureArea_[2] = {0, 0};
    RenderTarget captureTarget_;
    ImageCopy captureRequest_ = {};
};
