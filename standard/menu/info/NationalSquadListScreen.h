#pragma once
// NationalSquadListScreen: the national squad's list on "list_layout" and "list_parts" of pack
// 201: one row per player (eleven visible) with his position icon, name, age and club.
// Module of the information and records menus; it uses the screen framework's list, the common
// pack's position icons and cursor, and the names of players and clubs.
#include <cstdint>

#include "standard/menu/info/InfoPlayerRecord.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class NationalSquadListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kMaxRows = 50;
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
        : MenuListScreen(owner, id, heap) {}
    ~NationalSquadListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetPlayers(const InfoPlayerRecord* records, int32_t count);
    int32_t RowCount() const { return count_; }
    const Row& RowAt(int32_t i) const { return rows_[i < 0 || i >= count_ ? 0 : i]; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout icons_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart footer_;
    ListPart rowParts_[kMaxRows];
    Row rows_[kMaxRows] = {};
    int32_t count_ = 0;
    int32_t made_ = 0;
};
