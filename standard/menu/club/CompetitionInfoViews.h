#pragma once
// The match-day child's two information views of one competition over pack 151
// ("competition_detail"), each drawing only for its own kinds of competition (A for kinds 2
// and 3, B for every other): the competition's plate at its place, its large logo (none for
// competitions 0, 1 and 2; filled at once from the loaded archive, file 15), three message
// boxes (template i of "TXT_COMPE_DATA", file 419, page = the competition) and the amounts of
// its record's bytes +34, +35 and +36 (x 1000, or the unit word when 0). Confirm answers 0,
// cancel 1. Competition ids outside 0..23 read as 0.
// Module of the club management menus; it uses the view screens, the picture kinds, the
// message tables and the competition master table.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;
class QlvSingleTexture;
class TaikaiLogoTexture;

class CompetitionInfoView : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 151;
    static constexpr int32_t kTextFile = 419;
    static constexpr int32_t kLogoArchive = 15;
    static constexpr int32_t kCompetitions = 24;
    static constexpr int32_t kMaxTexts = 8;

    ~CompetitionInfoView() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void DrawContents() override;
    int32_t IsReady() override { return 1; }

    // Stores the competition and fills the view for it.
    void SetCompetition(int32_t competition);
    int32_t Competition() const { return competition_; }
    // Whether the view draws: the competition is of its kinds.
    bool IsEnabled() const { return enabled_ != 0; }
    // As filled: the plate's animation and place, the logo's place (-1 hidden) and archive
    // entry (-1 none yet), a text box's text.
    int32_t PlateAnimation() const { return plate_; }
    int32_t PlatePlace() const { return place_; }
    int32_t LogoPlace() const { return logoPlace_; }
    int32_t LogoEntry() const { return logoEntry_; }
    const char16_t* Text(int32_t k) const;
    // Message box n's page: template n's text for the competition (none while not loaded).
    const char16_t* MessageText(int32_t n) const;
    const TaikaiLogoTexture* Logo() const { return logo_; }

  protected:
    struct Desc {
        int32_t viewItem;
        int32_t childPart;
        int32_t attachSlots;
        int32_t texts;  // text boxes at (first + 2k, first + 2k + 1)
        int32_t firstText;
        int32_t plateChild;  // the part slot's first place
        int32_t messageParts[3];
        int32_t logoFrame;          // the logo's first place
        const int32_t* placeParts;  // by competition
        const int32_t* logoParts;   // by competition, -1 none
        bool kinds23;               // draws for kinds 2 and 3, else for every other
        bool logoAtStart;           // the logo starts with entry 0
    };
    CompetitionInfoView(TaskBase* owner, int32_t id, CHeap* heap, const Desc& desc);

  private:
    void Fill();
    MessageTable Template(uint32_t n) const;

    Desc desc_;
    FileBase* pack_ = nullptr;
    FileBase* texts_ = nullptr;
    FileBase* logos_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout logoForm_;
    PanelPart logoPanel_;
    TaikaiLogoTexture* logo_ = nullptr;
    QlvSingleTexture* logoSet_ = nullptr;
    MessageTable templates_[3];
    int32_t enabled_ = 0;
    int32_t competition_ = 0;
    int32_t plate_ = -1;
    int32_t place_ = -1;
    int32_t logoPlace_ = -1;
    int32_t logoEntry_ = -1;
    bool built_ = false;
    char16_t text_[kMaxTexts][32] = {};
};

class CompetitionInfoViewA : public CompetitionInfoView {
  public:
    CompetitionInfoViewA(TaskBase* owner, int32_t id, CHeap* heap);
};

class CompetitionInfoViewB : public CompetitionInfoView {
  public:
    CompetitionInfoViewB(TaskBase* owner, int32_t id, CHeap* heap);
};
