#pragma once
// The four pages of the player card, each a CardPageScreen with its own panel: comments and
// the thirteen position aptitudes (page 0, texts of file 363), the season record (page 1), the
// play styles with their skills (page 2, names of files 364 and 396, icons of file 7) and the
// traits with the plot marker (page 3, names of file 357).
// Module of the player management screens; it uses the card page base, the panels, the image-set
// textures, the message tables and the season data.
#include <cstdint>

#include "standard/menu/player/CardPageScreen.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/PanelPart.h"

extern const CardPageDescriptor kCardCommentPage;
extern const CardPageDescriptor kCardRecordPage;
extern const CardPageDescriptor kCardStylePage;
extern const CardPageDescriptor kCardTraitPage;

class CardCommentScreen : public CardPageScreen {
  public:
    static constexpr int32_t kTextFile = 363;
    static constexpr int32_t kNone = 99999;
    static constexpr int32_t kPositions = 13;
    CardCommentScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CardPageScreen(owner, id, heap, kCardCommentPage) {}
    ~CardCommentScreen() override;

    // The comment ids of a member's state (0 none) by the first rule that applies; the
    // personality comes from the player master (or the edit record).
    static void ChooseComments(const SquadMember& member, int32_t personality, int32_t out[2]);
    static int32_t LevelComment(int32_t grade, int32_t position);
    static int32_t PersonalityComment(int32_t personality, int32_t age);
    int32_t Comment(int32_t k) const { return k == 0 || k == 1 ? comments_[k] : 0; }
    int32_t Aptitude(int32_t position) const;

  protected:
    void AcquirePageFiles() override;
    void ReleasePageFiles() override;
    void BuildPage() override;
    void ShowPageEmpty() override;
    void ShowPagePlayer() override;
    void StorePlayer(const SquadMember& member) override;
    void StoreEditPlayer(const CardEditPlayer& player) override;

  private:
    FileBase* texts_ = nullptr;
    MessageTable table_;
    int32_t comments_[2] = {};
    int32_t counter_ = 0;
    int32_t aptitudes_[kPositions] = {};
    char16_t counterText_[12] = {};
};

class CardRecordScreen : public CardPageScreen {
  public:
    static constexpr int32_t kStars = 5;
    CardRecordScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CardPageScreen(owner, id, heap, kCardRecordPage) {}

    // What the page took for the player: 1 when the figures came from a record, and whether
    // the own-club values show.
    int32_t HasFigures() const { return fromRecord_; }
    int32_t HasOwnValues() const { return ownValues_; }
    // Value box k (0..5) as last set.
    const char16_t* ValueText(int32_t k) const { return k >= 0 && k < 6 ? values_[k] : nullptr; }
    int32_t StarsShown() const { return starsShown_; }

  protected:
    void BuildPage() override;
    void ShowPageEmpty() override;
    void ShowPagePlayer() override;
    void StorePlayer(const SquadMember& member) override;
    void StoreEditPlayer(const CardEditPlayer&) override { fromRecord_ = ownValues_ = 0; }

  private:
    void SetValue(int32_t k, const char16_t* text);
    void ShowMarks(int32_t stars, int32_t mark);

    int32_t fromRecord_ = 0;
    int32_t ownValues_ = 0;
    int32_t appearances_ = 0;
    int32_t valueC_ = 0;
    int32_t valueD_ = 0;
    int32_t rating_ = 0;
    int32_t stars_ = 0;
    int32_t mark_ = 0;
    int32_t ownCount_ = 0;
    int32_t ownMoney_ = 0;
    int32_t starsShown_ = 0;
    const char16_t* values_[6] = {};
    char16_t texts_[6][24] = {};
};

class CardStyleScreen : public CardPageScreen {
  public:
    static constexpr int32_t kNameFile = 364;
    static constexpr int32_t kSkillFile = 396;
    static constexpr int32_t kIconFile = 7;
    static constexpr int32_t kStyles = 5;
    static constexpr int32_t kSkills = 5;
    CardStyleScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CardPageScreen(owner, id, heap, kCardStylePage) {}
    ~CardStyleScreen() override;

    // The style shown in place k (0 the main one, 1..4 the others; 0 for none) and its rank
    // number as shown; the skill codes shown (0 for a panel taken off).
    int32_t ShownStyle(int32_t k) const { return k >= 0 && k < kStyles ? shown_[k] : 0; }
    int32_t ShownRank(int32_t k) const { return k >= 0 && k < kStyles ? shownRank_[k] : 0; }
    int32_t ShownSkill(int32_t k) const { return k >= 0 && k < kSkills ? shownSkill_[k] : 0; }

  protected:
    void AcquirePageFiles() override;
    void ReleasePageFiles() override;
    void BuildPage() override;
    void ShowPageEmpty() override;
    void ShowPagePlayer() override;
    void StorePlayer(const SquadMember& member) override;
    void StoreEditPlayer(const CardEditPlayer& player) override;

  private:
    void Clear();
    void ShowStyle(int32_t place, int32_t index);

    FileBase* names_ = nullptr;
    FileBase* skills_ = nullptr;
    FileBase* icons_ = nullptr;
    CommonPackLayout iconLayout_;
    PlayStyleIconTexture icon_[kStyles];
    QlvSingleTexture* iconTexture_[kStyles] = {};
    PanelPart panels_[kSkills];
    int32_t ids_[kStyles] = {};
    int32_t ranks_[kStyles] = {};
    int32_t main_ = 0;
    int32_t skillCodes_[kSkills] = {};
    int32_t shown_[kStyles] = {};
    int32_t shownRank_[kStyles] = {};
    int32_t shownSkill_[kSkills] = {};
};

// The plot marker drawn at the part it is attached to.
class CardPlotMarker : public AttachedDrawable {
  public:
    void Draw() override { dot.Draw(); }
    PositionDot dot;
};

class CardTraitScreen : public CardPageScreen {
  public:
    static constexpr int32_t kNameFile = 357;
    static constexpr int32_t kTraits = 5;
    CardTraitScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CardPageScreen(owner, id, heap, kCardTraitPage) {}
    ~CardTraitScreen() override;

    // The trait code shown on panel k (0: the panel is taken off) and the marker's values.
    int32_t ShownTrait(int32_t k) const { return k >= 0 && k < kTraits ? shown_[k] : 0; }
    int32_t PlotX() const { return plot_[0]; }
    int32_t PlotY() const { return plot_[1]; }

  protected:
    void AcquirePageFiles() override;
    void ReleasePageFiles() override;
    void BuildPage() override;
    void ShowPageEmpty() override;
    void ShowPagePlayer() override;
    void StorePlayer(const SquadMember& member) override;
    void StoreEditPlayer(const CardEditPlayer& player) override;

  protected:
    CardPlotMarker marker_;
    int32_t codes_[kTraits] = {};

  private:
    FileBase* names_ = nullptr;
    PanelPart panels_[kTraits];
    int32_t shown_[kTraits] = {};
    int32_t plot_[2] = {};
};
