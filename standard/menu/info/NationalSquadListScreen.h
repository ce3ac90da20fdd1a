#pragma once
// NationalSquadListScreen: the national squad's list on "list_layout" and "list_parts" of pack
// 201: one row per player (eleven visible) with his position icon, name, age and club.
// Module of the information and records menus; it uses the screen framework's list, the common
// pack's position icons and cursor, and the names of players and clubs.
#include <cstdint>

#include "standard/menu/info/InfoPlayerListScreen.h"
#include "standard/menu/info/InfoPlayerRecord.h"

class NationalSquadListScreen : public InfoPlayerListScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kCancel = 10000;

    // One row of 21 words.
    struct Row {
        char16_t name[32];
        int32_t player;
        int32_t line;
        int32_t number;
        int32_t country;
        int32_t club;
    };
    static_assert(sizeof(Row) == 84);

    NationalSquadListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : InfoPlayerListScreen(owner, id, heap, kPack) {}

    void OnStart() override;

    void SetPlayers(const InfoPlayerRecord* records, int32_t count);
    int32_t RowCount() const { return count_; }
    const Row& RowAt(int32_t i) const { return rows_[i < 0 || i >= count_ ? 0 : i]; }

  private:
    Row rows_[kMaxRows] = {};
    int32_t count_ = 0;
};
