#pragma once
// GmscSceneResource: the scene resources of the match scenes over the scene and macro heaps:
// the scene table (file 84), two scene slots that read scenes from the image archive (file
// 448) into the two halves of one fixed buffer, and the goal net, built once from the
// stadium's goal model, reset when a scene starts and stepped every frame. The cue-list
// readers of scene playback live here too.
// Module of the match scene scripts; it uses the 3D presentation's goal net.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/GoalNet.h"

class CHeap;
class FileBase;

// One scene slot: its file (null: free), its half of the scene buffer, the loaded flag and the
// size of what was read.
struct GmscSceneSlot {
    FileBase* file = nullptr;
    uint8_t* buffer = nullptr;
    int32_t loaded = 0;
    uint32_t size = 0;
};

class GmscSceneResource {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kTableFile = 84;
    static constexpr int32_t kArchiveFile = 448;
    static constexpr uint32_t kSlotBytes = 36784;
    static constexpr uint32_t kBufferBytes = 2 * kSlotBytes;

    // Load states.
    enum : int32_t { kIdle = 0, kWaitArchive = 1, kWaitTable = 2, kReady = 3, kReleased = 4 };

    GmscSceneResource(CHeap* sceneHeap, CHeap* macroHeap);
    // Releases what it holds when started, and clears the net (the archive stays its owner's).
    virtual ~GmscSceneResource();
    GmscSceneResource(const GmscSceneResource&) = delete;
    GmscSceneResource& operator=(const GmscSceneResource&) = delete;

    // Takes the buffer and opens the table; the archive is not owned.
    void Start(FileBase* archive);
    int32_t AllocateBuffer(FileBase* archive);
    int32_t OpenTable();
    // The match's archive: a file starts the resources over it; null releases the slots and
    // forgets it.
    void SetFile(FileBase* file);
    // One step of the load and of the slots; then the goal net is built once its model is
    // given. Returns IsReady().
    int32_t Step();
    int32_t IsReady() const { return archiveReady_ != 0 && tableReady_ != 0 ? 1 : 0; }
    int32_t IsLoaded() const { return IsReady(); }
    int32_t State() const { return state_; }
    // Unforced releases are refused (0) while a slot is requested.
    int32_t ReleaseTable(int32_t force);
    int32_t ReleaseBuffer(int32_t force);
    void Release();

    // Reads member (base + numbers[scene] + 1) of the archive through the directory `dataBase`
    // (a pack of `dataBaseSize` bytes) into the slot's half of the buffer. Refused (0) on a busy
    // slot, before the archive is ready, with a scene number outside the `numberCount` numbers,
    // or a member outside the directory or larger than the slot.
    int32_t RequestScene(int32_t slot, int32_t scene, int32_t base, const void* dataBase,
                         uint32_t dataBaseSize, const int32_t* numbers, uint32_t numberCount);
    int32_t ReleaseScene(int32_t slot);
    int32_t IsSceneRequested(int32_t slot) const;
    int32_t IsSceneLoaded(int32_t slot) const;
    // Entries 0 and 1 of a loaded slot's pack with their sizes; null otherwise.
    const uint8_t* GetSceneData(int32_t slot, uint32_t* size = nullptr) const;
    const uint8_t* GetSceneScripts(int32_t slot, uint32_t* size = nullptr) const;
    // Entry 2 of a loaded slot's pack, the scene's cut list, when it has one.
    const uint8_t* GetSceneCuts(int32_t slot, uint32_t* size = nullptr) const;
    const uint8_t* GetTableEntry0(uint32_t* size = nullptr) const;
    const uint8_t* GetTableEntry1(uint32_t* size = nullptr) const;

    // The goal model image of the stadium (relocated in place); the net is built from it once.
    void SetGoalModel(void* image, uint32_t size);
    // A scene starts: the net goes back to rest.
    void StartScene();
    // One frame of the net.
    void StepNet();

    GoalNet& Net() { return net_; }
    CHeap* SceneHeap() const { return sceneHeap_; }
    CHeap* MacroHeap() const { return macroHeap_; }
    FileBase* Archive() const { return archive_; }

  private:
    const uint8_t* SlotEntry(int32_t slot, uint16_t entry, uint32_t* size) const;
    void ForgetTable();

    CHeap* sceneHeap_;
    CHeap* macroHeap_;
    FileBase* table_ = nullptr;
    FileBase* archive_ = nullptr;
    const uint8_t* entry1_ = nullptr;
    const uint8_t* entry0_ = nullptr;
    uint32_t entry1Size_ = 0;
    uint32_t entry0Size_ = 0;
    uint8_t* buffer_ = nullptr;
    GmscSceneSlot slots_[2];
    int32_t state_ = kIdle;
    int32_t started_ = 0;
    int32_t archiveReady_ = 0;
    int32_t tableReady_ = 0;
    void* goalImage_ = nullptr;
    uint32_t goalSize_ = 0;
    GoalNet net_;
};

// A cue list: a 32-bit count, then 12-byte entries {kind byte, three spare bytes, value, one
// more word}; at most 32 entries are read (a count above 32 or negative reads as 32), never
// past `size` bytes.
// The value of the first entry of the kind from `start` (negative reads as 0); -1 for none.
int32_t FindCue(const uint8_t* list, uint32_t size, int32_t kind, int32_t start);
inline int32_t GetCueValue(const uint8_t* list, uint32_t size, int32_t kind) {
    return FindCue(list, size, kind, 0);
}
// The first values of kinds 0 and 1: the first 0 when not positive, the second -1 when not
// positive.
void GetCueRange(const uint8_t* list, uint32_t size, int32_t* first, int32_t* last);
// A playing scene's playback has ended: it has no script slot, its frame reached its length
// (or its limit, when the limit is not negative and smaller), its cue record was ended by
// force, or its scripts have all ended.
struct GmscScriptSlot;
struct GmscCamera;
struct GmscPlayRecord;
// A scene's camera starts at the scene's frame (gmsc_camera_start_scene); 2 into `word`.
int32_t StartSceneCamera(GmscCamera* camera, const GmscPlayRecord* record, int32_t* word);
// The camera takes the scene's frame; then, from entry *index of the cue list (read as
// FindCue reads it; the entries' values are frames), each cue whose frame the scene's whole
// frame has reached is applied to the camera (gmsc_camera_cue) and *index moves past it.
void StepSceneCameraCues(GmscCamera* camera, const GmscPlayRecord* record, const uint8_t* list,
                         uint32_t size, int32_t* index);
int32_t IsSceneCueFinished(const GmscScriptSlot* slot, float frame, float length, float limit,
                           int32_t forcedEnd);
