#pragma once
// Text packs of tarn_psp: every text of the game by a 32-bit decimal text id. The process
// "MtpaServer" (boot level 10) holds up to eight ".mtp" packs, one a pack type picked by the
// id's range, loads them through the resource server on request and keeps the game and trial
// packs loaded from boot; texts are answered in place from the packs' MTPA tables. The text
// folder (text packs, text task, pager, canvas and its parameter files) may use tarn/if,
// tarn/vok, tarn/framework, tarn/sv/layers, tarn/sv and tarn/yq.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "tarn/framework/Task.h"
#include "tarn/script/text/MtpaFormat.h"

class WjMtpaTable;
class WjString;

struct MtpaPackType {
    const char* directory;
    const char* fileName;  // a format of one integer conversion when numbered
    int32_t numbered;
    int32_t resident;
    int32_t textColumn;
    int32_t firstId;
    int32_t lastId;  // inclusive
};

constexpr int32_t kMtpaTypeCount = 8;
extern const MtpaPackType kMtpaPackTypes[kMtpaTypeCount];

struct MtpaSlot {
    int32_t number = 0;
    uint64_t resource = 0;
    void* image = nullptr;
    WjMtpaTable* table = nullptr;
};

class MtpaServer : public Task {
  public:
    static constexpr uint32_t kStatusBusy = 0x80000000u;
    // Error codes of the text reports.
    static constexpr int32_t kErrorNotEnabled = 8200;
    static constexpr int32_t kErrorUnknownId = 8201;

    MtpaServer(Task* parent, int32_t first, int32_t second);
    ~MtpaServer() override;
    MtpaServer(const MtpaServer&) = delete;
    MtpaServer& operator=(const MtpaServer&) = delete;

    // The "MtpaServer" process factory.
    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    // The running text pack server; none until the process is started.
    static MtpaServer* GetInstance();

    // 1 when a load was started, 0 when the type already holds that number (or is no type).
    int EnableType(int32_t type, int32_t number);
    // 1 when the pack was released, 0 for a resident or empty type.
    int DisableType(int32_t type);
    bool IsTypeEnabled(int32_t type) const;
    const MtpaSlot& Slot(int32_t type) const { return slots_[type & 7]; }
    int32_t LoadState() const { return loadState_; }

    // The pack type of an id (an id in no range is reported and searched in type 0).
    static int32_t FindType(int32_t id);
    // The text of an id (owned by its pack, valid until the pack is disabled), or null.
    static const char* GetText(uint32_t id);
    // The text of an id formatted over typed arguments into a new string in `slot` (emptied
    // first; left empty when the text is missing or the result is empty).
    static void FormatText(WjString* slot, uint32_t id, const MtpaArg* args, size_t count);
    static void FormatText(WjString* slot, uint32_t id, std::initializer_list<MtpaArg> args = {}) {
        FormatText(slot, id, args.begin(), args.size());
    }

    void Phase1Begin() override;

  private:
    void ReleaseSlot(int32_t type);

    MtpaSlot slots_[kMtpaTypeCount];
    int32_t loadState_ = 3;
};

// Keeps the process entry in the program.
void MtpaServerLink();
