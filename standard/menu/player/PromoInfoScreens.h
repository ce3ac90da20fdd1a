#pragma once
// The screens that show promotions. PromoCategoryTabScreen: the five category tabs (pack 201),
// tabs without entries disabled and drawn grey. PromoPickListScreen: the promotions of one
// category with their stock and player mark (pack 201). PromoInfoScreen: one promotion in
// detail (pack 236): its photo (archive 8, loaded in the background), name, venue kind, stock,
// player mark and description, in four kinds for its place on screen. PromoInfoSelectScreen:
// one or two cells over the info screens, to choose one.
// Module of the player management menus; it uses the view, list and grid controls, the
// message tables of the promotion texts and the promotion master fields.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;
class QlvSingleTexture;

// A picker entry.
struct PromoEntry {
    int32_t promotion;
    int32_t stock;
};

// A message table file held by a screen while it exists.
class PromoTextFile {
  public:
    void Acquire(MenuScreen& screen, int32_t fileId);
    void Release(MenuScreen& screen);
    // The loaded table (a null table until then).
    const MessageTable* Table();

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
};

// The promotion photo of a screen: a 128 x 128 texture holding a 121 x 83 image of archive 8
// on the common pack's "promo_photo" panel, loaded in the background.
class PromoPhoto {
  public:
    void Create(CHeap* heap);
    void Release();
    PanelPart& Panel() { return panel_; }
    // Starts the load of photo n (a new load replaces a pending one).
    void Load(int32_t n, CHeap* heap);
    // Each frame: finishes a pending load once the image is in.
    void Poll();
    bool Pending() const { return pending_; }
    int32_t Shown() const { return shown_; }

  private:
    CommonPackLayout frame_;
    PanelPart panel_;
    PromotionPhotoTexture* texture_ = nullptr;
    QlvSingleTexture* set_ = nullptr;
    int32_t wanted_ = -1;
    int32_t shown_ = -1;
    bool pending_ = false;
};

class PromoCategoryTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kCategories = 5;
    static constexpr int32_t kCancel = 6;

    PromoCategoryTabScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~PromoCategoryTabScreen() override { ReleaseResources(); }

    // Tabs without entries disabled; the cursor onto the first enabled tab when it is not on
    // one, and the category follows it. 1 (category kept) when no tab is enabled.
    int32_t SetCategories(const bool hasEntries[5], int32_t* category);
    void EnableAll();
    bool IsEnabled(int32_t tab) const { return tab >= 0 && tab < kCategories && enabled_[tab]; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void Paint(int32_t tab);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart frame_;
    QlvPartColorModifier colours_[kCategories];
    bool enabled_[kCategories] = {true, true, true, true, true};
    int32_t cursor_ = 0;
    bool built_ = false;
};

class PromoPickListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kNameFile = 370;
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kVisible = 10;
    static constexpr int32_t kCancel = 2000;

    PromoPickListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~PromoPickListScreen() override { ReleaseResources(); }

    void Fill(const PromoEntry* entries, int32_t count, int32_t cursor);
    int32_t Count() const { return count_; }
    const PromoEntry& Entry(int32_t i) const { return entries_[i < 0 || i >= kRows ? 0 : i]; }
    // The layout item the footer sits at, and a row's player mark animation.
    int32_t FooterPlace() const { return footerPlace_; }
    int32_t PlayerMark(int32_t row) const;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void Build();

    FileBase* pack_ = nullptr;
    PromoTextFile names_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart footer_;
    ListPart rows_[kRows];
    PromoEntry entries_[kRows] = {};
    int32_t count_ = 0;
    int32_t made_ = 0;
    int32_t footerId_ = -1;
    int32_t footerPlace_ = 68;
    bool built_ = false;
};

class PromoInfoScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kNameFile = 370;
    static constexpr int32_t kTextFile = 379;
    static constexpr int32_t kPhotoArchive = 8;

    // Kind 0 single, 1 left of a pair, 2 right of a pair, 3 side panel.
    PromoInfoScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind);
    ~PromoInfoScreen() override;

    void SetPromotion(int32_t promotion, int32_t stock);
    int32_t Promotion() const { return promotion_; }
    int32_t Stock() const { return stock_; }
    int32_t Kind() const { return kind_; }
    bool PhotoPending() const { return photo_.Pending(); }
    int32_t PhotoShown() const { return photo_.Shown(); }
    const char16_t* Text(int32_t k) const { return k >= 0 && k < 3 ? texts_[k] : nullptr; }
    int32_t MarkAnimation() const { return mark_; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;

  private:
    void Show();

    int32_t kind_;
    FileBase* pack_ = nullptr;
    PromoTextFile names_;
    PromoTextFile descriptions_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    PromoPhoto photo_;
    int32_t promotion_ = 0;
    int32_t stock_ = 0;
    int32_t mark_ = -1;
    bool built_ = false;
    char16_t texts_[3][32] = {};
};

// Kind 0 one cell, kind 1 two; the decision is the cell, 10 when cancelled.
class PromoInfoSelectScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kCancel = 10;

    PromoInfoSelectScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind)
        : MenuGridScreen(owner, id, heap), kind_(kind) {}
    ~PromoInfoSelectScreen() override { ReleaseResources(); }

    int32_t Cells() const { return kind_ == 0 ? 1 : 2; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    int32_t kind_;
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart cells_[2];
    bool built_ = false;
};

// The kinds as classes of their own (screens are made with the task, id and heap only).
template <int32_t K>
class PromoInfoScreenOf : public PromoInfoScreen {
  public:
    PromoInfoScreenOf(TaskBase* owner, int32_t id, CHeap* heap)
        : PromoInfoScreen(owner, id, heap, K) {}
};
template <int32_t K>
class PromoInfoSelectScreenOf : public PromoInfoSelectScreen {
  public:
    PromoInfoSelectScreenOf(TaskBase* owner, int32_t id, CHeap* heap)
        : PromoInfoSelectScreen(owner, id, heap, K) {}
};
