#pragma once
// ScopedStreamState: the random streams as they were before a screen drew from them. The
// records and magazine seed stream 5 from the season date to make their content repeatable;
// the streams live in the season state, which these menus only read, so they are put back.
// Module of the information and records menus; it uses the random streams.
#include <cstdint>

#include "standard/core/RandomStreams.h"

class ScopedStreamState {
  public:
    ScopedStreamState() { RandomStreams::ExportState(saved_); }
    ~ScopedStreamState() { RandomStreams::ImportState(saved_); }
    ScopedStreamState(const ScopedStreamState&) = delete;
    ScopedStreamState& operator=(const ScopedStreamState&) = delete;

  private:
    alignas(4) uint8_t saved_[RandomStreams::kStateSize];
};
