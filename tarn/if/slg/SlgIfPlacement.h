#pragma once
// The placement screen (product 46): the squad's units and the placement points of the five
// battle areas. It never changes a placement itself: every place and release goes as a
// category-5 packet to the briefing (product 45), which applies it to the sortie table and
// passes it back here (message 114). It refuses before sending what the briefing would refuse:
// units that may not sortie, fixed points, points of another side and vehicles where no point
// takes one.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfPlacement : public SlgIfScreen {
  public:
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadStart = 0x1000;

    explicit SlgIfPlacement(SlgInterfaceManager* manager);
    ~SlgIfPlacement() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;

    // Chooses a unit of the unit list and moves the focus to the point list: to the unit's point,
    // else the first free own point that is not fixed, else row 0; a vehicle goes to the first
    // vehicle point, and without one the focus stays on the unit list (notice shown). 1 when
    // the focus moved.
    int ChooseUnit(int32_t member);
    // Places the chosen unit on entry `entry` of area `area`; 1 when a command was sent.
    int PlaceOn(int32_t area, int32_t entry);
    // Releases the point; 1 when a command was sent.
    int Release(int32_t area, int32_t entry);
    // One frame of pad input (message 1 reads the routed pad): 1 when handled.
    int HandleInput(uint32_t pressed, uint32_t repeat);

    int32_t GetChosenUnit() const { return chosenUnit_; }
    int32_t GetFocusIndex() const { return focusIndex_; }
    int32_t GetFocusArea() const { return focusArea_; }
    int32_t GetFocusEntry() const { return focusEntry_; }
    int IsInteractive() const { return interactive_; }
    int IsStartAsked() const { return startAsked_; }
    // Commands passed back by the briefing since the screen was made.
    int32_t GetAppliedCount() const { return applied_; }

  protected:
    void SetupParts(IfPartsFactory* factory, SvSprite* const* sprites,
                    SvObject* const* textures) override;

  private:
    // One row of a list: a decide button carrying `value`, over a plate with a name text.
    IfParts* makeRow(IfPartsFactory* factory, IfParts* list, int32_t id, int32_t value);
    // The unit list's rows (ids from 3000), one per member of the current squad.
    void buildUnitList(IfPartsFactory* factory);
    // The point list's rows (ids from 200), one per own entry of the five areas, in area order.
    void buildPointList(IfPartsFactory* factory);
    // Shows or closes the layout's parts (the screen shows only while opened by the briefing).
    void showParts(bool shown);
    // The rows' names and the counter, after a command changed the table.
    void refresh();
    // The list that holds the focus: 0 the unit list, 1 the point list.
    void focusList(int32_t index);
    // Row `row` of the point list as an area and entry; 0 when there is no such row.
    int rowPoint(int32_t row, int32_t* area, int32_t* entry) const;
    void toManager(int32_t id, int32_t arg = 0, int32_t value = 0);
    void send(int16_t sub, int32_t area, int32_t entry, int32_t unit);
    void focusPoint(int32_t area, int32_t entry);

    int32_t chosenUnit_ = -1;
    int32_t focusIndex_ = 0;  // 0 unit list, 1 point list
    int32_t focusArea_ = -1;
    int32_t focusEntry_ = -1;
    int32_t interactive_ = 0;
    int32_t suspended_ = 0;
    int32_t startAsked_ = 0;
    int32_t applied_ = 0;
};
