#include "tarn/yq/sound/BmSound.h"

#include <cstring>

#include "tarn/yq/YqLog.h"

namespace {

constexpr int kCallRing = 256;

struct SoundState {
    BmSoundCall calls[kCallRing];
    int callCount = 0;
    int32_t seHandle[BmSound::kSeObjects] = {};  // 0: free
    int32_t nextHandle = 0;
    uint8_t sheet[BmSound::kSeSheets] = {};  // 0 none, 1 loading, 2 loaded
    bool holdLoads = false;
    int32_t currentBgm = -1;
    bool bgmPlaying = false;
};

SoundState g_sound;

bool knownSheet(int32_t id) {
    return id >= 0 && id < BmSound::kSeSheets;
}

}  // namespace

void BmSoundRecord(const char* op, int32_t a, int32_t b, float x, float y) {
    BmSoundCall& c = g_sound.calls[g_sound.callCount % kCallRing];
    c = {op, a, b, x, y};
    ++g_sound.callCount;
}

int32_t BmSound::PlaySe(int32_t id, int32_t flag, float volume, float level) {
    BmSoundRecord("PlaySe", id, flag, volume, level);
    if (id < 0)
        return 0;
    int slot = 0;
    while (slot < kSeObjects && g_sound.seHandle[slot] != 0)
        ++slot;
    if (slot == kSeObjects)
        slot = 0;  // the oldest object is taken over
    if (++g_sound.nextHandle <= 0)
        g_sound.nextHandle = 1;
    g_sound.seHandle[slot] = g_sound.nextHandle;
    return g_sound.nextHandle;
}

int32_t BmSound::StopSe(int32_t handle) {
    BmSoundRecord("StopSe", handle, 0, 0, 0);
    for (int32_t& h : g_sound.seHandle) {
        if (handle != 0 && h == handle) {
            h = 0;
            return 1;
        }
    }
    return 0;
}

void BmSound::StopAllSe(int32_t fade) {
    BmSoundRecord("StopAllSe", fade, 0, 0, 0);
    for (int32_t& h : g_sound.seHandle)
        h = 0;
}

int32_t BmSound::CheckPlaySe(int32_t handle) {
    for (int32_t h : g_sound.seHandle)
        if (h != 0 && (handle == -1 || h == handle))
            return 1;
    return 0;
}

void BmSound::LoadSeSheet(int32_t id) {
    BmSoundRecord("LoadSeSheet", id, 0, 0, 0);
    if (!knownSheet(id)) {
        YqPrintf("[BmSound] Illegal se sheet id %d.\n", id);
        return;
    }
    if (g_sound.sheet[id] == 0)
        g_sound.sheet[id] = g_sound.holdLoads ? 1 : 2;
}

int32_t BmSound::IsSeSheetLoaded(int32_t id) {
    if (id == -1) {
        for (uint8_t s : g_sound.sheet)
            if (s == 1)
                return 0;
        return 1;
    }
    return knownSheet(id) && g_sound.sheet[id] == 2 ? 1 : 0;
}

void BmSound::ReleaseSeSheet(int32_t id) {
    BmSoundRecord("ReleaseSeSheet", id, 0, 0, 0);
    if (id == -1) {
        for (int32_t& h : g_sound.seHandle)
            h = 0;
        std::memset(g_sound.sheet, 0, sizeof g_sound.sheet);
        return;
    }
    if (!knownSheet(id)) {
        YqPrintf("[BmSound] Illegal se sheet id %d.\n", id);
        return;
    }
    g_sound.sheet[id] = 0;
}

void BmSound::ReleaseSeSheets() {
    BmSoundRecord("ReleaseSeSheets", 0, 0, 0, 0);
    for (int32_t& h : g_sound.seHandle)
        h = 0;
    std::memset(g_sound.sheet, 0, sizeof g_sound.sheet);
}

int32_t BmSound::TransferBgm(int32_t id, int32_t fade) {
    BmSoundRecord("TransferBgm", id, fade, 0, 0);
    if (id < 0 || id >= kBgmCount) {
        YqPrintf("[BmSound] error: bgm id %d is not exist.\n", id);
        return 0;
    }
    if (g_sound.currentBgm != id) {
        g_sound.currentBgm = id;
        g_sound.bgmPlaying = false;
    }
    return 1;
}

int32_t BmSound::PlayBgm(int32_t id, int32_t fade) {
    BmSoundRecord("PlayBgm", id, fade, 0, 0);
    if (!TransferBgm(id, fade))
        return 0;
    g_sound.bgmPlaying = true;
    return 1;
}

void BmSound::StopBgm(int32_t fade) {
    BmSoundRecord("StopBgm", fade, 0, 0, 0);
    g_sound.bgmPlaying = false;
}

int32_t BmSound::CheckPlayBgm() {
    return g_sound.bgmPlaying ? 1 : 0;
}

int32_t BmSound::GetCurrentBgm() {
    return g_sound.currentBgm;
}

void BmSound::Reset() {
    g_sound = SoundState{};
}

void BmSound::HoldSheetLoads(bool hold) {
    g_sound.holdLoads = hold;
}

void BmSound::CompleteSheetLoads() {
    for (uint8_t& s : g_sound.sheet)
        if (s == 1)
            s = 2;
}

void BmSound::FinishSe(int32_t handle) {
    for (int32_t& h : g_sound.seHandle)
        if (handle != 0 && h == handle)
            h = 0;
}

int BmSound::CallCount() {
    return g_sound.callCount < kCallRing ? g_sound.callCount : kCallRing;
}

const BmSoundCall& BmSound::Call(int i) {
    const int first = g_sound.callCount < kCallRing ? 0 : g_sound.callCount - kCallRing;
    return g_sound.calls[(first + i) % kCallRing];
}

int BmSound::CountCalls(const char* op) {
    int n = 0;
    for (int i = 0; i < CallCount(); ++i)
        if (std::strcmp(Call(i).op, op) == 0)
            ++n;
    return n;
}

const BmSoundCall* BmSound::LastCall(const char* op) {
    for (int i = CallCount() - 1; i >= 0; --i)
        if (std::strcmp(Call(i).op, op) == 0)
            return &Call(i);
    return nullptr;
}
