#pragma once
// The sponsor screens (pack 244 "sponsor_layout" and "sponsor_parts", texts of
// "TXT_SPONSOR_DATA", file 433: entry 0 names, 1 descriptions, 2 category names, 3 details):
// SponsorPhotoView (photo, name, contract years, description and the benefit mark),
// SponsorInfoView (name, category, money, years, detail), the logo lists SponsorMainList and
// SponsorSubList (up to eight logos with their money and a selection mark; the sub list adds a
// decide row after them) and SponsorGrid (the contract: main logo, six sub places, total). In
// layout mode 1 the views and the grid use the alternative layout items of the other
// information screens.
// Module of the club management menus; it uses the screen framework, the sponsor picture
// kinds and the text formats.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;

// The sponsor a view shows.
struct SponsorShown {
    int32_t id = 0;
    int32_t category = 0;
    int32_t money = 0;
    int32_t years = 0;
    int32_t extra = 0;  // nonzero when the row carries one of its optional entries
};

// A candidate of the sponsor screen (44 bytes).
struct SponsorCandidate {
    int32_t id;  // 0 empty
    int32_t category;
    int32_t words[2];  // the master row's words at 8 and 12
    uint8_t moneyRank;
    uint8_t years;
    uint8_t spare[2];
    int32_t references[3];  // the master row's self-relative offsets at 20, 24, 28
    int32_t money;
    int32_t selected;
    int32_t kept;
};
static_assert(sizeof(SponsorCandidate) == 44);

namespace sponsorfiles {
constexpr int32_t kPack = 244;
constexpr int32_t kTexts = 433;
constexpr int32_t kIcons = 10;
constexpr int32_t kLogos = 11;
constexpr int32_t kPhotos = 12;
constexpr int32_t kEmptyLogo = 290;
constexpr int32_t kPictures = 292;
}  // namespace sponsorfiles

// What the sponsor views share: the pack, the text file and the two layouts.
class SponsorViewBase : public MenuViewScreen {
  public:
    ~SponsorViewBase() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    // Layout mode 1: the alternative items; before the screen starts.
    virtual void SetMode(int32_t mode) { mode_ = mode; }
    void SetSponsor(const SponsorShown& s);

    const SponsorShown& Shown() const { return shown_; }
    int32_t GetMode() const { return mode_; }
    bool IsBuilt() const { return built_; }
    const char16_t* Text(int32_t k) const { return k >= 0 && k < 4 ? texts_[k] : nullptr; }

  protected:
    using MenuViewScreen::MenuViewScreen;
    bool OpenLayouts();
    MessageTable Table(uint32_t entry) const;
    virtual void Refresh() = 0;
    void SetTextAt(int32_t k, const char16_t* text);

    FileBase* pack_ = nullptr;
    FileBase* texts_file_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    SponsorShown shown_;
    MessageTable messageTable_;
    int32_t mode_ = 0;
    bool built_ = false;
    char16_t texts_[4][32] = {};
};

class SponsorPhotoView : public SponsorViewBase {
  public:
    SponsorPhotoView(TaskBase* owner, int32_t id, CHeap* heap) : SponsorViewBase(owner, id, heap) {}
    ~SponsorPhotoView() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;

    bool IsPhotoLoading() const { return loading_; }
    int32_t PhotoEntry() const { return photoEntry_; }
    int32_t MarkItem() const { return markItem_; }

  protected:
    void Refresh() override;

  private:
    CommonPackLayout image_;
    SponsorPhotoTexture* photo_ = nullptr;
    QlvSingleTexture* photoSet_ = nullptr;
    bool loading_ = false;
    int32_t photoEntry_ = -1;
    int32_t markItem_ = -1;
};

class SponsorInfoView : public SponsorViewBase {
  public:
    SponsorInfoView(TaskBase* owner, int32_t id, CHeap* heap) : SponsorViewBase(owner, id, heap) {}
    ~SponsorInfoView() override;
    void OnStart() override;

  protected:
    void Refresh() override;
};

class SponsorLogoList : public MenuListScreen {
  public:
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kMarkOff = 72;
    static constexpr int32_t kMarkTurningOn = 0x10002;
    static constexpr int32_t kMarkOn = 0x10005;
    struct Entry {
        int32_t id;
        int32_t money;
        int32_t mark;  // 0 off, 1 turning on, 2 on
    };

    ~SponsorLogoList() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    void SetItems(const SponsorCandidate* records, int32_t count);
    void Refresh();
    int32_t GetDecideRow() const { return count_ + 1; }
    void SetRowMark(int32_t row, int32_t mark);

    int32_t EntryCount() const { return count_; }
    const Entry& GetEntry(int32_t i) const { return entries_[i]; }
    int32_t MarkAnimation(int32_t row) const;
    int32_t LogoEntry(int32_t row) const {
        return row >= 0 && row < kRows ? logoEntries_[row] : -1;
    }
    // The row item the extra row was given, -1 for none.
    int32_t ExtraRowItem() const { return extraItem_; }
    bool IsBuilt() const { return built_; }

  protected:
    SponsorLogoList(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    virtual void Prepare() {}
    virtual void ExtraRow(int32_t /*rowItem*/) {}
    void BuildRows();

    FileBase* pack_ = nullptr;
    FileBase* logoArchive_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout logo_;
    SponsorLogoTexture* logos_[kRows] = {};
    QlvSingleTexture* logoSets_[kRows] = {};
    int32_t logoEntries_[kRows] = {-1, -1, -1, -1, -1, -1, -1, -1};
    ListPart header_;
    ListPart rows_[kRows];
    bool rowMade_[kRows] = {};
    bool headerMade_ = false;
    Entry entries_[kRows] = {};
    int32_t count_ = 0;
    int32_t extraItem_ = -1;
    bool built_ = false;
};

class SponsorMainList : public SponsorLogoList {
  public:
    SponsorMainList(TaskBase* owner, int32_t id, CHeap* heap) : SponsorLogoList(owner, id, heap) {}
};

class SponsorSubList : public SponsorLogoList {
  public:
    SponsorSubList(TaskBase* owner, int32_t id, CHeap* heap) : SponsorLogoList(owner, id, heap) {}
    ~SponsorSubList() override;
    void ReleaseResources() override;

  protected:
    void Prepare() override;
    void ExtraRow(int32_t rowItem) override;

  private:
    ListPart decide_;
    bool decideMade_ = false;
};

class SponsorGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kSubs = 6;
    // A sub place's sub-part item: the icon (0x10000 on the icon item), or parts item 58 with
    // 59 (an open place) or 60 (a closed one).
    enum Place : int32_t { kPlaceIcon = 0, kPlaceOpen = 59, kPlaceClosed = 60 };

    SponsorGrid(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~SponsorGrid() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetMode(int32_t mode) { mode_ = mode; }
    void SetSubSlotCount(int32_t n) { subSlots_ = n; }
    void SetContents(int32_t mainId, const int32_t subs[kSubs], int32_t total);

    int32_t MainId() const { return main_; }
    int32_t Sub(int32_t i) const { return i >= 0 && i < kSubs ? subs_[i] : 0; }
    int32_t Total() const { return total_; }
    int32_t SubSlotCount() const { return subSlots_; }
    int32_t PlaceKind(int32_t i) const { return i >= 0 && i < kSubs ? places_[i] : -1; }
    bool IsMainShown() const { return mainShown_; }
    const char16_t* TotalText() const { return totalText_; }
    bool IsBuilt() const { return built_; }

  private:
    void Refresh();
    void BuildCell(ListPart& part, bool cursor);

    FileBase* pack_ = nullptr;
    FileBase* logoArchive_ = nullptr;
    FileBase* iconArchive_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout logo_;
    CommonPackLayout icon_;
    SponsorLogoTexture* mainLogo_ = nullptr;
    QlvSingleTexture* mainSet_ = nullptr;
    SponsorIconTexture* icons_[kSubs] = {};
    QlvSingleTexture* iconSets_[kSubs] = {};
    ListPart mainCell_;
    ListPart subCells_[kSubs];
    bool cellsMade_ = false;
    int32_t mode_ = 0;
    int32_t total_ = 0;
    int32_t main_ = 0;
    int32_t subs_[kSubs] = {};
    int32_t subSlots_ = 4;
    int32_t places_[kSubs] = {kPlaceClosed, kPlaceClosed, kPlaceClosed,
                              kPlaceClosed, kPlaceClosed, kPlaceClosed};
    bool mainShown_ = false;
    bool built_ = false;
    char16_t totalText_[32] = {};
};
