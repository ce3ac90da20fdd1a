/*
 * Draws sponsor offers for the own club, signs them and runs their contracts from season to
 * season. Fixed data comes from table 39 through row(), while the changing part (signed ids, years
 * left, progress of the town series) lives in the one SponsorRecord of the season state. Signing
 * stores an id and its contract length; sim_sponsor_benefits_start then applies the benefits, and
 * the yearly countdown takes them back when the years run out. Benefits must start after signing
 * and before the next countdown, because a contract counts as new only while its years left equal
 * its full length.
 */
#include "standard/sim/sim_sponsor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"

namespace {

constexpr int kSponsorTable = 39;
constexpr int kSponsorRowSize = 32;
// Bounds the passes made after the category rule is dropped; the passes before that end by
// themselves as the threshold climbs.
constexpr int kMaxPasses = 1000;
// Scans per category in one pass. A scan takes at most one sponsor, and one whose rolls miss is
// repeated at the same threshold.
constexpr int kScans = 1000;

// Partner bits: bytes 68..97 of the extra section, after the all-time words.
constexpr int kPartnerBits = 68;
// Rounding up gives a last, partly used group of clubs its own byte.
static_assert(kPartnerBits + (kSimClubIds + 7) / 8 <= 100);

// Season-end sponsor figures in the history record (after the month supporter tallies).
constexpr int kSeasonSupporters = 964;  // int32
constexpr int kSeasonMembers = 968;     // int16
constexpr int kSeasonMain = 972;        // int32, then six int32 sub-sponsors
// The 28 bytes are seven int32: the main sponsor at 972, the sub-sponsors from 976 to 999.
static_assert(kSeasonMain + 28 <= 1012);

int32_t intAt(const uint8_t* p, int at) {
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

// Row of a sponsor inside table 39; null for an id outside the table's rows.
const uint8_t* row(int sponsor) {
    if (!sim_is_index(sponsor, kSimSponsors) || sponsor >= sim_master_count(kSponsorTable)) {
        return nullptr;
    }
    return sim_sponsor_master(sponsor);
}

int group(int sponsor) {
    const uint8_t* r = row(sponsor);
    return r != nullptr ? intAt(r, 4) : 0;
}
// An id without a row gets -1, which matches none of the draw's categories 0..6.
int category(int sponsor) {
    const uint8_t* r = row(sponsor);
    return r != nullptr ? intAt(r, 8) : -1;
}
int series(int sponsor) {
    const uint8_t* r = row(sponsor);
    return r != nullptr ? intAt(r, 12) : 0;
}
int contractLength(int sponsor) {
    const uint8_t* r = row(sponsor);
    return r != nullptr ? r[17] : 0;
}

// Returns a reference into the season state, so assigning to the result changes the stored
// contract.
int8_t& yearsLeft(int sponsor) {
    return sim_sponsor_record().years_left[sim_clamped_index(sponsor, kSimSponsors)];
}

int townSeries() {
    return sim_town_master(sim_state().own.club_record.town_id)->map_point_id;
}

// The sponsor at a step (0..2) of a series; 0 for a series outside table 40.
int seriesSponsor(int s, int step) {
    // Series 0 means no series, so row 0 is refused together with negative numbers.
    if (s <= 0 || s >= sim_master_count(40) || !sim_is_index(step, 3)) {
        return 0;
    }
    return intAt(sim_table40_row(s), 4 * step);
}

bool isSub(int sponsor) {
    const SponsorRecord& r = sim_sponsor_record();
    return std::find(std::begin(r.subs), std::end(r.subs), sponsor) != std::end(r.subs);
}

bool validClub(int club) {
    return club > 0 && club < kSimClubIds;
}

// Ranks a sponsor for the draw: 99 as soon as one benefit names a club that is not a partner yet
// or carries a value, 98 when the clubs named are partners already, 97 when no club is named. A
// sponsor whose only benefit is club 12 falls from 99 to 98 once that club is a partner.
int priorityOf(int sponsor) {
    bool clubNamed = false;
    for (int k = 0; k < 3; ++k) {
        SponsorBenefit b;
        if (!sim_sponsor_benefit(sponsor, k, &b)) {
            continue;
        }
        if ((validClub(b.club_id) && !sim_is_partner_club(b.club_id)) || b.value != 0) {
            return 99;
        }
        clubNamed = clubNamed || validClub(b.club_id);
    }
    return clubNamed ? 98 : 97;
}

// One entry of the draw list. Priority 0 means out of the draw, since the tiers accept only 97, 98
// and 99.
struct Candidate {
    int32_t id;
    int32_t priority;
};

// Puts the type at byte 0 and a at byte 8. Byte 12 has two layouts: two one-byte flags, where b is
// ignored, or b as an int32, where flag13 is ignored.
void post(int type, int a, int b, bool partner_flags, int flag13) {
    uint8_t notice[kSimReportSize] = {};
    std::memcpy(notice, &type, 4);
    std::memcpy(notice + 8, &a, 4);
    if (partner_flags) {
        notice[12] = 1;
        notice[13] = static_cast<uint8_t>(flag13);
    } else {
        std::memcpy(notice + 12, &b, 4);
    }
    sim_report_post(notice);
}

// Wraps modulo 256, so taking the same n off later restores the byte exactly: 250 + 10 gives 4,
// and 4 - 10 gives 250.
void addByte(uint8_t& b, int n) {
    b = static_cast<uint8_t>(b + n);
}

// Discounts and bonuses are running sums that several sponsors share, so a contract switched on
// must be switched off exactly once, or the totals drift.
void applyBenefits(int sponsor, bool on) {
    const int sign = on ? 1 : -1;
    for (int k = 0; k < 3; ++k) {
        SponsorBenefit b;
        if (!sim_sponsor_benefit(sponsor, k, &b)) {
            continue;
        }
        if (b.kind == 1) {
            if (b.stadium_facility != 0 &&
                sim_is_index(b.stadium_facility, kSimStadiumFacilities)) {
                addByte(sim_stadium_facility_discounts()[b.stadium_facility], sign * b.percent);
            }
            if (b.clubhouse_facility != 0 &&
                sim_is_index(b.clubhouse_facility, kSimClubhouseFacilities)) {
                addByte(sim_clubhouse_facility_discounts()[b.clubhouse_facility], sign * b.percent);
            }
        } else if (b.kind == 2) {
            addByte(sim_works_discount_percent(), sign * b.percent);
        } else if (b.kind >= 3 && b.kind <= 16) {
            // Kinds 3..16 stand for regions 1..14. Kind 5 is region 3, stored at index 2, while
            // the notice carries the 3.
            const int region = b.kind - 2;
            addByte(sim_region_scouting_bonuses()[region - 1], sign * b.value);
            post(on ? 15 : 16, region, b.value, false, 0);
        } else if (b.kind == 17) {
            // The money is paid once at the start; ending the contract takes nothing back.
            if (on) {
                sim_money_add(13, b.money_thousands * 1000);
            }
        } else if (b.kind == 18) {
            for (int32_t item : b.items) {
                if (item != 0) {
                    sim_schedule_item_availability_set(item, on ? 1 : 0);
                }
            }
        } else if (b.kind == 19 && validClub(b.club_id)) {
            if (on) {
                // Read before the bit is set: afterwards a club with a relation class above 0
                // would already count as a partner and its notice would be skipped.
                const bool was = sim_is_partner_club(b.club_id);
                sim_partner_bit_set(b.club_id);
                if (!was) {
                    post(13, b.club_id, 0, true, 0);
                }
            } else {
                sim_partner_bit_clear(b.club_id);
                if (sim_is_partner_club(b.club_id)) {
                    post(14, b.club_id, 0, true, 0);
                }
            }
        }
    }
}

void write32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

bool sim_sponsor_benefit(int sponsor, int k, SponsorBenefit* out) {
    std::memset(out, 0, sizeof *out);
    const uint8_t* r = row(sponsor);
    if (r == nullptr || !sim_is_index(k, 3)) {
        return false;
    }
    // The offset counts from the sponsor's own row, not from the start of the table; 0 marks an
    // empty benefit place.
    const int32_t offset = intAt(r, 20 + 4 * k);
    if (offset == 0) {
        return false;
    }
    // The record must lie after the row and inside the table.
    const uint8_t* table = sim_master_table(kSponsorTable);
    // Widened to 64 bits so that a huge offset cannot overflow the sum before the range test. A
    // row 160 bytes into the table with offset 9000 puts the record at 9160, and its 32 bytes must
    // end within the table.
    const int64_t at = (r - table) + static_cast<int64_t>(offset);
    if (offset < kSponsorRowSize ||
        at + static_cast<int64_t>(sizeof *out) > sim_master_table_size(kSponsorTable)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "sponsor %d: benefit %d lies outside the sponsor table\n", sponsor,
                         k);
        }
        return false;
    }
    std::memcpy(out, table + at, sizeof *out);
    return true;
}

int sim_sponsor_offer_count() {
    if (sim_own_club_division() != 1) {
        return 2;
    }
    return sim_own_club_lower_league() != 0 || sim_history_flag_test(0x8000) ? 6 : 4;
}

int sim_sponsor_offers(int32_t* out, int replaced) {
    std::memset(out, 0, sizeof(int32_t) * kSimSponsorOffers);
    // A c of 2 or less means a club level below 18: 17 / 6 is 2, 18 / 6 is 3.
    const int c = std::min(sim_state().own.squad.club_level / 6, 4);
    const int n = sim_sponsor_offer_count();
    sim_reseed_step_stream();
    // The most offers a category may take in one pass. The quotas of every case below add up to n,
    // so keep that sum when changing them.
    int quota[7] = {};
    if (n == 2) {
        if (c <= 2) {
            quota[1] = 2;
        } else {
            quota[0] = quota[1] = 1;
        }
    } else if (n == 4) {
        if (c <= 2) {
            quota[1] = 2;
            quota[2] = quota[3] = 1;
        } else {
            quota[2] = quota[3] = quota[4] = quota[5] = 1;
        }
    } else if (c <= 2) {
        quota[3] = quota[4] = 2;
        quota[5] = quota[6] = 1;
    } else {
        quota[4] = quota[5] = 2;
        quota[3] = quota[6] = 1;
    }

    // Held until sim_temp_free at the end, so a new early return in between must free it too.
    // Without a buffer the result is 0 offers, with out already cleared.
    auto* list = static_cast<Candidate*>(sim_temp_alloc());
    if (list == nullptr) {
        return 0;
    }
    static_assert(sizeof(Candidate) * kSimSponsors <= kSimWorkBufferSize);
    SponsorRecord& rec = sim_sponsor_record();
    const int town = townSeries();
    int townSponsor = 0;
    for (int id = 0; id < kSimSponsors; ++id) {
        list[id] = {id, 0};
        // Sponsor 0 stands for no sponsor: it is never drawn.
        if (id == 0 || row(id) == nullptr || yearsLeft(id) != 0 || id == rec.main ||
            id == replaced || isSub(id)) {
            // Years left other than 0 cover both a running contract and the -1 of a rest, so
            // neither is offered.
            continue;
        }
        const int s = series(id);
        // A sponsor without a series competes freely; one with a series counts only if it is the
        // home town's series and its current step.
        if (s == 0) {
            list[id].priority = priorityOf(id);
        } else if (s == town) {
            rec.series_step = std::min(rec.series_step, 2);
            if (seriesSponsor(s, rec.series_step) == id) {
                list[id].priority = priorityOf(id);
                townSponsor = id;
            }
        }
    }
    int made = 0;
    // The town sponsor can only come in through the reserved place, so it leaves the draw. This
    // must precede the sort, while the list index still equals the id. With no town sponsor it
    // touches entry 0, which is 0 anyway.
    list[townSponsor].priority = 0;
    // A plain draw reserves the first place once the series is past step 0; a replacement draw
    // does so unless the town sponsor is the one replaced. The reserved id can be 0 and still
    // counts in made; the signing functions skip zeros.
    if ((replaced == 0 && rec.series_step != 0) || (replaced != 0 && replaced != townSponsor)) {
        out[made++] = townSponsor;
    }
    // The drawn offers keep their groups apart; the reserved town offer is not one of them.
    const int firstDrawn = made;
    // Stable, so sponsors of equal priority stay in id order and the lower ids roll first.
    std::stable_sort(list, list + kSimSponsors, [](const Candidate& a, const Candidate& b) {
        return a.priority > b.priority;
    });

    const int replacedGroup = replaced != 0 ? group(replaced) : 0;
    auto groupFree = [&](int id) {
        const int g = group(id);
        if (replaced != 0 && g == replacedGroup) {
            return false;
        }
        for (int i = firstDrawn; i < made; ++i) {
            if (group(out[i]) == g) {
                return false;
            }
        }
        return true;
    };
    // The chance of a roll in percent. It climbs 20, 30 and so on to 100 over nine passes; the
    // raise after the pass at 100 drops the category rule.
    int threshold = 20;
    bool anyCategory = false;
    // Passes at the full threshold end after kMaxPasses; a pass there that takes nothing
    // leaves nothing another could take, so the draw ends with it.
    for (int fullPasses = 0; made < n && fullPasses < kMaxPasses;) {
        const int before = made;
        for (int cat = 0; cat < 7; ++cat) {
            int tier = 0;
            // In a draw of 6 this holds back priority 97 until the category has taken one sponsor
            // in this pass; in smaller draws 97 competes from the start. The first take moves the
            // tier to 98, the second to 97.
            int counter = n == 6 ? 1 : 0;
            int taken = 0;
            // made is compared with n only between passes, so a pass can end above n; the limit of
            // 8 keeps the writes inside out.
            for (int scan = 0; scan < kScans && taken < quota[cat] && made < kSimSponsorOffers;
                 ++scan) {
                bool takeable = false;
                bool took = false;
                for (int i = 0; i < kSimSponsors && !took; ++i) {
                    Candidate& cand = list[i];
                    const int p = cand.priority;
                    const bool fits = (tier == 0 && p == 99) || (tier == 1 && p == 98) ||
                                      (tier == 2 && p == 97) || (p == 97 && counter < 1);
                    if (!fits || (!anyCategory && category(cand.id) != cat)) {
                        continue;
                    }
                    // Rolled before the group test, so a sponsor kept out by its group still uses
                    // up a random number. Swapping the two would change the offers that follow.
                    const uint32_t draw = RandomStreams::Next(5);
                    if (!groupFree(cand.id)) {
                        continue;
                    }
                    takeable = true;
                    // A draw of 1234 gives 34: a hit at threshold 40, a miss at 30.
                    if (static_cast<int>(draw % 100) < threshold) {
                        out[made++] = cand.id;
                        cand.priority = 0;
                        ++taken;
                        took = true;
                        if (tier == 0) {
                            tier = 1;
                            --counter;
                        } else if (tier == 1) {
                            --counter;
                            if (counter < 1) {
                                tier = 2;
                            }
                        }
                    }
                }
                if (!takeable) {
                    break;  // no later scan of this category could take one
                }
            }
        }
        if (made >= n) {
            break;
        }
        if (anyCategory) {
            ++fullPasses;
            if (made == before) {
                break;
            }
        }
        threshold += 10;
        if (threshold > 100) {
            threshold = 100;
            anyCategory = true;
        }
    }
    sim_temp_free(list);
    return made;
}

int sim_sponsor_offers_main(int32_t* out8) {
    return sim_sponsor_offers(out8, 0);
}

int sim_sponsor_offers_replace(int32_t* out8, int sponsor) {
    if (sponsor == 0) {
        std::memset(out8, 0, sizeof(int32_t) * kSimSponsorOffers);
        return 0;
    }
    return sim_sponsor_offers(out8, sponsor);
}

// Changes nothing while the present main sponsor's years are not 0; callers see a refusal only by
// reading the main sponsor afterwards.
void sim_sponsor_sign_main(int sponsor) {
    SponsorRecord& r = sim_sponsor_record();
    if (sponsor == 0 || row(sponsor) == nullptr || (r.main != 0 && yearsLeft(r.main) != 0)) {
        return;
    }
    r.main = sponsor;
    yearsLeft(sponsor) = static_cast<int8_t>(contractLength(sponsor));
    sim_sponsor_signed_mark(sponsor);
}

void sim_sponsor_sign_subs(const int32_t* six) {
    SponsorRecord& r = sim_sponsor_record();
    for (int i = 0; i < 6; ++i) {
        const int id = six[i];
        if (id == 0 || row(id) == nullptr) {
            continue;
        }
        // The id takes the first place that is empty or whose contract has run out. With no such
        // place it is dropped silently.
        for (int32_t& slot : r.subs) {
            if (slot == 0 || yearsLeft(slot) == 0) {
                slot = id;
                yearsLeft(id) = static_cast<int8_t>(contractLength(id));
                sim_sponsor_signed_mark(id);
                break;
            }
        }
    }
}

// Byte 16 of the row counts steps of 400: 50 gives 20000, and the largest possible amount is 255 *
// 400 = 102000.
int sim_sponsor_yearly_money(int sponsor) {
    const uint8_t* r = row(sponsor);
    return r != nullptr ? r[16] * 400 : 0;
}

int sim_sub_sponsor_amount(int sponsor) {
    return sim_sponsor_yearly_money(sponsor);
}

int sim_sponsor_main() {
    return sim_sponsor_record().main;
}

int sim_sponsor_sub(int i) {
    return sim_is_index(i, 6) ? sim_sponsor_record().subs[i] : 0;
}

int sim_sponsor_years_byte(int sponsor) {
    return sim_is_index(sponsor, kSimSponsors) ? sim_sponsor_record().years_left[sponsor] : 0;
}

// Reads back the layout that sim_sponsor_year_end writes, so offsets and widths must change in
// both together.
SponsorSeasonFigures sim_sponsor_season_figures(int seasons_back) {
    const uint8_t* h = reinterpret_cast<const uint8_t*>(sim_history_record_ago(seasons_back));
    SponsorSeasonFigures f{};
    f.supporters = intAt(h, kSeasonSupporters);
    int16_t members;
    std::memcpy(&members, h + kSeasonMembers, 2);
    f.members = members;
    f.main = intAt(h, kSeasonMain);
    for (int i = 0; i < 6; ++i) {
        f.subs[i] = intAt(h, kSeasonMain + 4 + 4 * i);
    }
    return f;
}

// The order matters. The history takes the sponsors before the countdown can empty their places,
// and old rests are cleared before it because the countdown sets new -1 marks that must last until
// the next season end.
void sim_sponsor_year_end() {
    SponsorRecord& r = sim_sponsor_record();
    uint8_t* h = sim_current_history_record();
    write32(h + kSeasonSupporters, sim_state().own.supporter_figure);
    const auto members = static_cast<int16_t>(sim_club_members());
    std::memcpy(h + kSeasonMembers, &members, 2);
    write32(h + kSeasonMain, r.main);
    for (int i = 0; i < 6; ++i) {
        write32(h + kSeasonMain + 4 + 4 * i, r.subs[i]);
    }
    for (int8_t& y : r.years_left) {
        if (y == -1) {
            y = 0;
        }
    }
    if (r.main != 0 && yearsLeft(r.main) > 0) {
        r.main = sim_sponsor_year_countdown(r.main);
    }
    for (int32_t& slot : r.subs) {
        if (slot != 0) {
            slot = sim_sponsor_year_countdown(slot);
        }
    }
    sim_event_dispatch(15);
}

// Returns what the caller must store in the slot. During the call the slot still holds s, and the
// test for an ended contract relies on that.
int sim_sponsor_year_countdown(int s) {
    int8_t& years = yearsLeft(s);
    if (years <= 0) {
        return s;
    }
    --years;
    SponsorRecord& r = sim_sponsor_record();
    int result = s;
    const bool town = series(s) != 0 && series(s) == townSeries();
    if (town && r.series_step < 2) {
        // The count stops at 255 and is not reset when the step rises, so the marks are 3 seasons
        // at step 0 and 6 at step 1.
        r.series_seasons = static_cast<uint8_t>(std::min(r.series_seasons + 1, 255));
        if (r.series_seasons >= 3 * std::max(r.series_step, 0) + 3) {
            result = seriesSponsor(series(s), std::max(r.series_step, 0));
            ++r.series_step;
        }
    }
    if (years == 0) {
        // An ended contract overrides the series sponsor chosen above, so the slot empties even in
        // a season in which the step rises.
        if (s == r.main || isSub(s)) {
            result = 0;
        }
        applyBenefits(s, false);
        // A town sponsor returns to 0 and can be offered again at once; another one rests at -1
        // until the next season end.
        years = static_cast<int8_t>(town ? 0 : -1);
    }
    return result;
}

void sim_sponsor_benefits_start() {
    const SponsorRecord& r = sim_sponsor_record();
    int32_t ids[7];
    ids[0] = r.main;
    std::copy(std::begin(r.subs), std::end(r.subs), ids + 1);
    for (int32_t id : ids) {
        // Full years mark a contract that has not been counted down yet: with length 3 the
        // benefits start at 3 and are skipped at 2. A second call in the same season would add
        // them again.
        if (id != 0 && yearsLeft(id) > 0 && yearsLeft(id) == contractLength(id)) {
            applyBenefits(id, true);
        }
    }
}

void sim_sponsor_screen_choice() {
    SponsorRecord& r = sim_sponsor_record();
    int32_t offers[kSimSponsorOffers];
    if (r.main == 0 || yearsLeft(r.main) == 0) {
        r.main = 0;
        const int n = sim_sponsor_offers_main(offers);
        for (int i = 0; i < n && r.main == 0; ++i) {
            sim_sponsor_sign_main(offers[i]);
        }
    }
    int free = 0;
    for (int32_t slot : r.subs) {
        free += slot == 0 || yearsLeft(slot) == 0 ? 1 : 0;
    }
    if (free > 0) {
        const int n = sim_sponsor_offers_main(offers);
        int32_t six[6] = {};
        // Packs the nonzero ids together. There may be more of them than free places; the signing
        // ignores the surplus.
        for (int i = 0, k = 0; i < n && k < 6; ++i) {
            if (offers[i] != 0 && offers[i] != r.main) {
                six[k++] = offers[i];
            }
        }
        sim_sponsor_sign_subs(six);
    }
    sim_sponsor_benefits_start();
}

bool sim_partner_bit_test(int club) {
    if (!sim_is_index(club, kSimClubIds)) {
        return false;
    }
    // Eight clubs share a byte: club 21 is bit 5 of byte 68 + 2.
    return ((sim_state_extra().words[kPartnerBits + club / 8] >> (club % 8)) & 1) != 0;
}

void sim_partner_bit_set(int club) {
    if (sim_is_index(club, kSimClubIds)) {
        sim_state_extra().words[kPartnerBits + club / 8] |= static_cast<uint8_t>(1u << (club % 8));
    }
}

void sim_partner_bit_clear(int club) {
    if (sim_is_index(club, kSimClubIds)) {
        sim_state_extra().words[kPartnerBits + club / 8] &=
            static_cast<uint8_t>(~(1u << (club % 8)));
    }
}

bool sim_is_partner_club(int club) {
    if (!sim_is_index(club, kSimClubIds)) {
        return false;
    }
    const int cls = sim_club_relation_state(club);
    // Class 3 is enough alone. At class 0 the club is no partner even while its bit stays set.
    return cls == 3 || (sim_partner_bit_test(club) && cls > 0);
}

// Works on the state passed in, not on the live record. The lower bound of -1 for the years must
// stay, because it marks a rest.
int sim_sponsor_validate(SeasonState& state) {
    auto& r = *reinterpret_cast<SponsorRecord*>(state.own.sponsor_record);
    int changed = sim_clamp_field(r.main, 0, kSimSponsors);
    for (int32_t& id : r.subs) {
        changed += sim_clamp_field(id, 0, kSimSponsors);
    }
    for (int8_t& y : r.years_left) {
        changed += sim_clamp_field(y, -1, 128);
    }
    changed += sim_clamp_field(r.series_step, 0, 3);
    return changed;
}
