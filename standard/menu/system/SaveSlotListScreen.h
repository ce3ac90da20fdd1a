#pragma once
// SaveSlotListScreen: the list of the 16 slots of the main saves or the versus teams on the
// memory stick: per slot its number when empty, else the club's emblem and colours, the club
// and manager names and either the date and funds (a season save) or the foreign-player count
// (a team made for versus play). It decides the slot index, or 10000 when cancelled.
// Module of the start and system menus; it uses the list screen kind and its control, the
// save pack (file 242) and the common pack's emblem frame, the slot headers of the save
// files, the texture manager and the text formatters.
#include <cstdint>

#include "standard/menu/system/SaveRowParts.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class QlvSingleTexture;

class SaveSlotListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 242;
    static constexpr int32_t kRows = 16;
    static constexpr int32_t kCancelled = 10000;
    static constexpr int32_t kNameUnits = 16;

    SaveSlotListScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~SaveSlotListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Before the create entry: picks the layout items (type 1, type 8, the others).
    void SetRequestType(int32_t type) { requestType_ = type; }
    // Unless versus headers were mapped in, copies the 16 headers; then rebuilds every row.
    void SetMainHeaders(const MainSlotHeader* headers);
    // Maps the 16 team headers into the row records, then builds as SetMainHeaders.
    void SetVersusHeaders(const VersusSlotHeader* headers);
    // True once any header given was in use (never cleared).
    bool HasAnyData() const { return anyData_; }
    int32_t GetRowCount() const { return rowCount_; }
    virtual void Rebuild();

    // What row i shows, for the menu and its tests.
    bool RowInUse(int32_t i) const;
    // The two digits of an empty row's number (tens, units); -1 when not shown.
    void RowDigits(int32_t i, int32_t* tens, int32_t* units) const;
    // The emblem texture of a used row, -1 when none is registered.
    int32_t RowEmblemTexture(int32_t i) const;
    // Text box n of row i (null when it has none).
    const char16_t* RowText(int32_t i, int32_t n) const;
    const ListPart* RowPart(int32_t i) const;
    const MainSlotHeader* RowRecord(int32_t i) const;

  protected:
    virtual void BuildHook();

  private:
    struct Row {
        ListPart part;
        QlvPartColorModifier colour1;
        QlvPartColorModifier colour2;
        SaveRowNumber number;
        SaveRowImage emblem;
        int32_t inUse = 0;
        int32_t madeTeam = 0;
        int32_t foreignCount = 0;
    };
    void BuildRow(int32_t i);
    void ReleaseRow(int32_t i);
    void ReleaseRows();
    void AddFrame();
    int32_t FrameStyle() const;

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    Row rows_[kRows];
    ListPart frame_;
    int32_t rowCount_ = kRows;
    MainSlotHeader records_[kRows];
    bool headersGiven_ = false;
    int32_t requestType_ = -1;
    bool anyData_ = false;
    bool built_ = false;
};
