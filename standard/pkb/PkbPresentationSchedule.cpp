/*
 * Turns the plays being presented into timed ball and player entries and posts them to the sink.
 * ScheduleSpecialActions has to run first: it fills the pairs {mode, serial}, index 0 for the ball
 * and PairIndex for a player, which the live and from-step methods then read. These weigh the
 * pairs against c_.situationPairs, the held ones, to tell a first placement, the end of a special
 * action and plain continuation apart. Stamp converts a time within a play to the play clock, and
 * Bound opens the window that keeps the kick and player builders from posting the same moment at
 * every step.
 */
#include "standard/pkb/PkbPresentationSchedule.h"

#include <algorithm>

#include "standard/core/FloatToInt.h"

// A later match overwrites an earlier one, so the last entry in state 3 to 5 wins; -1 when there
// is none.
int32_t PkbPresentationSchedule::CurrentSerial() const {
    int32_t serial = -1;
    for (int32_t i = 0; i < c_.entryCount; ++i) {
        const int32_t state = c_.entries[i].state;
        if (state >= 3 && state <= 5)
            serial = c_.entries[i].serial;
    }
    return serial;
}

const PkbPresentationEntry* PkbPresentationSchedule::EntryOf(int32_t serial) const {
    for (int32_t i = 0; i < c_.entryCount; ++i) {
        if (c_.entries[i].state != 0 && c_.entries[i].serial == serial)
            return &c_.entries[i];
    }
    return nullptr;
}

// A negative serial gives two null pointers, and either pointer can also be null alone, so callers
// test both.
PkbPresentationSchedule::Shown PkbPresentationSchedule::Lookup(int32_t serial) {
    if (serial < 0)
        return {};
    for (int32_t k = 0; k < 2; ++k) {
        if (lookupSerial_[k] == serial)
            return lookup_[k];
    }
    // The two slots are replaced in turn: with 7 and then 8 cached, 9 takes the slot of 7. A
    // failed search is cached like a hit.
    const int32_t k = lookupNext_;
    lookupNext_ ^= 1;
    lookupSerial_[k] = serial;
    lookup_[k] = {EntryOf(serial), c_.plays->Find(serial)};
    return lookup_[k];
}

// The play time e.end falls on playClock + lead, and earlier times fall before it by the whole
// frames between. With playClock 100, lead 10 and end 50, t = 47.5 gives 110 - 2 = 108.
int32_t PkbPresentationSchedule::Stamp(const PkbPresentationEntry& e, float t) const {
    return c_.playClock + c_.lead - TruncToInt32(e.end - t);
}

// Exclusive lower end of the times to post; the upper end is e.end. With previousEnd 20, end 50
// and lead 10 it is 40, so a step that jumped far ahead posts only the last 10 frames.
float PkbPresentationSchedule::Bound(const PkbPresentationEntry& e, bool noSerial) const {
    // At most -1, so that events at time 0 of the play still pass the strict comparison on the
    // first step.
    if (noSerial)
        return std::min(e.previousEnd, -1.0f);
    return std::max(e.previousEnd, e.end - static_cast<float>(c_.lead));
}

// Serial, late and line are overwritten here, whatever the entry's maker put in them.
void PkbPresentationSchedule::PostBall(PkbBallEntry entry, int32_t serial, int32_t late) {
    entry.serial = serial;
    entry.late = late;
    entry.line = c_.line;
    c_.sink->Ball(entry);
}

void PkbPresentationSchedule::PostPlayer(int32_t side, int32_t slot, PkbPlayerEntry entry,
                                         int32_t serial, int32_t late) {
    entry.serial = serial;
    entry.late = late;
    entry.line = c_.line;
    c_.sink->Player(side, slot, entry);
}

// With live 0 the pairs are still worked out, but nothing is posted or moved.
void PkbPresentationSchedule::ScheduleSpecialActions(Pairs pairs, int32_t live) {
    const int32_t current = CurrentSerial();
    // Default for everyone: no special action, current serial. The loop below changes only the
    // pairs of those who take part in one.
    for (int32_t i = 0; i < kPairs; ++i) {
        pairs[i][0] = 0;
        pairs[i][1] = current;
    }
    for (int32_t i = 0; i < c_.entryCount; ++i) {
        const PkbPresentationEntry& e = c_.entries[i];
        // Stopping here relies on the entries being in ascending serial order.
        if (e.serial > current)
            break;
        const PkbPlayRecord* p = c_.plays->Find(e.serial);
        if (p == nullptr || PkbPlayView::Stopped(*p) || !PkbPlayView::HasSpecial(*p))
            continue;
        if (PkbPlayView::ActorPresent(*p, 0))
            ScheduleSpecialBall(pairs, e, *p, live);
        for (int32_t row = 1; row < 8; ++row) {
            if (PkbPlayView::ActorPresent(*p, row))
                ScheduleSpecialPlayer(pairs, e, *p, row, live);
        }
    }
}

// Before the action starts the default pair stands; while it runs the player is moved directly,
// without entries; once it is over he is handed back to queued entries.
void PkbPresentationSchedule::ScheduleSpecialPlayer(Pairs pairs, const PkbPresentationEntry& e,
                                                    const PkbPlayRecord& p, int32_t row,
                                                    int32_t live) {
    const PkbPair who = p.choice.roles[row];
    if (e.state != 3 || !who.IsPlayer())
        return;
    const PkbScheduleEntry& r = p.choice.schedule[row];
    const float s = e.end;
    const bool started = s >= r.first.time;
    const bool finished = s >= r.second.time;
    const int32_t index = PairIndex(who.side, who.slot);
    if (started && !finished) {
        pairs[index][0] = 1;
        pairs[index][1] = e.serial;
        const float length = r.second.time - r.first.time;
        // Below one frame there is nothing to interpolate, and the division by length is avoided.
        // From 10 to 30 with s at 15, u is 0.25.
        if (live != 0 && length >= 1.0f) {
            const float u = std::clamp((s - r.first.time) / length, 0.0f, 1.0f);
            const PkbVec3 a = PkbPlayView::Point(r.first);
            const PkbVec3 b = PkbPlayView::Point(r.second);
            c_.sink->MovePlayer(
                who.side, who.slot,
                {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u});
        }
        return;
    }
    if (!finished || live == 0)
        return;
    // Once the held serial has caught up with this play, the hand-back is posted again only if the
    // entry is marked started.
    const int32_t held = c_.situationPairs[index][1];
    if (held >= e.serial && e.started == 0)
        return;
    const int32_t stamp = Stamp(e, r.second.time);
    // The placement goes first, so the moves built next set out from the end of the action.
    PostPlayer(
        who.side, who.slot,
        PkbPlayerEntry::Place(stamp, r.second.position[0], r.second.position[2], r.second.facing),
        e.serial, PlaceLate(stamp) ? 1 : 0);
    BuildPlayerEntries(who.side, who.slot, p, e, held < 0, kPlayerEntries);
}

// The pair's mode is 1 only while the roll runs. Before it the ball counts as belonging to the
// previous play, and after it the kick entries take over.
void PkbPresentationSchedule::ScheduleSpecialBall(Pairs pairs, const PkbPresentationEntry& e,
                                                  const PkbPlayRecord& p, int32_t live) {
    const PkbScheduleEntry& r = p.choice.schedule[0];
    const float s = e.end;
    const bool started = s >= r.first.time;
    const bool finished = s >= r.second.time;
    const int32_t held = c_.situationPairs[0][1];
    if (e.state == 3 && started && !finished) {
        pairs[0][0] = 1;
        pairs[0][1] = e.serial;
        // The roll is one entry for its whole length, so it is posted only in the step whose
        // window contains its start.
        if (live != 0 && r.first.time > Bound(e, held < 0) && r.first.time <= s) {
            const int32_t stamp = Stamp(e, r.first.time);
            PostBall(
                PkbBallEntry::RollTo(stamp, PkbPlayView::Point(r.first),
                                     PkbPlayView::Point(r.second), r.second.time - r.first.time),
                e.serial, PlaceLate(stamp) ? 1 : 0);
        }
        return;
    }
    // The previous serial keeps later lookups on the play that still has the ball.
    if (e.state == 3 && !started) {
        pairs[0][0] = 0;
        pairs[0][1] = e.serial - 1;
        return;
    }
    if ((e.state == 3 && finished) || e.state == 4 || e.state == 5) {
        if (live != 0 && (held < e.serial || e.started != 0))
            BuildKickEntries(p, e, held < 0, kBallEntries);
    }
}

// Without a held serial the ball is put at the play's opening position at time 0, otherwise at its
// final position at the play's full duration.
void PkbPresentationSchedule::BallPlaceFromStep(const Pairs pairs, const PkbPlayRecord& p,
                                                const PkbPresentationEntry& e) {
    const bool noSerial = c_.situationPairs[0][1] < 0;
    const float t = noSerial ? 0.0f : PkbPlayView::Duration(p);
    const PkbVec3 at = noSerial ? PkbPlayView::Point(p.positions.ballNow.position)
                                : PkbPlayView::Point(p.ballEnd.position);
    const int32_t stamp = Stamp(e, t);
    PostBall(PkbBallEntry::Place(stamp, at), pairs[0][1], PlaceLate(stamp) ? 1 : 0);
}

void PkbPresentationSchedule::ScheduleBallFromStep(const Pairs pairs) {
    const Shown shown = Lookup(pairs[0][1]);
    if (shown.entry != nullptr && shown.play != nullptr)
        BallPlaceFromStep(pairs, *shown.play, *shown.entry);
}

// Acts in two cases only: nothing held yet, or the held mode was 1 and the special action has just
// let go of the ball. In plain continuation it posts nothing.
void PkbPresentationSchedule::ScheduleBallLive(const Pairs pairs) {
    if (pairs[0][0] != 0)
        return;
    if (c_.situationPairs[0][1] < 0) {
        ScheduleBallFromStep(pairs);
        return;
    }
    if (c_.situationPairs[0][0] != 1)
        return;
    const int32_t serial = c_.situationPairs[0][1];
    const Shown shown = Lookup(serial);
    const PkbPresentationEntry* e = shown.entry;
    const PkbPlayRecord* p = shown.play;
    if (e == nullptr || p == nullptr)
        return;
    // The held play is used, not the new pair's, because the kick that ends the special action
    // belongs to it.
    const int32_t stamp = Stamp(*e, PkbPlayView::KickTime(*p));
    PostBall(PkbBallEntry::Place(stamp, PkbPlayView::KickPoint(*p)), serial,
             PlaceLate(stamp) ? 1 : 0);
    BuildKickEntries(*p, *e, false, kBallEntries);
}

void PkbPresentationSchedule::PlacePlayerAtStart(int32_t side, int32_t slot, const PkbPlayRecord& p,
                                                 const PkbPresentationEntry& e) {
    const PkbPoseGroup& g = p.positions.players[side][slot].now;
    const int32_t stamp = Stamp(e, g.time);
    PostPlayer(side, slot, PkbPlayerEntry::Place(stamp, g.position[0], g.position[2], g.facing),
               p.serial, PlaceLate(stamp) ? 1 : 0);
}

// Unlike the live variant this does not look at the mode, so players in a special action are
// placed too.
void PkbPresentationSchedule::SchedulePlayersFromStep(const Pairs pairs) {
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            if (c_.active[side][slot] == 0)
                continue;
            const int32_t index = PairIndex(side, slot);
            const Shown shown = Lookup(pairs[index][1]);
            const PkbPresentationEntry* e = shown.entry;
            const PkbPlayRecord* p = shown.play;
            if (e == nullptr || p == nullptr)
                continue;
            if (c_.situationPairs[index][1] < 0) {
                PlacePlayerAtStart(side, slot, *p, *e);
                continue;
            }
            // With a serial already held, the pose at the action is taken instead of the opening
            // one.
            const PkbPoseGroup& g = p->positions.players[side][slot].atAction;
            const int32_t stamp = Stamp(*e, g.time);
            PostPlayer(side, slot,
                       PkbPlayerEntry::Place(stamp, g.position[0], g.position[2], g.facing),
                       p->serial, PlaceLate(stamp) ? 1 : 0);
        }
    }
}

// Players whose mode is set are left out, since ScheduleSpecialPlayer moves them itself.
void PkbPresentationSchedule::SchedulePlayersLive(const Pairs pairs) {
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            const int32_t index = PairIndex(side, slot);
            if (c_.active[side][slot] == 0 || pairs[index][0] != 0)
                continue;
            const Shown shown = Lookup(pairs[index][1]);
            const PkbPresentationEntry* e = shown.entry;
            const PkbPlayRecord* p = shown.play;
            if (e == nullptr || p == nullptr)
                continue;
            const int32_t held = c_.situationPairs[index][1];
            if (held < 0)
                PlacePlayerAtStart(side, slot, *p, *e);
            // Non-null only for a player whose held mode was 1, that is, one coming out of a
            // special action.
            const Shown was = c_.situationPairs[index][0] == 1 ? Lookup(held) : Shown{};
            if (was.entry != nullptr && was.play != nullptr) {
                const PkbPresentationEntry* he = was.entry;
                const PkbPlayRecord* hp = was.play;
                // Finds the player's own row in the held play and puts him at its end pose.
                // Without such a row he gets no placement, but his entries are still built.
                for (int32_t row = 1; row < 8; ++row) {
                    if (!PkbPlayView::ActorPresent(*hp, row) ||
                        !(hp->choice.roles[row] == PkbPair{side, slot}))
                        continue;
                    const PkbScheduleGroup& end = hp->choice.schedule[row].second;
                    const int32_t stamp = Stamp(*he, end.time);
                    PostPlayer(
                        side, slot,
                        PkbPlayerEntry::Place(stamp, end.position[0], end.position[2], end.facing),
                        held, PlaceLate(stamp) ? 1 : 0);
                    break;
                }
                // Starts from the held play; the builder walks on into the following ones, so
                // moves across the change of play are not lost.
                BuildPlayerEntries(side, slot, *hp, *he, false, kPlayerEntries);
                continue;
            }
            BuildPlayerEntries(side, slot, *p, *e, held < 0, kPlayerEntries);
        }
    }
}

// Posts up to n entries in the order reception, kick point, flight, and returns how many. A
// placement uses up room as well: with n = 2 and a reception in the window, the flight is left
// out.
int32_t PkbPresentationSchedule::BuildKickEntries(const PkbPlayRecord& p,
                                                  const PkbPresentationEntry& e, bool noSerial,
                                                  int32_t n) {
    if (!PkbPlayView::HasKick(p) || n <= 0)
        return 0;
    const float s = e.end;
    const float b = Bound(e, noSerial);
    const int32_t base = c_.playClock + c_.lead;
    auto in = [&](float t) { return t > b && t <= s; };
    // Only a first step marks entries late: those stamped before the time that e.end falls on.
    auto late = [&](int32_t stamp) { return noSerial && stamp < base ? 1 : 0; };
    int32_t made = 0;
    if (PkbPlayView::HasReception(p) && in(PkbPlayView::ReceptionTime(p)) && made < n) {
        const int32_t stamp = Stamp(e, PkbPlayView::ReceptionTime(p));
        PostBall(PkbBallEntry::Place(stamp, PkbPlayView::ReceptionPoint(p)), p.serial, late(stamp));
        ++made;
    }
    const float kick = PkbPlayView::KickTime(p);
    // The flight is tied to the kick moment, so outside the window later plays need not be
    // searched.
    if (!in(kick))
        return made;
    const int32_t stamp = Stamp(e, kick);
    if (made < n) {
        PostBall(PkbBallEntry::Place(stamp, PkbPlayView::KickPoint(p)), p.serial, late(stamp));
        ++made;
    }
    // The flight runs on to the next reception, or to the end of a stoppage play.
    float flight = PkbPlayView::Duration(p) - kick;
    int32_t kind = p.choice.params.kickKind;
    PkbVec3 target{};
    bool found = false;
    // Adds up the time until someone receives the ball. Duration 60 with a kick at 40 gives 20; a
    // play of 30 without reception makes 50, and a reception at 12 in the next makes 62.
    for (const PkbPlayRecord* q = c_.plays->Next(&p); q != nullptr; q = c_.plays->Next(q)) {
        if (PkbPlayView::Stopped(*q) && q->choice.motion > 1147) {
            flight += PkbPlayView::StoppageFlight(*q);
            target = PkbPlayView::Point(q->ballEnd.position);
        } else if (PkbPlayView::HasReception(*q)) {
            flight += PkbPlayView::ReceptionTime(*q);
            target = PkbPlayView::ReceptionPoint(*q);
        } else {
            flight += PkbPlayView::Duration(*q);
            continue;
        }
        // The kick kind of the play that ends the flight, if it has a kick, replaces the kicker's
        // own.
        if (PkbPlayView::HasKick(*q))
            kind = q->choice.params.kickKind;
        found = true;
        break;
    }
    // With no play to end the flight there is no target, so the placements stand alone.
    if (!found || made >= n)
        return made;
    const PkbPair actor = PkbPlayView::FirstPlayerActor(p);
    // The record keeps no curve roll of its own: the kick flies with roll 0.
    PostBall(PkbBallEntry::Kick(stamp, p.serial, c_.line, actor.side, actor.slot, kind, flight,
                                target, 0),
             p.serial, late(stamp));
    return made + 1;
}

// Walks from the first play through its successors and posts up to n entries, returning the number
// posted; a side or slot out of range gives 0.
int32_t PkbPresentationSchedule::BuildPlayerEntries(int32_t side, int32_t slot,
                                                    const PkbPlayRecord& first,
                                                    const PkbPresentationEntry& e, bool noSerial,
                                                    int32_t n) {
    if (side < 0 || side > 1 || slot < 0 || slot > 10 || n <= 0)
        return 0;
    const float s = e.end;
    const float b = Bound(e, noSerial);
    const int32_t base = c_.playClock + c_.lead;
    int32_t made = 0;
    float sum = 0.0f;
    for (const PkbPlayRecord* p = &first; p != nullptr && made < n; p = c_.plays->Next(p)) {
        // sum is where this play begins on the first play's clock. Once its earliest start is
        // still ahead, the walk ends.
        if (s < p->positions.earliestStart + sum)
            break;
        for (const PkbMoveSegment& row : p->positions.players[side][slot].moves) {
            // A row starting at 5 in the second play, after a first play of 60, has t = 65 and is
            // posted in the step whose window takes in 65.
            const float t = static_cast<float>(row.start) + sum;
            if (row.used == 0 || !(t > b && t <= s))
                continue;
            const int32_t stamp = Stamp(e, t);
            const int32_t late = noSerial && stamp < base ? 1 : 0;
            // One row can give two entries with the same stamp, the action before the move. If
            // only one place is left, the move is dropped.
            if (row.state <= 25 && made < n) {
                const int32_t motion = PkbPlayerMotion::MotionOfClass(row.state);
                // The range is tested first, so KeepsVariant sees only ids 0 to 33. A class
                // without a motion, or no motion component, counts as keeping and gets wait 0
                // instead of -1.
                const bool keeps = motion < 0 || motion >= 34 ||
                                   (c_.motion == nullptr || c_.motion->KeepsVariant(motion));
                PostPlayer(
                    side, slot,
                    PkbPlayerEntry::Action(stamp, row.state, row.variant, keeps ? 0.0f : -1.0f),
                    p->serial, late);
                ++made;
            }
            if (row.duration > 0 && made < n) {
                PostPlayer(side, slot,
                           PkbPlayerEntry::Move(stamp, row.x, row.z, row.facing, row.continues,
                                                static_cast<float>(row.duration)),
                           p->serial, late);
                ++made;
            }
        }
        sum += PkbPlayView::Duration(*p);
    }
    return made;
}
