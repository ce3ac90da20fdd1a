#pragma once
// What the menus' cursor controls take from outside the screen framework: the sound effects
// of bank 0 (decide 0, cursor 1, cancel 2, tab 3) with an observer that sees every request,
// and the frame step (vertical blanks per program frame) that the application gives.
// Module of the screen framework; it uses the sound system.
#include <cstdint>

void MenuPlaySe(int32_t effect);
void MenuPlaySeOfBank(int32_t bank, int32_t effect);
void MenuSoundSetObserver(void (*observer)(int32_t bank, int32_t effect));
// The frame step of the task manager; 2 (30 frames a second) while no source is given.
int32_t MenuFrameStep();
void MenuFrameStepSetSource(int32_t (*source)());
