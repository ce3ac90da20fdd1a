/*
 * Copies the ball and the bodies of both line-ups into a snapshot passed in by the caller, with
 * each side's entries filed under the pitch end it holds at that moment. Reset and Update share
 * one fill routine: Reset also decides which entries are active, while Update refreshes the ball
 * and the entries already marked. Update therefore relies on the flags that the last Reset left
 * behind.
 */
#pragma once
// Component 10: keeps the match core's position snapshot up to date (which line-up slots are
// filled, where the 22 bodies stand, the ball's state), arranged by pitch end. Defined in the
// header: it reads the match core's views, which sit above this folder.
#include <cstdint>
#include <cstring>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbBall.h"
#include "standard/pkb/model/PkbEleven.h"
#include "standard/pkb/model/PkbPositionSnapshot.h"
#include "standard/pkb/model/PkbSituation.h"
#include "standard/pkb/model/PkbTeamState.h"

class PkbPitch;

class PkbSnapshotWriter : public PkbComponent {
  public:
    static constexpr int32_t kId = 10;

    // The views a fill reads; any of them may be missing.
    struct Views {
        const PkbBall* ball;
        const PkbSituation* situation;
        const PkbTeamState* teamStates[2];
        PkbStartingEleven* elevens[2];
    };

    void Begin(PkbPositionSnapshot* snapshot, const PkbPitch* pitch) {
        if (snapshot != nullptr)
            snapshot->StartHook(pitch);
    }
    void End(PkbPositionSnapshot* snapshot) {
        if (snapshot != nullptr)
            snapshot->EndHook();
    }
    // The reset hook, then a full fill.
    void Reset(PkbPositionSnapshot* snapshot, const Views& views) {
        if (snapshot == nullptr)
            return;
        snapshot->ResetHook();
        Fill(snapshot, views, true);
    }
    // A body fill: the active flags stay as they are.
    void Update(PkbPositionSnapshot* snapshot, const Views& views) {
        if (snapshot != nullptr)
            Fill(snapshot, views, false);
    }

  private:
    static void Fill(PkbPositionSnapshot* snapshot, const Views& views, bool full) {
        // A ball view without a record is treated like a missing view.
        const PkbBallRecord* ball = views.ball != nullptr ? views.ball->GetRecord() : nullptr;
        if (ball != nullptr) {
            std::memcpy(snapshot->ballPosition, ball->position, sizeof snapshot->ballPosition);
            std::memcpy(snapshot->ballVelocity, ball->velocity, sizeof snapshot->ballVelocity);
            std::memcpy(snapshot->ballBlock, ball->ballBlock, sizeof snapshot->ballBlock);
        } else {
            // Without a ball the fields get start values instead of being left alone, so no old
            // position or speed survives in the snapshot.
            std::memset(snapshot->ballPosition, 0, sizeof snapshot->ballPosition);
            std::memset(snapshot->ballVelocity, 0, sizeof snapshot->ballVelocity);
            PkbBall::InitialBlock(snapshot->ballBlock);
        }
        // The flags are settled before the body pass below, which skips inactive entries. They
        // belong to an end, not to a side, so a change of ends reaches them with the next full
        // fill.
        for (int32_t side = 0; full && side < 2; ++side) {
            const int32_t end = EndOf(views, side);
            for (int32_t slot = 0; slot < 11; ++slot) {
                const int32_t ref[2] = {end, slot};
                if (PkbPositionSnapshot::Entry* entry = snapshot->GetEntry(ref)) {
                    const PkbTeamState* state = views.teamStates[side];
                    const int32_t member = state != nullptr ? state->GetMemberOfSlot(slot) : -1;
                    // Valid squad members are 0 to 22. An empty slot or a missing team state gives
                    // -1 and so an inactive entry.
                    entry->active = (member >= 0 && member <= 22) ? 1 : 0;
                }
            }
        }
        for (int32_t side = 0; side < 2; ++side) {
            PkbStartingEleven* eleven = views.elevens[side];
            // The entries of a side without an eleven keep their earlier body data.
            if (eleven == nullptr) {
                continue;
            }
            const int32_t end = EndOf(views, side);
            for (int32_t slot = 0; slot < 11; ++slot) {
                const int32_t ref[2] = {end, slot};
                PkbPositionSnapshot::Entry* entry = snapshot->GetEntry(ref);
                // An inactive entry is passed over, not cleared, so readers have to test its
                // active flag before using the position.
                if (entry == nullptr || entry->active == 0) {
                    continue;
                }
                const PkbBodyRecord* body = eleven->GetBody(slot)->GetRecord();
                if (body != nullptr) {
                    std::memcpy(entry->position, body->position2, sizeof entry->position);
                    entry->facing = body->facing2;
                    entry->bodyValue = body->bodyValue;
                    entry->state = body->bodyState;
                } else {
                    // An active slot whose body has no record stays active, at the origin and with
                    // state -1 to tell it apart.
                    std::memset(entry->position, 0, sizeof entry->position);
                    entry->facing = 0;
                    entry->bodyValue = 0.0f;
                    entry->state = -1;
                }
            }
        }
    }
    static int32_t EndOf(const Views& views, int32_t side) {
        // Without a situation the end is -1, and entries that GetEntry then does not find are
        // skipped by the callers' null tests.
        return views.situation != nullptr ? views.situation->GetEndOfSide(side) : -1;
    }
};
