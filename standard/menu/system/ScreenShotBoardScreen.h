#pragma once
// ScreenShotBoardScreen: the one-page summary board of the own club that the screenshot menu
// shows for a picture: the club's name and funds, the season, month and week, the division,
// the seasons with the secretary, the division and league rank, the formation and its icon,
// the club emblem,
// the squad (starters placed on the pitch by the active tactic, the bench beside it, each with
// its short name, position icon and two rating bars) and the latest arrivals and departures.
// Module of the start and system menus; it uses the view screen kind and its control, the
// board pack (file 240), the common pack's position icons, the season data and the text
// formatters.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

class QlvSingleTexture;

class ScreenShotBoardScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 240;
    static constexpr int32_t kTransferPanels = 6;
    static constexpr int32_t kMembers = 23;

    ScreenShotBoardScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~ScreenShotBoardScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // The view screen's update; the first one also places the starters on the board.
    void UpdateContents() override;

    // How many of the arrivals and departures the six panels show: with more than six in
    // all, b = (total - 6) / 2 is taken from the longer list first.
    static void SplitTransfers(int32_t arrivals, int32_t departures, int32_t* shownArrivals,
                               int32_t* shownDepartures);
    // The hundreds, tens and ones of (counter + 1), hundreds capped at 9; -1 for a digit that
    // is hidden (a leading zero; the ones always show).
    static void CounterDigits(int32_t counter, int32_t digits[3]);
    // A value clamped to 0..99 on three slots: with no tens only the third shows the ones,
    // else the first the tens and the second the ones; -1 for a cleared slot.
    static void TwoDigitSlots(int32_t value, int32_t slots[3]);
    // The own club's 1-based place in its division's league table; 0 when not found.
    static int32_t OwnLeagueRank();
    // The animation header slot k (0..15) shows; -1 when cleared.
    int32_t HeaderSlotAnimation(int32_t k) const { return control.PartSlotAnimation(k); }
    int32_t Formation() const { return formation_; }

    // What the board shows, for its tests.
    int32_t ShownArrivals() const { return shownArrivals_; }
    int32_t ShownDepartures() const { return shownDepartures_; }
    const int32_t* SeasonDigits() const { return seasonDigits_; }
    const PanelPart& TransferPanel(int32_t k) const { return transfers_[k]; }
    const PanelPart& MemberPanel(int32_t k) const { return members_[k]; }
    bool IsPlaced() const { return placed_; }
    // Where starter k was put on the board (screen position).
    const float* StarterPlace(int32_t k) const { return places_[k]; }

  private:
    void BuildHeader();
    void BuildTransfers();
    void BuildMembers();
    void PlaceBoard();
    // Header slot `slot`: the item in animation first + digit, or cleared for a digit of -1.
    void AddDigit(int32_t slot, int32_t item, int32_t firstAnimation, int32_t digit);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout positionIcon_;
    CommonPackLayout systemIcon_;
    CommonPackLayout emblemForm_;
    TeamEmblemTextureM emblem_;
    QlvSingleTexture* emblemSet_ = nullptr;
    PanelPart transfers_[kTransferPanels];
    PanelPart members_[kMembers];
    QlvPartScaleModifier bars_[2][kMembers];
    int32_t memberSlot_[kMembers] = {};
    float places_[11][2] = {};
    bool placed_ = false;
    int32_t updates_ = 0;
    int32_t shownArrivals_ = 0;
    int32_t shownDepartures_ = 0;
    int32_t seasonDigits_[3] = {-1, -1, -1};
    int32_t formation_ = 0;
    bool built_ = false;
};
