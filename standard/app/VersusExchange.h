#pragma once
// The versus mission's view of the versus block: the header fields it keeps in the block's
// exchange area (the seven seeds, the received-block counter, the regulation values B to E,
// each side's line-up slot and block header slot), the 64,496-byte block message (side index,
// seeds, side image) and its checks on receipt, the side choice and the match set-up record
// the regulation gives.
// Module of the application frame.
#include <cstdint>

#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_vsmatch.h"

// Offsets in the versus block (the exchange area is bytes 16..5759); the own line-up slot's
// 1,856 bytes of in-match data are the area at 72.
constexpr uint32_t kVersusSeedsAt = 16;                    // seven words
constexpr uint32_t kVersusReceivedAt = 44;                 // received-block counter
constexpr uint32_t kVersusRegulationAt = 48;               // values B, C, D, E
constexpr uint32_t kVersusLineupSlotAt[2] = {64, 1928};    // 1,864 bytes each
constexpr uint32_t kVersusHeaderSlotAt[2] = {3792, 3824};  // side index and seeds, 32 each
constexpr int32_t kVersusSeeds = 7;
constexpr int32_t kVersusBlockMessageSize = 64496;
constexpr int32_t kVersusLineupMessageSize = 1864;

int32_t VersusWord(const VersusBlock& block, uint32_t at);
void VersusPutWord(VersusBlock& block, uint32_t at, int32_t value);

enum VersusBlockCheck : int32_t {
    kVersusBlockOk = 0,
    kVersusBlockBadSize,
    kVersusBlockBadSide,  // a side index other than 0 or 1
    kVersusBlockOwnSide,  // the peer claims our side
    kVersusBlockBadClub,  // a club id outside 1..237
};

// The block message of the own side: its index, the block's seeds and the own side image.
void VersusBuildBlockMessage(const VersusBlock& block, uint8_t* out);
// Checks a received block message and, when it passes, stores it in its side's header slot and
// image (the image's index fields made safe) and counts it. The block is untouched otherwise.
VersusBlockCheck VersusStorePeerBlock(VersusBlock& block, const uint8_t* message, int32_t size);

// The regulation values B to E of the match set-up from the four rules the regulation stored
// in the block's last words: B foreign slots, C extra time and penalties, D scene skip, E match
// speed.
void VersusRegulationFromRules(const VersusBlock& block, int32_t out[4]);

// The 128-byte hello data of the matching: the versus name (UTF-16, at most 16 units, always
// terminated; the text `fallback`, at most 55 characters, in its place when the name is empty)
// and the name record's four words at byte 112.
constexpr int32_t kVersusHelloSize = 128;
constexpr int32_t kVersusHelloWordsAt = 112;
void VersusBuildHello(const uint16_t* name, const int32_t* words, const char* fallback,
                      uint8_t* out);

// The side choice after both players chose: equal choices go by the MAC order (the first side,
// that is the lower or equal MAC, takes side 0: choice 1); different ones stay.
int32_t VersusResolveSideChoice(int32_t own, int32_t peer, bool firstSide);

// The match set-up record of a versus match: competition 23 with its eight setting bytes, the
// first 12, the second 3 (B 0) or 23 (B 1), the two flag bytes after them from C, the flag
// byte from D, the value word from E, four zero words and 7, then the side numbers (1, 2 for
// own side 0, reversed for 1) and the words 1 and 1.
void VersusFillSetup(MatchDayHeader& setup, const uint8_t* rules, const int32_t* regulation,
                     int32_t ownSide);

// The match squad of a side from its side image: the image's squad as the versus club of the
// side (230 or 231), made safe, with the edit players renamed to the side's edit ids (0xfffe /
// 55534 for side 0, 0xfffd / 55533 for side 1; the image's maker wrote its own 0xffff and
// 55535), so that their records, names and faces are read from that side's image on both
// machines. Set-piece takers are renamed alike.
void VersusSideMatchSquad(const VersusBlock& block, int32_t side, SquadRecord& out);
