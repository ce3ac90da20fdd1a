#pragma once
// The match-day child's panels of one fixture, each a view over its pack with the two clubs'
// large emblems (ready only once they have loaded; confirm answers 0, cancel 1):
// - the pre-match panels over pack 169 ("game_before_layout", "game_before_parts"): the
//   competition's name and, on panel A, its medium logo (competition ids outside 0..23 read
//   logo 0), both clubs' names and emblems; panel B, for competitions 1 and 2, has no logo;
// - the result panels over pack 171 ("game_end_layout", "game_end_parts"): the competition's
//   name, the clubs' names and emblems, each side's total (its four period goals, shoot-out
//   goals not counted) and the score panel the fixture's flags choose: normal time (periods 1
//   and 2), extra time (periods 1 to 4) or the shoot-out (periods 1 to 4 and the shoot-out
//   goals); a count of ten or more shows 9. Panel B's items are 15 higher.
// Module of the club management menus; it uses the view screens, the picture textures and
// the club and competition names.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;

// What the panels share: the pack and its two layouts, the emblem frames with their textures.
class MatchDayPanel : public MenuViewScreen {
  public:
    ~MatchDayPanel() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t IsReady() override;
    // A side's emblem texture and the binding its frame draws with (none before the start).
    const TeamEmblemTextureL& Emblem(int32_t side) const { return emblems_[side == 1 ? 1 : 0]; }
    const QlvSingleTexture* EmblemBinding(int32_t side) const {
        return textures_[side == 1 ? 1 : 0];
    }

  protected:
    MatchDayPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t pack, const char* layout,
                  const char* parts);
    // The layouts and the view on "parts" item `viewItem` (the parts instance on layout item
    // 0's child part); false when the pack lacks them.
    bool OpenView(int32_t viewItem, int32_t childPart);
    // The emblem frames at the parts (home, away), once the view is open.
    void AddEmblems(int32_t homePart, int32_t awayPart);
    void LoadEmblems(int32_t home, int32_t away);
    // Extra pictures the panel waits for (none by default).
    virtual bool ExtrasReady() { return true; }
    virtual void ReleaseExtras() {}

    CommonPackLayout main_;
    CommonPackLayout parts_;
    bool built_ = false;

  private:
    int32_t pack_;
    const char* layout_;
    const char* partsName_;
    FileBase* file_ = nullptr;
    CommonPackLayout emblemForm_;
    TeamEmblemTextureL emblems_[2];
    QlvSingleTexture* textures_[2] = {};
};

class GameBeforePanel : public MatchDayPanel {
  public:
    static constexpr int32_t kPack = 169;
    static constexpr int32_t kCompetitions = 24;

    // `logo`: panel A (with the competition's logo) or panel B.
    GameBeforePanel(TaskBase* owner, int32_t id, CHeap* heap, bool logo);
    ~GameBeforePanel() override;

    void SetMatch(int32_t competition, int32_t home, int32_t away);
    void OnStart() override;

    // The logo the panel asked for: the competition, 0 outside 0..23; -1 for panel B.
    int32_t LogoShown() const { return logoShown_; }
    int32_t Home() const { return home_; }
    int32_t Away() const { return away_; }

  protected:
    bool ExtrasReady() override;
    void ReleaseExtras() override;

  private:
    void Fill();

    bool hasLogo_;
    int32_t competition_ = 0;
    int32_t home_ = 0;
    int32_t away_ = 0;
    int32_t logoShown_ = -1;
    CommonPackLayout logoForm_;
    TaikaiLogoTextureM logo_;
    QlvSingleTexture* logoTexture_ = nullptr;
};

class GameBeforePanelA : public GameBeforePanel {
  public:
    GameBeforePanelA(TaskBase* owner, int32_t id, CHeap* heap)
        : GameBeforePanel(owner, id, heap, true) {}
};

class GameBeforePanelB : public GameBeforePanel {
  public:
    GameBeforePanelB(TaskBase* owner, int32_t id, CHeap* heap)
        : GameBeforePanel(owner, id, heap, false) {}
};

class GameEndPanel : public MatchDayPanel {
  public:
    static constexpr int32_t kPack = 171;
    enum Panel : int32_t { kNormalTime = 0, kExtraTime = 1, kShootOut = 2 };
    static constexpr int32_t kMaxDigits = 10;

    // `offset` 0 for panel A, 15 for panel B.
    GameEndPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t offset);

    void SetResult(int32_t competition, const FixtureRecord& fixture);
    void OnStart() override;

    // d(x): x below 10, else 9.
    static int32_t Digit(int32_t count);
    // A side's total: its four period bytes, modulo 256.
    static int32_t Total(const uint8_t goals[4]);
    // The panel the fixture's flags choose.
    static int32_t PanelOf(const FixtureRecord& fixture);
    int32_t ShownPanel() const { return panel_; }
    int32_t TotalAnimation(int32_t side) const { return totals_[side == 1 ? 1 : 0]; }
    // The shown panel's digit animations in slot order (home then away), and their count.
    int32_t DigitCount() const { return digitCount_; }
    int32_t DigitAnimation(int32_t k) const { return k >= 0 && k < digitCount_ ? digits_[k] : -1; }
    int32_t Competition() const { return competition_; }

  private:
    void Fill();

    int32_t offset_;
    FixtureRecord fixture_{};
    int32_t competition_ = 0;
    int32_t panel_ = kNormalTime;
    int32_t totals_[2] = {-1, -1};
    int32_t digits_[kMaxDigits] = {};
    int32_t digitCount_ = 0;
};

class GameEndPanelA : public GameEndPanel {
  public:
    GameEndPanelA(TaskBase* owner, int32_t id, CHeap* heap) : GameEndPanel(owner, id, heap, 0) {}
};

class GameEndPanelB : public GameEndPanel {
  public:
    GameEndPanelB(TaskBase* owner, int32_t id, CHeap* heap) : GameEndPanel(owner, id, heap, 15) {}
};
