/*
 * Keeps the animes in a table indexed by id, where 0 means none, and drives them from registration
 * to deletion. AddAnime takes ownership and hands out an id, StartAnime and EndAnime set a delay
 * and a flag, and Update calls Step and deletes what reports itself finished. active_ lets Update
 * return at once after a pass that left nothing unfinished, so StartAnime has to mark it again.
 * One global pointer holds the shared manager between Create and Destroy.
 */
#include "tarn/script/talk/BmTalkAnimeManager.h"

#include <new>

#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

BmTalkAnimeManager* g_animeManager = nullptr;
[[maybe_unused]] constexpr uint32_t kManagerTag = YqMakeTag("TAMA");

}  // namespace

BmTalkAnimeManager* BmTalkAnimeManager::Create() {
    if (g_animeManager) {
        YqPrintTagged(&kManagerTag, "[%s]!failed! aleady created", "Create");
        return g_animeManager;
    }
    g_animeManager = new (std::nothrow) BmTalkAnimeManager;
    if (!g_animeManager)
        YqPrintTagged(&kManagerTag, "[%s]!failed! new returend NULL", "Create");
    return g_animeManager;
}

BmTalkAnimeManager* BmTalkAnimeManager::Get() {
    if (!g_animeManager)
        YqPrintTagged(&kManagerTag, "[%s]!failed! not created", "Get");
    return g_animeManager;
}

BmTalkAnimeManager* BmTalkAnimeManager::Instance() {
    return g_animeManager;
}

void BmTalkAnimeManager::Destroy() {
    if (!g_animeManager)
        return;
    delete g_animeManager;
    g_animeManager = nullptr;
}

BmTalkAnimeManager::BmTalkAnimeManager() : tag_(YqMakeTag("TAMA")) {
    Init();
}

BmTalkAnimeManager::~BmTalkAnimeManager() {
    BmTalkAnimeManager* saved = g_animeManager;
    g_animeManager = this;  // the animes' destructors find their chains here
    Init();
    // A manager other than the shared one puts the earlier pointer back when it goes.
    g_animeManager = saved == this ? nullptr : saved;
    tag_ = kYqTagDead;
}

void BmTalkAnimeManager::Init() {
    for (int i = 0; i < kSlots; ++i) {
        BmTalkAnime* a = slots_[i];
        if (!a)
            continue;
        // The slot is emptied before the delete, so a lookup made from the destructor does not
        // find a half-destroyed anime.
        slots_[i] = nullptr;
        delete a;
    }
    lastId_ = 0;
    active_ = 0;
}

uint8_t BmTalkAnimeManager::assignId(uint8_t last) {
    for (int i = 0; i < kSlots; ++i) {
        // The search starts just after the last id and wraps past 31 without yielding 0: last 5
        // tries 6 first, last 31 tries 1.
        const int id = ((int(last) + i) % 31) + 1;
        if (!slots_[id])
            return uint8_t(id);
    }
    YqPrintTagged(&tag_, "[%s]!failed! id is over", "_assignId");
    return 0;
}

uint8_t BmTalkAnimeManager::AddAnime(BmTalkAnime* anime) {
    if (!anime) {
        YqPrintTagged(&tag_, "[%s]!failed! anime is null", "AddAnime");
        return 0;
    }
    const uint8_t id = assignId(lastId_);
    // With a full table this stores 0, so the next search begins at id 1.
    lastId_ = id;
    if (!id) {
        // Ownership passes even on failure: after a 0 result the caller must not use the pointer
        // again.
        delete anime;
        return 0;
    }
    anime->id = id;
    slots_[id] = anime;
    return id;
}

BmTalkAnime* BmTalkAnimeManager::FindQuiet(uint8_t id) const {
    return id > 0 && id < kSlots ? slots_[id] : nullptr;
}

BmTalkAnime* BmTalkAnimeManager::SearchAnime(uint8_t id) {
    if (id == 0)
        return nullptr;
    if (id > 31) {
        YqPrintTagged(&tag_, "[%s]!failed! id is over", "SearchAnime");
        return nullptr;
    }
    BmTalkAnime* a = slots_[id];
    // A mismatch is logged, but the anime is still returned.
    if (a && a->id != id)
        YqPrintTagged(&tag_, "[%s]!failed! id is defferent", "SearchAnime");
    return a;
}

int BmTalkAnimeManager::DeleteAnime(uint8_t id) {
    BmTalkAnime* a = SearchAnime(id);
    if (!a)
        return 0;
    // End runs while the id can still be looked up; Init and Update delete without calling it
    // here.
    a->End();
    slots_[id] = nullptr;
    delete a;
    return 1;
}

int BmTalkAnimeManager::Update() {
    if (!active_)
        return 0;
    // Cleared before the loop, so a MarkActive made during a step survives the pass.
    active_ = 0;
    for (int i = 0; i < kSlots; ++i) {
        BmTalkAnime* a = slots_[i];
        if (!a)
            continue;
        a->Step();
        // Compares pointers without reading a, which may already be freed at this point.
        if (slots_[i] != a)
            continue;  // deleted by its own step
        if (a->GetFlags() & BmTalkAnime::kFinished) {
            slots_[i] = nullptr;
            delete a;
        } else {
            active_ = 1;
        }
    }
    return active_;
}

int BmTalkAnimeManager::StartAnime(uint8_t id, float delay) {
    BmTalkAnime* a = SearchAnime(id);
    if (!a)
        return 0;
    MarkActive();
    a->startDelay = delay;
    a->SetFlags(BmTalkAnime::kWaiting);
    // Nothing may read a after this step, since a step can delete its own anime.
    a->Step();
    return 1;
}

int BmTalkAnimeManager::EndAnime(uint8_t id, float delay) {
    BmTalkAnime* a = SearchAnime(id);
    if (!a)
        return 0;
    a->endDelay = delay;
    a->SetFlags(BmTalkAnime::kEnding);
    return 1;
}

void BmTalkAnimeManager::EndItemAnimes(uint8_t item, float delay) {
    for (BmTalkAnime* a : slots_)
        if (a && a->target == item) {
            a->endDelay = delay;
            a->SetFlags(BmTalkAnime::kEnding);
        }
}

// An anime counts from the moment it is added, whether or not it has been started.
int BmTalkAnimeManager::IsItemAnimated(uint8_t item) const {
    for (const BmTalkAnime* a : slots_)
        if (a && a->target == item)
            return 1;
    return 0;
}
