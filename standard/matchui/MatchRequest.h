#pragma once
// MatchRequest: the 40-byte record in which an in-match control asks the match task for
// something: the side, the kind (0 a coded command; 1-7, 9, 10 and 11 substitution steps the
// task runs itself; 8 a substitution list built by the task; 14 an option change), a flag byte
// (1 on the play-time enter command, on kind 11 and on records the engine logs for a versus
// peer) and 28 bytes of arguments. The engine's command entry takes the same layout.
// Module of the match interface.
#include <cstddef>
#include <cstdint>

struct MatchRequest {
    int32_t side;
    int32_t kind;
    uint8_t flag;
    uint8_t reserved[3];
    // Kind 0 the command code, kinds 2 and 3 the picked row, kind 8 the pair count, kind 11
    // the role in its first byte, kind 14 the nine option bytes in bytes 12-20.
    int32_t code;
    // Kind 8 the (out, in) pairs; kind 11 the outgoing slot and the incoming registered
    // number; kind 14 from the game option panel a mode 0-2 in word 6.
    int32_t words[6];
};
static_assert(sizeof(MatchRequest) == 40);
static_assert(offsetof(MatchRequest, flag) == 8);
static_assert(offsetof(MatchRequest, code) == 12);
static_assert(offsetof(MatchRequest, words) == 16);
