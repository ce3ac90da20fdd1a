#pragma once
// The speaker of the supporter voice page: nine random values drawn once from stream 5 seeded
// with the season's seed (the streams are put back), and from them and the club's figures the
// speaker's group, kind and home place. Each result is worked out once and kept.
// Module of the information and records menus; it uses the random streams.
#include <cstdint>

struct SpVoiceFigures {
    int32_t supporters = 0;                      // S
    int32_t secondFigure = 0;                    // P, 0..10000
    int32_t town = 0;                            // T
    int32_t facilityTotal = 0;                   // the values of the finished facility plans summed
    int32_t homePrefecture = 0;                  // of the home town, 1..47
    const int32_t* regionPrefectures = nullptr;  // of the home region
    int32_t regionCount = 0;
};

class SpVoiceSpeaker {
  public:
    static constexpr int32_t kValues = 9;
    static constexpr int32_t kCountries = 13;

    // Draws the nine values from stream 5 seeded with `seed`.
    SpVoiceSpeaker(const SpVoiceFigures& figures, uint32_t seed);

    // Random value k (0..8; others read value 0), modulo n when n is not 0.
    uint32_t Pick(int32_t k, uint32_t n) const;
    int32_t Group();  // 0..2
    // The comment's availability may move the speaker to another group (0..2).
    void SetGroup(int32_t group) { group_ = group < 0 || group > 2 ? 0 : group; }
    int32_t Kind();  // 0..5; 4 and 5 come from abroad
    // A prefecture 1..47, or a country index 0..12 when Abroad().
    int32_t Place();
    bool Abroad();

  private:
    // A random entry of the home region, or the home prefecture when the region lists none.
    int32_t RegionPlace() const;

    SpVoiceFigures figures_;
    uint32_t values_[kValues] = {};
    int32_t group_ = -1;
    int32_t kind_ = -1;
    int32_t place_ = -1;
    int32_t abroad_ = -1;
};
