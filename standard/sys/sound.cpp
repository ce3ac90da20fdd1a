/*
 * Plays effect banks and music from two archives through the sceSs synthesizer. A request starts a
 * file load into one of six fixed stretches of a single block; later calls of sound_update find
 * the load finished, bind the data, start it, and fade out a track that another one waits for.
 * Meanwhile SoundThread renders grains and writes them out until sound_term clears the running
 * flag. Both sides meet in gSound, with a semaphore held around synthesis and around note calls.
 * sound_init has to come first; a handle of -1 means that nothing is there.
 */
#include "standard/sys/sound.h"

#include <cstdio>
#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/kernel/Kernel.h"
#include "platform/module/Module.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_sound_levels.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileBase.h"

// Generated with the sample archives (mkdisc --sound-tables).
extern const uint32_t kSoundSeArchiveHeader[];
extern const uint32_t kSoundSePackHeaders[][7];
extern const uint32_t kSoundSeChecksums[];
extern const uint32_t kSoundBgmArchiveHeader[];
extern const uint32_t kSoundBgmPackHeaders[][7];
extern const uint32_t kSoundBgmChecksums[];

namespace {

// Positions in the file-id table: 300 is SOUND_DATA_BGM and 301 is SOUND_DATA_SE, so these numbers
// must follow if the table is renumbered.
constexpr int kMusicFile = 300;
constexpr int kEffectFile = 301;
constexpr int kBanks = 13;
constexpr int kMusicIds = 100;
constexpr int kSlots = 6;
constexpr int kVoices = 32;
constexpr int kGrain = 256;
constexpr uint32_t kBlockSize = 0x178000;
// A stretch ends where the next one begins, and the last ends at kBlockSize: slot 1 has 135168 -
// 68608 = 66560 bytes, slot 5 has 1540096 - 1425408 = 114688. Bank slot n and music slot n use the
// same stretch.
constexpr uint32_t kBufferOffsets[kSlots] = {0, 68608, 135168, 483328, 1310720, 1425408};
constexpr int kSasModule = 0x301;

// Describes one archive member. The parts are pack entries in a fixed order: program header, sound
// body, and then effect settings for a bank or the sequence for music.
struct SoundTableRow {
    int16_t member;
    int16_t reserved0;
    const uint32_t* packHeader;
    int16_t parts[3];
    int16_t reserved1;
};

// Bank number -> member of the sound-effect archive.
const int16_t kSeMembers[kBanks] = {11, 7, 5, 6, 9, 8, 1, 12, 0, 10, 2, 3, 4};

// Maps the music ids 0..99 one to one onto the members 0..99. Each test relies on the earlier ones
// having returned, so their order matters: id 60 fails all tests up to 55 and gives 8 + 60 - 56 =
// 12. The last line serves 98 and 99, and the caller must keep out other ids.
int16_t MusicMember(int id) {
    if (id <= 7)
        return static_cast<int16_t>(id);
    if (id == 8)
        return 17;
    if (id == 9)
        return 28;
    if (id == 10)
        return 39;
    if (id == 11)
        return 50;
    if (id <= 21)
        return static_cast<int16_t>(54 + id - 12);
    if (id <= 55)
        return static_cast<int16_t>(66 + id - 22);
    if (id <= 64)
        return static_cast<int16_t>(8 + id - 56);
    if (id <= 74)
        return static_cast<int16_t>(18 + id - 65);
    if (id <= 84)
        return static_cast<int16_t>(29 + id - 75);
    if (id <= 94)
        return static_cast<int16_t>(40 + id - 85);
    if (id == 95)
        return 51;
    if (id <= 97)
        return static_cast<int16_t>(64 + id - 96);
    return static_cast<int16_t>(52 + id - 98);
}

// Builds all rows on the first call and only indexes them afterwards. The bank is not checked
// here. Pack headers are ordered by member and not by bank, so bank 0 takes header 11.
const SoundTableRow& SeBankTable(int bank) {
    static SoundTableRow rows[kBanks];
    static bool built = false;
    if (!built) {
        for (int b = 0; b < kBanks; ++b) {
            rows[b] = {kSeMembers[b], 0, kSoundSePackHeaders[kSeMembers[b]], {0, 1, 2}, 0};
        }
        built = true;
    }
    return rows[bank];
}

// Follows the scheme of SeBankTable: id 8 gets member 17 and pack header 17. The id must have
// passed ValidId.
const SoundTableRow& MusicTable(int id) {
    static SoundTableRow rows[kMusicIds];
    static bool built = false;
    if (!built) {
        for (int i = 0; i < kMusicIds; ++i) {
            const int16_t m = MusicMember(i);
            rows[i] = {m, 0, kSoundBgmPackHeaders[m], {0, 1, 2}, 0};
        }
        built = true;
    }
    return rows[id];
}

// An empty slot has no file and dataId -1; a loading or loaded one has a file and still -1; a
// bound one has dataId 0 or above. programHeader points into the slot's buffer.
struct SeBankSlot {
    int32_t bank;
    FileBase* file;
    SceSsSoundDataWork work;
    int32_t dataId;
    const uint8_t* programHeader;
    uint32_t programCount;  // records of the bound header's program section
};

// A playing track needs two handles, the sound data and the sequence that uses it. fade is the
// volume still to be taken away, 0 when no fade runs.
struct MusicSlot {
    int32_t id;
    FileBase* file;
    SceSsSoundDataWork bankWork;
    SceSsSMFWork sequenceWork;
    int32_t dataId;
    int32_t sequenceId;
    int32_t fade;
};

// The track wanted now. started becomes 1 once sound_update has tried to bind it, even if it is
// held back or the binding failed.
struct MusicRequest {
    int32_t id;
    uint8_t started;
    int32_t slotOverride;
    uint8_t hold;
    uint8_t playOnce;
    int32_t mode;
};

// Room for one waiting track, which a later request overwrites. It keeps no slot override, so a
// track that had to wait goes to the usual slot of its id.
struct PendingRequest {
    int32_t id;
    uint8_t hold;
    uint8_t playOnce;
    int32_t mode;
};

struct SoundSystem {
    SceUID thread;
    SceUID sema;
    volatile int32_t running;
    // Two grains of 256 * 2 = 512 values, used in turn, so the grain just handed to the output is
    // not the one rendered into next.
    int16_t render[2][kGrain * 2];
    uint8_t* block;
    uint8_t* buffers[kSlots];
    SeBankSlot banks[kSlots];
    MusicSlot music[kSlots];
    int32_t selectedBank;
    uint8_t selectedStarted;
    MusicRequest current;
    PendingRequest pending;
    volatile int32_t outputPort;
    SceUID sasModule;
    volatile uint32_t rendered;
    volatile uint32_t audible;
};

SoundSystem gSound;
// Runs during static initialisation, because the zeros of static storage would pass for real
// handles: Lock would wait on semaphore 0.
const bool gSoundCleared = [] {
    sound_reset();
    return true;
}();

bool ValidBank(int bank) {
    return bank >= 0 && bank < kBanks;
}

bool ValidId(int id) {
    return id >= 0 && id < kMusicIds;
}

// Does nothing while there is no semaphore, as before sound_init. The lock is not recursive: its
// count starts at 1, so a thread that takes it twice without Unlock waits for itself.
void Lock() {
    if (gSound.sema >= 0) {
        sceKernelWaitSema(gSound.sema, 1, nullptr);
    }
}

void Unlock() {
    if (gSound.sema >= 0) {
        sceKernelSignalSema(gSound.sema, 1);
    }
}

const uint8_t* Part(const uint32_t* pack, const void* member, int n) {
    return DataPack::GetEntryAt(pack, member, static_cast<uint16_t>(n));
}

SceSize PartSize(const uint32_t* pack, int n) {
    const int32_t s = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    // A negative size becomes 0, since the cast to an unsigned type would turn it into a huge
    // length.
    return s > 0 ? static_cast<SceSize>(s) : 0;
}

// Binds the program header (first part) and body (second part) of a loaded pack member.
int BindPackSoundData(SceSsSoundDataWork* work, const SoundTableRow& row, const void* member) {
    // The addresses go through parts while the sizes name entries 0 and 1 directly; the two agree
    // because both tables fill parts with 0, 1, 2.
    return sceSsBindSoundData(work, Part(row.packHeader, member, row.parts[0]),
                              Part(row.packHeader, member, row.parts[1]),
                              PartSize(row.packHeader, 0), PartSize(row.packHeader, 1));
}

// The slot may come from the override in gSound.current, so an overridden track is found here only
// while it is the current one.
MusicSlot& MusicOf(int id) {
    return gSound.music[sound_bgm_slot(id)];
}

// Renders a grain under the lock but writes it without, so other threads can start and stop notes
// while the write blocks. After a failed synthesis it sleeps 1000 microseconds and tries the same
// buffer again.
int SoundThread(SceSize, void*) {
    int h = 0;
    while (gSound.running != 0) {
        Lock();
        const int r = sceSsSynthesis(gSound.render[h]);
        Unlock();
        if (r >= 0) {
            gSound.rendered = gSound.rendered + 1;
            for (int16_t s : gSound.render[h]) {
                if (s != 0) {
                    gSound.audible = gSound.audible + 1;
                    break;
                }
            }
            sceWaveAudioWriteBlocking(gSound.outputPort, 0x8000, 0x8000, gSound.render[h]);
            h ^= 1;
        } else {
            sceKernelDelayThread(1000);
        }
    }
    while (sceWaveAudioGetRestSample(0) > 0) {
        sceKernelDelayThread(1000);
    }
    return 0;
}

// Starts the note that the bank's header names for the program and returns the voice, or -1 if the
// bank is not bound, the program is out of range or the synthesizer refuses.
int PlayNote(int bank, int program, int level) {
    if (!ValidBank(bank)) {
        return -1;
    }
    const SeBankSlot& slot = gSound.banks[sound_bank_slot(bank)];
    // The binding checked the header; a program past its records is refused.
    if (slot.dataId < 0 || slot.programHeader == nullptr || program < 0 ||
        static_cast<uint32_t>(program) >= slot.programCount) {
        return -1;
    }
    uint32_t table;
    std::memcpy(&table, slot.programHeader + 0x14, 4);
    uint32_t note;
    // Program records are 96 bytes long, start 0x20 into the table and keep the note at 0x30. For
    // program 2 that is table + 32 + 192 + 48 = table + 272. memcpy reads the word without needing
    // it aligned.
    std::memcpy(&note,
                slot.programHeader + table + 0x20 + 96u * static_cast<uint32_t>(program) + 0x30, 4);
    const SceSsNoteAttr attr{127, 64, {127, 64}};
    Lock();
    const int voice = sceSsNoteOn(slot.dataId, program, static_cast<int>(note), 0, &attr);
    Unlock();
    if (voice < 0) {
        return -1;
    }
    // Has to follow Unlock, because this call takes the lock itself.
    sound_set_voice_volume(voice, sound_level_volume(level));
    return voice;
}

}  // namespace

// Only forgets: it frees no thread, file or memory, so a running system must be ended with
// sound_term. Handles are set to -1 after the clearing, as 0 counts as valid.
void sound_reset() {
    std::memset(&gSound, 0, sizeof gSound);
    gSound.thread = -1;
    gSound.sema = -1;
    gSound.sasModule = -1;
    for (SeBankSlot& s : gSound.banks) {
        s.bank = -1;
        s.dataId = -1;
    }
    for (MusicSlot& m : gSound.music) {
        m.id = -1;
        m.dataId = -1;
        m.sequenceId = -1;
    }
    gSound.selectedBank = -1;
    gSound.current = {-1, 0, -1, 0, 0, 0};
    gSound.pending = {-1, 0, 0, 0};
}

// Banks 1 and 4..12 share slot 1, so one of them at most is resident; banks 0, 2 and 3 have slots
// of their own.
int sound_bank_slot(int bank) {
    if (bank == 1 || (bank >= 4 && bank <= 12))
        return 1;
    if (bank == 2)
        return 2;
    if (bank == 3)
        return 3;
    return 0;
}

// An override counts only for the current track and only within 0..5. Otherwise ids 56..91 and
// 93..97 use slot 4 and the remaining ones, 92 among them, slot 2. An invalid id gives 0, so the
// result does not prove that the id is valid.
int sound_bgm_slot(int id) {
    if (!ValidId(id)) {
        return 0;
    }
    if (gSound.current.id == id && gSound.current.slotOverride != -1 &&
        gSound.current.slotOverride >= 0 && gSound.current.slotOverride < kSlots) {
        return gSound.current.slotOverride;
    }
    if ((id >= 56 && id <= 91) || (id >= 93 && id <= 97)) {
        return 4;
    }
    return 2;
}

// Level 1 gives 0, level 4 gives (508 - 127) / 6 = 63 and level 7 gives 127, with clamping beyond.
// Level 0 is a case of its own and gives 63, not silence.
int sound_level_volume(int level) {
    if (level == 0) {
        return 63;
    }
    int v = (level * 127 - 127) / 6;
    return v < 0 ? 0 : (v > 127 ? 127 : v);
}

void sound_init() {
    sound_reset();
    {
        HeapScope scope(MemRootHeap(kHeapSound));
        gSound.block = static_cast<uint8_t*>(MemAlloc(kBlockSize, __FILE__, __LINE__));
    }
    for (int i = 0; i < kSlots; ++i) {
        // Without a block the buffers are null, and the two load functions then return without
        // loading.
        gSound.buffers[i] = gSound.block != nullptr ? gSound.block + kBufferOffsets[i] : nullptr;
    }
    sceUtilityLoadModule(kSasModule);
    sceWaveInit();
    sceSsInit(kVoices, kGrain);
    gSound.thread = sceKernelCreateThread("sound thread", &SoundThread, 16, 0x1000, 0, nullptr);
    gSound.sema = sceKernelCreateSema("sound sema thread", 0x100, 1, 2, nullptr);
    // Must be set before the thread starts, since SoundThread leaves its loop on reading 0. The
    // semaphore is created earlier too, so that the first grain is already rendered under the
    // lock.
    gSound.running = 1;
    if (gSound.thread >= 0) {
        sceKernelStartThread(gSound.thread, 0, nullptr);
    }
}

void sound_term() {
    // The thread is joined before its semaphore goes, so its last grain still has the lock.
    gSound.running = 0;
    if (gSound.thread >= 0) {
        sceKernelWaitThreadEnd(gSound.thread, nullptr);
        sceKernelDeleteThread(gSound.thread);
        gSound.thread = -1;
    }
    if (gSound.sema >= 0) {
        sceKernelDeleteSema(gSound.sema);
        gSound.sema = -1;
    }
    // The synthesizer is shut down only after the join, because the thread's loop calls it.
    sceSsExit();
    sceWaveExit();
    sceUtilityUnloadModule(kSasModule);
    for (SeBankSlot& s : gSound.banks) {
        if (s.file != nullptr) {
            FileRelease(s.file);
        }
    }
    for (MusicSlot& m : gSound.music) {
        if (m.file != nullptr) {
            FileRelease(m.file);
        }
    }
    // The block goes after the files, whose data was loaded into it.
    if (gSound.block != nullptr) {
        MemFree(gSound.block);
    }
    sound_reset();
}

// Starts the load without waiting; sound_bank_loaded tells when it is done. An occupied slot is
// left alone, even if another bank lies in it.
void sound_load_bank(int bank) {
    if (!ValidBank(bank)) {
        return;
    }
    const int n = sound_bank_slot(bank);
    SeBankSlot& slot = gSound.banks[n];
    if (slot.dataId >= 0 || slot.file != nullptr || gSound.buffers[n] == nullptr) {
        return;
    }
    slot.file = FileLoadArchiveMember(nullptr, kEffectFile, kSoundSeArchiveHeader,
                                      static_cast<uint16_t>(SeBankTable(bank).member),
                                      kSoundSeChecksums, gSound.buffers[n],
                                      MemRootHeap(kHeapInstance), FileBase::kFlagPriority);
    slot.bank = bank;
}

int sound_bank_loaded(int bank) {
    if (!ValidBank(bank)) {
        return 0;
    }
    const SeBankSlot& slot = gSound.banks[sound_bank_slot(bank)];
    // The number is compared because banks share slots: with bank 5 in slot 1, bank 6 is not
    // loaded.
    return slot.file != nullptr && slot.bank == bank && FileBase::IsLoaded(slot.file) ? 1 : 0;
}

void sound_bind_bank(int bank) {
    if (!sound_bank_loaded(bank)) {
        return;
    }
    const int n = sound_bank_slot(bank);
    SeBankSlot& slot = gSound.banks[n];
    if (slot.dataId >= 0) {
        return;
    }
    const SoundTableRow& row = SeBankTable(bank);
    const void* member = gSound.buffers[n];
    const uint8_t* header = Part(row.packHeader, member, row.parts[0]);
    const uint8_t* effect = Part(row.packHeader, member, row.parts[2]);
    const int id = BindPackSoundData(&slot.work, row, member);
    // After a failure the file stays in the slot while dataId remains -1, so PlayNote refuses the
    // bank.
    slot.dataId = id >= 0 ? id : -1;
    if (id < 0) {
        std::fprintf(stderr, "sound: bank %d does not bind (0x%08x); its effects stay silent\n",
                     bank, static_cast<uint32_t>(id));
    }
    slot.programHeader = id >= 0 ? header : nullptr;
    slot.programCount = 0;
    if (id >= 0) {
        uint32_t table;
        // The word at 0x14 is the offset of the program section, which holds its record count 8
        // bytes in. It is read only once the binding has accepted the header.
        std::memcpy(&table, header + 0x14, 4);
        std::memcpy(&slot.programCount, header + table + 8, 4);
    }
    // The settings follow 12 leading bytes. If the part is too short for those and the whole
    // struct, the effect already set stays.
    if (id >= 0 && PartSize(row.packHeader, 2) >= 12 + sizeof(SceSsEffectParam)) {
        SceSsEffectParam param;
        std::memcpy(&param, effect + 12, sizeof param);
        sceSsSetEffect(&param);
    }
}

// Acts on a bound slot only; one that is loaded but not bound is emptied by sound_select_bank or
// sound_term.
void sound_unload_bank(int bank) {
    if (!ValidBank(bank)) {
        return;
    }
    SeBankSlot& slot = gSound.banks[sound_bank_slot(bank)];
    if (slot.dataId < 0) {
        return;
    }
    sceSsUnbindSoundData(slot.dataId);
    if (slot.file != nullptr) {
        FileRelease(slot.file);
    }
    slot.file = nullptr;
    slot.dataId = -1;
    slot.bank = -1;
    slot.programHeader = nullptr;
}

void sound_unload_banks() {
    // Starts at 1, so bank 0 stays in its own slot. After slot 1 has been emptied, the other banks
    // that map to it find nothing to do.
    for (int b = 1; b < kBanks; ++b) {
        sound_unload_bank(b);
    }
    gSound.selectedBank = -1;
}

// Returns 1 if the selection changed. The slot is emptied first because sound_load_bank skips an
// occupied one; selectedStarted at 0 then makes sound_update bind the bank once it is loaded.
int sound_select_bank(int bank) {
    if (!ValidBank(bank) || gSound.selectedBank == bank) {
        return 0;
    }
    SeBankSlot& slot = gSound.banks[sound_bank_slot(bank)];
    if (slot.dataId >= 0) {
        sceSsUnbindSoundData(slot.dataId);
    }
    if (slot.file != nullptr) {
        FileRelease(slot.file);
    }
    slot.file = nullptr;
    slot.dataId = -1;
    slot.bank = -1;
    slot.programHeader = nullptr;
    gSound.selectedBank = bank;
    gSound.selectedStarted = 0;
    sound_load_bank(bank);
    return 1;
}

int sound_selected_bank_ready() {
    if (gSound.selectedBank < 0) {
        return 0;
    }
    return gSound.banks[sound_bank_slot(gSound.selectedBank)].dataId >= 0 ? 1 : 0;
}

int sound_play_se(int bank, int program) {
    const SeasonState& s = sim_state();
    return PlayNote(bank, program, s.effects_volume);
}

int sound_play_match_se(int bank, int program) {
    return PlayNote(bank, program, sim_match_effect_level());
}

int sound_play_match_se_music_level(int bank, int program) {
    return PlayNote(bank, program, sim_match_music_level());
}

int sound_voice_ended(int voice) {
    if (voice < 0 || voice >= kVoices) {
        return 0;
    }
    // Each voice has one bit, so voice 5 is read from bit 5. The -1 of a refused note is caught
    // above and reads as not ended.
    return (sceSasGetEndFlag() >> voice & 1u) != 0 ? 1 : 0;
}

void sound_stop_voice(int voice) {
    if (voice < 0 || voice >= kVoices) {
        return;
    }
    Lock();
    sceSsNoteOff(voice);
    Unlock();
}

void sound_stop_all_voices() {
    // One lock spans the loop and the final stop, so no grain is rendered with only part of the
    // voices off.
    Lock();
    for (int v = 0; v < kVoices; ++v) {
        sceSsNoteOff(v);
    }
    sceSsStopAllVoices();
    Unlock();
}

void sound_set_voice_volume(int voice, int volume) {
    // A volume outside 0..127 is ignored and not clamped.
    if (voice < 0 || voice >= kVoices || volume < 0 || volume > 127) {
        return;
    }
    Lock();
    sceSsNoteSetVolume(voice, volume);
    Unlock();
}

// A new track is not bound yet, so the volume call does nothing and sound_update sets the level at
// the start. For a track already playing, the request is ignored but the volume is renewed.
void sound_play_bgm(int id, int hold, int slotOverride, int playOnce) {
    sound_request_bgm(id, hold, slotOverride, 0, playOnce);
    sound_set_bgm_volume(id, sound_level_volume(sim_state().music_volume));
}

void sound_play_match_bgm(int id, int hold, int slotOverride) {
    sound_request_bgm(id, hold, slotOverride, 1, 0);
    sound_set_bgm_volume(id, sound_level_volume(sim_match_music_level()));
}

void sound_request_bgm(int id, int hold, int slotOverride, int mode, int playOnce) {
    if (!ValidId(id)) {
        return;
    }
    if ((gSound.current.id == id && gSound.current.started != 0) || gSound.pending.id == id) {
        return;
    }
    // While another track is in place, the new one waits: the old one fades and sound_update swaps
    // them.
    if (gSound.current.id >= 0) {
        sound_fade_bgm(gSound.current.id);
        gSound.pending = {id, static_cast<uint8_t>(hold != 0), static_cast<uint8_t>(playOnce != 0),
                          mode};
        return;
    }
    // Filled in before the load, because sound_bgm_slot reads the override from here.
    gSound.current = {
        id,  0, slotOverride, static_cast<uint8_t>(hold != 0), static_cast<uint8_t>(playOnce != 0),
        mode};
    sound_load_bgm(id);
}

// sound_update reads the flag once, when it binds the track. Clearing it later does not start a
// held track; that takes a call such as sound_start_bgm.
void sound_hold_bgm(int id, int flag) {
    if (gSound.current.id == id && ValidId(id)) {
        gSound.current.hold = static_cast<uint8_t>(flag != 0);
    }
}

void sound_load_bgm(int id) {
    if (!ValidId(id)) {
        return;
    }
    const int n = sound_bgm_slot(id);
    MusicSlot& m = gSound.music[n];
    if (m.sequenceId >= 0 || m.file != nullptr || gSound.buffers[n] == nullptr) {
        return;
    }
    m.file = FileLoadArchiveMember(
        nullptr, kMusicFile, kSoundBgmArchiveHeader, static_cast<uint16_t>(MusicTable(id).member),
        kSoundBgmChecksums, gSound.buffers[n], MemRootHeap(kHeapInstance), FileBase::kFlagPriority);
    m.id = id;
    m.dataId = -1;
    m.sequenceId = -1;
    m.fade = 0;
}

int sound_bgm_loaded(int id) {
    if (!ValidId(id)) {
        return 0;
    }
    const MusicSlot& m = MusicOf(id);
    return m.file != nullptr && m.id == id && FileBase::IsLoaded(m.file) ? 1 : 0;
}

int sound_is_bgm_ready(int id) {
    return sound_bgm_loaded(id);
}

void sound_bind_bgm(int id) {
    if (!sound_bgm_loaded(id)) {
        return;
    }
    const int n = sound_bgm_slot(id);
    MusicSlot& m = gSound.music[n];
    if (m.sequenceId >= 0) {
        return;
    }
    const SoundTableRow& row = MusicTable(id);
    const void* member = gSound.buffers[n];
    const int data = BindPackSoundData(&m.bankWork, row, member);
    m.dataId = data >= 0 ? data : -1;
    // The sequence is bound to the data handle, so the data must come first. If only the sequence
    // fails, dataId stays set and sound_release_bgm unbinds it.
    const int seq = m.dataId >= 0
                        ? sceSsSMFBind(&m.sequenceWork, Part(row.packHeader, member, row.parts[2]),
                                       m.dataId, PartSize(row.packHeader, 2))
                        : -1;
    m.sequenceId = seq >= 0 ? seq : -1;
    if (m.sequenceId < 0) {
        std::fprintf(stderr, "sound: music %d does not bind (0x%08x); it stays silent\n", id,
                     static_cast<uint32_t>(m.dataId < 0 ? data : seq));
    }
}

int sound_bgm_bound(int id) {
    return ValidId(id) && MusicOf(id).id == id && MusicOf(id).sequenceId >= 0 ? 1 : 0;
}

void sound_start_bgm(int id, int playOnce) {
    if (!sound_bgm_bound(id)) {
        return;
    }
    sceSsSMFPlay(MusicOf(id).sequenceId, 127, 64, 127, 64, playOnce != 0 ? 1 : SCE_SS_LOOP_ENDLESS);
}

void sound_restart_bgm(int id, int playOnce) {
    sound_start_bgm(id, playOnce);
    sound_set_bgm_volume(id, sound_level_volume(sim_state().music_volume));
}

void sound_start_match_bgm(int id) {
    sound_start_bgm(id, 0);
    sound_set_bgm_volume(id, sound_level_volume(sim_match_music_level()));
}

void sound_set_bgm_volume(int id, int volume) {
    if (sound_bgm_bound(id)) {
        sceSsSMFSetVolume(MusicOf(id).sequenceId, volume);
    }
}

// Only records the volume to start from; sound_update lowers it step by step.
void sound_fade_bgm(int id) {
    if (sound_bgm_bound(id)) {
        MusicSlot& m = MusicOf(id);
        const int v = sceSsSMFGetVolume(m.sequenceId);
        m.fade = v > 0 ? v : 0;
    }
}

// A track that is not bound counts as finished, and so does one at volume 0, so a waiting track
// need not wait for either.
int sound_bgm_finished(int id) {
    if (!ValidId(id) || !sound_bgm_bound(id)) {
        return 1;
    }
    const int seq = MusicOf(id).sequenceId;
    return sceSsSMFGetVolume(seq) == 0 || sceSsSMFGetStatus(seq) != 1 ? 1 : 0;
}

// Differs from sound_bgm_finished in that a track playing at volume 0 is not idle.
int sound_bgm_idle(int id) {
    if (!sound_bgm_bound(id)) {
        return 1;
    }
    return sceSsSMFGetStatus(MusicOf(id).sequenceId) != 1 ? 1 : 0;
}

int sound_find_playing_bgm() {
    for (int id = 0; id < kMusicIds; ++id) {
        if (sound_bgm_bound(id) && sceSsSMFGetStatus(MusicOf(id).sequenceId) == 1) {
            return id;
        }
    }
    return -1;
}

void sound_silence_bgm(int id) {
    if (!sound_bgm_bound(id)) {
        return;
    }
    const int seq = MusicOf(id).sequenceId;
    sceSsSMFStop(seq);
    for (int channel = 0; channel < SCE_SS_CHANNELS; ++channel) {
        Lock();
        sceSsChannelGetSoundData(seq, channel);
        Unlock();
        // Notes may still sound after the sequence stops, so each of the 128 keys gets a note-off.
        // The lock is taken per call, which lets SoundThread render in between.
        for (int key = 0; key < 128; ++key) {
            Lock();
            sceSsChannelNoteOff(seq, channel, key);
            Unlock();
        }
        Lock();
        sceSsChannelRelease(seq, channel, 0);
        Unlock();
    }
}

void sound_stop_all_bgm() {
    for (int id = 0; id < kMusicIds; ++id) {
        if (sound_bgm_bound(id)) {
            sceSsSMFStop(MusicOf(id).sequenceId);
        }
    }
}

void sound_release_bgm(int id) {
    if (!ValidId(id)) {
        return;
    }
    MusicSlot& m = MusicOf(id);
    // Many ids share a slot, so without this test releasing an absent track would drop the one
    // that is there.
    if (m.id != id) {
        return;
    }
    // Taken down in the reverse of the binding order: sequence, sound data, then the file behind
    // both.
    if (m.sequenceId >= 0) {
        sceSsSMFUnbind(m.sequenceId);
    }
    if (m.dataId >= 0) {
        sceSsUnbindSoundData(m.dataId);
    }
    if (m.file != nullptr) {
        FileRelease(m.file);
    }
    m.file = nullptr;
    m.id = -1;
    m.dataId = -1;
    m.sequenceId = -1;
    m.fade = 0;
}

void sound_release_all_bgm() {
    sound_stop_all_bgm();
    for (int id = 0; id < kMusicIds; ++id) {
        sound_release_bgm(id);
    }
    // Cleared after the releases, because an override in current is needed to find that track's
    // slot.
    gSound.current = {-1, 0, -1, 0, 0, 0};
    gSound.pending = {-1, 0, 0, 0};
}

// Moves the system on by one step: selected bank, track change or start, then fades. Loads and
// fades make no progress into playing or silence unless it is called repeatedly.
void sound_update() {
    if (gSound.selectedBank >= 0 && gSound.selectedStarted == 0 &&
        sound_bank_loaded(gSound.selectedBank)) {
        sound_bind_bank(gSound.selectedBank);
        gSound.selectedStarted = 1;
    }
    if (gSound.pending.id >= 0) {
        if (gSound.current.id < 0 || sound_bgm_finished(gSound.current.id)) {
            if (gSound.current.id >= 0) {
                sound_release_bgm(gSound.current.id);
            }
            gSound.current = {-1, 0, -1, 0, 0, 0};
            // Copied and cleared before the play call, because sound_request_bgm ignores an id
            // that is still pending and would queue the track again if current were set.
            const PendingRequest next = gSound.pending;
            gSound.pending = {-1, 0, 0, 0};
            if (next.mode == 1) {
                sound_play_match_bgm(next.id, next.hold, -1);
            } else {
                sound_play_bgm(next.id, next.hold, -1, next.playOnce);
            }
        }
    } else if (gSound.current.id >= 0 && gSound.current.started == 0 &&
               sound_bgm_loaded(gSound.current.id)) {
        sound_bind_bgm(gSound.current.id);
        gSound.outputPort = gSound.outputPort ^ 1;
        if (gSound.current.hold == 0) {
            if (gSound.current.mode == 1) {
                sound_start_match_bgm(gSound.current.id);
            } else {
                sound_restart_bgm(gSound.current.id, gSound.current.playOnce);
            }
        }
        // Set even if the binding failed, so it is tried once and not on each update.
        gSound.current.started = 1;
    }
    for (MusicSlot& m : gSound.music) {
        if (m.sequenceId < 0 || m.fade <= 0) {
            continue;
        }
        // Takes off 8 per call: 20 goes to 12, 4 and 0, and 127 needs 16 calls. The track change
        // is checked earlier in this function, so it sees the silence on the next call.
        m.fade = m.fade > 8 ? m.fade - 8 : 0;
        sceSsSMFSetVolume(m.sequenceId, m.fade);
        if (m.fade == 0 && sceSsSMFGetStatus(m.sequenceId) == 1) {
            sound_silence_bgm(m.id);
        }
    }
}

SoundStatus sound_status() {
    return {gSound.current.id,   gSound.current.started, gSound.current.slotOverride,
            gSound.current.hold, gSound.pending.id,      gSound.outputPort,
            gSound.selectedBank, gSound.running};
}

// Takes a slot position 0..5 and not a bank number; outside that range it gives -1, as for an
// unbound slot.
int sound_bank_slot_data(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.banks[slot].dataId : -1;
}

int sound_bank_slot_bank(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.banks[slot].bank : -1;
}

FileBase* sound_bank_slot_file(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.banks[slot].file : nullptr;
}

int sound_music_slot_sequence(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.music[slot].sequenceId : -1;
}

int sound_music_slot_fade(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.music[slot].fade : 0;
}

int sound_music_slot_id(int slot) {
    return slot >= 0 && slot < kSlots ? gSound.music[slot].id : -1;
}

uint32_t sound_rendered_grains() {
    return gSound.rendered;
}

// If this count stands still while sound_rendered_grains rises, the thread is running but renders
// only zeros.
uint32_t sound_audible_grains() {
    return gSound.audible;
}
