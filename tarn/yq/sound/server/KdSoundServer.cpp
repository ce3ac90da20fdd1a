/*
 * Runs the game's sound: two channels (0 for streams and music, 1 for voices), a fixed set of
 * effect objects, and the sheets, voice packs and music that arrive through the resource server.
 * Phase2Begin takes one kind of step per call: giving memory back, booting, or a normal frame.
 * Calls made in between set flags, queue requests or start playback, and the frame step then
 * advances loads, fades, effects and channels. kReady marks the normal state. A release or a
 * change of memory mode clears it and waits for both channels to go idle before the memory changes
 * hands.
 */
#include "tarn/yq/sound/server/KdSoundServer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kit/AtracPlayer.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/BmVoice.h"

// Set at the end of a successful construction, so it does not name a server that ended in the
// error state; the clients below test it before each use.
KdSoundServer* g_pKdSoundServer = nullptr;

namespace {

constexpr const char* kSeFolder = "data/resource/sound/se";
constexpr const char* kBgmFolder = "data/resource/sound/bgm";
constexpr const char* kVoiceFolder = "data/resource/sound/voice";
constexpr int32_t kStreamFiles = 26;
constexpr int32_t kVoiceFiles = 6000;
// Work buffer bytes by channel. Each handle created on a channel, stream or memory, reuses that
// channel's one buffer.
constexpr uint32_t kWorkSize[2] = {184804, 55588};
constexpr int32_t kVmKind = 1;
// Layout of the volatile block: music takes the first 0x100000 bytes, effects the next 0xC0000,
// and voices everything from 0x1C0000 on. A block of 0x400000 bytes would leave 0x240000 for
// voices.
constexpr uint32_t kVmEffectOffset = 0x100000;
constexpr uint32_t kVmVoiceOffset = 0x1C0000;

void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The text holds at most 159 characters, and the newline goes in only if there is room: a line
    // of 158 gets it, a line of 159 goes out without.
    std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
    YqLogWrite(text, 4);
}

ResourceServer* resources() {
    return ResourceServer::GetInstance();
}

// Creates and enables a data resource; its id, or 0 without a resource server.
uint64_t requestFile(const char* folder, const char* file) {
    ResourceServer* rs = resources();
    const uint64_t id = rs ? rs->CreateResource(kRcsvTypePackage, folder, file) : 0;
    if (id)
        rs->EnableResource(id);
    return id;
}

// Uses the sound heap when there is one, else the general allocator. soundFree makes the same test
// again, so a block has to be freed while the test still gives the same answer.
void* soundAlloc(uint32_t size) {
    if (YqHeap* h = BmGameHeapsGet(kBmHeapSound))
        return h->Alloc(size);
    return YqAlloc(size);
}

void soundFree(void* p) {
    if (!p)
        return;
    if (YqHeap* h = BmGameHeapsGet(kBmHeapSound)) {
        h->Free(p);
        return;
    }
    YqFree(p);
}

// Status 0 and 5 count as finished. IsChannelBusy takes 1 to 4 as busy, so the two tests split the
// range 0 to 5 between them.
bool idleStatus(int32_t status) {
    return status == 0 || status == 5;
}

uint32_t guestOf(const void* p) {
    return p ? guest::toGuest(p) : 0;
}

}  // namespace

// ---- Clients of the memory and power managers ----

class KdSoundVmClient : public BmVMBlock {
  public:
    KdSoundVmClient() : BmVMBlock(kVmKind) {}
    // Just marks the request; releaseStep hands the block back over later frames, once the
    // channels are idle.
    void ReleaseRequest() override {
        if (g_pKdSoundServer)
            g_pKdSoundServer->RequestRelease();
    }
};

// With no server both calls answer 1, the same value the server gives when it has nothing to
// refuse.
class KdSoundPowerClient : public BmPowerControl {
  public:
    int Suspend() override { return g_pKdSoundServer ? g_pKdSoundServer->Suspend() : 1; }
    int Resume() override { return g_pKdSoundServer ? g_pKdSoundServer->Resume() : 1; }
};

// ---- Sound objects ----

void SoundObject::Clear() {
    Reset();
    // Clear also runs on slots that were not registered, in newObject and after a failed start, so
    // unregistering has to accept those.
    WjSoundUnregister(this);
    restartTimer = 0.0f;
    // Dropping kActive returns the slot to takeObject, and findObject refuses handle 0, so the old
    // handle stops finding this slot.
    state = 0;
    handle = 0;
    effectId = -1;
    serial = 0;
    port = 0;
    kind = 0;
    attenuation = 0;
    volume = 1.0f;
    pan = 0.0f;
    objectDirection = 0;
    // -1 means no fixed ratio; startObject and updateObjects use a value of 0 or more in place of
    // the computed distance ratio.
    fixedRatio = -1.0f;
    param = UxCueParam{};
    flags &= ~(kFixedRatio | kFixedDistance);
}

// ---- Construction and destruction ----

namespace {

// The server whose master volumes follow the option record.
KdSoundServer* g_optionVolumes = nullptr;

void optionVolumes(float music, float effects, float voices, uint32_t bits) {
    if (!g_optionVolumes)
        return;
    // Each bit marks one volume as changed: 0x5 passes on music and voices and leaves effects
    // alone.
    if (bits & 0x1u)
        g_optionVolumes->SetMusicMaster(music);
    if (bits & 0x2u)
        g_optionVolumes->SetEffectMaster(effects);
    if (bits & 0x4u)
        g_optionVolumes->SetVoiceMaster(voices);
}

}  // namespace

// Gets the work buffers and the normal areas and starts both archive tables loading. bootStep then
// waits for the tables, creates the handles and sets kReady; until that happens newObject refuses
// effects and PlayStream merely notes its request.
KdSoundServer::KdSoundServer(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("SNDS"));
    ADXATR_Init();
    if (!WjSoundListener::Create())
        BmSoundLogError(
            "[KdSoundServer] error: no sound listener, positioned effects are silent.\n");
    // The option record's volumes at start; later changes come through the sink.
    musicMaster_ = float(BmGameOptionsGetWord(kBmGameOptionMusic)) / 10.0f;
    // Option volumes are stored in tenths: a word of 7 gives a master of 0.7.
    effectMaster_ = float(BmGameOptionsGetWord(kBmGameOptionEffects)) / 10.0f;
    voiceMaster_ = float(BmGameOptionsGetWord(kBmGameOptionVoice)) / 10.0f;
    g_optionVolumes = this;
    BmGameOptionsSetVolumeSink(&optionVolumes);
    vm_ = new KdSoundVmClient;
    power_ = new KdSoundPowerClient;
    for (int ch = 0; ch < 2; ++ch) {
        channels_[ch].work = soundAlloc(kWorkSize[ch]);
        resetChannel(ch);
        channels_[ch].volume = 1.0f;
    }
    allocNormalAreas();
    const YqAfsPartitionParams stream = {1, kStreamFiles, nullptr};
    const YqAfsPartitionParams voice = {2, kVoiceFiles, nullptr};
    channels_[0].loader = new YqAfsPartitionLoader("bgm+", "TN_STREAM.AFS", &stream);
    channels_[1].loader = new YqAfsPartitionLoader("bgm+", "TN_VOICE.AFS", &voice);
    if (!channels_[0].loader || !channels_[1].loader || !channels_[0].work || !channels_[1].work) {
        // Leaves before the server is published, so neither g_pKdSoundServer nor the service
        // pointer is set to one that failed.
        SetStatus(GetStatus() | kStatusError);
        return;
    }
    channels_[0].loader->Start();
    channels_[1].loader->Start();
    // The two lines print 284 + 2 * 26 = 336 and 284 + 2 * 6000 = 12284 bytes.
    info("[KdSoundServer] AFS Work at port %d = %d byte.", 0, 284 + 2 * kStreamFiles);
    info("[KdSoundServer] AFS Work at port %d = %d byte.", 1, 284 + 2 * kVoiceFiles);
    ClearFlags(kSkipPhase2 | kSkipDerivedA | kSkipDerivedB);
    g_pKdSoundServer = this;
    KdSoundSetService(this);
}

KdSoundServer::~KdSoundServer() {
    // Taken off first, so that an option change cannot call into a server that is being destroyed.
    if (g_optionVolumes == this) {
        g_optionVolumes = nullptr;
        BmGameOptionsSetVolumeSink(nullptr);
    }
    for (int ch = 0; ch < 2; ++ch) {
        // The handle goes before the work buffer it was created on.
        UxAdxStop(ch);
        UxAdxDestroy(ch);
        soundFree(channels_[ch].work);
        delete channels_[ch].loader;
    }
    while (sheets_) {
        Sheet* s = sheets_;
        BmSound::SetSheetState(s->sheet, kBmSheetNotLoaded);
        // ReleaseSheetRef returns the references left, so the empty loop runs the count down to
        // zero whoever holds them.
        while (BmSound::ReleaseSheetRef(s->sheet) > 0) {
        }
        unlinkSheet(s, true);
    }
    forgetPacks();
    UxUnbindAllBanks();
    UxCollectGarbage();
    ADXATR_Finish();
    // In volatile mode the areas belong to the VM block, otherwise to SvObjectManager. Sheets and
    // packs were dropped above because their data can lie in these areas.
    if (!(flags_ & kVolatileMode))
        freeNormalAreas();
    else if (vm_)
        vm_->Free();
    delete vm_;
    delete power_;
    // The listener takes the objects off its list as it goes.
    WjSoundListener::Destroy();
    // Cleared only if it still names this server, so a newer one keeps its place.
    if (g_pKdSoundServer == this)
        g_pKdSoundServer = nullptr;
    if (KdSoundGetService() == this)
        KdSoundSetService(nullptr);
}

// A failed allocation leaves its area with a null base and capacity 0. Voices get no area in
// normal memory, so voice packs need volatile mode.
void KdSoundServer::allocNormalAreas() {
    normalMusic_ = static_cast<uint8_t*>(SvObjectManager::Alloc(kMusicAreaSize));
    normalEffects_ = static_cast<uint8_t*>(SvObjectManager::Alloc(kEffectAreaSize));
    music_ = {normalMusic_, normalMusic_ ? kMusicAreaSize : 0, 0};
    effects_ = {normalEffects_, normalEffects_ ? kEffectAreaSize : 0, 0};
    voices_ = {};
}

void KdSoundServer::freeNormalAreas() {
    if (normalMusic_)
        SvObjectManager::Free(normalMusic_);
    if (normalEffects_)
        SvObjectManager::Free(normalEffects_);
    normalMusic_ = normalEffects_ = nullptr;
    music_ = effects_ = voices_ = {};
}

// Splits the VM block in three. The areas are emptied first, so each early return leaves them
// empty. A block that ends at or before the voice offset is refused, because the unsigned voice
// size would come out as zero or wrap to a huge number.
void KdSoundServer::takeVolatileAreas() {
    music_ = effects_ = voices_ = {};
    if (!vm_ || !vm_->Alloc())
        return;
    auto* base = static_cast<uint8_t*>(vm_->GetAddress());
    const uint32_t size = vm_->size;
    if (!base || size <= kVmVoiceOffset)
        return;
    music_ = {base, kVmEffectOffset, 0};
    effects_ = {base + kVmEffectOffset, kVmVoiceOffset - kVmEffectOffset, 0};
    voices_ = {base + kVmVoiceOffset, size - kVmVoiceOffset, 0};
}

// Puts the effects area on the caller's memory, or back on normal memory for a null base. While a
// test area is in place, testSwitch_ makes progressSheets place each sheet there. The caller keeps
// ownership; the server does not free this memory.
void KdSoundServer::SetTestArea(uint8_t* base, uint32_t capacity) {
    // Sheets bound in the area that is replaced go before it does.
    purgePlacedSheets();
    if (base) {
        // The normal area is freed only while effects_ points at it; a second test area in a row
        // finds normalEffects_ already null.
        if (effects_.base == normalEffects_ && normalEffects_) {
            SvObjectManager::Free(normalEffects_);
            normalEffects_ = nullptr;
        }
        effects_ = {base, capacity, 0};
        testSwitch_ = 1;
        return;
    }
    testSwitch_ = 0;
    if (!normalEffects_ && !(flags_ & kVolatileMode))
        normalEffects_ = static_cast<uint8_t*>(SvObjectManager::Alloc(kEffectAreaSize));
    effects_ = {normalEffects_, normalEffects_ ? kEffectAreaSize : 0, 0};
}

// ---- Frame steps ----

void KdSoundServer::Phase2Begin() {
    // Release is tested first because RequestRelease also clears kReady. The other way round,
    // bootStep would run and create the handles again instead.
    if (flags_ & kReleaseRequested) {
        releaseStep();
        return;
    }
    if (!(flags_ & kReady)) {
        bootStep();
        return;
    }
    frameStep();
}

// Runs for the first start and again after SetVolatileMode, which enters at kBootWaitIdle. A state
// that has to wait returns false and is tried again at the next Phase2Begin; true means kReady has
// just been set.
bool KdSoundServer::bootStep() {
    switch (bootState_) {
        case kBootArchives: {
            for (Channel& c : channels_)
                c.loader->Update();
            const uint32_t f0 = channels_[0].loader->GetFlags();
            const uint32_t f1 = channels_[1].loader->GetFlags();
            // One failed table fails the whole boot: kBootFailed lands in the default case, which
            // does nothing.
            if ((f0 | f1) & YqAfsPartitionLoader::kError) {
                BmSoundLogError("[KdSoundServer] AFS table load error.\n");
                bootState_ = kBootFailed;
                return false;
            }
            if (!channels_[0].loader->IsLoaded() || !channels_[1].loader->IsLoaded())
                return false;
            bootState_ = kBootHandles;
            [[fallthrough]];
        }
        case kBootHandles:
            UxAdxCreate(0, 2, 44100, 2, channels_[0].work, 0);
            UxAdxCreate(1, 1, 22050, 2, channels_[1].work, 0);
            // A time step of 1 gives 3437 / 60, about 57.3, and a step of 2 gives twice that.
            WjSoundListener::SetSoundSpeed(UxGetTimeStep() / 60.0f * 3437.0f);
            flags_ |= kReady;
            BmSound::LoadResidentSheets();
            return true;
        case kBootWaitIdle:
            if (!channelsIdle())
                return false;
            // Sheets and packs are dropped while the old areas still exist; switching first would
            // leave them pointing at memory that has been given back.
            BmSound::PurgeNonResidentSheets();
            forgetPacks();
            bootState_ = kBootSwitchMemory;
            [[fallthrough]];
        case kBootSwitchMemory:
            if (flags_ & kVolatileMode) {
                freeNormalAreas();
                takeVolatileAreas();
            } else {
                if (vm_)
                    vm_->Free();
                allocNormalAreas();
            }
            // Set even if no memory could be had. Without an effects base, and with no test area,
            // progressSheets binds sheets 200, 300 and 301 straight from their resource data.
            flags_ |= kReady;
            return true;
        default:  // failed or suspended
            return false;
    }
}

// The order matters: loads come first, so music that completes can start in this frame; then the
// listener and the level ramps, so updateObjects works with this frame's values; then the
// channels.
void KdSoundServer::frameStep() {
    if (flags_ & kSheetsLoading)
        progressSheets();
    if (flags_ & kMusicLoading)
        progressMusic();
    if (flags_ & kPacksLoading)
        progressPacks();
    // The listener in the main 3D environment (the current one without an environment server),
    // then the positioned objects through its camera.
    BmSound::UpdateListener();
    WjSoundListener::SetEnv(g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr);
    WjSoundUpdateAll();
    const float step = UxGetTimeStep();
    musicLevel_.Advance(step);
    effectLevel_.Advance(step);
    updateObjects();
    updateChannel0();
    updateChannel1();
    updateMusicFade();
    // Cleared after the objects and both channels have looked at them. The setters raise these
    // flags between frames, so clearing any earlier would lose a change.
    flags_ &= ~(kMusicMasterChanged | kEffectMasterChanged | kVoiceMasterChanged);
}

// ---- Sheets ----

int32_t KdSoundServer::LoadSeSheet(const char* file, int32_t sheet, int32_t portGroup) {
    // A sheet already listed gains a reference and returns 0. A new sheet gets its first reference
    // from progressSheets when loading ends, so 1 means a load was started, not that the sheet can
    // be used.
    for (Sheet* s = sheets_; s; s = s->next) {
        if (s->sheet == sheet) {
            info("[KdSoundServer] info: Se sheet id = %d is already residence.", sheet);
            BmSound::AddSheetRef(sheet);
            return 0;
        }
    }
    const uint64_t id = requestFile(kSeFolder, file);
    if (!id) {
        BmSoundLogError("[KdSoundServer] error: Not found sound file, sheet id = %d\n", sheet);
        return 0;
    }
    sheets_ = new Sheet{id, nullptr, 0, sheet, portGroup, 0, 0, sheets_};
    BmSound::SetSheetState(sheet, kBmSheetLoading);
    flags_ |= kSheetsLoading;
    info("[KdSoundServer] start loading se sheet id = %d.", sheet);
    return 1;
}

void KdSoundServer::progressSheets() {
    ResourceServer* rs = resources();
    bool waiting = false;
    for (Sheet* s = sheets_; s;) {
        // Fetched now because unlinkSheet deletes s.
        Sheet* next = s->next;
        if (s->loadStep == 0) {
            // A missing resource server counts as a failure, so past the failed branch rs is not
            // null.
            const int32_t st = rs ? rs->GetResourceStatus(s->resource) : kRcsvStatusFailed;
            if (st == kRcsvStatusFailed) {
                BmSoundLogError("[KdSoundServer] error: Not found sound file, sheet id = %d\n",
                                s->sheet);
                BmSound::SetSheetState(s->sheet, kBmSheetNotLoaded);
                unlinkSheet(s, true);
                s = next;
                continue;
            }
            if (st != kRcsvStatusLoaded) {
                waiting = true;
                s = next;
                continue;
            }
            s->loadStep = 1;
            const auto* data = static_cast<const uint8_t*>(rs->GetData(s->resource));
            const uint32_t size = rs->GetDataSize(s->resource);
            uint32_t body = 0;
            int32_t bank = 0;
            if (data && BmChunkBody(data, size, body)) {
                const uint32_t whole = body + kBmChunkHeaderSize;
                // With a test area each sheet goes into the effects area. Otherwise just 200, 300
                // and 301 do, provided the area exists, and the rest are bound from the resource
                // data.
                const bool placed =
                    testSwitch_ ||
                    ((s->sheet == 200 || s->sheet == 300 || s->sheet == 301) && effects_.base);
                if (placed) {
                    const uint32_t fill = effects_.fill;
                    s->placed = effects_.PlaceChunk(data, size);
                    bank = s->placed ? UxBindBank(s->placed, whole, -1) : 0;
                    // The bank was refused, so the area is rewound to where it stood before this
                    // chunk and the next sheet can use the space.
                    if (bank <= 0 && s->placed) {
                        effects_.fill = fill;
                        s->placed = nullptr;
                    }
                } else {
                    bank = UxBindBank(data, whole, 1);
                }
            }
            if (bank > 0) {
                s->bank = bank;
                BmSound::SetSheetState(s->sheet, kBmSheetResident);
                info("[KdSoundServer] Load SE sheet id = %d is complete.", s->sheet);
                // The port is one above the group, the same sum as in newObject, so effects of
                // that group are requested on the port that holds this bank.
                UxPortAddBank(s->portGroup + 1, bank);
            } else {
                BmSound::SetSheetState(s->sheet, kBmSheetNotLoaded);
                BmSoundLogError("[KdSoundServer] error: Load is failed, sheet id = %d\n", s->sheet);
                ErrorDialogPrintf(90, "SOUND BLOCK LOAD IS FAILED : %d", s->sheet);
            }
            // Set after a failed load too. The entry then stays listed with bank 0 until it is
            // purged, and a caller polling IsSeSheetLoaded does not wait for ever.
            s->done = 1;
            rs->DestroyResource(s->resource);
            s->resource = 0;
            BmSound::AddSheetRef(s->sheet);
        }
        s = next;
    }
    if (waiting)
        return;
    // Reached when no sheet is still loading. The first time, the server also reports itself
    // ready, and Resume later uses that status to decide whether it may set kReady.
    flags_ &= ~kSheetsLoading;
    if (!reported_) {
        reported_ = true;
        SetStatus(GetStatus() | kStatusReady);
    }
}

// Detaches the bank from its port before unbinding it, so the port does not keep a bank that is
// gone. The record is deleted, so the caller must not touch s afterwards. Walking by the address
// of each link makes the head no special case.
void KdSoundServer::unlinkSheet(Sheet* s, bool release) {
    for (Sheet** at = &sheets_; *at; at = &(*at)->next) {
        if (*at == s) {
            *at = s->next;
            break;
        }
    }
    if (s->bank > 0) {
        UxPortRemoveBank(s->portGroup + 1, s->bank);
        UxUnbindBank(s->bank);
    }
    if (release && s->resource && resources())
        resources()->DestroyResource(s->resource);
    delete s;
}

void KdSoundServer::purgeAllSheets() {
    while (sheets_) {
        Sheet* s = sheets_;
        while (BmSound::ReleaseSheetRef(s->sheet) > 0) {
        }
        BmSound::SetSheetState(s->sheet, kBmSheetNotLoaded);
        unlinkSheet(s, true);
    }
    // No sheet is left in the effects area, so filling can start again at the beginning.
    effects_.fill = 0;
    info("[KdSoundServer] All se sheet is purged.");
}

// Drops one reference, or all of them with force, and purges the sheet when none is left. With
// three references and no force, the first two calls return early and the third purges. Sheet -1
// purges every sheet whatever force says.
void KdSoundServer::PurgeSeSheet(int32_t sheet, int32_t force) {
    if (sheet == -1) {
        purgeAllSheets();
        return;
    }
    Sheet* s = sheets_;
    while (s && s->sheet != sheet)
        s = s->next;
    if (!s)
        return;
    int32_t left = BmSound::ReleaseSheetRef(sheet);
    while (force && left > 0)
        left = BmSound::ReleaseSheetRef(sheet);
    if (left > 0)
        return;
    if (sheet == 200 || sheet == 300)
        effects_.fill = 0;
    unlinkSheet(s, true);
    info("[KdSoundServer] se sheet id = %d is purged.", sheet);
    BmSound::SetSheetState(sheet, kBmSheetNotLoaded);
}

// Removes just the sheets whose data lies in the effects area and must run before that area is
// replaced or given back. Banks bound from resource data stay.
void KdSoundServer::purgePlacedSheets() {
    for (Sheet* s = sheets_; s;) {
        Sheet* next = s->next;
        if (s->placed)
            PurgeSeSheet(s->sheet, 1);
        s = next;
    }
}

// With no load running the answer is 1 for every sheet, even one that was not requested;
// IsSeSheetLoaded gives 0 for an unknown one. Neither tells whether the load succeeded, since done
// is also set after a failure.
int32_t KdSoundServer::IsSeLoadDone(int32_t sheet) {
    if (!(flags_ & kSheetsLoading))
        return 1;
    for (Sheet* s = sheets_; s; s = s->next)
        if (s->sheet == sheet)
            return s->done;
    return 0;
}

int32_t KdSoundServer::IsSeSheetLoaded(int32_t sheet) {
    for (Sheet* s = sheets_; s; s = s->next)
        if (s->sheet == sheet)
            return s->done;
    return 0;
}

// 0 stands for an unknown sheet, one still loading and one that failed to load alike.
int32_t KdSoundServer::GetSheetBank(int32_t sheet) const {
    for (Sheet* s = sheets_; s; s = s->next)
        if (s->sheet == sheet)
            return s->bank;
    return 0;
}

// ---- Voice packs ----

int32_t KdSoundServer::LoadVoicePack(const char* file, int32_t pack) {
    // Unlike sheets, packs carry no reference count: loading a listed pack again changes nothing,
    // and one ReleaseVoicePacks drops them all.
    for (Pack* p = packs_; p; p = p->next) {
        if (p->pack == pack) {
            info("[KdSoundServer] info: Voice pack id = %d is already residence.", pack);
            return 0;
        }
    }
    const uint64_t id = requestFile(kVoiceFolder, file);
    if (!id) {
        BmSoundLogError("[KdSoundServer] error: Not found voice file, pack id = %d\n", pack);
        return 0;
    }
    packs_ = new Pack{id, nullptr, pack, packs_};
    flags_ |= kPacksLoading;
    info("[KdSoundServer] start loading voice pack id = %d.", pack);
    return 1;
}

void KdSoundServer::progressPacks() {
    ResourceServer* rs = resources();
    bool waiting = false;
    // at is the address of the link leading to the current pack. A dropped pack is unhooked
    // through it, and at then already leads to the next one.
    for (Pack** at = &packs_; *at;) {
        Pack* p = *at;
        // No resource means the pack has been placed by an earlier call.
        if (!p->resource) {
            at = &p->next;
            continue;
        }
        const int32_t st = rs ? rs->GetResourceStatus(p->resource) : kRcsvStatusFailed;
        if (st == kRcsvStatusLoaded) {
            const auto* data = static_cast<const uint8_t*>(rs->GetData(p->resource));
            const uint32_t size = rs->GetDataSize(p->resource);
            // The area's guest address is passed along because PlayPackVoice reads the entries'
            // data as guest addresses and converts them with toHost.
            p->placed = data ? voices_.PlaceVoicePack(data, size, guestOf(voices_.base)) : nullptr;
            rs->DestroyResource(p->resource);
            p->resource = 0;
            if (p->placed) {
                at = &p->next;
                continue;
            }
            // No voice area, no room left or a broken pack: the record is dropped.
            BmSoundLogError("[KdSoundServer] error: Load is failed, pack id = %d\n", p->pack);
        } else if (st == kRcsvStatusFailed) {
            BmSoundLogError("[KdSoundServer] error: Not found voice file, pack id = %d\n", p->pack);
            rs->DestroyResource(p->resource);
        } else {
            waiting = true;
            at = &p->next;
            continue;
        }
        *at = p->next;
        delete p;
    }
    if (!waiting)
        flags_ &= ~kPacksLoading;
}

// Pack -1 asks about the whole list: 1 if every listed pack is placed, and also if the list is
// empty. A pack number that is not listed gives 0.
int32_t KdSoundServer::IsVoicePackLoaded(int32_t pack) {
    for (Pack* p = packs_; p; p = p->next) {
        if (pack == -1 && !p->placed)
            return 0;
        if (p->pack == pack)
            return p->placed ? 1 : 0;
    }
    return pack == -1 ? 1 : 0;
}

// Rewinds the voice area without stopping channel 1, which may play from it; bootStep and
// releaseStep call this after both channels have gone idle.
void KdSoundServer::forgetPacks() {
    while (packs_) {
        Pack* p = packs_;
        packs_ = p->next;
        if (p->resource && resources())
            resources()->DestroyResource(p->resource);
        delete p;
    }
    voices_.fill = 0;
    flags_ &= ~kPacksLoading;
}

void KdSoundServer::ReleaseVoicePacks() {
    forgetPacks();
}

// ---- Channels ----

void KdSoundServer::resetChannel(int ch) {
    // Volume, category, priority and the queued fade-in keep their old values. takeOver compares
    // the priority only while the channel is in use, so a stale one does no harm.
    Channel& c = channels_[ch];
    c.current = -1;
    c.queued = -1;
    c.queuedFile = -1;
    c.queuedData = nullptr;
    c.playing = 0;
    c.stopping = 0;
}

// The part of the level that does not come from the request. Music with a fade factor of 0.5 and a
// master of 0.8 gives 0.4. Voices have no fade factor, just the option volume.
float KdSoundServer::categoryLevel(int32_t category) const {
    switch (category) {
        case kKdSoundStreamEffect:
            return effectLevel_.Factor() * effectMaster_;
        case kKdSoundVoice:
            return voiceMaster_;
        default:
            return musicLevel_.Factor() * musicMaster_;
    }
}

void KdSoundServer::createStreamHandle(int ch) {
    if (ch == 0)
        UxAdxCreate(0, 2, 44100, 2, channels_[0].work, 0);
    else
        UxAdxCreate(1, 1, 22050, 2, channels_[1].work, 0);
}

// Decides what a new request does to a channel: -1 tells the caller to start it now, 0 that it was
// refused, 1 that it waits behind a fade-out. The channel updates start a waiting request once the
// status goes idle.
int32_t KdSoundServer::takeOver(int ch, int32_t priority, int32_t index, int32_t file,
                                const void* data, float fadeOut, float fadeIn) {
    Channel& c = channels_[ch];
    if (!c.playing && !IsChannelBusy(ch))
        return -1;
    // On the voice channel a tie loses: while 5 is playing, 5 is refused and 6 gets in. Channel 0
    // ignores priority.
    if (ch == 1 && priority <= c.priority) {
        YqPrintf("[Sound][ADX port = %d] priority is low. voice plaing cancel.\n", ch);
        return 0;
    }
    if (fadeOut <= 0.0f) {
        UxAdxStop(ch);
        return -1;
    }
    UxAdxFade(ch, 1, fadeOut, 0.0f);
    c.stopping = 1;
    c.queued = index;
    c.queuedFile = file;
    c.queuedData = data;
    c.queuedFadeIn = fadeIn;
    // From here on, later voices are measured against the waiting one, not the one fading out.
    c.priority = priority;
    YqPrintf("[Sound][ADX port = %d] Stream index = %d Play Start requested.\n", ch, index);
    return 1;
}

int32_t KdSoundServer::PlayStream(int32_t channel, int32_t priority, int32_t index, int32_t file,
                                  float volume, float fadeOut, float fadeIn) {
    const int ch = channel & 1;
    Channel& c = channels_[ch];
    // Before the server is ready the request is merely noted. On channel 0, updateChannel0 starts
    // it later, because there a queued index on a channel that is not playing is enough.
    if (!(flags_ & kReady)) {
        c.queued = index;
        c.queuedFile = file;
        c.queuedFadeIn = fadeIn;
        YqPrintf("[Sound][ADX port = %d] BGM No.%d Play Start requested.\n", ch, index);
        return 1;
    }
    c.volume = volume > 1.0f ? 1.0f : volume;
    const int32_t category = KdSoundStreamCategory(ch, index, file);
    if (const int32_t busy = takeOver(ch, priority, index, file, nullptr, fadeOut, fadeIn);
        busy >= 0) {
        channels_[ch].category = category;
        return busy;
    }
    // Channel 0 may have held music played from memory. The id is forgotten and the handle made
    // anew, so that the channel streams from the archive again.
    if (ch == 0) {
        musicId_ = -1;
        flags_ &= ~kMusicOnMemory;
        createStreamHandle(0);
    }
    c.category = category;
    c.current = index;
    c.priority = priority;
    c.playing = 1;
    c.stopping = 0;
    c.queued = -1;
    // Makes the channel update skip its idle test once, so a status that has not moved yet does
    // not end the new sound.
    c.fresh = 1;
    // Partition ch + 1 matches the loaders made in the constructor: 1 is the stream archive, 2 the
    // voice archive.
    UxAdxStartAfs(ch, ch + 1, file);
    // Volume 0.5 with a factor of 1 and a master of 0.8 gives 0.4. With a fade-in the channel
    // starts silent and climbs to that level.
    const float level = c.volume * categoryLevel(category);
    if (fadeIn > 0.0f) {
        UxAdxSetLevel(ch, 0.0f);
        UxAdxFade(ch, 0, fadeIn, level);
    } else {
        UxAdxSetLevel(ch, level);
    }
    YqPrintf("[Sound][ADX port = %d] Stream index = %d Play Start. volume = %1.3f\n", ch, index,
             double(level));
    return 1;
}

int32_t KdSoundServer::PlayPackVoice(int32_t pack, int32_t request, int32_t voice, int32_t priority,
                                     float volume, float fadeOut) {
    // A voice id is looked for in all placed packs. Without one, both pack and request are needed
    // and just that pack is searched. The first match wins.
    if ((pack == -1 || request == -1) && voice == -1)
        return 0;
    const uint8_t* data = nullptr;
    int32_t found = -1;
    for (Pack* p = packs_; p && !data; p = p->next) {
        if (!p->placed || (voice == -1 && p->pack != pack))
            continue;
        const uint32_t n = BmVoicePackCount(p->placed);
        for (uint32_t i = 0; i < n; ++i) {
            const BmVoiceEntry e = BmVoicePackEntry(p->placed, i);
            if ((voice != -1 && e.voiceId == voice) || (voice == -1 && e.requestId == request)) {
                data = static_cast<const uint8_t*>(guest::toHost(e.data));
                found = e.voiceId;
                break;
            }
        }
    }
    // A request made before the server is ready is dropped here, where PlayStream would keep it.
    if (!data || !(flags_ & kReady))
        return 0;
    Channel& c = channels_[1];
    c.volume = volume > 1.0f ? 1.0f : volume;
    // File -1 marks a sound that is already in memory; startQueued tests for it to choose between
    // the data pointer and the archive.
    if (const int32_t busy = takeOver(1, priority, found, -1, data, fadeOut, 0.0f); busy >= 0)
        return busy;
    c.category = kKdSoundVoice;
    c.current = found;
    c.priority = priority;
    c.playing = 1;
    c.stopping = 0;
    c.queued = -1;
    c.fresh = 1;
    UxAdxStartMem(1, data);
    UxAdxSetLevel(1, c.volume * voiceMaster_);
    YqPrintf("[Sound][ADX port = %d] Stream index = %d Play Start. volume = %1.3f\n", 1, found,
             double(c.volume * voiceMaster_));
    return 1;
}

// Plays music held in the music area on channel 0, whatever priority is there. It follows
// takeOver: with a fade-out the new music is queued, without one the old sound is cut and the new
// one starts at once.
void KdSoundServer::playOnMemory(int32_t index, const void* data, float volume, float fadeOut,
                                 float fadeIn) {
    Channel& c = channels_[0];
    c.volume = volume > 1.0f ? 1.0f : volume;
    const float level = c.volume * musicLevel_.Factor() * musicMaster_;
    if (c.playing || IsChannelBusy(0)) {
        if (fadeOut > 0.0f) {
            UxAdxFade(0, 1, fadeOut, 0.0f);
            c.stopping = 1;
            c.queued = index;
            c.queuedFile = -1;
            c.queuedData = data;
            c.queuedFadeIn = fadeIn;
            YqPrintf(
                "[Sound][ADX port = %d] Stream index = %d Play Start requested. ( on memory )\n", 0,
                index);
            return;
        }
        UxAdxStop(0);
    }
    // Replaces the stream handle on the same work buffer. PlayStream and startQueued change back
    // with createStreamHandle.
    UxAtracCreate(0, 2, 1, 2, 1, c.work);
    UxAdxStartMem(0, data);
    c.category = kKdSoundMusic;
    c.current = index;
    c.playing = 1;
    c.stopping = 0;
    c.queued = -1;
    c.fresh = 1;
    YqPrintf("[Sound][ADX port = %d] Stream index = %d Play Start( on memory ). volume = %1.3f\n",
             0, index, double(level));
    if (fadeIn > 0.0f) {
        UxAdxSetLevel(0, 0.0f);
        UxAdxFade(0, 0, fadeIn, level);
    } else {
        UxAdxSetLevel(0, level);
    }
    flags_ |= kMusicOnMemory;
}

// Starts the request that waited for the channel to go idle. On channel 0 the source also decides
// the kind of handle, so that is created first. The level is worked out at this point, so master
// changes made during the fade-out are included.
void KdSoundServer::startQueued(int ch) {
    Channel& c = channels_[ch];
    const int32_t index = c.queued;
    const float fadeIn = c.queuedFadeIn;
    float level;
    if (ch == 0 && c.queuedFile == -1) {
        flags_ |= kMusicOnMemory;
        UxAtracCreate(0, 2, 1, 2, 1, c.work);
        UxAdxStartMem(0, c.queuedData);
        c.category = kKdSoundMusic;
        level = c.volume * musicLevel_.Factor() * musicMaster_;
        YqPrintf("[Sound][ADX port = %d] BGM No.%d Play Start. volume = %1.3f\n", ch, index,
                 double(level));
    } else if (ch == 0) {
        createStreamHandle(0);
        flags_ &= ~kMusicOnMemory;
        UxAdxStartAfs(0, 1, c.queuedFile);
        c.category = KdSoundStreamCategory(0, index, c.queuedFile);
        level = c.volume * categoryLevel(c.category);
        YqPrintf("[Sound][ADX port = %d] Stream No.%d Play Start. volume = %1.3f\n", ch, index,
                 double(level));
        musicId_ = -1;
    } else {
        if (c.queuedFile == -1)
            UxAdxStartMem(1, c.queuedData);
        else
            UxAdxStartAfs(1, 2, c.queuedFile);
        c.category = kKdSoundVoice;
        level = c.volume * voiceMaster_;
    }
    c.current = index;
    c.playing = 1;
    c.stopping = 0;
    c.queued = -1;
    c.queuedData = nullptr;
    c.fresh = 1;
    if (fadeIn > 0.0f) {
        UxAdxSetLevel(ch, 0.0f);
        UxAdxFade(ch, 0, fadeIn, level);
    } else {
        UxAdxSetLevel(ch, level);
    }
}

void KdSoundServer::updateChannel0() {
    Channel& c = channels_[0];
    // During a fade-out started with UxAdxFade, or while updateMusicFade is lowering the level, a
    // new level written here would cut across the fade.
    if (!c.stopping) {
        const bool effect = c.category == kKdSoundStreamEffect;
        const bool changed = effect ? (flags_ & kEffectMasterChanged) || effectLevel_.Ramping()
                                    : (flags_ & kMusicMasterChanged) || musicLevel_.Ramping();
        if (c.playing && changed && !(flags_ & kMusicFading))
            UxAdxSetLevel(0, c.volume * categoryLevel(c.category));
    }
    const int32_t status = UxAdxGetStatus(0);
    if (c.fresh) {
        c.fresh = 0;
        return;
    }
    if (!idleStatus(status))
        return;
    // The queued request starts after a finished fade-out, or on a channel with nothing playing,
    // as when PlayStream was called before the server was ready.
    if (c.queued != -1 && (c.stopping || !c.playing)) {
        startQueued(0);
        return;
    }
    // A sound that ended by itself clears its playing state and index; a finished fade-out with
    // nothing waiting resets the whole channel.
    if (c.playing && !c.stopping) {
        c.playing = 0;
        c.current = -1;
    } else if (c.stopping) {
        resetChannel(0);
    }
}

void KdSoundServer::updateChannel1() {
    Channel& c = channels_[1];
    if (!c.stopping && !c.playing)
        return;
    const int32_t status = UxAdxGetStatus(1);
    // A new master is pushed at status 3 and not during a fade-out. A waiting voice picks it up
    // when startQueued works out its level.
    if (status == 3 && (flags_ & kVoiceMasterChanged) && !c.stopping)
        UxAdxSetLevel(1, c.volume * voiceMaster_);
    if (c.fresh) {
        c.fresh = 0;
        return;
    }
    if (!idleStatus(status))
        return;
    if (c.queued != -1) {
        startQueued(1);
        return;
    }
    resetChannel(1);
}

void KdSoundServer::updateMusicFade() {
    // Goes on in two cases: music from memory with a known id, or a fade still running after the
    // id was dropped. Everything else returns.
    if (!(flags_ & kMusicOnMemory) || musicId_ == -1) {
        if (!(flags_ & kMusicFading) || musicId_ != -1)
            return;
    }
    const float step = UxGetTimeStep();
    // Counts down only while channel 0 is idle. From 4.0 at a step of 1 that takes four frames;
    // then kMusicSwitching clears and progressMusic may write to the music area.
    if (resumeDelay_ > 0.0f) {
        if (!IsChannelBusy(0)) {
            resumeDelay_ -= step;
            if (resumeDelay_ <= 0.0f) {
                resumeDelay_ = 0.0f;
                flags_ &= ~(kMusicSwitching | kMusicOnMemory);
            }
        }
        return;
    }
    if (!(flags_ & kMusicFading))
        return;
    fadeLeft_ -= step;
    if (fadeLeft_ <= 0.0f) {
        fadeLeft_ = 0.0f;
        UxAdxSetLevel(0, 0.0f);
        UxAdxStop(0);
        resetChannel(0);
        flags_ &= ~kMusicFading;
        // With no other music on its way the old one is simply forgotten. Otherwise the switching
        // flag stays up until the delay has run out.
        if (!(flags_ & kMusicLoading) && !(flags_ & kMusicStartPending)) {
            flags_ &= ~(kMusicSwitching | kMusicOnMemory);
            musicId_ = -1;
        } else {
            resumeDelay_ = 4.0f;
        }
        return;
    }
    // With 15 of 30 left, a factor of 1 and a master of 0.8, the level is 0.4. A total of 0 is
    // replaced by 1 to keep the division defined.
    const float total = fadeTotal_ > 0.0f ? fadeTotal_ : 1.0f;
    UxAdxSetLevel(0, fadeLeft_ / total * musicLevel_.Factor() * musicMaster_);
}

int32_t KdSoundServer::StopChannel(int32_t channel, float time) {
    const int ch = channel & 1;
    Channel& c = channels_[ch];
    // Without kReady just the record is cleared, which also drops a request that PlayStream had
    // noted.
    if (!(flags_ & kReady)) {
        resetChannel(ch);
        return 0;
    }
    if (time <= 0.0f) {
        UxAdxStop(ch);
        resetChannel(ch);
        return 1;
    }
    UxAdxFade(ch, 1, time, 0.0f);
    c.stopping = 1;
    // With nothing queued, the channel update resets the channel when the fade-out ends.
    c.queued = -1;
    c.queuedData = nullptr;
    return 1;
}

int32_t KdSoundServer::IsChannelBusy(int32_t channel) {
    const int ch = channel & 1;
    const int32_t st = UxAdxGetStatus(ch);
    // The playing flag covers a sound whose status has not moved yet; status 1 to 4 covers one
    // still running after its record was reset.
    return channels_[ch].playing || (st >= 1 && st <= 4) ? 1 : 0;
}

int32_t KdSoundServer::GetChannelStatus(int32_t channel) {
    const int ch = channel & 1;
    const Channel& c = channels_[ch];
    return KdSoundChannelStatus(UxAdxGetStatus(ch), c.stopping && c.queued != -1);
}

int32_t KdSoundServer::GetChannelIndex(int32_t channel) {
    return channels_[channel & 1].current;
}

void KdSoundServer::SetChannelPan(int32_t channel, float pan) {
    UxAdxSetPan(channel & 1, pan);
}

bool KdSoundServer::channelsIdle() const {
    return idleStatus(UxAdxGetStatus(0)) && idleStatus(UxAdxGetStatus(1));
}

void KdSoundServer::stopChannelsNow() {
    for (int ch = 0; ch < 2; ++ch) {
        UxAdxStop(ch);
        resetChannel(ch);
    }
}

// ---- Music ----

int32_t KdSoundServer::LoadBgm(int32_t id, const char* file, float fade) {
    ResourceServer* rs = resources();
    if (!rs)
        return 0;
    // Music playing from memory is faded out first, and kMusicSwitching holds progressMusic back
    // so that new data does not overwrite what is still being played. A fade of 0 stops the old
    // music at the next updateMusicFade.
    if ((flags_ & kMusicOnMemory) && musicId_ != -1 && !(flags_ & kMusicFading)) {
        fadeLeft_ = fadeTotal_ = fade;
        flags_ |= kMusicFading | kMusicSwitching;
    } else if (!(flags_ & kMusicOnMemory)) {
        flags_ &= ~(kMusicFading | kMusicSwitching);
    }
    // A newer request replaces a load under way. If the file cannot be requested the resource is 0
    // and progressMusic reports the failure, so the return here is still 1.
    if (musicResource_)
        rs->DestroyResource(musicResource_);
    musicResource_ = requestFile(kBgmFolder, file);
    flags_ |= kMusicLoading;
    // A start asked for earlier is dropped, so StartBgm has to come after LoadBgm.
    flags_ &= ~kMusicStartPending;
    loadingId_ = id;
    partsLoaded_ = 0;
    partCount_ = 0;
    music_.fill = 0;
    return 1;
}

// Music may be split over several files, appended one after another in the music area. Each call
// handles at most one; the last makes the id current and starts the music if StartBgm has already
// asked for it.
void KdSoundServer::progressMusic() {
    ResourceServer* rs = resources();
    const int32_t st =
        rs && musicResource_ ? rs->GetResourceStatus(musicResource_) : kRcsvStatusFailed;
    auto dropLoad = [&] {
        if (musicResource_ && rs)
            rs->DestroyResource(musicResource_);
        musicResource_ = 0;
        flags_ &= ~(kMusicLoading | kMusicStartPending);
        loadingId_ = -1;
        musicId_ = -1;
    };
    if (st == kRcsvStatusFailed) {
        BmSoundLogError("[KdSoundServer] error: Not found bgm data, bgm id = %d\n", loadingId_);
        dropLoad();
        return;
    }
    // A part that has arrived also waits here until the old music has faded out and the delay
    // after it has passed.
    if (st != kRcsvStatusLoaded || (flags_ & kMusicSwitching))
        return;
    const auto* data = static_cast<const uint8_t*>(rs->GetData(musicResource_));
    const uint32_t size = rs->GetDataSize(musicResource_);
    if (!data || !music_.AppendBody(data, size)) {
        BmSoundLogError("[KdSoundServer] error: Load is failed, bgm id = %d\n", loadingId_);
        dropLoad();
        return;
    }
    // The first part tells how many there are. With 3, another file is requested after parts 1 and
    // 2; for id 5 the second file is M_STR_05_02.atx.
    if (partsLoaded_ == 0)
        partCount_ = int16_t(BmMusicPartCount(data, size));
    ++partsLoaded_;
    rs->DestroyResource(musicResource_);
    musicResource_ = 0;
    if (partsLoaded_ < partCount_) {
        char file[32];
        std::snprintf(file, sizeof file, "M_STR_%02d_%02d.atx", loadingId_, partsLoaded_ + 1);
        musicResource_ = requestFile(kBgmFolder, file);
        return;
    }
    info("[KdSoundServer] Load BGM id = %d is complete.", loadingId_);
    musicId_ = loadingId_;
    loadingId_ = -1;
    flags_ &= ~kMusicLoading;
    if (flags_ & kMusicStartPending) {
        flags_ &= ~kMusicStartPending;
        flags_ |= kMusicOnMemory;
        playOnMemory(musicId_, music_.base, 1.0f, 0.0f, 0.0f);
    }
}

void KdSoundServer::StartBgm() {
    // Complete music plays at once and cuts off whatever holds channel 0. Otherwise the pending
    // flag leaves the start to progressMusic, after the last part.
    if (!(flags_ & kMusicLoading) && musicId_ != -1 && music_.base) {
        flags_ |= kMusicOnMemory;
        playOnMemory(musicId_, music_.base, 1.0f, 0.0f, 0.0f);
        return;
    }
    flags_ |= kMusicStartPending;
}

void KdSoundServer::FadeOutBgm(float time) {
    // Ignored while a load or another fade is running, so a running fade keeps its timing.
    // updateMusicFade lowers the level and forgets the music at the end.
    if ((flags_ & kMusicOnMemory) && !(flags_ & kMusicLoading) && !(flags_ & kMusicFading)) {
        fadeLeft_ = fadeTotal_ = time;
        flags_ |= kMusicFading;
    }
}

int32_t KdSoundServer::GetBgmId() {
    // During a load or a switch this is the new id, although the old music may still be heard.
    return (flags_ & (kMusicLoading | kMusicSwitching)) ? loadingId_ : musicId_;
}

int32_t KdSoundServer::IsBgmPlaying() {
    return musicId_ != -1 && (flags_ & kMusicOnMemory) && IsChannelBusy(0) ? 1 : 0;
}

int32_t KdSoundServer::GetBgmStatus() {
    // A load or an awaited start reports 1 ahead of the channel, whose status may still belong to
    // the old music.
    if (flags_ & (kMusicLoading | kMusicStartPending))
        return 1;
    if (musicId_ == -1)
        return 0;
    return GetChannelStatus(0);
}

void KdSoundServer::SetBgmLevel(float level) {
    musicLevel_.Set(level);
}

void KdSoundServer::SetSeLevel(float level) {
    effectLevel_.Set(level);
}

void KdSoundServer::SetMusicMaster(float v) {
    musicMaster_ = v;
    flags_ |= kMusicMasterChanged;
}

void KdSoundServer::SetEffectMaster(float v) {
    effectMaster_ = v;
    flags_ |= kEffectMasterChanged;
}

void KdSoundServer::SetVoiceMaster(float v) {
    voiceMaster_ = v;
    flags_ |= kVoiceMasterChanged;
}

// ---- Effects ----

SoundObject* KdSoundServer::takeObject() {
    // With every slot active the result is null: the new effect is refused and no running one is
    // cut off.
    for (SoundObject& o : objects_)
        if (!(o.state & SoundObject::kActive))
            return &o;
    return nullptr;
}

SoundObject* KdSoundServer::findObject(int32_t handle) {
    if (handle == 0)
        return nullptr;
    for (SoundObject& o : objects_)
        if ((o.state & SoundObject::kActive) && o.handle == handle)
            return &o;
    return nullptr;
}

// An effect that ignores its category keeps its level when SetSeLevel lowers the others, but the
// option volume still applies to it through master.
float KdSoundServer::effectFactor(const SoundObject& o) const {
    return (o.state & SoundObject::kIgnoreCategory) ? 1.0f : effectLevel_.Factor();
}

// Fills a slot without claiming it. startObject sets kActive once the port has taken the cue, so a
// second object must not be prepared in between: it would get the same slot. The bank is 0 if the
// sheet is not loaded.
SoundObject* KdSoundServer::newObject(int32_t portGroup, int32_t id, int32_t sheet, float volume) {
    if (!(flags_ & kReady))
        return nullptr;
    SoundObject* o = takeObject();
    if (!o)
        return nullptr;
    o->Clear();
    o->handle = KdSoundNextHandle(effectSerial_);
    o->port = int16_t(portGroup + 1);
    o->effectId = id;
    o->param.bankId = GetSheetBank(sheet);
    o->volume = volume;
    o->master = effectMaster_;
    return o;
}

int32_t KdSoundServer::PlaySe(int32_t portGroup, int32_t id, int32_t sheet, int32_t ignoreCategory,
                              float volume, float pan) {
    SoundObject* o = newObject(portGroup, id, sheet, volume);
    if (!o)
        return 0;
    o->pan = pan;
    o->kind = 0;
    if (ignoreCategory)
        o->state |= SoundObject::kIgnoreCategory;
    return startObject(*o);
}

int32_t KdSoundServer::PlaySe3D(int32_t portGroup, int32_t id, int32_t sheet, const float* position,
                                int32_t keepWhileSilent, int32_t attenuation, float volume,
                                float fixedRatio) {
    SoundObject* o = newObject(portGroup, id, sheet, volume);
    if (!o)
        return 0;
    o->kind = 2;
    o->state |= SoundObject::kPositioned;
    if (position)
        for (int i = 0; i < 3; ++i)
            o->position[i] = position[i];
    // Any negative ratio is stored as -1, the mark for using the computed distance ratio.
    o->fixedRatio = fixedRatio < 0.0f ? -1.0f : fixedRatio;
    if (fixedRatio > 0.0f)
        o->flags |= WjSound::kFixedRatio;
    o->attenuation = attenuation;
    if (keepWhileSilent)
        o->state |= SoundObject::kKeepWhileSilent;
    return startObject(*o);
}

// Turns a prepared object into a request on its port. It returns the handle, or 0 after clearing
// the slot, so the caller has nothing to undo.
int32_t KdSoundServer::startObject(SoundObject& o) {
    KdSoundApplyAttenuation(o.curve, o.attenuation);
    // Written both ways because the slot may have served another effect and the flag mask in Clear
    // does not cover kSilentBeyondFar.
    if (o.curve.silentBeyondFar)
        o.flags |= WjSound::kSilentBeyondFar;
    else
        o.flags &= ~WjSound::kSilentBeyondFar;
    KdSoundCueStart start;
    start.kind = o.kind;
    start.volume = o.volume;
    start.master = o.master;
    start.factor = effectFactor(o);
    start.pan = o.pan;
    start.keepWhileSilent = (o.state & SoundObject::kKeepWhileSilent) != 0;
    start.bankId = o.param.bankId;
    if (o.kind == 2) {
        // The object is not registered yet, so the listener's frame update has not reached it;
        // level, direction and distance for the first cue are worked out here.
        o.UpdateIfActive(nullptr);
        start.level = o.level;
        start.direction = o.direction;
        start.distanceRatio = o.fixedRatio >= 0.0f ? o.fixedRatio : o.distanceRatio;
    }
    const int32_t bank = o.param.bankId;
    if (!KdSoundBuildCue(start, o.param)) {
        o.Clear();
        return 0;
    }
    // Put back so that the request carries the sheet's bank, whatever KdSoundBuildCue left in
    // param.
    o.param.bankId = bank;
    const int32_t cue = KdSoundCueOf(o.effectId);
    o.serial = UxPortRequest(o.port, cue, &o.param);
    if (o.serial == 0) {
        YqPrintf("[SoundObject] warning: sound request cue No.%d is failed.\n", cue);
        o.Clear();
        return 0;
    }
    o.state |= SoundObject::kActive;
    o.restartTimer = 2.0f;
    // Registered after the port has accepted the cue, so failed starts stay off the listener's
    // list.
    if (o.kind == 2)
        WjSoundRegister(&o);
    ++activeCount_;
    return o.handle;
}

void KdSoundServer::endObject(SoundObject& o) {
    o.Clear();
}

void KdSoundServer::updateObjects() {
    const float step = UxGetTimeStep();
    const bool masterChanged = (flags_ & kEffectMasterChanged) != 0;
    int16_t active = 0;
    for (SoundObject& o : objects_) {
        if (masterChanged) {
            o.master = effectMaster_;
            if (o.state & SoundObject::kActive)
                o.state |= SoundObject::kLevelDue | SoundObject::kVolumeChanged;
        }
        if (!(o.state & SoundObject::kActive))
            continue;
        const float factor = effectFactor(o);
        // During a ramp, or while the factor is at or below 0.01, the volume is marked for an
        // update in every frame.
        if (effectLevel_.Ramping() || factor <= 0.01f)
            o.state |= SoundObject::kLevelDue | SoundObject::kVolumeChanged;
        const bool positioned = (o.state & SoundObject::kPositioned) != 0;
        const bool keep = (o.state & SoundObject::kKeepWhileSilent) != 0;
        // A positioned object's level and direction are this frame's: the listener's update
        // above recomputed every registered object.
        if ((o.state & SoundObject::kLevelDue) && positioned)
            o.state |= SoundObject::kVolumeChanged;
        o.state &= ~SoundObject::kLevelDue;
        // The cue was stopped while the object was silent, so its status must not be read: it
        // would end the object. The object waits, counted as active, until its level rises above 0
        // and the cue is requested again under a new serial.
        if ((o.state & SoundObject::kRestartPending) && keep) {
            if (o.level > 0.0f) {
                o.param.volume = o.level * o.master * factor;
                o.param.direction = KdSoundDirectionDegrees(o.direction);
                o.serial = UxPortRequest(o.port, KdSoundCueOf(o.effectId), &o.param);
                o.state &= ~SoundObject::kRestartPending;
                o.restartTimer = 2.0f;
            }
            ++active;
            continue;
        }
        const int32_t status = UxPortGetStatus(o.port, o.serial);
        // At status 2 the cue takes new volume and direction, at 1 the object is just kept, and
        // any other value means the cue is over and the slot is freed.
        if (status == 2) {
            o.restartTimer -= step;
            // A positioned object is refreshed each time 2.0 units of time step have passed, so
            // every second frame at a step of 1.
            if (o.restartTimer <= 0.0f && positioned) {
                o.restartTimer = 2.0f;
                o.state |= SoundObject::kVolumeChanged | SoundObject::kPanChanged;
                // Silent, but to be kept: the cue stops while the object keeps its slot and
                // handle, so the caller can still stop it or change its volume.
                if (o.level <= 0.0f && keep) {
                    UxPortStop(o.port, o.serial, 0);
                    o.state |= SoundObject::kRestartPending;
                    ++active;
                    continue;
                }
            }
            if (o.state & SoundObject::kVolumeChanged) {
                // For a positioned object, level 0.5, volume 0.8, master 0.5 and factor 1 give
                // 0.2. Other objects have no distance level to multiply in.
                const float base = positioned ? o.level * o.volume : o.volume;
                UxPortSetCueVolume(o.port, o.serial, base * o.master * factor);
            }
            if (o.state & SoundObject::kPanChanged) {
                if (positioned)
                    UxPortSetCueDirection(o.port, o.serial, KdSoundDirectionDegrees(o.direction),
                                          o.fixedRatio >= 0.0f ? o.fixedRatio : o.distanceRatio);
                else
                    UxPortSetCuePan(o.port, o.serial, o.pan);
            }
            // Cleared at status 2 alone, so a change made while the cue is at status 1 is kept
            // until it can be applied.
            o.state &= ~(SoundObject::kVolumeChanged | SoundObject::kPanChanged);
            ++active;
        } else if (status == 1) {
            ++active;
        } else {
            endObject(o);
        }
    }
    // Counted afresh in each frame, so effects that end or are stopped need not lower the number
    // startObject raised.
    activeCount_ = active;
}

int32_t KdSoundServer::StopSe(int32_t handle, int32_t keepTracking) {
    SoundObject* o = findObject(handle);
    if (!o)
        return 0;
    // keepTracking matters to the port only. The object is freed either way, and the handle finds
    // nothing after this call.
    UxPortStop(o->port, o->serial, keepTracking);
    endObject(*o);
    return 1;
}

int32_t KdSoundServer::SetSeVolume(int32_t handle, float volume) {
    SoundObject* o = findObject(handle);
    if (!o)
        return 0;
    // Stored now and pushed by updateObjects once the cue is at status 2.
    o->volume = volume;
    o->state |= SoundObject::kVolumeChanged;
    return 1;
}

int32_t KdSoundServer::IsSePlaying(int32_t handle) {
    // Handle -1 asks whether any effect is active, which includes those silenced and waiting to
    // restart.
    if (handle == -1) {
        for (const SoundObject& o : objects_)
            if (o.state & SoundObject::kActive)
                return 1;
        return 0;
    }
    return findObject(handle) ? 1 : 0;
}

void KdSoundServer::StopAllSe(int32_t keepTracking) {
    for (SoundObject& o : objects_)
        if (o.state & SoundObject::kActive)
            StopSe(o.handle, keepTracking);
}

// ---- Memory and power ----

void KdSoundServer::RequestRelease() {
    // A repeated request must not set releaseState_ back to 0 while a release is under way.
    // Clearing kReady below makes newObject refuse effects and PlayStream merely note its request.
    if (flags_ & kReleaseRequested)
        return;
    flags_ |= kReleaseRequested;
    flags_ &= ~kReady;
    releaseState_ = 0;
}

void KdSoundServer::releaseStep() {
    // What to resume is noted before the channels are reset, which would wipe it. Kind 2 is music
    // by id, kind 1 a stream by index. Music being loaded comes first, then a waiting stream, then
    // what is playing; a sound fading out with no stream behind it is not resumed.
    if (releaseState_ == 0) {
        resumeKind_ = 0;
        resumeId_ = -1;
        const Channel& c0 = channels_[0];
        if (flags_ & kMusicLoading) {
            resumeId_ = loadingId_;
            resumeKind_ = 2;
        } else if (c0.queued != -1 && c0.queuedFile != -1) {
            resumeId_ = c0.queued;
            resumeKind_ = 1;
        } else if (IsChannelBusy(0) && !c0.stopping) {
            resumeId_ = musicId_ != -1 ? musicId_ : c0.current;
            resumeKind_ = musicId_ != -1 ? 2 : 1;
        }
        StopAllSe(0);
        stopChannelsNow();
        // The stop may take a while, so the memory is kept until a later call finds both channels
        // idle.
        releaseState_ = 1;
        return;
    }
    if (!channelsIdle())
        return;
    forgetPacks();
    // Sheets placed in the effects area have to be unbound before the block is given back.
    purgePlacedSheets();
    if (vm_)
        vm_->Free();
    if (musicResource_ && resources())
        resources()->DestroyResource(musicResource_);
    musicResource_ = 0;
    musicId_ = loadingId_ = -1;
    flags_ &=
        ~(kMusicLoading | kMusicStartPending | kMusicFading | kMusicSwitching | kMusicOnMemory);
    music_ = effects_ = voices_ = {};
    flags_ &= ~kReleaseRequested;
    // The server carries on with empty areas; Resume takes the block and loads its sheets again.
    flags_ |= kReady;
}

// Just prepares the change: with kReady clear, Phase2Begin goes to bootStep, which waits for both
// channels, drops sheets and packs, and then switches the areas. Asking for the mode already set
// does nothing, so no sound is cut off.
void KdSoundServer::SetVolatileMode(int32_t on) {
    const bool now = (flags_ & kVolatileMode) != 0;
    if (now == (on != 0))
        return;
    StopAllSe(0);
    stopChannelsNow();
    bootState_ = kBootWaitIdle;
    flags_ &= ~kReady;
    if (on)
        flags_ |= kVolatileMode;
    else
        flags_ &= ~kVolatileMode;
}

int32_t KdSoundServer::Suspend() {
    // Refused while volatile areas are still held; releaseStep empties them, so the release has to
    // finish first.
    if ((flags_ & kVolatileMode) && (music_.base || effects_.base || voices_.base))
        return 0;
    flags_ &= ~kReady;
    // Saved so that a boot cut short goes on from the same state. kBootSuspended makes bootStep do
    // nothing meanwhile.
    savedBootState_ = bootState_;
    bootState_ = kBootSuspended;
    return 1;
}

int32_t KdSoundServer::Resume() {
    if (flags_ & kVolatileMode) {
        // The block is not available yet; 0 is returned with nothing changed, so the call can be
        // repeated.
        if (!vm_ || vm_->state != BmVMBlock::kAvailable)
            return 0;
        takeVolatileAreas();
        // Placed sheets were purged when the block was released, so these two have to be requested
        // again.
        BmSound::LoadSheet(300);
        BmSound::LoadSheet(301);
        // After Suspend kReady is still clear, so PlayStream queues the stream and updateChannel0
        // starts it in a later frame.
        if (resumeKind_ == 1 && resumeId_ != -1) {
            if (const BmStreamRow* row = BmVoice::FindStream(resumeId_))
                PlayStream(0, 0, resumeId_, row->file, 1.0f, 0.0f, 0.0f);
        } else if (resumeKind_ == 2 && resumeId_ != -1) {
            BmSound::PlayBgm(resumeId_, 0.0f);
        }
        resumeKind_ = 0;
        resumeId_ = -1;
    }
    bootState_ = savedBootState_;
    // If the first sheets had not finished loading, the ready status is not set and kReady is left
    // to bootStep.
    if (GetStatus() & kStatusReady)
        flags_ |= kReady;
    return 1;
}

// ---- Debug display ----

void KdSoundServer::DebugUpdateBegin() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    if (pad && (pad->GetPressed() & 0x10))
        debugDisplay_ ^= 1;
}

// Gives up before anything is pushed if there is no environment or the push fails, so the pop at
// the end always has its push.
int KdSoundDrawListenerRing(float radius, uint32_t colour) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !SvEnv::PushMatrix(env))
        return 0;
    SvVector centre;
    WjSoundListener::GetState(&centre, nullptr);
    // A unit circle under a matrix that scales it and turns its plane to x-z.
    SvMatrix m;
    SvMtxIdentity(&m);
    // With radius 10, the circle's point (1, 0, 0) lands 10 units from the centre along x and (0,
    // 1, 0) lands 10 units from it along z.
    m.m[0][0] = radius;
    m.m[1][1] = 0.0f;
    m.m[1][2] = radius;
    m.m[2][1] = -radius;
    m.m[2][2] = 0.0f;
    SvMtxSetTranslation(&m, &centre);
    SvEnv::SetMatrix(env, &m);
    const SvEllipseShape unit{1.0f, 1.0f, colour, 32};
    const int ok = SvDrawEllipse(&unit, 0);
    SvEnv::PopMatrix(env);
    return ok;
}

int KdSoundServer::DrawListenerRings() const {
    int ok = 1;
    for (const SoundObject& o : objects_) {
        if ((o.state & (SoundObject::kActive | SoundObject::kPositioned)) !=
            (SoundObject::kActive | SoundObject::kPositioned))
            continue;
        const float nearRing = o.curve.nearDistance, farRing = o.curve.farDistance;
        // One ring that fails turns the result to 0, but the others are still drawn.
        ok &= KdSoundDrawListenerRing(nearRing, 0xFF33FF33u);
        ok &= KdSoundDrawListenerRing(farRing, 0xFF3333FFu);
        // Shows the level as a place between the two rings: near 100, far 500 and level 0.25 give
        // 100 + 400 * 0.75 = 400. Level 1 lies on the near ring, level 0 on the far one.
        ok &= KdSoundDrawListenerRing(nearRing + (farRing - nearRing) * (1.0f - o.level),
                                      0xFF33FFFFu);
    }
    return ok;
}

void KdSoundServer::DebugDrawBegin() {
    if (!debugDisplay_)
        return;
    DrawListenerRings();
    float y = 16.0f;
    // y carries on below the sheet list. Two sheets put the counts at 36, 46 and 56, and the
    // effect list at 36 + 36 = 72.
    for (const Sheet* s = sheets_; s; s = s->next, y += 10.0f)
        SvPrint(16.0f, y, "%04d :  load count = %d", s->sheet, BmSound::GetSheetRef(s->sheet));
    int32_t tone = 0;
    for (int p = 1; p <= 3; ++p)
        tone += UxPortCountVoices(p);
    SvPrint(16.0f, y, "MIDI  : %02d", UxPortCountVoices(0));
    SvPrint(16.0f, y + 10.0f, "TONE  : %02d", tone);
    SvPrint(16.0f, y + 20.0f, "TOTAL : %02d", UxCountBusyVoices());
    y += 36.0f;
    for (const SoundObject& o : objects_) {
        if (!(o.state & SoundObject::kActive))
            continue;
        if (o.state & SoundObject::kPositioned)
            SvPrint(16.0f, y, "%d / %3.1f deg", KdSoundCueOf(o.effectId),
                    double(KdSoundDirectionDegrees(o.direction)));
        else
            SvPrint(16.0f, y, "%d", KdSoundCueOf(o.effectId));
        y += 10.0f;
    }
}
