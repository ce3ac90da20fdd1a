/*
 * Turns the raw records of the topic board into list rows, placeholder arguments and the decision
 * to open the menu. TopicBuildRows takes a snapshot of the board and passes each record to
 * TopicAddRows, which picks a message and icon kind, or splits out single players for types 7 and
 * 12. TopicArgs later reads the same record fields to fill the body text, so the field offsets
 * used in both places must agree. Fields are addressed through Byte and Word by offsets that start
 * at 8.
 */
#include "standard/menu/info/TopicRows.h"

#include "standard/menu/system/TopicLevel.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"

namespace {

uint8_t Byte(const TopicRecord& t, int32_t offset) {
    // Offset 8 is the lowest byte of words[0], so offset 13 is bits 8..15 of words[1]. The
    // unsigned cast keeps the shift free of sign extension.
    const uint32_t word = static_cast<uint32_t>(t.words[(offset - 8) / 4]);
    return static_cast<uint8_t>(word >> (8 * ((offset - 8) % 4)));
}

int32_t Word(const TopicRecord& t, int32_t offset) {
    // Offsets are meant to be multiples of 4: 8 is words[0], 20 is words[3], 32 is words[6].
    return t.words[(offset - 8) / 4];
}

int32_t Rating(const TopicRecord& t, int32_t offset) {
    // The rating takes the current year index as well as the stored level, so it is worked out at
    // the time of reading and not kept in the record.
    return TopicLevelRating(Byte(t, offset), sim_state().date.year_index);
}

// Type 6: the headline by the flagged subjects' ratings; 0 when neither is flagged.
int32_t LevelMessage(const TopicRecord& t) {
    const bool a = Byte(t, 8) != 0;
    const bool b = Byte(t, 9) != 0;
    const int32_t ra = Rating(t, 10);
    const int32_t rb = Rating(t, 11);
    if (a && b) {
        // Both ratings index this table and so must be 0..2. Ratings 0 and 1 give message 5. With
        // one subject flagged the ids step by three instead: a alone at rating 2 gives 7, b alone
        // at rating 1 gives 5.
        static constexpr int32_t kBoth[3][3] = {{3, 5, 8}, {4, 6, 8}, {7, 7, 9}};
        return kBoth[ra][rb];
    }
    if (a) {
        return 1 + 3 * ra;
    }
    return b ? 2 + 3 * rb : 0;
}

int32_t SingleMessage(const TopicRecord& t, int32_t& kind) {
    const int32_t v = Word(t, 8);
    // The first switch covers the types whose usual icon is 7, the second those whose usual icon
    // is 1; single cases override it. A result of 0 means no row, and kind has no use then.
    kind = 7;
    switch (t.type) {
        case 1:
            kind = 5;
            return Word(t, 12) == 2 ? 24 : 23;
        case 2:
            kind = 4;
            return 25;
        case 3:
            return 26 + v;
        case 4:
            return 66 + v;
        case 8:
            return 102 + v;
        case 9:
            return 113 + v;
        case 10:
            return 116 + v;
        case 11:
            return 120 + v;
        case 18:
            return 130;
        default:
            break;
    }
    kind = 1;
    switch (t.type) {
        case 6:
            return LevelMessage(t);
        case 13:
        case 14:
        case 15:
        case 16:
            return 126 + (t.type - 13);
        case 17:
            kind = 5;
            return 11;
        case 19: {
            // Byte 10 set picks the upper id of the pair.
            const int32_t base =
                Byte(t, 9) != 0 ? (Byte(t, 8) != 0 ? 133 : 131) : (Byte(t, 8) != 0 ? 137 : 135);
            return Byte(t, 10) != 0 ? base + 1 : base;
        }
        case 20: {
            kind = 6;
            const int32_t move = Word(t, 16);
            // Values other than 0 and 1, negative ones included, share the last step. With byte 8
            // set and a move of 1 the message is 143.
            const int32_t step = move == 0 ? 0 : (move == 1 ? 1 : 2);
            return (Byte(t, 8) != 0 ? 142 : 139) + step;
        }
        case 21: {
            kind = 6;
            const int32_t base = Byte(t, 8) != 0 ? 149 : 145;
            // Byte 9 decides which other byte is read: 10 when set, 11 when clear. From base 145,
            // byte 9 set with byte 10 clear gives 146, and byte 9 clear with byte 11 set gives
            // 148.
            if (Byte(t, 9) != 0) {
                return Byte(t, 10) != 0 ? base : base + 1;
            }
            return Byte(t, 11) != 0 ? base + 3 : base + 2;
        }
        case 22: {
            if (TopicOpeningDate()) {
                return 0;
            }
            // Byte 13 outranks the size. Otherwise the size falls into steps: below 1 gives 153,
            // 1..2 gives 154, 3..4 gives 155, and 5 or more 156.
            if (Byte(t, 13) != 0) {
                return 157;
            }
            const int32_t size = Word(t, 16);
            return size >= 5 ? 156 : (size >= 3 ? 155 : (size >= 1 ? 154 : 153));
        }
        case 23:
        case 24:
        case 25:
            return 158 + (t.type - 23);
        default:
            return 0;
    }
}

void Append(TopicEntry rows[kTopicRows], int32_t& count, const TopicEntry& row) {
    // Once the array is full, further rows are dropped without notice, so topics in later slots
    // lose out.
    if (count < kTopicRows) {
        rows[count++] = row;
    }
}

// A row carrying one player of a type-7 or type-12 topic.
TopicEntry PlayerRow(const TopicRecord& t, int32_t player, int32_t message, bool amount) {
    TopicEntry row;
    row.message = message;
    row.kind = 1;
    row.record.type = t.type;
    row.record.lifetime = t.lifetime;
    // Moves the chosen player's fields to where player 0's stand, so TopicArgs can read offsets 8
    // and 20 without knowing the player. For player 2, offsets 16, 28 and 40 become 8, 20 and 32.
    row.record.words[0] = Word(t, 8 + 4 * player);
    row.record.words[3] = Word(t, 20 + 4 * player);
    if (amount) {
        row.record.words[6] = Word(t, 32 + 4 * player);
    }
    return row;
}

}  // namespace

bool TopicOpeningDate() {
    const SeasonDate& d = sim_state().date;
    return d.year_index == 0 && d.month == 0 && d.week == 2 && d.half == 0;
}

void TopicAddRows(const TopicRecord& topic, TopicEntry rows[kTopicRows], int32_t& count) {
    if (topic.type == 7) {
        for (int32_t p = 0; p < 3; ++p) {
            // Each valid id makes its own row, so one topic can add none to three rows.
            if (sim_is_valid_player_id(Word(topic, 20 + 4 * p))) {
                Append(rows, count, PlayerRow(topic, p, 100, true));
            }
        }
        return;
    }
    if (topic.type == 12) {
        int32_t first = -1;
        int32_t accepted = 0;
        for (int32_t p = 0; p < 3; ++p) {
            if (sim_is_valid_player_id(Word(topic, 20 + 4 * p))) {
                // Type 12 makes a single row for the first valid id, and the number of valid ids
                // only changes the message. With players 1 and 2 valid, the row carries player 1
                // and message 125.
                first = first < 0 ? p : first;
                ++accepted;
            }
        }
        if (first >= 0) {
            Append(rows, count, PlayerRow(topic, first, accepted > 1 ? 125 : 124, false));
        }
        return;
    }
    int32_t kind = 0;
    const int32_t message = SingleMessage(topic, kind);
    if (message != 0) {
        Append(rows, count, TopicEntry{message, kind, topic});
    }
}

int32_t TopicBuildRows(TopicEntry rows[kTopicRows]) {
    TopicRecord board[kTopicSlots];
    const int32_t n = TopicSnapshot(board);
    // The leave row is a default entry and takes one of the places, which leaves 16 for the board.
    // Entries from the returned count on are not written.
    rows[0] = TopicEntry{};
    int32_t count = 1;
    for (int32_t i = 0; i < n; ++i) {
        TopicAddRows(board[i], rows, count);
    }
    return count;
}

bool TopicIsNotable(const TopicRecord& t) {
    switch (t.type) {
        case 5:
        case 20:
        case 25:
            return false;
        case 6: {
            const bool a = Byte(t, 8) != 0;
            const bool b = Byte(t, 9) != 0;
            if (!a && !b) {
                return true;
            }
            // One flagged subject with a rating other than 0 is enough; the rating of an unflagged
            // subject is ignored.
            return (a && Rating(t, 10) != 0) || (b && Rating(t, 11) != 0);
        }
        case 7:
            for (int32_t p = 0; p < 3; ++p) {
                // The amount must be above 10000, so exactly 10000 doesn't count, and the id and
                // amount must belong to the same player.
                if (sim_is_valid_player_id(Word(t, 20 + 4 * p)) && Word(t, 32 + 4 * p) > 10000) {
                    return true;
                }
            }
            return false;
        case 19:
            return Byte(t, 9) == 0;
        case 22:
            return Byte(t, 12) == 0 && !TopicOpeningDate();
        default:
            return true;
    }
}

bool TopicsToShowNow() {
    TopicRecord board[kTopicSlots];
    const int32_t n = TopicSnapshot(board);
    if (n == 0) {
        return false;
    }
    const int option = sim_option_get(9);
    if (option == 1) {
        return false;
    }
    // With option 2 the notable check alone decides, and TopicsPending is not asked.
    if (option == 2) {
        for (int32_t i = 0; i < n; ++i) {
            if (TopicIsNotable(board[i])) {
                return true;
            }
        }
        return false;
    }
    return TopicsPending();
}

int32_t TopicArgs(const TopicRecord& t, TopicArg out[kTopicArgsMax]) {
    int32_t n = 0;
    const auto put = [&](char group, int32_t slot, TopicArgSource source, int32_t value,
                         int32_t table = 0, int32_t value2 = 0) {
        // Appends without a bounds check, so no type may put more than kTopicArgsMax entries.
        // Types 1 and 17 reach that limit of two.
        out[n++] = TopicArg{group, slot, source, table, value, value2};
    };
    switch (t.type) {
        case 1:
            put('B', 0, TopicArgSource::Person, Word(t, 8));
            put('A', 0, TopicArgSource::Number, Byte(t, 16));
            break;
        case 2:
        case 23:
        case 24:
            put('B', 0, TopicArgSource::Person, Word(t, 8));
            break;
        case 7:
            // Offsets 20 and 8 belong to player 0, which is why the record has to be one that
            // PlayerRow made for the wanted player.
            put('B', 0, TopicArgSource::Person, Word(t, 20));
            put('C', 0, TopicArgSource::Club, Word(t, 8));
            break;
        case 12:
            put('B', 0, TopicArgSource::Person, Word(t, 20));
            break;
        case 13:
        case 14:
            put('C', 0, TopicArgSource::Club, Word(t, 8));
            break;
        case 15:
        case 16:
            put('E', 0, TopicArgSource::SysText, Word(t, 8), 10);
            break;
        case 17:
            put('B', 0, TopicArgSource::Person, Word(t, 12));
            if (Byte(t, 8) == 2) {
                put('B', 1, TopicArgSource::Person, Word(t, 16));
            }
            break;
        case 18:
            // A word at 12 other than 0 takes precedence and is looked up in table 31; the word at
            // 8 with table 32 is the fallback.
            if (Word(t, 12) != 0) {
                put('D', 0, TopicArgSource::SysText, Word(t, 12), 31);
            } else {
                put('D', 0, TopicArgSource::SysText, Word(t, 8), 32);
            }
            break;
        case 19:
            put('B', 0, TopicArgSource::Person, Word(t, 12));
            break;
        case 20:
            put('E', 0, TopicArgSource::SysText, Word(t, 12), 0);
            break;
        case 21: {
            // These values stand when the word at 12 is outside 1..4. A word of 1 gives
            // competition 4 with value2 16, and a word of 4 lets byte 11 choose between 1 and 2.
            int32_t competition = 3;
            int32_t kind = 4;
            switch (Word(t, 12)) {
                case 1:
                    competition = 4, kind = 16;
                    break;
                case 2:
                    competition = 4, kind = 8;
                    break;
                case 3:
                    competition = 4, kind = 4;
                    break;
                case 4:
                    competition = 4, kind = Byte(t, 11) != 0 ? 1 : 2;
                    break;
                default:
                    break;
            }
            put('F', 1, TopicArgSource::Stage, competition, 0, kind);
            break;
        }
        default:
            break;
    }
    return n;
}
