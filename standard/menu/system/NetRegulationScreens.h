#pragma once
// The screens of the versus regulation (pack 258): the leader's rule grid (the four rules with
// their value names, the opponent's name and a confirm row that alone can decide), one value
// selector per rule (left and right), and the summary both sides confirm. Value v of rule r is
// named by message v of the rule's value-name file (349, 350, 352, 351; blank when missing).
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/system/NetPeerName.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class MenuScreen;

constexpr int32_t kNetRules = 4;
// The value counts of the rules: extra time and penalties, foreign slots, scene skip, speed.
constexpr int32_t kNetRuleValues[kNetRules] = {4, 2, 2, 3};

// Keeps each value in its rule's range; returns the values changed.
int32_t NetClampRules(int32_t values[kNetRules]);

// The four value-name files taken for a screen and waited for.
class NetRuleNames {
  public:
    static constexpr int32_t kFiles[kNetRules] = {349, 350, 352, 351};
    static constexpr int32_t kChars = 18;
    void Acquire(MenuScreen& screen);
    void Release(MenuScreen& screen);
    // Message `value` of rule `rule`'s file into `out` (kChars + 1 units); blank when missing.
    void Name(int32_t rule, int32_t value, char16_t* out) const;

  private:
    FileBase* files_[kNetRules] = {};
};

// The five texts of the rule grid and the summary: the opponent's name (box 0) and the four
// value names (boxes 1-4), kept until the screen's control has its boxes.
class NetRuleTexts {
  public:
    NetRuleNames names;
    void SetOpponentName(const char16_t* text);
    void SetValues(int32_t a, int32_t b, int32_t c, int32_t d);
    const char16_t* Text(int32_t k) const { return texts_[k < 0 || k > 4 ? 0 : k]; }
    // Boxes 0-4 of the control (box 0 between parts 23 and 24, box i between 28 + 2i and
    // 29 + 2i), then the texts shown in them from now on.
    template <class Control>
    void Attach(Control& control);
    void Detach() { show_ = nullptr; }

  private:
    void Show();

    char16_t texts_[5][NetRuleNames::kChars + 1] = {};
    void* control_ = nullptr;
    void (*show_)(void* control, int32_t k, const char16_t* text) = nullptr;
};

class NetRegulationGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 258;
    static constexpr int32_t kConfirmRow = 4;
    static constexpr int32_t kCancel = 6;

    using MenuGridScreen::MenuGridScreen;
    ~NetRegulationGrid() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Only the confirm row decides; cancel and the rule rows are refused.
    int32_t AcceptSelection(int32_t selection) override { return selection == kConfirmRow; }

    // Text box 0 (the name) or 1..4 (the value names).
    NetRuleTexts texts;

  private:
    ScreenLayoutPack pack_;
    StatePart cells_[5];
};

class NetRegulationValueGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 258;

    using MenuGridScreen::MenuGridScreen;
    ~NetRegulationValueGrid() override { ReleaseResources(); }

    // Before the screen starts: the rule 0..3 it selects a value of.
    void SetKind(int32_t kind) { kind_ = kind < 0 || kind >= kNetRules ? 0 : kind; }
    int32_t Kind() const { return kind_; }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
    int32_t kind_ = 0;
};

class NetRegulationSummary : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 258;

    using MenuViewScreen::MenuViewScreen;
    ~NetRegulationSummary() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    NetRuleTexts texts;

  private:
    ScreenLayoutPack pack_;
};
