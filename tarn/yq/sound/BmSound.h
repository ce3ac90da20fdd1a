#pragma once
// The game's sound-effect and music interface as the script commands call it. Until the sound
// server exists this keeps the least state those calls need (playing effects, the sheet list,
// the current music) and records every call it is asked, so that callers can be checked.
#include <cstdint>

struct BmSeSheetRow;
struct BmSeRow;

// One recorded call: its name and its arguments as given.
struct BmSoundCall {
    const char* op;
    int32_t a;
    int32_t b;
    float x;
    float y;
};

// Appends a call to the record (used by BmVoice as well).
void BmSoundRecord(const char* op, int32_t a, int32_t b, float x, float y);

class BmSound {
  public:
    static constexpr int kSeObjects = 32;
    static constexpr int kSeSheets = 64;   // sheet ids 0 .. 63
    static constexpr int kBgmCount = 100;  // music ids 0 .. 99

    static int32_t PlaySe(int32_t id, int32_t flag, float volume, float level);
    static int32_t StopSe(int32_t handle);
    static void StopAllSe(int32_t fade);
    static int32_t CheckPlaySe(int32_t handle);
    static void LoadSeSheet(int32_t id);
    static int32_t IsSeSheetLoaded(int32_t id);
    static void ReleaseSeSheet(int32_t id);
    static void ReleaseSeSheets();

    static int32_t TransferBgm(int32_t id, int32_t fade);
    static int32_t PlayBgm(int32_t id, int32_t fade);
    static void StopBgm(int32_t fade);
    static int32_t CheckPlayBgm();
    static int32_t GetCurrentBgm();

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

    // ---- Recording and control of the stand-in ----
    // Forgets every call and all state.
    static void Reset();
    // With loads held, a requested sheet stays loading until CompleteSheetLoads.
    static void HoldSheetLoads(bool hold);
    static void CompleteSheetLoads();
    // Marks an effect as having played to its end.
    static void FinishSe(int32_t handle);
    static int CallCount();
    // Call i in order (i below CallCount; the last 256 calls are kept).
    static const BmSoundCall& Call(int i);
    // The number of recorded calls named `op`, and the last of them (null when none).
    static int CountCalls(const char* op);
    static const BmSoundCall* LastCall(const char* op);
};
