#pragma once
// MenuCtrl_InformationCharaColle ("INFORMATION_CHARACOLLE"): the gallery of the 15 people the
// manager meets in the season events. Met people can be chosen: their card shows beside them
// as an event person who idles with random actions; a cell of someone not met only reopens the
// grid. It reads the character-met set and writes nothing.
// Module of the information and records menus; it uses the collection screens, the event
// person and the random streams.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/info/CharaColleScreens.h"
#include "standard/menu/info/ColleHelpLine.h"
#include "standard/menu/info/DetachedStreams.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_InformationCharaColle : public MenuCtrl {
  public:
    static constexpr int32_t kHelpFile = 335;
    static constexpr int32_t kGridHelp = 160;
    static constexpr int32_t kCardHelp = 161;
    static constexpr int32_t kPersonMode = 5;
    static constexpr int32_t kGestureFrames = 60;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationCharaColle() override;

    // The person descriptor's kind and variant of a cell (cell 0 and others: the first
    // secretary).
    static void CellPerson(int32_t cell, int32_t& kind, int32_t& variant);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Each frame of the card: every 60 frames the person stops and plays action r (0..4) or
    // its motion again (r = 5), r from stream 5 of a copy of the season's streams.
    void UpdateGesture();
    void SetHelpMessage(int32_t n) { help_.Show(*this, n); }

    int32_t GetState() const { return state_; }
    int32_t GridHandle() const { return grid_; }
    int32_t CardHandle() const { return card_; }
    CharaColleGridScreen* Grid() const;
    CharaColleScreen* Card() const;
    int32_t LastHelp() const { return help_.Last(); }
    int32_t HelpSends() const { return help_.Sends(); }
    int32_t LastAction() const { return action_; }
    int32_t PersonSetups() const { return setups_; }

  private:
    void ShowPerson(int32_t cell);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t layer_ = 0;
    int32_t title_ = -1;
    int32_t grid_ = -1;
    int32_t card_ = -1;
    int32_t countdown_ = kGestureFrames;
    int32_t action_ = -1;
    int32_t setups_ = 0;
    ColleHelpLine help_;
    MenuPerson person_;
    DetachedStreams streams_;
};
