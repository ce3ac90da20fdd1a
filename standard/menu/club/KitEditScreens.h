#pragma once
// The kit designer's screens (its seven menus are the player folder's KitMenuList): the kit
// side option (KitSideOptionList, pack 161), the option icons of one kit element in pages of ten
// (KitOptionIconList, pack 163), the page tabs above them (PageTabGrid, pack 163), and the views
// around the kit preview (pack 163): the side panels with their slide-in (KitPanelScreen, and
// KitModelPanelScreen with the single 3D view) and the two kits of the top menu
// (KitSidePreviewScreen). The icon list sends the option under its cursor to the kit preview
// as it moves; the views hand the preview the rectangles it draws in.
#include <cstdint>

#include "standard/human3d/UniformEdit3D.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/menu/player/PlayerEditMenus.h"
#include "standard/menu/player/SlidePanelAttachment.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/TemplateMenuList.h"

class FileBase;

constexpr int32_t kKitEditPack = 163;

// The preview's field of kit element e (0..8) and of colour slot s (0..10); element 0 outside.
UniformEdit3D::KitField KitElementField(int32_t e);
UniformEdit3D::KitField KitColourField(int32_t s);

// A screen whose cursor, given while its control is still opening, is applied once the control
// can take it.
template <class Base>
class OpeningCursorScreen : public Base {
  public:
    using Base::Base;
    void SetCursor(int32_t index) override {
        Base::SetCursor(index);
        pending_ = this->control.GetPhase() == 0 && index >= 0 ? index : -1;
    }
    void Update() override {
        if (pending_ >= 0 && this->control.GetPhase() != 0) {
            const int32_t index = pending_;
            pending_ = -1;
            Base::SetCursor(index);
        }
        Base::Update();
    }

  protected:
    int32_t Pending() const { return pending_; }

  private:
    int32_t pending_ = -1;
};

class KitOptionIconList : public OpeningCursorScreen<MenuListScreen> {
  public:
    static constexpr int32_t kRows = 10;

    KitOptionIconList(TaskBase* owner, int32_t id, CHeap* heap)
        : OpeningCursorScreen(owner, id, heap) {}
    ~KitOptionIconList() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The element and its options; the side becomes 0 (home) when flag is 1, else 1.
    void SetElement(int32_t element, int32_t flag);
    void SetSide(int32_t side) { side_ = side == 1 ? 1 : 0; }
    // Refills the rows with the page's icons; the cursor keeps its row, reduced into the page,
    // and that option is applied.
    void SetPage(int32_t page);
    // The option to the preview's setter of the element, for the list's side.
    void Apply(int32_t value);
    // A value 1..3 cannot be decided; anything else excludes nothing.
    void SetExcluded(int32_t value);

    int32_t Element() const { return element_; }
    int32_t Page() const { return page_; }
    int32_t IconCount() const { return icons_; }
    int32_t Side() const { return side_; }
    int32_t Excluded() const { return excluded_; }
    // The icon number row r of the page shows; -1 past the page.
    int32_t IconNumber(int32_t r) const;

  protected:
    void OnCursorMoved(int32_t row) override;
    int32_t AcceptSelection(int32_t row) override;

  private:
    void ReleaseRows();
    void FillPage();
    void MarkExcluded();

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout icon_;
    ListPart rows_[kRows];
    int32_t element_ = 0;
    int32_t options_ = 60;
    int32_t page_ = 0;
    int32_t icons_ = 0;
    int32_t side_ = 0;
    int32_t excluded_ = -1;
    bool built_ = false;
};

class PageTabGrid : public OpeningCursorScreen<MenuGridScreen> {
  public:
    static constexpr int32_t kMaxTabs = 6;

    PageTabGrid(TaskBase* owner, int32_t id, CHeap* heap, int32_t tabs)
        : OpeningCursorScreen(owner, id, heap), tabs_(tabs >= 1 && tabs <= kMaxTabs ? tabs : 1) {}
    ~PageTabGrid() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t GetTabCount() const { return tabs_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart stateParts_[kMaxTabs];
    int32_t tabs_;
    bool built_ = false;
};

// The kit side option (pack 161): two rows (texts 200 and 201 of file 417's table 6 under
// header 104), the row under the cursor applied to the side's element 8 of the kit preview.
class KitSideOptionList : public TemplatePickList {
  public:
    KitSideOptionList(TaskBase* owner, int32_t id, CHeap* heap, int32_t side)
        : TemplatePickList(owner, id, heap), side_(side == 1 ? 1 : 0) {}
    ~KitSideOptionList() override { texts_.Release(*this); }

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t GetRowCount() const override { return 2; }
    const char16_t* HeaderText() const override;
    const char16_t* RowText(int32_t row) const override;
    void ApplyValue(int32_t row) override;
    int32_t Side() const { return side_; }

  private:
    EditTextFile texts_;
    int32_t side_;
};

// The secretary selection's page tabs (pack 194): one tab per candidate, paged with L and R.
class SecretaryPageGrid : public OpeningCursorScreen<MenuGridScreen> {
  public:
    static constexpr int32_t kPack = 194;
    static constexpr int32_t kMaxTabs = 6;

    SecretaryPageGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : OpeningCursorScreen(owner, id, heap) {}
    ~SecretaryPageGrid() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // The count from the first word of the caller's record (0..6), before the start.
    void SetTabCount(const int32_t* record);
    int32_t GetTabCount() const { return tabs_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    int32_t tabs_ = 3;
};

// A view of pack 163 around the kit preview, of variant 0 (home) or 1 (away).
class KitViewScreen : public MenuViewScreen {
  public:
    KitViewScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
        : MenuViewScreen(owner, id, heap), variant_(variant == 1 ? 1 : 0) {}
    ~KitViewScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    // Without its main item the view opens and closes at once.
    void Update() override;
    int32_t Variant() const { return variant_; }

  protected:
    // The main instance on "parts" item `item` over "layout" item 14 (its part `part`); false
    // (and hidden) without the pack's layouts.
    bool CreateView(int32_t item, int32_t part);
    // One update at the screen's place, so that the layout is placed before its parts are read.
    void PlaceOnce();

    CommonPackLayout layout_;
    CommonPackLayout parts_;
    int32_t variant_;

  private:
    FileBase* pack_ = nullptr;
};

// The screen rectangle between two parts of a view's main instance: centre and size in whole
// pixels, the centre moved `down` pixels; false without either part.
bool KitViewRectangle(const ViewControl& control, int32_t partA, int32_t partB, int32_t down,
                      UniformEditView* out);

// A side panel of the kit designer, sliding in when restarted.
class KitPanelScreen : public KitViewScreen {
  public:
    using KitViewScreen::KitViewScreen;
    void OnStart() override;
    void RestartSlide() { slide_.Restart(); }
    void CloseSlide() { slide_.Close(); }
    const SlidePanelAttachment& Slide() const { return slide_; }

  protected:
    // The slide-in on the main instance's part.
    void AttachSlide(int32_t partId);

  private:
    SlidePanelAttachment slide_;
};

// The side panel that holds the preview's single view and places it each frame while open.
class KitModelPanelScreen : public KitPanelScreen {
  public:
    using KitPanelScreen::KitPanelScreen;
    void OnStart() override;
    void Update() override;
    // The kit preview is ready, or there is none.
    int32_t IsReady() override;

  private:
    void PlaceView();
};

// One kit of the top menu: hands its rectangle to the preview as that side's view.
class KitSidePreviewScreen : public KitViewScreen {
  public:
    using KitViewScreen::KitViewScreen;
    void OnStart() override;
    int32_t IsReady() override;
};
