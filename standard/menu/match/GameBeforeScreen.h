#pragma once
// GameBeforeScreen: the picture of the coming match behind the match preview's menu (pack 169
// "game_before_layout" and "game_before_parts"): both clubs' large emblems and names, the
// competition logo (not for competitions 1 and 2, whose layout variant has no logo part) and the
// competition's name with the round.
// Module of the match menus; it uses the view screens and picture slots of the screen framework
// and the season data.
#include <cstdint>

#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;

// {match-day record, side 0's match squad, side 1's match squad}.
struct GameBeforeParams {
    const OwnMatchEntry* matchDay;
    const SquadRecord* side0;
    const SquadRecord* side1;
};

class GameBeforeScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 169;
    static constexpr int32_t kNameChars = 31;

    GameBeforeScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~GameBeforeScreen() override { ReleaseResources(); }

    // A null record changes nothing.
    void SetMatch(const GameBeforeParams* params);
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

    // 0 for competitions 1 and 2, else 1 (2 before the resources are taken).
    int32_t Variant() const { return variant_; }
    // The round line: the competition's name and its round, with the leg unless the round is
    // the last or the competition has single legs.
    static void RoundLine(char16_t* out, int32_t capacity, const OwnMatchEntry& matchDay);
    // The leg the round line names: the match-day record's leg value before a two-legged
    // competition's last round, else 2 (none); the number of rounds in `rounds`.
    static int32_t RoundLineLeg(const OwnMatchEntry& matchDay, int32_t* rounds);

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout logoForm_;
    TeamEmblemTextureL emblems_[2];
    TaikaiLogoTextureM logo_;
    QlvSingleTexture* textures_[3] = {};
    OwnMatchEntry matchDay_ = {};
    bool hasMatch_ = false;
    int32_t clubs_[2] = {};
    int32_t variant_ = 2;
};
