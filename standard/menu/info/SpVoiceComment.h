#pragma once
// SpVoiceComment: the supporter voice's choice of one comment among the comment kinds the
// season makes possible, weighted, each drawn candidate kept only when the speaker has a voice
// for it (which may move the speaker to another group), with the fallbacks when none is left;
// and the special competition comment with its once-only bits and the kept comment.
// Which comment ranges each speaker group and kind can speak is this program's data (kVoices
// in the .cpp).
// Module of the information and records menus; it uses the speaker's random values and the
// season events' voice bits.
#include <cstdint>

class SpVoiceSpeaker;

// The ids the comment kinds give for this page; -1 where a kind gives none.
struct SpVoiceKinds {
    int32_t tablePosition = -1;  // 100-103
    int32_t special = -1;        // 200-231, 300, 301 (see SpVoiceSpecialComment)
    int32_t lastMatch = -1;      // 300-331
    int32_t player = -1;         // 400-411, 700
    int32_t facility = -1;       // 500-539
    int32_t calendar = -1;       // 600-664
    int32_t calendarPerson = 0;  // the person the calendar match keeps (codes 33, 39, 40, 64)
};

// What the special competition comment is drawn from: the live competitions that list the
// club and pass the block test (id and comment code each), the 24 marker pairs' first words of
// the season record, the own division and the month flags.
struct SpVoiceSpecialSources {
    const int32_t (*competitions)[2] = nullptr;
    int32_t competitionCount = 0;
    const int32_t* markers = nullptr;  // 24 first words, or none
    int32_t division = 1;
    uint32_t monthFlags = 0;
};

class SpVoiceComment {
  public:
    // Whether the range of `id` lets speaker group 0..2 of kind 0..5 speak it (ids outside the
    // comment ranges: always; the gaps between them: never).
    static bool Available(int32_t id, int32_t group, int32_t kind);
    // Ids below 10 never; kinds 2 and 3 speak it in their group (or, with `otherGroup`, in the
    // first of the other groups that can); other kinds in the first group after the current
    // one that can. The group speaking it is written back.
    static bool HasVoice(int32_t id, int32_t kind, int32_t& group, bool otherGroup);
    // The comment id of the page (steps 1 to 4 of the choice); the speaker's group may change.
    static int32_t Choose(SpVoiceSpeaker& speaker, const SpVoiceKinds& kinds, bool stateBit0,
                          bool divisionLive);
    // The ids whose comment names the kept person (placeholder B0).
    static bool NamesKeptPerson(int32_t id) {
        return id == 633 || id == 639 || id == 640 || id == 664;
    }
};

// The kept comment while its flag is set; else the first once-only candidate not given yet
// (its bit set, the id kept): a competition (bit = its id, 200 + its code), a marker (skipping
// markers 3, 10, 13, 22 and 23; bit 64 + marker, 200 + 8 + marker), then 300 for division 1
// with month flag 0x10000 (bit 24) or 301 for division 2 with month flag 0x1000 (bit 25).
// -1 when there is none.
int32_t SpVoiceSpecialComment(const SpVoiceSpecialSources& sources);
