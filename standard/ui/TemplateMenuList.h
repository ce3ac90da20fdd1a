#pragma once
// TemplateMenuList and TemplatePickList: the two list screens the edit menus are built from.
// TemplateMenuList (pack 159): a title and up to eight rows, all visible, each a text or a text
// with a colour swatch; a member fixes the list flags, the row count and the builder that sets
// the title and adds the rows. TemplatePickList
// (pack 161): a header, a footer after the last visible row and up to 110 rows, nine visible,
// of values for one setting (a scroll bar and arrows past nine rows); a member supplies the
// committed value, the row count, the header and row texts and the setter that previews a row.
// Moving the cursor previews the row under it, confirming keeps it, cancelling re-applies the
// kept value. Both decide the row, 10000 on cancel.
// Module of the screen framework; it uses the list control and the layout packs.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;
class QlvTextureSet;

// The layout pack of a list screen, taken from the owner task and waited for.
class TemplateListPack {
  public:
    void Acquire(MenuScreen& screen, int32_t id);
    void Release(MenuScreen& screen);
    // Binds "layout" and "parts"; false when either is missing.
    bool Open(CHeap* heap);
    const uint8_t* Item(int32_t k, int32_t id) const { return layouts_[k].Item(id); }
    const QlvTextureSet* Set(int32_t k) const { return layouts_[k].Set(); }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layouts_[2];
};

class TemplateMenuList : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 159;
    static constexpr int32_t kMaxRows = 8;

    TemplateMenuList(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~TemplateMenuList() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // The hooks; the base list has four rows: texts "Test1" and "Test2", swatches "Tset3" and
    // "Test4", no title.
    virtual uint32_t ListFlags() const { return 0; }
    virtual int32_t RowCount() const { return 4; }
    virtual void BuildRows();

    void SetTitle(const char16_t* text);
    void AddTextRow(const char16_t* text);
    // A row of a text and a colour swatch (cast "Cast_0024" of parts item 26), black and clear
    // until SetRowColour.
    void AddSwatchRow(const char16_t* text);
    // Row k's swatch shows palette colour c (an index past the palette reads colour 83).
    void SetRowColour(int32_t k, int32_t colour);
    int32_t ItemCount() const { return items_; }
    const char16_t* Title() const { return title_; }
    // The text row k was added with, and whether it has a swatch; none outside the rows.
    const char16_t* RowLabel(int32_t k) const {
        return k >= 0 && k < items_ ? labels_[k] : nullptr;
    }
    bool IsSwatchRow(int32_t k) const { return k >= 0 && k < items_ && swatchRow_[k]; }
    // The four floats (0..255) row k's swatch shows; none for a row out of range.
    const float* RowColour(int32_t k) const {
        return k >= 0 && k < kMaxRows ? swatches_[k] : nullptr;
    }

  protected:
    TemplateListPack pack_;

  private:
    bool HasRoom() const;

    ListPart title_part_;
    ListPart rows_[kMaxRows];
    QlvPartColorModifier swatchTints_[kMaxRows];
    float swatches_[kMaxRows][4] = {};
    const char16_t* labels_[kMaxRows] = {};
    bool swatchRow_[kMaxRows] = {};
    const char16_t* title_ = nullptr;
    int32_t items_ = 0;
    bool built_ = false;
};

class TemplatePickList : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 161;
    static constexpr int32_t kMaxRows = 110;
    static constexpr int32_t kVisibleRows = 9;

    TemplatePickList(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~TemplatePickList() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void ResetDecision() override;
    int32_t ConfirmDecision(int32_t decision) override;
    void OnCursorMoved(int32_t row) override;

    // The hooks; the base list has 15 rows, each "Name", no header, and edits nothing.
    virtual int32_t GetRowCount() const { return 15; }
    // The entries the list control holds (at least the rows at start).
    virtual int32_t TotalRows() const { return GetRowCount(); }
    // Reads the committed value from the setting's current state.
    virtual void LoadCommitted() {}
    virtual const char16_t* HeaderText() const { return nullptr; }
    virtual const char16_t* RowText(int32_t) const { return u"Name"; }
    // Shows row's value on what the setting edits.
    virtual void ApplyValue(int32_t) {}

    int32_t committed = 0;
    // The list place the footer follows: right after the last visible row of `rows`.
    static int32_t FooterItem(int32_t rows);
    int32_t FooterPlace() const { return footerItem_; }

  protected:
    // The rows made again from the row count and texts, the cursor on the first; the footer
    // moves after the last visible row when `placeFooter`, else keeps its place.
    void Refill(bool placeFooter);

    TemplateListPack pack_;

  private:
    void ReleaseRows();
    void MakeRows(int32_t n);

    ListPart header_;
    ListPart footer_;
    int32_t headerId_ = -1;
    int32_t footerId_ = -1;
    int32_t footerItem_ = 0;
    ListPart* rows_ = nullptr;
    int32_t made_ = 0;
    bool built_ = false;
};
