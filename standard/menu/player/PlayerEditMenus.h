#pragma once
// The menu contents of the player edit and the club edit. PlayerEditMenuList: the player edit's
// thirteen menus (a title and rows of common texts); FaceValueListScreen: its eight value lists,
// each editing one byte of the face block with a row per value; KitMenuList: the kit designer's
// seven menus, whose texts come from the message table in entry 6 of file 417
// (GetClubEditText).
// Module of the player management screens; it uses the edit list screens, the system message
// tables and the player edit's preview.
#include <cstdint>

#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/TemplateMenuList.h"

class PlayerEditMenuList : public TemplateMenuList {
  public:
    // member 1..13
    PlayerEditMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t member);
    uint32_t ListFlags() const override;
    int32_t RowCount() const override;
    void BuildRows() override;
    int32_t Member() const { return member_; }

  private:
    int32_t member_;
};

class FaceValueListScreen : public TemplatePickList {
  public:
    // member 1..8
    FaceValueListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t member);
    ~FaceValueListScreen() override { texts_.Release(*this); }
    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t GetRowCount() const override;
    void LoadCommitted() override;
    // The committed value from a face block: the member's byte, unsigned.
    void SetFromFace(const uint8_t* face);
    const char16_t* HeaderText() const override;
    const char16_t* RowText(int32_t row) const override;
    void ApplyValue(int32_t value) override;
    int32_t FaceByte() const;

  private:
    int32_t member_;
    EditTextFile texts_;
};

// The text of an id in the message table of entry 6 of file 417; the table's missing-text
// mark when the id is missing.
const char16_t* GetClubEditText(const FileBase* file417, int32_t id);

// The kit designer's menus (pack 159 with file 417): the top menu (list flags 2), the home and
// away menus and the menus of the groups 100..103.
class KitMenuList : public TemplateMenuList {
  public:
    static constexpr int32_t kTextFile = 417;
    enum Menu : int32_t {
        kTop = 0,
        kHome = 1,
        kAway = 2,
        kGroup100 = 3,
        kGroup101 = 4,
        kGroup102 = 5,
        kGroup103 = 6,
        kMenus = 7,
    };

    // menu 0..6 (others read as the top menu)
    KitMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t menu);
    ~KitMenuList() override { texts_.Release(*this); }

    void AcquireResources() override;
    void ReleaseResources() override;
    uint32_t ListFlags() const override { return menu_ == kTop ? 2u : 0u; }
    int32_t RowCount() const override;
    void BuildRows() override;
    int32_t Menu() const { return menu_; }

  private:
    EditTextFile texts_;
    int32_t menu_;
};
