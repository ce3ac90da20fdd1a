#pragma once
// The battle's second analog stick.
struct BmVec4;

// Stick 1 of the active (routed) pad, dead zone applied, copied to `out`; a zero vector when
// there is no pad manager or no routed pad.
void SlgIfGetSubStick(BmVec4* out);
