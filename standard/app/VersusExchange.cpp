/*
 * Packs one side's data for the other console, checks what arrives and derives the match set-up
 * from the block. A received image is stored under the sender's side index, and the match squad is
 * later read from it. The regulation goes through VersusRegulationFromRules into the four values
 * that VersusFillSetup reads. Fields of the exchange area are reached by byte offset through
 * memcpy.
 */
#include "standard/app/VersusExchange.h"

#include <cstddef>
#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"

namespace {

uint8_t* Bytes(VersusBlock& block) {
    return reinterpret_cast<uint8_t*>(&block);
}

const uint8_t* Bytes(const VersusBlock& block) {
    return reinterpret_cast<const uint8_t*>(&block);
}

constexpr int32_t kLastClub = 237;

}  // namespace

int32_t VersusWord(const VersusBlock& block, uint32_t at) {
    int32_t v = 0;
    std::memcpy(&v, Bytes(block) + at, 4);
    return v;
}

void VersusPutWord(VersusBlock& block, uint32_t at, int32_t value) {
    std::memcpy(Bytes(block) + at, &value, 4);
}

// The 4-byte side index and seven 4-byte seeds fill bytes 0 to 31, so the side image starts at 32.
// VersusStorePeerBlock reads the same offsets, so the two must change together.
void VersusBuildBlockMessage(const VersusBlock& block, uint8_t* out) {
    const int32_t own = block.own_side == 1 ? 1 : 0;
    std::memcpy(out, &own, 4);
    std::memcpy(out + 4, Bytes(block) + kVersusSeedsAt, 4 * kVersusSeeds);
    std::memcpy(out + 32, &block.sides[own], sizeof(VersusSideImage));
}

VersusBlockCheck VersusStorePeerBlock(VersusBlock& block, const uint8_t* message, int32_t size) {
    if (message == nullptr || size != kVersusBlockMessageSize) {
        return kVersusBlockBadSize;
    }
    int32_t side = 0;
    std::memcpy(&side, message, 4);
    if (side != 0 && side != 1) {
        return kVersusBlockBadSide;
    }
    if (side == block.own_side) {
        return kVersusBlockOwnSide;
    }
    // The club id as the club choice accepts it; the squad's counts and line-up entries are
    // brought into range by the image check below before anything reads them.
    int32_t club = 0;
    std::memcpy(&club, message + 32 + offsetof(VersusSideImage, club_record), 4);
    if (club <= 0 || club > kLastClub) {
        return kVersusBlockBadClub;
    }
    // Index and seeds keep their message order, so one 32-byte copy fills the slot. The image is
    // validated in place before the counter shows that a block arrived.
    std::memcpy(Bytes(block) + kVersusHeaderSlotAt[side], message, 32);
    std::memcpy(&block.sides[side], message + 32, sizeof(VersusSideImage));
    sim_versus_image_validate(block.sides[side]);
    VersusPutWord(block, kVersusReceivedAt, VersusWord(block, kVersusReceivedAt) + 1);
    return kVersusBlockOk;
}

// value_b fills index 0 and value_a index 1: VersusFillSetup takes index 0 as B and index 1 as C,
// so this order must stay.
void VersusRegulationFromRules(const VersusBlock& block, int32_t out[4]) {
    out[0] = block.value_b;
    out[1] = block.value_a;
    out[2] = block.record_a;
    out[3] = block.record_b;
}

void VersusBuildHello(const uint16_t* name, const int32_t* words, const char* fallback,
                      uint8_t* out) {
    // The cleared buffer supplies the terminator: 16 name units end at byte 31, and 55 fallback
    // characters end at byte 109, short of the words at 112.
    std::memset(out, 0, kVersusHelloSize);
    int32_t n = 0;
    for (; name != nullptr && n < 16 && name[n] != 0; ++n) {
        out[2 * n] = static_cast<uint8_t>(name[n] & 0xFF);
        out[2 * n + 1] = static_cast<uint8_t>(name[n] >> 8);
    }
    for (int32_t i = 0; n == 0 && fallback != nullptr && i < 55 && fallback[i] != 0; ++i) {
        out[2 * i] = static_cast<uint8_t>(fallback[i]);
    }
    if (words != nullptr) {
        std::memcpy(out + kVersusHelloWordsAt, words, 16);
    }
}

// If both chose 0, the first side gets 1 and the other 0, provided the two machines pass opposite
// firstSide values.
int32_t VersusResolveSideChoice(int32_t own, int32_t peer, bool firstSide) {
    if (own == peer) {
        return firstSide ? 1 : 0;
    }
    return own;
}

void VersusFillSetup(MatchDayHeader& setup, const uint8_t* rules, const int32_t* regulation,
                     int32_t ownSide) {
    static const uint8_t kFlags[4][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    setup = MatchDayHeader{};
    setup.competition = 23;
    // Bytes 0 to 4 are overwritten below, so only bytes 5 to 7 survive from the caller. A C value
    // of 2 gives flags 1 and 0; one outside 0 to 3 counts as 0.
    std::memcpy(setup.rules, rules, 8);
    setup.rules[0] = 12;
    setup.rules[1] = regulation[0] == 1 ? 23 : 3;
    const int32_t c = (regulation[1] >= 0 && regulation[1] <= 3) ? regulation[1] : 0;
    setup.rules[2] = kFlags[c][0];
    setup.rules[3] = kFlags[c][1];
    setup.rules[4] = regulation[2] == 1 ? 1 : 0;
    setup.entry_words[0] = (regulation[3] >= 0 && regulation[3] <= 2) ? regulation[3] : 0;
    // Four zero words (entry words 1 and 2, the crowd, condition 0), then 7.
    setup.conditions[1] = 7;
    setup.side_codes[0] = ownSide == 1 ? 2 : 1;
    setup.side_codes[1] = ownSide == 1 ? 1 : 2;
    setup.side_codes[2] = 1;
    setup.side_codes[3] = 1;
}

namespace {

// The side's id for an edit player's id; other ids stay.
int32_t SideEditId(int32_t id, int32_t side) {
    if (sim_is_edit_player_id(id) || id == 55532) {
        return sim_edit_player_id_of_side(side);
    }
    if (sim_is_edit_player_with_face_id(id)) {
        return sim_edit_player_with_face_id_of_side(side);
    }
    return id;
}

}  // namespace

void VersusSideMatchSquad(const VersusBlock& block, int32_t side, SquadRecord& out) {
    out = block.sides[side].squad;
    out.club_id = sim_versus_club_of_side(side);
    sim_squad_validate(out);
    for (SquadMember& m : out.members) {
        m.player_id = SideEditId(m.player_id, side);
    }
    for (LineupSet& set : out.lineups) {
        for (SetPieceRecord& piece : set.set_pieces) {
            // Only takers 4, 8 and 12 of a set piece are renamed.
            for (int32_t word = 4; word <= 12; word += 4) {
                piece.takers[word] = SideEditId(piece.takers[word], side);
            }
        }
    }
}
