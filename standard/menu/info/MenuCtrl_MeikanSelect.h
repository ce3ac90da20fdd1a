#pragma once
// MenuCtrl_MeikanSelect ("MEIKAN_SELECT"): the settings menu's player directory selection: the
// own squad in the player table with the select card of the player under the cursor, the full
// player card on the help window's request, and a confirmation. A confirmed player is handed
// to the save menu ("SETSAVE", save mode 5) with his squad index once his photo is made;
// cancel returns to the settings menu. It writes nothing to the season data.
// Module of the information and records menus; it uses the player table, the player cards,
// the yes/no prompt, the photo renderer and the menu task's parameter entries.
#include <cstdint>

#include "standard/menu/info/ColleHelpLine.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class MenuCtrl_MeikanSelect : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 341;
    static constexpr int32_t kSquadSlots = 23;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kGuide = 6000;
    static constexpr int32_t kCardHelp = 1;
    static constexpr int32_t kHandOverKind = 9;
    static constexpr int32_t kSaveMode = 5;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_MeikanSelect() override;

    // The factory's set-up: the rows, then the screens.
    void Setup(const void* block, uint32_t size);
    // A row for every own squad slot (in slot order) whose player id is valid; the rows'
    // squad indices; their count.
    static int32_t BuildRows(PlayerListEntry rows[kSquadSlots], int32_t squadIndex[kSquadSlots]);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The save menu's parameter entry: {0, 5, 0, squad index of the chosen row, 0}.
    bool HandOver();
    void ShowRow(int32_t row);
    void ShowCardRow(int32_t row);

    int32_t GetState() const { return state_; }
    int32_t RowCount() const { return count_; }
    const PlayerListEntry& Row(int32_t i) const { return rows_[i < 0 || i >= kSquadSlots ? 0 : i]; }
    int32_t SquadIndex(int32_t i) const { return index_[i < 0 || i >= kSquadSlots ? 0 : i]; }
    int32_t ChosenRow() const { return chosen_; }
    int32_t ShownRow() const { return shown_; }
    int32_t ListHandle() const { return list_; }
    int32_t PromptHandle() const { return prompt_; }
    bool Cancelled() const { return cancel_; }

  private:
    int32_t state_ = 0;
    int32_t layer_ = 0;
    int32_t list_ = -1;
    int32_t card_ = -1;
    int32_t prompt_ = -1;
    int32_t shown_ = -1;
    int32_t cardRow_ = -1;
    int32_t chosen_ = -1;
    bool cancel_ = false;
    PlayerListEntry rows_[kSquadSlots] = {};
    int32_t index_[kSquadSlots] = {};
    int32_t count_ = 0;
    ColleHelpLine guide_;
};
