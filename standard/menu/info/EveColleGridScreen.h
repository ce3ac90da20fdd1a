#pragma once
// EveColleGridScreen: the event collection's grid on "eve_colle_layout" / "eve_colle_parts" of
// pack 195: one panel per story series 0..16 with its step icons, its picture and its state;
// the cursor visits 15 of them (series 2, 10 and 17 have no cell). It also waits for file 389.
// EventSeriesRecord is what the controller hands it per series.
// Module of the information and records menus; it uses the grid screens of the screen framework.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"

// One series: 0 the index, 1 zero, 2.. the step flags (word 2 also set by any ending bit),
// 10 the last step's flag, 11 the step count, 12 the ending step; the grid's copy adds the state.
struct EventSeriesRecord {
    int32_t words[13];
    int32_t state;
};
static_assert(sizeof(EventSeriesRecord) == 56);

class EveColleGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kDataFile = 389;
    static constexpr int32_t kSeries = 18;
    static constexpr int32_t kParts = 17;
    static constexpr int32_t kCells = 15;
    static constexpr int32_t kCancel = 17;

    using MenuGridScreen::MenuGridScreen;
    ~EveColleGridScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Copies the 18 records, works out their states and redraws the panels once running.
    void SetSeries(const EventSeriesRecord records[kSeries]);
    // The series of cell n: the n-th part index that is not 2 or 10 (-1 outside the cells).
    static int32_t CellToSeries(int32_t cell);
    // 3 all steps seen, 2 the last step seen, 1 any step seen, else 0.
    static int32_t SeriesState(const EventSeriesRecord& r);
    // The icon pattern of step k + 1: 42 not seen, 43 seen below the ending step, 41 seen at
    // or past it.
    static int32_t StepPattern(const EventSeriesRecord& r, int32_t k);
    // The sub-part slot of the first step icon for a step count (-1 for other counts).
    static int32_t FirstIconSlot(int32_t steps);
    // The animation of a panel in state 0..3.
    static int32_t StateAnimation(int32_t state) {
        return 23 - (state < 0 || state > 3 ? 0 : state);
    }

    const EventSeriesRecord& Record(int32_t i) const {
        return records_[i < 0 || i >= kSeries ? 0 : i];
    }
    // The pattern a panel's icon slot shows (-1 none yet) and the panel's animation.
    int32_t SlotPattern(int32_t part, int32_t slot) const;
    int32_t PartAnimation(int32_t part) const;

  private:
    static constexpr int32_t kSlots = 14;
    void Redraw(int32_t part);

    ScreenLayoutPack pack_;
    ScreenTextFile data_;
    ListPart parts_[kParts];
    bool made_[kParts] = {};
    EventSeriesRecord records_[kSeries] = {};
    int32_t patterns_[kParts][kSlots] = {};
    int32_t animations_[kParts] = {};
};
