#pragma once
// DetachedStreams: a copy of the random streams for a menu that keeps drawing while it runs
// (the character collection's idle actions). It starts as the season's streams are and goes on
// from there, leaving the season's own streams, which these menus only read, untouched.
// Module of the information and records menus; it uses the random streams.
#include <cstdint>

#include "standard/core/RandomStreams.h"

class DetachedStreams {
  public:
    // Takes the season's streams as they are now.
    void Capture();
    // The next value of stream n of the copy.
    uint32_t Next(int stream);

  private:
    alignas(4) uint8_t state_[RandomStreams::kStateSize] = {};
    bool captured_ = false;
};
