#pragma once
// The four pages of the rookie detail card: the player card's pages shown from a rookie record
// and only as far as scouting has revealed the candidate (the school name in place of the club,
// body figures, photo, chart, comments, aptitudes, styles, traits and plot marker hidden by their
// reveal levels). RookiePageScreen<Page> is the common part over a card page.
// Module of the player management screens; it uses the card pages, the rookie record, the
// silhouette layout (pack 233) and the rookie texts (file 431).
#include <cstdint>

#include "standard/menu/player/CardPages.h"
#include "standard/menu/player/RookieRecord.h"

namespace rookiepage {

constexpr int32_t kSilhouettePack = 233;
constexpr int32_t kTextFile = 431;
constexpr int32_t kHiddenWord = 34;  // of system table 4

// What scouting hides of a record.
struct Concealed {
    bool bodyA = true;
    bool bodyB = true;
    bool photo = true;
    bool chart = true;
};
Concealed ConcealedOf(const RookieRecord& r);
// The origin id and kind the pages use (the second origin when set, with kind 1).
void OriginOf(const RookieRecord& r, int32_t* id, int32_t* kind);
// Comment 1 of page 0 from the origin, its kind, the school value and a class byte.
int32_t FirstComment(int32_t origin, int32_t kind, int32_t school, int32_t classByte);

// The shared files and parts of a page: pack 233 and file 431, and the silhouette slot.
class Extras {
  public:
    void Acquire(MenuScreen& screen);
    void Release(MenuScreen& screen);
    // After the page's own parts: the silhouette over the photo slot (hidden).
    void Build(MenuScreen& screen, ViewControl& control, int32_t photoPart);
    void ShowSilhouette(ViewControl& control, bool shown);
    bool SilhouetteShown() const { return shown_; }
    MessageTable Entry(uint32_t entry) const;

  private:
    FileBase* pack_ = nullptr;
    FileBase* texts_ = nullptr;
    CommonPackLayout silhouette_;
    int32_t slot_ = -1;
    bool shown_ = false;
};

}  // namespace rookiepage

template <class Page>
class RookiePageScreen : public Page {
  public:
    template <class... Desc>
    RookiePageScreen(TaskBase* owner, int32_t id, CHeap* heap, const Desc&... desc)
        : Page(owner, id, heap, desc...) {}
    ~RookiePageScreen() override { extras_.Release(*this); }

    // Shows the record (0 and nothing changes when the member's id is not a player's).
    int32_t SetRookie(const RookieRecord& r);
    bool SilhouetteShown() const { return extras_.SilhouetteShown(); }
    const rookiepage::Concealed& Hidden() const { return hidden_; }

  protected:
    void AcquirePageFiles() override {
        Page::AcquirePageFiles();
        extras_.Acquire(*this);
    }
    void ReleasePageFiles() override {
        extras_.Release(*this);
        Page::ReleasePageFiles();
    }
    void BuildPage() override;
    void ShowPlayer() override;
    // The member as the page may show it (what scouting hides cleared).
    virtual void Conceal(SquadMember&) {}
    virtual void StoreRookie() {}

    rookiepage::Extras extras_;
    RookieRecord record_ = {};
    rookiepage::Concealed hidden_;
    char16_t name_[CardPageScreen::kNameUnits] = {};
};

class RookieCommentScreen : public RookiePageScreen<CardPageScreen> {
  public:
    static constexpr int32_t kPositions = 13;
    RookieCommentScreen(TaskBase* owner, int32_t id, CHeap* heap);

    // Comment k (0..3) as shown (-1 hidden) and the aptitude class of a position.
    int32_t Comment(int32_t k) const { return k >= 0 && k < 4 ? comments_[k] : -1; }
    int32_t Aptitude(int32_t position) const;

  protected:
    void BuildPage() override;
    void ShowPageEmpty() override;
    void ShowPagePlayer() override;
    void StoreRookie() override;

  private:
    MessageTable tables_[4];
    int32_t comments_[4] = {-1, -1, -1, -1};
    int32_t aptitudes_[kPositions] = {};
};

class RookieRecordScreen : public RookiePageScreen<CardRecordScreen> {
  public:
    using RookiePageScreen::RookiePageScreen;
};

class RookieStyleScreen : public RookiePageScreen<CardStyleScreen> {
  public:
    using RookiePageScreen::RookiePageScreen;

  protected:
    void Conceal(SquadMember& m) override;
};

class RookieTraitScreen : public RookiePageScreen<CardTraitScreen> {
  public:
    using RookiePageScreen::RookiePageScreen;
    bool PlotHidden() const { return plotHidden_; }

  protected:
    void StoreRookie() override;
    void ShowPagePlayer() override;

  private:
    bool plotHidden_ = false;
};
