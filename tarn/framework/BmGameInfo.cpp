/*
 * Keeps the save area and guards access to it: before Init succeeds, and again after Term, the
 * word and play-time calls read 0 and drop writes. Init either leaves the setup to the installed
 * create hook or clears the area and binds play records itself.
 */
#include "tarn/framework/BmGameInfo.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmPlayRecords.h"

namespace {

alignas(16) uint8_t g_save[kBmGameInfoSaveSize];
BmGameInfoHooks g_hooks = {};
bool g_created = false;
BmPlayRecords* g_bareRecords = nullptr;

}  // namespace

uint8_t* BmGameInfoSaveArea() {
    return g_save;
}

int32_t BmGameInfoGetWord(uint32_t offset) {
    int32_t v = 0;
    // Offset 56180 is the last one with 4 bytes left in the 56184. The memcpy also allows offsets
    // that are not word-aligned.
    if (g_created && offset <= kBmGameInfoSaveSize - 4)
        std::memcpy(&v, g_save + offset, 4);
    return v;
}

void BmGameInfoSetWord(uint32_t offset, int32_t value) {
    if (g_created && offset <= kBmGameInfoSaveSize - 4)
        std::memcpy(g_save + offset, &value, 4);
}

uint64_t BmGameInfoGetPlayTime() {
    uint64_t v = 0;
    if (g_created)
        std::memcpy(&v, g_save + kBmGameInfoPlayTime, 8);
    return v;
}

void BmGameInfoSetPlayTime(uint64_t value) {
    if (g_created)
        std::memcpy(g_save + kBmGameInfoPlayTime, &value, 8);
}

void BmGameInfoSetHooks(const BmGameInfoHooks* hooks) {
    g_hooks = hooks ? *hooks : BmGameInfoHooks{};
}

int BmGameInfoInit() {
    if (g_created)
        return 1;
    if (g_hooks.create) {
        // g_created is still false inside the hook, so it has to fill the area through
        // BmGameInfoSaveArea; the setters would do nothing. After a failure a later Init tries
        // again.
        if (!g_hooks.create())
            return 0;
    } else {
        std::memset(g_save, 0, sizeof(g_save));
        g_bareRecords = new (std::nothrow) BmPlayRecords;
        if (g_bareRecords) {
            BmPlayRecordsBind(g_bareRecords, g_save + kBmGameInfoPlayRecords);
            g_pBmPlayRecords = g_bareRecords;
        }
    }
    g_created = true;
    return 1;
}

void BmGameInfoTerm() {
    if (!g_created)
        return;
    // Runs before g_created drops, so the hook can still use the word accessors.
    if (g_hooks.destroy)
        g_hooks.destroy();
    delete g_bareRecords;
    g_bareRecords = nullptr;
    g_created = false;
}

int BmGameInfoIsCreated() {
    return g_created ? 1 : 0;
}
