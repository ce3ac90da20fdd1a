/*
 * Turns effect, sheet and music ids into calls on the one installed sound server. Requests that
 * need the server test g_service first, then check the id against the fixed tables where the call
 * depends on a row, and only then forward. An effect can start only while its sheet is resident,
 * so LoadSheet or LoadResidentSheets has to come first and the load has to finish. The listener
 * hook is separate from the server and is kept in g_placement.
 */
#include "tarn/yq/sound/BmSound.h"

#include <cstdio>

#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/KdSoundService.h"

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever installs a server must pass null to
// KdSoundSetService before destroying it.
KdSoundService* g_service = nullptr;
BmSoundListenerPlacement g_placement = nullptr;

// The sheet row of a playable effect (both logged when missing), or null.
const BmSeSheetRow* sheetOf(int32_t id) {
    // FindSe already refuses an effect whose sheet is absent or not resident, so for a row it
    // returns the second lookup finds the sheet.
    const BmSeRow* row = BmSound::FindSe(id);
    return row ? BmSound::FindSheet(row->sheet) : nullptr;
}

}  // namespace

KdSoundService* KdSoundGetService() {
    return g_service;
}

void KdSoundSetService(KdSoundService* service) {
    g_service = service;
}

void BmSoundSetListenerPlacement(BmSoundListenerPlacement placement) {
    g_placement = placement;
}

int32_t BmSound::PlaySe(int32_t id, int32_t ignoreCategory, float volume, float pan) {
    if (!g_service)
        return 0;
    const BmSeSheetRow* sheet = sheetOf(id);
    return sheet ? g_service->PlaySe(sheet->portGroup, id, sheet->id, ignoreCategory, volume, pan)
                 : 0;
}

int32_t BmSound::PlaySe3D(int32_t id, const float* position, int32_t keepWhileSilent,
                          int32_t attenuation, float volume, float fixedRatio) {
    if (!g_service)
        return 0;
    const BmSeSheetRow* sheet = sheetOf(id);
    return sheet ? g_service->PlaySe3D(sheet->portGroup, id, sheet->id, position, keepWhileSilent,
                                       attenuation, volume, fixedRatio)
                 : 0;
}

int32_t BmSound::StopSe(int32_t handle) {
    return g_service ? g_service->StopSe(handle, 1) : 0;
}

int32_t BmSound::SetSeVolume(int32_t handle, float volume) {
    return g_service ? g_service->SetSeVolume(handle, volume) : 0;
}

int32_t BmSound::IsSePlaying(int32_t handle) {
    return g_service ? g_service->IsSePlaying(handle) : 0;
}

void BmSound::StopAllSe(int32_t keepTracking) {
    if (g_service)
        g_service->StopAllSe(keepTracking);
}

void BmSound::LoadResidentSheets() {
    if (!g_service)
        return;
    // The end row has a null file name, so the loop must stop at id -1 before reading it.
    for (const BmSeSheetRow* row = BmSheetTable(); row->id != -1; ++row)
        if (row->resident)
            g_service->LoadSeSheet(row->fileName, row->id, row->portGroup);
}

void BmSound::LoadSheet(int32_t sheet) {
    if (!g_service)
        return;
    const BmSeSheetRow* row = FindSheet(sheet);
    if (!row) {
        BmSoundLogError("[BmSound] Illegal se sheet id %d.\n", sheet);
        return;
    }
    g_service->LoadSeSheet(row->fileName, row->id, row->portGroup);
}

void BmSound::PurgeSheet(int32_t sheet) {
    if (!g_service)
        return;
    // Handled before the lookup because FindSheet never matches -1 and the request would be logged
    // as an illegal id.
    if (sheet == -1) {
        g_service->StopAllSe(0);
        g_service->PurgeSeSheet(-1, 1);
        return;
    }
    if (!FindSheet(sheet)) {
        BmSoundLogError("[BmSound] Illegal se sheet id %d.\n", sheet);
        return;
    }
    g_service->PurgeSeSheet(sheet, 0);
}

void BmSound::PurgeNonResidentSheets() {
    if (!g_service)
        return;
    // Stops the effects of resident sheets too, although those sheets stay loaded.
    g_service->StopAllSe(0);
    for (const BmSeSheetRow* row = BmSheetTable(); row->id != -1; ++row)
        if (!row->resident)
            g_service->PurgeSeSheet(row->id, 1);
}

int32_t BmSound::IsLoadDone(int32_t sheet) {
    return g_service ? g_service->IsSeLoadDone(sheet) : 0;
}

int32_t BmSound::IsSheetLoaded(int32_t sheet) {
    return g_service ? g_service->IsSeSheetLoaded(sheet) : 0;
}

int32_t BmSound::LoadBgm(int32_t id, float fade) {
    if (!g_service)
        return 0;
    // A request for the current music succeeds without a reload, and its fade is ignored. This
    // comes before the table check.
    if (id == g_service->GetBgmId())
        return 1;
    if (!FindBgm(id)) {
        BmSoundLogError("[BmSound] error: bgm id %d is not exist.\n", id);
        return 0;
    }
    char file[32];
    // Id 7 gives "M_STR_07_01.atx". The table's ids 1 to 35 fit the buffer easily; the buffer
    // itself lives only until this function returns.
    std::snprintf(file, sizeof file, "M_STR_%02d_%02d.atx", id, 1);
    return g_service->LoadBgm(id, file, fade);
}

int32_t BmSound::PlayBgm(int32_t id, float fade) {
    // For the current music LoadBgm answers 1 without loading, so StartBgm is still called on it.
    if (!LoadBgm(id, fade))
        return 0;
    g_service->StartBgm();
    return 1;
}

void BmSound::StopBgm(float fade) {
    if (g_service)
        g_service->FadeOutBgm(fade);
}

int32_t BmSound::GetBgmId() {
    return g_service ? g_service->GetBgmId() : -1;
}

int32_t BmSound::IsBgmPlaying() {
    return g_service ? g_service->IsBgmPlaying() : 0;
}

int32_t BmSound::GetBgmStatus() {
    return g_service ? g_service->GetBgmStatus() : 0;
}

void BmSound::StopAll() {
    if (!g_service)
        return;
    // Channel 0 carries streams and channel 1 voices, the same numbers BmVoice uses.
    g_service->StopChannel(0, 0.0f);
    g_service->StopChannel(1, 0.0f);
    g_service->FadeOutBgm(0.0f);
    g_service->StopAllSe(0);
}

// Depends only on the installed placement, not on a server; with none installed it does nothing.
void BmSound::UpdateListener() {
    if (g_placement)
        g_placement();
}
