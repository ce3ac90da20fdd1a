#include "standard/pkb/PkbReactionCues.h"

#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

constexpr PkbReactionCueRow kCueRows[PkbReactionCues::kRows] = {
    {0, 15, 0, 15, 1, {0, -1}},   {1, 20, 0, 20, 1, {1, -1}},   {2, 30, 0, 15, 1, {2, -1}},
    {3, 30, 0, 15, 1, {3, -1}},   {4, 30, 0, 20, 1, {4, -1}},   {5, 30, 0, 30, 1, {5, -1}},
    {6, 30, 1, 0, 1, {6, -1}},    {7, 30, 1, 0, 1, {7, -1}},    {8, 100, 1, 0, 1, {8, -1}},
    {9, 100, 1, 0, 1, {9, -1}},   {10, 100, 2, 0, 0, {-1, -1}}, {11, 100, 2, 0, 0, {-1, -1}},
    {12, 100, 2, 0, 1, {12, -1}},
};

constexpr int32_t kThresholds[8] = {2000, 5000, 10000, 15000, 20000, 30000, 40000, 120000};
constexpr int32_t kLevels[2][8] = {{0, 2, 4, 6, 8, 10, 12, 15}, {0, 3, 5, 7, 10, 13, 16, 20}};
constexpr int32_t kPositive[11] = {0, 0, 0, 0, 0, 0, 5, 7, 10, 15, 20};
constexpr int32_t kNegative[11] = {20, 15, 10, 7, 5, 0, 0, 0, 0, 0, 0};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

const PkbReactionCueRow* PkbReactionCues::Row(int32_t code) {
    return (code >= 0 && code < kRows) ? &kCueRows[code] : nullptr;
}

int32_t PkbReactionCues::Level(int32_t table, int32_t count) {
    const int32_t t = table == 2 ? 1 : 0;
    for (int32_t i = 0; i < 8; ++i)
        if (count < kThresholds[i])
            return kLevels[t][i];
    return 0;
}

int32_t PkbReactionCues::PersonalityBonus(int32_t e, bool positive) {
    const int32_t i = Clamp(e + 5, 0, 10);
    return positive ? kPositive[i] : kNegative[i];
}

int32_t PkbReactionCues::Chance(int32_t bonus, int32_t base, int32_t personality) {
    return Clamp(bonus + base + personality, 0, 100);
}

bool PkbReactionCues::Draw(PkbRandom* random, int32_t chance) {
    if (random == nullptr)
        return false;
    // The draw is made whatever the chance: the match's draw order depends on it.
    const int32_t d = static_cast<int32_t>(random->RandA(100));
    return d < chance;
}

void PkbReactionCues::Clear(PkbReactionCueBlock* block) {
    if (block == nullptr)
        return;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            block->linked[side][slot] = 0;
            block->entries[side][slot] = {255, 255, 0};
        }
    block->team = {-1, -1};
}

bool PkbReactionCues::ConditionCues(PkbReactionCueBlock* block, const PkbSnapshot& record,
                                    PkbTeam* const teams[2], const PkbMatchStats* stats) {
    if (block == nullptr || teams == nullptr)
        return false;
    bool added = false;
    const PkbPeriodTime time{record.period.period, record.period.counterA, record.period.counterB,
                             record.period.time};
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = record.teamOfSide[side];
        PkbTeam* t = (team == 0 || team == 1) ? teams[team] : nullptr;
        for (int32_t slot = 0; t != nullptr && slot < 11; ++slot) {
            const PkbPlayer* p = t->GetPlayerBySlot(slot);
            if (p == nullptr)
                continue;
            const int32_t ref[2] = {side, slot};
            int32_t code = -1;
            if (stats != nullptr && stats->HasCardOfSlot(ref, time))
                code = 12;
            else if (p->GetStaminaRatio() < 0.2f)
                code = 11;
            else if (p->GetStaminaRatio() < 0.4f)
                code = 10;
            if (code < 0)
                continue;
            block->linked[side][slot] = 1;
            block->entries[side][slot].second = static_cast<uint8_t>(code);
            added = true;
        }
    }
    return added;
}

int32_t PkbReactionCues::PresentationClass(int32_t cls) {
    return cls == 0 ? 9 : (cls == 2 ? 10 : 255);
}

void PkbReactionCues::PlayCue(PkbPlayer* player, PkbEffectService* effects, int32_t code,
                              int32_t value, int32_t side, const int32_t teams[2], int32_t slot) {
    const PkbReactionCueRow* row = Row(code);
    if (row == nullptr || player == nullptr)
        return;
    if (row->cls == 0) {
        player->ApplyStatusEvent(
            {static_cast<int8_t>(code), 0, static_cast<uint16_t>(row->minutes)}, value);
    } else if (row->cls == 1 && (code == 6 || code == 7)) {
        player->ApplyStatusEvent({static_cast<int8_t>(code), 1, 0}, 0);
    }
    if (effects == nullptr)
        return;
    for (int32_t k = 0; k < row->count && k < 2; ++k)
        if (row->reactions[k] != -1)
            effects->ShowReaction(row->reactions[k], PresentationClass(row->cls), side, teams,
                                  slot);
}

void PkbReactionCues::StoreCues(const PkbReactionCueBlock& block, const PkbSnapshot& record,
                                PkbTeam* const teams[2], PkbEffectService* effects) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = record.teamOfSide[side];
        PkbTeam* t = (team == 0 || team == 1) ? teams[team] : nullptr;
        for (int32_t slot = 0; t != nullptr && slot < 11; ++slot) {
            if (block.linked[side][slot] == 0)
                continue;
            PkbPlayer* p = t->GetPlayerBySlot(slot);
            if (p == nullptr || p->GetMatchState() != 2)
                continue;
            const PkbReactionCueBlock::Entry& e = block.entries[side][slot];
            if (e.first != 255)
                PlayCue(p, effects, e.first, 0, side, record.teamOfSide, slot);
            if (e.second != 255)
                PlayCue(p, effects, e.second, e.value, side, record.teamOfSide, slot);
        }
    }
}
