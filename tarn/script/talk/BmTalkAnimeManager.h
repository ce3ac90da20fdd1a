#pragma once
// The animation manager: the single owner of the talk animes, by ids 1 to 31; steps each anime
// once a frame and deletes those that finished in the same pass.
#include <cstdint>

class BmTalkAnime;

class BmTalkAnimeManager {
  public:
    static constexpr int kSlots = 32;

    static BmTalkAnimeManager* Create();
    static BmTalkAnimeManager* Get();
    static BmTalkAnimeManager* Instance();
    static void Destroy();

    BmTalkAnimeManager();
    ~BmTalkAnimeManager();
    BmTalkAnimeManager(const BmTalkAnimeManager&) = delete;
    BmTalkAnimeManager& operator=(const BmTalkAnimeManager&) = delete;

    void Init();
    uint8_t AddAnime(BmTalkAnime* anime);
    BmTalkAnime* SearchAnime(uint8_t id);
    BmTalkAnime* FindQuiet(uint8_t id) const;
    int DeleteAnime(uint8_t id);
    int Update();
    void MarkActive() { active_ = 1; }
    int IsActive() const { return active_; }
    // Start request: the delay, the waiting bit, work marked, one step at once.
    int StartAnime(uint8_t id, float delay);
    int EndAnime(uint8_t id, float delay);
    void EndItemAnimes(uint8_t item, float delay);
    int IsItemAnimated(uint8_t item) const;
    uint8_t GetLastId() const { return lastId_; }

  private:
    uint8_t assignId(uint8_t last);

    uint32_t tag_;
    uint8_t lastId_ = 0;
    BmTalkAnime* slots_[kSlots] = {};
    int32_t active_ = 0;
};
