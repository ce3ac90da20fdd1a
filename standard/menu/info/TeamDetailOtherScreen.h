#pragma once
// TeamDetailOtherScreen: the club detail view for a club other than the player's: the view of
// parts item 43 with its own part slots and text boxes, and three rating marks in place of the
// title count (mark i lit while i is below the club's mark count).
// Module of the information and records menus; it uses the club menus' detail view and the
// season data.
#include <cstdint>

#include "standard/menu/club/TeamDetailScreen.h"

class TeamDetailOtherScreen : public TeamDetailScreen {
  public:
    static constexpr int32_t kMarks = 3;
    static constexpr int32_t kMarkOn = 0x4c;
    static constexpr int32_t kMarkOff = 0x4d;

    using TeamDetailScreen::TeamDetailScreen;

    // Clubs 37, 38 and 39 have a comment.
    static bool HasComment(int32_t club) { return club >= 37 && club <= 39; }
    // The animation of rating mark i (0..2) the last fill showed; -1 before.
    int32_t MarkAnimation(int32_t i) const { return i >= 0 && i < kMarks ? marks_[i] : -1; }

  protected:
    void CreateMainControl() override;
    void ShowClubNumber(const SquadRecord& squad) override;
    void SetupParts() override;

  private:
    int32_t marks_[kMarks] = {-1, -1, -1};
};
