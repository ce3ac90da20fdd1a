#pragma once
// SaveRecordListScreen: the list of the 50 player records of the edited-player or the
// versus-player file: per record its number when empty, else the player's photo, position
// icon, name, age, two rating gauges and the edit mark. It decides the record index, or 10000
// when cancelled.
// Module of the start and system menus; it uses the list screen kind and its control, the
// save pack (file 242) and the common pack's position icon and photo frame, the season data's
// player queries and names, the texture manager and the text formatters.
#include <cstdint>

#include "standard/menu/system/SaveRowParts.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class QlvSingleTexture;

class SaveRecordListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 242;
    static constexpr int32_t kRows = 50;
    static constexpr int32_t kCancelled = 10000;
    static constexpr int32_t kNameUnits = 18;
    static constexpr uint32_t kEditStride = 18112;
    static constexpr uint32_t kVersusStride = 64192;

    SaveRecordListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~SaveRecordListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetRequestType(int32_t type) { requestType_ = type; }
    // The file image the rows are built from (50 records of the kind's stride).
    void SetEditPlayers(const uint8_t* image) { SetImage(image, false); }
    void SetVersusPlayers(const uint8_t* image) { SetImage(image, true); }
    // Builds and attaches the 50 rows; true.
    bool BuildRows();
    bool HasAnyData() const { return anyData_; }

    // A record's player id counts when it lies strictly inside 0..14320 or is an edit
    // player's.
    static bool IsValidPlayer(int32_t playerId);

    bool RowInUse(int32_t i) const;
    void RowDigits(int32_t i, int32_t* tens, int32_t* units) const;
    int32_t RowPhotoTexture(int32_t i) const;
    const char16_t* RowText(int32_t i, int32_t n) const;

  private:
    struct Row {
        ListPart part;
        SaveRowNumber number;
        QlvPartScaleModifier gauges[2];
        SaveRowImage photo;
        int32_t inUse = 0;
    };
    void SetImage(const uint8_t* image, bool versus);
    void BuildRow(int32_t i);
    void ReleaseRows();
    const uint8_t* Record(int32_t i) const;

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout positionIcon_;
    CommonPackLayout photoFrame_;
    Row rows_[kRows];
    ListPart frame_;
    const uint8_t* image_ = nullptr;
    bool versus_ = false;
    bool anyData_ = false;
    bool started_ = false;
    int32_t requestType_ = -1;
};
