#pragma once
// The game's sound-effect and music interface: effects by effect id, sheets by sheet id and
// music by music id, translated through the fixed tables and forwarded to the sound server
// (KdSoundService). With no server every call does nothing and answers 0 (-1 for GetBgmId).
#include <cstdint>

struct BmSeSheetRow;
struct BmSeRow;

class BmSound {
  public:
    // Effects: the handle, 0 when not started.
    static int32_t PlaySe(int32_t id, int32_t ignoreCategory, float volume, float pan);
    static int32_t PlaySe3D(int32_t id, const float* position, int32_t keepWhileSilent,
                            int32_t attenuation, float volume, float fixedRatio);
    static int32_t StopSe(int32_t handle);
    static int32_t SetSeVolume(int32_t handle, float volume);
    // -1 asks whether any effect plays.
    static int32_t IsSePlaying(int32_t handle);
    static void StopAllSe(int32_t keepTracking);

    // Sheets.
    static void LoadResidentSheets();
    static void LoadSheet(int32_t sheet);
    // -1 stops all effects and purges every sheet; a sheet id drops one reference.
    static void PurgeSheet(int32_t sheet);
    static void PurgeNonResidentSheets();
    static int32_t IsLoadDone(int32_t sheet);
    static int32_t IsSheetLoaded(int32_t sheet);

    // Music.
    // 1 when loading started or the id is the current one; 0 for an id not in the music table.
    static int32_t LoadBgm(int32_t id, float fade);
    static int32_t PlayBgm(int32_t id, float fade);
    static void StopBgm(float fade);
    static int32_t GetBgmId();
    static int32_t IsBgmPlaying();
    static int32_t GetBgmStatus();

    // Stream, voice and music stopped at once, then all effects.
    static void StopAll();
    // Places the listener (called by the server each frame).
    static void UpdateListener();

    // ---- Table lookups and the sheet bookkeeping kept for the sound server ----
    // The effect row, or null (logged) for an unknown id or a sheet that is not resident.
    static const BmSeRow* FindSe(int32_t id);
    static BmSeSheetRow* FindSheet(int32_t sheet);
    static const int32_t* FindBgm(int32_t id);
    static void SetSheetState(int32_t sheet, int32_t state);
    // The new count (0 for a sheet not in the table; never below 0).
    static int32_t AddSheetRef(int32_t sheet);
    static int32_t ReleaseSheetRef(int32_t sheet);
    static int32_t GetSheetRef(int32_t sheet);
};

// Where the listener goes each frame: an upper layer (the battle) installs a placement that holds
// it at a position or gives it back (`WjSoundListener::SetManualPosition`, `ClearManualPosition`);
// otherwise it follows the camera of its environment.
using BmSoundListenerPlacement = void (*)();
void BmSoundSetListenerPlacement(BmSoundListenerPlacement placement);
