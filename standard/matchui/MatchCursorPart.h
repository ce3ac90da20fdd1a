#pragma once
// MatchCursorPart: a cursor picture of the in-match lists and panels (a row cursor, a button)
// with its state: 0 idle, 1 highlighting, 2 highlighted, 3 leaving, 4 decided. Highlighting
// plays 0x10004, highlighted 0x10005, leaving 0x10006, decided 0x10007, each from frame 0; a
// reset is idle at the end of the leave animation. Without its draw object a state's
// animation has ended at the next step.
// Module of the match interface.
#include <cstdint>

class DrawObjectQlvBase;

class MatchCursorPart {
  public:
    enum State : int32_t { kIdle = 0, kHighlighting, kHighlighted, kLeaving, kDecided };

    void Bind(DrawObjectQlvBase* object) { object_ = object; }
    DrawObjectQlvBase* Object() const { return object_; }
    void Play(State state);
    void Reset();
    // One frame of the animation: the state it ended in (highlighting becomes highlighted,
    // leaving idle), or -1 while it runs or loops.
    int32_t Step();
    int32_t GetState() const { return state_; }

  private:
    DrawObjectQlvBase* object_ = nullptr;
    int32_t state_ = kIdle;
};
