#pragma once
// NamePlateScreen: the name plate of one award winner (pack 94, "nameplate_layout" and
// "nameplate_parts", with "position_icon" of the common pack): his name, his club's name, the
// four figures of his competition record, his position icon and the club's first kit colour.
// The plate kind (0..3) picks the row of 16 part ids the plate is laid out on: b, b + 2, ...,
// b + 15 and, as the sixth box's second part, b + 1, with b = 32, 48, 16, 0.
// Module of the event and report menus; it uses the layout pack, the palette and the person and
// club names.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ReportScreens.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"

// Handed to the plate before its creation.
struct NamePlateParams {
    int32_t kind;
    SquadMember member;
    uint8_t record[5];  // appearances, two counters, average rating in tenths, spare
    uint8_t pad[3];
    int32_t club;
};

class NamePlateScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 94;
    static constexpr int32_t kKinds = 4;
    static constexpr int32_t kRowIds = 16;

    NamePlateScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~NamePlateScreen() override { ReleaseResources(); }

    void SetParams(const NamePlateParams* params);
    // Part id k (0..15) of a plate kind's row (kinds outside 0..3 read row 0).
    static int32_t RowId(int32_t kind, int32_t k);

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    int32_t Kind() const { return kind_; }
    int32_t PositionLine() const { return line_; }
    const ReportTextBoxes& Boxes() const { return boxes_; }

  private:
    ScreenLayoutPack pack_;
    CommonPackLayout icon_;
    QlvPartColorModifier kit_;
    int32_t kind_ = 0;
    int32_t player_ = 0;
    int32_t club_ = 0;
    int32_t line_ = 0;
    uint8_t figures_[4] = {};
    ReportTextBoxes boxes_;
};
