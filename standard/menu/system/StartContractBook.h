#pragma once
// StartContractBook: the rules of the first-squad contracts of an existing club: up to 30
// contract entries of the club's start list, each chosen or not; choosing pays the whole
// contract (years x annual salary) from the set-up budget, choosing again releases the player
// and refunds it; a cost above the budget is refused (a cost equal to it is taken). The step may
// end only with 8 to 23 players chosen: fewer give notice 10100, more notice 10110.
// Module of the start and system menus.
#include <cstdint>

class StartContractBook {
  public:
    static constexpr int32_t kEntries = 30;
    static constexpr int32_t kFewest = 8;
    static constexpr int32_t kMost = 23;
    static constexpr int32_t kNoticeTooFew = 10100;
    static constexpr int32_t kNoticeTooMany = 10110;
    static constexpr int32_t kNoticeTooDear = 10000;
    enum Result : int32_t { kChosen, kReleased, kTooDear, kNoEntry };

    explicit StartContractBook(int32_t budget) : budget_(budget) {}
    // A contract entry: its player and cost; false when the book is full.
    bool Add(int32_t playerId, int32_t cost);
    // The entry of a player, -1 when none.
    int32_t Find(int32_t playerId) const;
    Result Toggle(int32_t entry);
    int32_t CountChosen() const;
    // 0 when the step may end, else the notice to show.
    int32_t FinishNotice() const;
    int32_t Budget() const { return budget_; }
    bool IsChosen(int32_t entry) const { return entry >= 0 && entry < count_ && chosen_[entry]; }

  private:
    int32_t budget_;
    int32_t count_ = 0;
    int32_t players_[kEntries] = {};
    int32_t costs_[kEntries] = {};
    bool chosen_[kEntries] = {};
};
