#pragma once
// The placement screen (product 46): the squad's units and the placement points of the five
// battle areas, as a list and as small area maps. It never changes a placement itself: every
// place and release goes as a category-5 packet to the briefing (product 45), which applies it to
// the sortie table and passes it back here (message 114). It refuses before sending what the
// briefing would refuse: units that may not sortie, fixed points, points of another side and
// vehicles where no point takes one.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsGroup;
class IfPartsTextBase;
struct BmPlacementPoint;

class SlgIfPlacement : public SlgIfScreen {
  public:
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadSquare = 0x80;
    static constexpr uint32_t kPadTriangle = 0x100;
    static constexpr uint32_t kPadL = 0x400;
    static constexpr uint32_t kPadR = 0x800;
    static constexpr uint32_t kPadStart = 0x1000;
    // A unit row that cannot be decided (no decide sound).
    static constexpr uint32_t kRowBarred = 0x80000;
    // The mode word while the unit information is open.
    static constexpr int32_t kInfoMode = 50;
    // The area pages' map size.
    static constexpr float kPageSize = 128.0f;
    static constexpr float kSlideStep = 16.0f;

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
    // One frame of pad input from `sender` (the focused part; null: the screen's main part).
    // 1 when handled.
    int HandleInput(uint32_t pressed, uint32_t repeat, IfParts* sender = nullptr);

    int32_t GetChosenUnit() const { return chosenUnit_; }
    int32_t GetFocusIndex() const { return focusIndex_; }
    int32_t GetFocusArea() const { return focusArea_; }
    int32_t GetFocusEntry() const { return focusEntry_; }
    int32_t GetShownArea() const { return currentArea_; }
    int32_t GetSlideDirection() const { return slideDirection_; }
    int32_t GetAreaIconBase() const { return areaIconBase_; }
    int32_t GetInfoMode() const { return infoMode_; }
    int IsInteractive() const { return interactive_; }
    int IsStartAsked() const { return startAsked_; }
    int IsTabsFocused() const { return tabsFocused_; }
    // The state icon frame of unit row `row` (2 condition 3, 3 condition 4, 4 locked, 5 may
    // sortie or placed); -1 for no such row.
    int32_t GetUnitStateFrame(int32_t row) const;
    // Commands passed back by the briefing since the screen was made.
    int32_t GetAppliedCount() const { return applied_; }

    // The placement point under the point list's cursor and its area; null when none.
    BmPlacementPoint* GetFocusedPoint(int32_t* entry, int32_t* area);
    // Sets a unit row's state icon; 1 when the unit may sortie.
    int SetUnitStateIcon(int32_t row, int32_t member);
    // Marks every unit row: placed units, and rows that cannot be decided.
    void RefreshUnitMarks();
    // A notice window with `text`.
    void ShowNotice(const char* text);

  protected:
    void SetupParts(IfPartsFactory* factory, SvSprite* const* sprites,
                    SvObject* const* textures) override;

  private:
    static constexpr int32_t kMaxUnits = 20;
    static constexpr int32_t kAreas = 5;

    // One row of a list: a decide button carrying `value`, over a plate with a name text; an
    // anchored row carries the row sprite, whose nodes place its parts.
    IfParts* makeRow(IfPartsFactory* factory, IfParts* list, int32_t id, int32_t value,
                     float width = 184.0f, bool anchored = true);
    // Attaches `part` to a row's plate at the row sprite's `anchor`, or at (x, y) without one.
    void placeOnRow(IfParts* part, IfParts* plate, int32_t anchor, float x, float y);
    // A plain box on a row's plate, placed as by placeOnRow.
    IfParts* rowBox(IfPartsFactory* factory, IfParts* plate, int32_t anchor, float x, float y,
                    float width, float height, uint32_t colour);
    // The unit list's rows (ids from 3000), one per member of the current squad.
    void buildUnitList(IfPartsFactory* factory);
    // The point list's rows (ids from 200), one per own entry of the five areas, in area order.
    void buildPointList(IfPartsFactory* factory);
    // The tab bar's five tabs (ids from 30) and the area icons on the points indicator.
    void buildTabs(IfPartsFactory* factory);
    // Each area page's point markers with their running numbers, and its highlight marker.
    void buildPages(IfPartsFactory* factory);
    // Shows the point list's rows for `area` (its highlight), its page and its attributes.
    void showArea(int32_t area, int32_t direction);
    // Hides the old page and shows the page of `area`, sliding in from the left (1) or the
    // right (2).
    void showAreaPage(int32_t area, int32_t direction);
    // Ends a running slide at once: the outgoing page closed, the incoming one whole.
    void endSlide();
    // One step of a page's slide (its timer ran out).
    void slideStep(IfParts* page);
    // The highlight marker on the point under the point list's cursor.
    void updatePointMarkers();
    // Icon frames of the area icons by their groups; the arrows hidden with one area.
    void setAreaTabStates();
    // The tab bar takes the focus when more than one area exists.
    void focusAreaTabs();
    // Back from the tab bar to the list that had the focus.
    void returnFromTabs();
    void openUnitInfo(int32_t member);
    // Message 118: the unit information shows `member`.
    void sendSubject(int32_t member);
    void closeUnitInfo();
    // The unit shown by the focused row: the unit list's, or the point's fixed or placed unit.
    int32_t focusedUnit();
    // Whether more than one battle area exists.
    bool areasPresent() const;
    // Shows or closes the layout's parts (the screen shows only while opened by the briefing).
    void showParts(bool shown);
    // The rows' names and the counter, after a command changed the table.
    void refresh();
    // The list that holds the focus: 0 the unit list, 1 the point list.
    void focusList(int32_t index);
    // Row `row` of the point list as an area and entry; 0 when there is no such row.
    int rowPoint(int32_t row, int32_t* area, int32_t* entry) const;
    // The point list's row of an area's entry; -1 when none.
    int32_t pointRow(int32_t area, int32_t entry) const;
    void toManager(int32_t id, int32_t arg = 0, int32_t value = 0);
    void send(int16_t sub, int32_t area, int32_t entry, int32_t unit);
    void focusPoint(int32_t area, int32_t entry);
    IfPartsGroup* list(int32_t id);

    int32_t areaIconBase_ = -1;
    int32_t chosenUnit_ = -1;
    int32_t focusIndex_ = 0;  // 0 unit list, 1 point list
    int32_t focusArea_ = -1;
    int32_t focusEntry_ = -1;
    int32_t currentArea_ = 0;
    int32_t slideDirection_ = 0;
    int32_t firstArea_ = 0;
    int32_t pageChanging_ = 0;
    int32_t suppressCursor_ = 0;
    int32_t fixedNoticeShown_ = 0;
    int32_t infoMode_ = 0;
    int32_t tabsFocused_ = 0;
    int32_t interactive_ = 0;
    int32_t suspended_ = 0;
    int32_t startAsked_ = 0;
    int32_t applied_ = 0;
    // The page sliding in and the one sliding out (-1: none).
    int32_t slideIn_ = -1;
    int32_t slideOut_ = -1;
    float slideWidth_ = 0.0f;
    float slideX_ = 0.0f;
    float slideOutWidth_ = kPageSize;
    int32_t unitFrames_[kMaxUnits] = {};
    int32_t unitRows_ = 0;
    SvSprite* rowSprite_ = nullptr;  // the list rows' anchors (sprite source 3)
    SvObject* rowTexture_ = nullptr;
    // Per area page: its highlight marker and its point markers by running number.
    IfParts* highlight_[kAreas] = {};
};
