#pragma once
// OfferListScreen: the offers other clubs made for own players (pack 201): one row per offer
// with the player's position icon, name and age, the offering club and the fee (the money
// placeholder for no fee). Its decision is the row index, 10000 on cancel.
// Module of the player management menus; it uses the list control, the common pack's
// "position_icon" and "cursor" layouts, the person and club names and the formats.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

struct OfferEntry;
struct SquadMember;

// One collected offer: the offer entry's index, the player's member copy and the entry copy.
struct OfferRecord {
    int32_t index;
    uint8_t member[440];
    uint8_t offer[28];
};
static_assert(sizeof(OfferRecord) == 472);

class OfferListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kMaxRows = 3;
    static constexpr int32_t kVisibleRows = 11;
    static constexpr int32_t kCancelResult = 10000;

    struct Row {
        int32_t playerId;
        int32_t line;
        int32_t age;
        int32_t country;
        int32_t fee;
        int32_t club;
    };

    OfferListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~OfferListScreen() override { ReleaseResources(); }

    // Before the screen starts: a row for each record whose member holds a valid player id.
    void SetOffers(const OfferRecord* records, int32_t count);

    int32_t RowCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    int32_t count_ = 0;
    Row rows_[kMaxRows] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
};
