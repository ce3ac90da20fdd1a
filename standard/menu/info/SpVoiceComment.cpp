/*
 * Decides which comment id the speaker gives. Candidates from the season are drawn by weight, and
 * each one drawn must pass the voice table, which can also move the speaker to another group. A
 * candidate that fails leaves the draw, and fixed low ids answer when none remains. The special
 * comment is found separately, against once-only bits and a kept id; when it is passed to Choose
 * it stands as the sole candidate.
 */
#include "standard/menu/info/SpVoiceComment.h"

#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/sim/sim_collection.h"

namespace {

// A comment range and, for each speaker group, the kinds (bit k for kind k) that can speak it.
struct VoiceRange {
    int32_t first;
    int32_t last;
    uint8_t kinds[3];
};
constexpr VoiceRange kVoices[6] = {
    {100, 131, {0x3F, 0x3F, 0x03}},  // table position: everyone but the abroad kinds of group 2
    {200, 231, {0x0F, 0x3F, 0x03}},  // special competitions: the fans abroad too
    {300, 331, {0x3F, 0x3F, 0x03}},  // the last match
    {400, 411, {0x0F, 0x3F, 0x00}},  // a player: not group 2
    {500, 539, {0x0B, 0x0F, 0x01}},  // a facility: the home kinds
    {600, 664, {0x0C, 0x3F, 0x03}},  // a calendar match: kinds 2 and 3 of group 0, the fans
};

struct Candidate {
    int32_t id;
    int32_t weight;
};

}  // namespace

bool SpVoiceComment::Available(int32_t id, int32_t group, int32_t kind) {
    if (group < 0 || group > 2 || kind < 0 || kind > 5) {
        return false;
    }
    // Id 150 falls between 131 and 200 and is refused, while 20 or 700 lies before or after all
    // the ranges and is allowed.
    for (int32_t r = 0; r < 6; ++r) {
        const VoiceRange& v = kVoices[r];
        if (id >= v.first && id <= v.last) {
            return (v.kinds[group] & (1u << kind)) != 0;
        }
        if (r + 1 < 6 && id > v.last && id < kVoices[r + 1].first) {
            return false;
        }
    }
    return true;
}

bool SpVoiceComment::HasVoice(int32_t id, int32_t kind, int32_t& group, bool otherGroup) {
    if (id < 10) {
        return false;
    }
    // Kinds 2 and 3 do not leave their own group unless otherGroup is set and that group lacks the
    // voice.
    if ((kind == 2 || kind == 3) && (Available(id, group, kind) || !otherGroup)) {
        return Available(id, group, kind);
    }
    // The current group is tried last, at step 3. For id 500, kind 1 and group 1, group 2 refuses
    // (mask 0x01) and group 0 accepts (0x0B), so group becomes 0.
    for (int32_t step = 1; step <= 3; ++step) {
        const int32_t g = (group + step) % 3;
        if (Available(id, g, kind)) {
            group = g;
            return true;
        }
    }
    return false;
}

int32_t SpVoiceComment::Choose(SpVoiceSpeaker& speaker, const SpVoiceKinds& kinds, bool stateBit0,
                               bool divisionLive) {
    Candidate list[4];
    int32_t n = 0;
    // A special id shuts out the other kinds: if it has no voice, the choice goes straight to the
    // fallbacks.
    if (kinds.special >= 0) {
        list[n++] = {kinds.special, 100};
    } else {
        if (stateBit0) {
            list[n++] = {kinds.tablePosition, 60};
            list[n++] = {kinds.lastMatch, 120};
        } else {
            list[n++] = {kinds.tablePosition, 120};
            list[n++] = {kinds.player, 30};
        }
        list[n++] = {kinds.calendar, 210};
        if (kinds.facility >= 0) {
            list[n++] = {kinds.facility, 30};
        }
    }
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        sum += list[i].weight;
    }
    const int32_t kind = speaker.Kind();
    while (n > 0) {
        const int32_t g = static_cast<int32_t>(speaker.Pick(5, static_cast<uint32_t>(sum)));
        int32_t left = sum;
        int32_t drawn = n - 1;
        // The first candidate owns the top of the range. With weights 120, 30 and 210, a draw of
        // 220 is compared with 240, then 210, and so takes the second.
        for (int32_t i = 0; i < n; ++i) {
            left -= list[i].weight;
            if (left <= g) {
                drawn = i;
                break;
            }
        }
        int32_t group = speaker.Group();
        if (HasVoice(list[drawn].id, kind, group, false)) {
            speaker.SetGroup(group);
            return list[drawn].id;
        }
        // Taking the weight out with the candidate keeps the sum equal to the remaining weights
        // for the next draw.
        sum -= list[drawn].weight;
        for (int32_t i = drawn; i + 1 < n; ++i) {
            list[i] = list[i + 1];
        }
        --n;
    }
    if (!divisionLive) {
        return 20 + static_cast<int32_t>(speaker.Pick(1, 3));
    }
    return stateBit0 ? 12 : 10 + static_cast<int32_t>(speaker.Pick(1, 3));
}

int32_t SpVoiceSpecialComment(const SpVoiceSpecialSources& s) {
    const int32_t kept = sim_voice_kept();
    if (kept >= 0) {
        return kept;
    }
    auto give = [](int32_t bit, int32_t id) {
        sim_voice_once_set(bit);
        sim_voice_keep(id);
        return id;
    };
    for (int32_t i = 0; s.competitions != nullptr && i < s.competitionCount; ++i) {
        const int32_t c = s.competitions[i][0];
        const int32_t code = s.competitions[i][1];
        // A code of 0 to 31 keeps the id within 200 to 231, and an id below 64 stays clear of the
        // marker bits, which start at 64.
        if (c >= 0 && c < 64 && code >= 0 && code <= 31 && !sim_voice_once_test(c)) {
            return give(c, 200 + code);
        }
    }
    for (int32_t m = 0; s.markers != nullptr && m < 24; ++m) {
        if (m == 3 || m == 10 || m == 13 || m == 22 || m == 23) {
            continue;
        }
        if (s.markers[m] == 1 && !sim_voice_once_test(64 + m)) {
            return give(64 + m, 208 + m);
        }
    }
    if (s.division == 1 && (s.monthFlags & 0x10000u) != 0 && !sim_voice_once_test(24)) {
        return give(24, 300);
    }
    if (s.division == 2 && (s.monthFlags & 0x1000u) != 0 && !sim_voice_once_test(25)) {
        return give(25, 301);
    }
    return -1;
}
