#pragma once
// Seed inputs of a fuzz target. A target defines fuzzSeeds() to give the driver well-formed
// inputs (built by the fixture builders) that it then mutates; without it the driver starts
// from random bytes.
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> fuzzSeeds();
