/*
 * Turns one seed and the club's figures into a speaker. The constructor draws all the random
 * values at once and the other methods only read them through Pick, so the order of calls doesn't
 * change a draw. Group, Kind and Place keep their first result, with -1 meaning not worked out
 * yet. Kind rests on Group and, through Abroad, on Place, so SetGroup affects the kind only before
 * the first Kind call.
 */
#include "standard/menu/info/SpVoiceSpeaker.h"

#include "standard/core/RandomStreams.h"
#include "standard/menu/info/ScopedStreamState.h"

SpVoiceSpeaker::SpVoiceSpeaker(const SpVoiceFigures& figures, uint32_t seed) : figures_(figures) {
    // Has to stand before the reseeding, since it keeps the stream state that is put back on
    // leaving the constructor.
    const ScopedStreamState keep;
    RandomStreams::Seed(RandomStreams::kDefaultStream, seed);
    for (uint32_t& v : values_) {
        v = RandomStreams::Next(RandomStreams::kDefaultStream);
    }
}

uint32_t SpVoiceSpeaker::Pick(int32_t k, uint32_t n) const {
    const uint32_t v = k >= 0 && k < kValues ? values_[k] : 0;
    return n != 0 ? v % n : v;
}

int32_t SpVoiceSpeaker::Group() {
    if (group_ >= 0) {
        return group_;
    }
    const int64_t r = Pick(1, 100);
    const int32_t p = figures_.secondFigure;
    const int64_t c = p >= 20001 ? 60 : (p > 3000 ? 30 : (p > 200 ? 15 : (p > 0 ? 5 : 0)));
    const int32_t s = figures_.supporters;
    // c is the percentage for group 2, and k the percentage of the remainder for group 1. With p
    // 3001 and s 6001 both are 30: r 0..29 gives group 2, r 30..50 group 1 (30 + 70 * 30 / 100 =
    // 51), the rest group 0.
    const int64_t k = s >= 20001 ? 60 : (s > 6000 ? 30 : (s > 0 ? 15 : 0));
    if (r < c) {
        group_ = 2;
    } else {
        group_ = s > 0 && r < c + (100 - c) * k / 100 ? 1 : 0;
    }
    return group_;
}

int32_t SpVoiceSpeaker::Kind() {
    if (kind_ >= 0) {
        return kind_;
    }
    const int32_t group = Group();
    if (group == 2) {
        kind_ = Pick(0, 200) >= 100 ? 1 : 0;
    } else if (Abroad()) {
        kind_ = Pick(0, 140) < 60 ? 4 : 5;
    } else {
        const uint32_t x = Pick(0, 300);
        kind_ = x < 100 ? 0 : (x < 200 ? 1 : (x < 250 ? 2 : 3));
    }
    return kind_;
}

int32_t SpVoiceSpeaker::RegionPlace() const {
    if (figures_.regionPrefectures == nullptr || figures_.regionCount <= 0) {
        return figures_.homePrefecture;
    }
    return figures_.regionPrefectures[Pick(3, static_cast<uint32_t>(figures_.regionCount))];
}

int32_t SpVoiceSpeaker::Place() {
    if (place_ >= 0) {
        return place_;
    }
    abroad_ = 0;
    place_ = figures_.homePrefecture;
    const int64_t f = Pick(2, 100);
    // Widened before multiplying so the product can't overflow 32 bits. A larger product opens
    // farther places: at 50000, f 0..64 stays home, 65..89 takes the region and 90..99 a
    // prefecture from the whole range.
    const int64_t v = static_cast<int64_t>(figures_.facilityTotal) * figures_.town;
    if (v > 75000) {
        if (f >= 90) {
            place_ = static_cast<int32_t>(Pick(3, kCountries));
            abroad_ = 1;
        } else if (f >= 75) {
            place_ = static_cast<int32_t>(Pick(3, 47)) + 1;
        } else if (f >= 50) {
            place_ = RegionPlace();
        }
    } else if (v > 45000) {
        if (f >= 90) {
            place_ = static_cast<int32_t>(Pick(3, 47)) + 1;
        } else if (f > 64) {
            place_ = RegionPlace();
        }
    } else if (v > 15000 && f >= 80) {
        place_ = RegionPlace();
    }
    return place_;
}

bool SpVoiceSpeaker::Abroad() {
    // Called for its side effect: it settles abroad_ together with the place.
    Place();
    return abroad_ == 1;
}
