/*
 * Loads a scene table and up to two scenes at a time, keeps a goal net, and reads the cue lists
 * that drive a scene's camera. Start opens the table and takes the buffer, then repeated Step
 * calls move the state from waiting for the archive, over waiting for the table, to ready. A scene
 * is requested into a free slot, and its entries can be read only after a later Step has checked
 * the pack. The pointers handed out refer to the table file or the slot buffer, so they end with
 * the matching release. The cue functions at the end keep no state of their own and work on the
 * caller's bytes.
 */
#include "standard/gmsc/GmscSceneResource.h"

#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/lib_camera.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/CHeap.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

namespace {

bool gSaidTable = false;
bool gSaidScene = false;
bool gSaidRequest = false;

}  // namespace

GmscSceneResource::GmscSceneResource(CHeap* sceneHeap, CHeap* macroHeap)
    : sceneHeap_(sceneHeap), macroHeap_(macroHeap) {}

GmscSceneResource::~GmscSceneResource() {
    if (started_ != 0) {
        Release();
    } else {
        // Even without Start, AllocateBuffer and OpenTable may have been called on their own, so
        // both are released by force here too.
        ReleaseTable(1);
        ReleaseBuffer(1);
    }
    net_.Clear();
}

void GmscSceneResource::Start(FileBase* archive) {
    started_ = 1;
    AllocateBuffer(archive);
    OpenTable();
    // Overrides whatever state the two calls left. If the archive is already loaded, the next Step
    // passes straight through.
    state_ = kWaitArchive;
}

int32_t GmscSceneResource::AllocateBuffer(FileBase* archive) {
    // Once the archive is ready, a different one is ignored until ReleaseBuffer has dropped the
    // one held.
    if (archiveReady_ != 0) {
        return 1;
    }
    archive_ = archive;
    if (buffer_ == nullptr && macroHeap_ != nullptr) {
        buffer_ = static_cast<uint8_t*>(macroHeap_->AllocTop(kBufferBytes, 64));
        for (int32_t i = 0; i < 2; ++i) {
            // Slot 0 starts at byte 0 and slot 1 at 36784. If the allocation failed, both stay
            // null and RequestScene refuses.
            slots_[i].buffer = buffer_ != nullptr ? buffer_ + i * kSlotBytes : nullptr;
        }
    }
    if (started_ != 0) {
        state_ = kWaitArchive;
    }
    return 1;
}

int32_t GmscSceneResource::OpenTable() {
    if (tableReady_ != 0) {
        return 1;
    }
    if (table_ == nullptr && sceneHeap_ != nullptr) {
        table_ = QlvManager::LoadFile(nullptr, kTableFile, sceneHeap_, 0);
    }
    if (started_ != 0) {
        // The table can be reopened while the archive stays ready; then only the table has to be
        // waited for.
        state_ = archiveReady_ != 0 ? kWaitTable : kWaitArchive;
    }
    return 1;
}

void GmscSceneResource::SetFile(FileBase* file) {
    if (file != nullptr) {
        Start(file);
        return;
    }
    // The archive goes: nothing may read through it any more.
    ReleaseBuffer(1);
}

int32_t GmscSceneResource::Step() {
    // These are separate tests and not a chain of else branches, so a single call can go from
    // kWaitArchive to kReady when both files are loaded.
    if (state_ == kWaitArchive && FileBase::IsLoaded(archive_)) {
        archiveReady_ = 1;
        state_ = kWaitTable;
    }
    if (state_ == kWaitTable && FileBase::IsLoaded(table_)) {
        const auto* pack = static_cast<const uint8_t*>(table_->GetData());
        if (pack != nullptr && DataPack::Check(pack, static_cast<uint32_t>(table_->GetSize()))) {
            entry1_ = GmscPackEntry(pack, 1, &entry1Size_);
            entry0_ = GmscPackEntry(pack, 0, &entry0Size_);
        } else {
            GmscSayOnce(&gSaidTable,
                        "match scenes: the scene table (file 84) is no pack; no scenes");
        }
        // Set for a bad table as well: the resources still become ready, so users of the table
        // entries must handle null.
        tableReady_ = 1;
        state_ = kReady;
    }
    if (state_ == kReady) {
        for (GmscSceneSlot& s : slots_) {
            if (s.file == nullptr || s.loaded != 0 || !s.file->IsLoaded()) {
                continue;
            }
            // The size is held against the slot before the pack check, which must not look past
            // the slot's half of the buffer.
            const int32_t size = s.file->GetSize();
            if (size > 0 && static_cast<uint32_t>(size) <= kSlotBytes &&
                DataPack::Check(s.buffer, static_cast<uint32_t>(size))) {
                s.size = static_cast<uint32_t>(size);
                s.loaded = 1;
            } else {
                // A scene that cannot be read is not loaded: the slot is free again.
                GmscSayOnce(&gSaidScene,
                            "match scenes: a scene read from file 448 is no pack; dropped");
                FileRelease(s.file);
                s.file = nullptr;
                s.size = 0;
            }
        }
    }
    // Runs in every load state, since the net needs neither the archive nor the table.
    if (goalImage_ != nullptr && !net_.IsBuilt()) {
        net_.Build(goalImage_, goalSize_);
        goalImage_ = nullptr;  // one build, whatever it made of the model
    }
    return IsReady();
}

void GmscSceneResource::ForgetTable() {
    entry0_ = nullptr;
    entry1_ = nullptr;
    entry0Size_ = 0;
    entry1Size_ = 0;
}

int32_t GmscSceneResource::ReleaseTable(int32_t force) {
    if (force == 0 && (IsSceneRequested(0) != 0 || IsSceneRequested(1) != 0)) {
        return 0;
    }
    // The entry pointers refer to the table file's data, so they are dropped together with it.
    ForgetTable();
    if (table_ != nullptr) {
        FileRelease(table_);
        table_ = nullptr;
    }
    tableReady_ = 0;
    // In kReleased, Step handles neither loading nor slots until AllocateBuffer, OpenTable or
    // Start sets a waiting state again.
    state_ = started_ != 0 ? kReleased : kIdle;
    return 1;
}

int32_t GmscSceneResource::ReleaseBuffer(int32_t force) {
    if (force == 0 && (IsSceneRequested(0) != 0 || IsSceneRequested(1) != 0)) {
        return 0;
    }
    // The files go before the buffer, because they read into it. Resetting the slots also clears
    // their buffer pointers, which AllocateBuffer sets again along with a new buffer.
    for (GmscSceneSlot& s : slots_) {
        if (s.file != nullptr) {
            FileRelease(s.file);
        }
        s = GmscSceneSlot{};
    }
    if (buffer_ != nullptr) {
        macroHeap_->Free(buffer_);
        buffer_ = nullptr;
    }
    archive_ = nullptr;
    archiveReady_ = 0;
    state_ = started_ != 0 ? kReleased : kIdle;
    return 1;
}

void GmscSceneResource::Release() {
    state_ = kIdle;
    // Cleared before the two releases, which would otherwise leave the state at kReleased instead
    // of kIdle.
    started_ = 0;
    ReleaseTable(1);
    ReleaseBuffer(1);
}

int32_t GmscSceneResource::RequestScene(int32_t slot, int32_t scene, int32_t base,
                                        const void* dataBase, uint32_t dataBaseSize,
                                        const int32_t* numbers, uint32_t numberCount) {
    if (slot < 0 || slot > 1 || archiveReady_ == 0 || slots_[slot].file != nullptr ||
        slots_[slot].buffer == nullptr || dataBase == nullptr || numbers == nullptr) {
        return 0;
    }
    if (scene < 0 || static_cast<uint32_t>(scene) >= numberCount) {
        GmscSayOnce(&gSaidRequest, "match scenes: a scene outside the number table was asked for");
        return 0;
    }
    // The sum is taken in 64 bits so that a large base cannot overflow. With base 100 and the
    // number 7 for the scene, member 108 is read.
    const int64_t member = static_cast<int64_t>(base) + numbers[scene] + 1;
    const int64_t size = GmscArchiveMemberSize(dataBase, dataBaseSize, member);
    if (size < 0) {
        GmscSayOnce(&gSaidRequest, "match scenes: a scene outside the archive was asked for");
        return 0;
    }
    // A member of exactly 36784 bytes still fits; one byte more is refused, since it would run out
    // of the slot's half.
    if (size == 0 || size > kSlotBytes) {
        GmscSayOnce(&gSaidRequest, "match scenes: a scene larger than its slot was asked for");
        return 0;
    }
    GmscSceneSlot& s = slots_[slot];
    s.file = FileLoadArchiveMember(nullptr, kArchiveFile, dataBase, static_cast<uint16_t>(member),
                                   nullptr, s.buffer, macroHeap_, 0);
    // The file pointer marks the slot as busy from here on; loaded stays 0 until Step has checked
    // what was read.
    s.loaded = 0;
    s.size = 0;
    return s.file != nullptr ? 1 : 0;
}

// Releasing a free slot also returns 1. The buffer pointer is kept, so the slot can be requested
// again at once.
int32_t GmscSceneResource::ReleaseScene(int32_t slot) {
    if (slot < 0 || slot > 1) {
        return 0;
    }
    GmscSceneSlot& s = slots_[slot];
    if (s.file != nullptr) {
        FileRelease(s.file);
        s.file = nullptr;
    }
    s.loaded = 0;
    s.size = 0;
    return 1;
}

int32_t GmscSceneResource::IsSceneRequested(int32_t slot) const {
    return slot >= 0 && slot <= 1 && slots_[slot].file != nullptr ? 1 : 0;
}

int32_t GmscSceneResource::IsSceneLoaded(int32_t slot) const {
    return slot >= 0 && slot <= 1 && slots_[slot].loaded != 0 ? 1 : 0;
}

// When the slot is not loaded, the result is null and the size is written as 0, so callers never
// see an old size.
const uint8_t* GmscSceneResource::SlotEntry(int32_t slot, uint16_t entry, uint32_t* size) const {
    uint32_t n = 0;
    const uint8_t* p =
        IsSceneLoaded(slot) != 0 ? GmscPackEntry(slots_[slot].buffer, entry, &n) : nullptr;
    if (size != nullptr) {
        *size = n;
    }
    return p;
}

const uint8_t* GmscSceneResource::GetSceneData(int32_t slot, uint32_t* size) const {
    return SlotEntry(slot, 0, size);
}

const uint8_t* GmscSceneResource::GetSceneScripts(int32_t slot, uint32_t* size) const {
    return SlotEntry(slot, 1, size);
}

const uint8_t* GmscSceneResource::GetSceneCuts(int32_t slot, uint32_t* size) const {
    return SlotEntry(slot, 2, size);
}

const uint8_t* GmscSceneResource::GetTableEntry0(uint32_t* size) const {
    if (size != nullptr) {
        *size = entry0Size_;
    }
    return entry0_;
}

const uint8_t* GmscSceneResource::GetTableEntry1(uint32_t* size) const {
    if (size != nullptr) {
        *size = entry1Size_;
    }
    return entry1_;
}

// Only stores the pointer; the next Step builds from it if no net is built yet, so the image must
// stay alive until then.
void GmscSceneResource::SetGoalModel(void* image, uint32_t size) {
    goalImage_ = image;
    goalSize_ = size;
}

void GmscSceneResource::StartScene() {
    if (net_.IsBuilt()) {
        net_.Reset();
    }
}

void GmscSceneResource::StepNet() {
    if (net_.IsBuilt()) {
        net_.Step();
    }
}

namespace {

// The entries of a cue list that are read: at most 32, within its bytes.
int32_t CueCount(const uint8_t* list, uint32_t size) {
    if (list == nullptr || size < 4) {
        return 0;
    }
    int32_t count = LeI32(list);
    if (count < 0 || count > 32) {
        count = 32;
    }
    // The count in the list is not relied on alone: 40 bytes hold (40 - 4) / 12 = 3 entries, so a
    // count of 10 gives 3.
    const auto fit = static_cast<int32_t>((size - 4) / 12);
    return count < fit ? count : fit;
}

}  // namespace

int32_t FindCue(const uint8_t* list, uint32_t size, int32_t kind, int32_t start) {
    if (list == nullptr || size < 4) {
        return -1;
    }
    const int32_t count = CueCount(list, size);
    for (int32_t i = start < 0 ? 0 : start; i < count; ++i) {
        const uint8_t* e = list + 4 + 12 * i;
        // Only the low byte of the kind is compared, so kind 256 finds entries of kind 0.
        if (e[0] == static_cast<uint8_t>(kind)) {
            return LeI32(e, 4);
        }
    }
    // An entry whose stored value is -1 looks the same to the caller as no entry.
    return -1;
}

void GetCueRange(const uint8_t* list, uint32_t size, int32_t* first, int32_t* last) {
    // A missing cue and a value of 0 or less end alike: the first becomes 0 and the last -1.
    const int32_t a = GetCueValue(list, size, 0);
    const int32_t b = GetCueValue(list, size, 1);
    if (first != nullptr) {
        *first = a > 0 ? a : 0;
    }
    if (last != nullptr) {
        *last = b > 0 ? b : -1;
    }
}

void StepSceneCameraCues(GmscCamera* camera, const GmscPlayRecord* record, const uint8_t* list,
                         uint32_t size, int32_t* index) {
    if (camera == nullptr || record == nullptr || index == nullptr) {
        return;
    }
    const float frame = record->GetFloat(gmsc_play::kFrame);
    // The camera takes the frame's time before any cue is applied, and also when no cue is due.
    gmsc_camera_set_time(camera, frame);
    const int32_t count = CueCount(list, size);
    if (*index < 0) {
        *index = 0;
    }
    // A cue waits for its full frame: at 12.9 the whole frame is 12, so a cue at 13 is not applied
    // yet.
    const auto whole = static_cast<int32_t>(std::floor(frame));
    while (*index < count) {
        const uint8_t* e = list + 4 + 12 * *index;
        // Stops at the first cue not yet reached, so entries must be in rising order. With values
        // 10, 30, 20 at frame 25, only the first is applied and the 20 waits behind the 30.
        if (LeI32(e, 4) > whole) {
            break;
        }
        gmsc_camera_cue(camera, e[0]);
        // The caller keeps the index between calls, so each cue is applied once, and several can
        // be applied in one call after a jump in frames. Starting the list over means resetting
        // the index.
        ++*index;
    }
}

int32_t IsSceneCueFinished(const GmscScriptSlot* slot, float frame, float length, float limit,
                           int32_t forcedEnd) {
    if (slot == nullptr || (slot->flags & kGmscFlagFree) != 0 || forcedEnd == 1) {
        return 1;
    }
    // With length 100, a limit of 40 ends the scene at 40, a limit of 0 at once, and a limit of -1
    // or 150 leaves it at 100.
    const float end = limit >= 0.0f && limit < length ? limit : length;
    return frame >= end || gmsc_scene_status(slot) == 0 ? 1 : 0;
}

int32_t StartSceneCamera(GmscCamera* camera, const GmscPlayRecord* record, int32_t* word) {
    if (camera == nullptr) {
        return 0;
    }
    // Without a record the camera starts at time 0. The time is set before the start call, as
    // StepSceneCameraCues sets it before its cues.
    gmsc_camera_set_time(camera, record != nullptr ? record->GetFloat(gmsc_play::kFrame) : 0.0f);
    gmsc_camera_start_scene(camera, record);
    if (word != nullptr) {
        *word = 2;
    }
    return 1;
}
