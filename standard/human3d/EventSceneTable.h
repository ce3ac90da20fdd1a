#pragma once
// EventSceneTable: which scene of an event family's script plays for a season event, and
// whether the event may be shown. A table is a list of rows {flags, event type, scene number};
// the first row of a type decides. Flags: 1 the row gives no scene by lookup, 2 marked (not
// allowed while game option 6 is set), 4 allowed only while game option 0 is 0.
// Module of the event people; it uses the game options of the season data.
#include <cstdint>

struct SimEvent;

struct EventSceneRow {
    int32_t flags;
    int32_t type;
    int32_t scene;
};

class EventSceneTable {
  public:
    static constexpr int32_t kNoLookup = 1;
    static constexpr int32_t kMarked = 2;
    static constexpr int32_t kOptionZeroOnly = 4;

    // The first row of the type: 0 with flag 1, else its scene; 0 without a row.
    static int32_t Find(int32_t type, const EventSceneRow* table, int32_t rows);
    static int32_t IsMarked(int32_t type, const EventSceneRow* table, int32_t rows);
    static bool IsAllowed(int32_t type, const EventSceneRow* table, int32_t rows);

    // The visit family (the visitor events of the main menu): 0 when the event type is 0, not
    // listed or not allowed.
    static int32_t VisitScene(const SimEvent& event);
    // The special-event family (category 9) and the locker-room family; a mark operation gives
    // 1 when the event type's row is marked.
    static int32_t SpScene(const SimEvent& event);
    static int32_t SpMark(const SimEvent& event);
    static int32_t LockerRoomScene(const SimEvent& event);
    static int32_t LockerRoomMark(const SimEvent& event);
    // The turn-in, turn-out, pre-match, after-match and next-step families; turn-in events 156,
    // 166 and 521, turn-out events 158, 159 and 522 and next event 149 compute their scenes.
    static int32_t TurnInScene(const SimEvent& event);
    static int32_t TurnInMark(const SimEvent& event);
    static int32_t TurnOutScene(const SimEvent& event);
    // Turn-out event 522: the scene of a competition's end by the own club's result in it.
    static int32_t CompetitionEndScene(const SimEvent& event);
    static int32_t TurnOutMark(const SimEvent& event);
    static int32_t GameBeforeScene(const SimEvent& event);
    static int32_t GameBeforeMark(const SimEvent& event);
    static int32_t GameAfterScene(const SimEvent& event);
    static int32_t GameAfterMark(const SimEvent& event);
    static int32_t NextScene(const SimEvent& event);
    static int32_t NextMark(const SimEvent& event);
    static const EventSceneRow* VisitRows(int32_t* rows);
};
