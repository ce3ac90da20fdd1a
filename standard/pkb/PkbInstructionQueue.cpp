/*
 * Carries out match instructions that arrive by two routes. A local one enters through Post, which
 * runs it at once through Execute and, in a versus match, also stores it in the outgoing block if
 * its send byte is set. The peer's instructions arrive as one block through SetIncoming and wait
 * there until ExecuteIncoming checks the whole block, runs its records and clears it. Both routes
 * meet in Execute, which picks a handler by kind; only the peer's view settings take a path of
 * their own. A full outgoing block stops Post entirely, so ClearOutgoing has to run between
 * exchanges.
 */
#include "standard/pkb/PkbInstructionQueue.h"

#include <algorithm>
#include <cstring>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbTeamOrders.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"

#include "platform/base/Log.h"

namespace {

bool IsToggle(const PkbInstruction& instruction) {
    return instruction.kind == 0 && instruction.value == 4;
}

// Steps stop at the ends instead of wrapping: level 2 plus 1 stays 2, and level 0 minus 1 stays 0.
int32_t StepLevel(int32_t level, int32_t delta) {
    return std::clamp(level + delta, 0, 2);
}

bool InRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Why an instruction of the peer is refused; null when it may be carried out. The peer sends
// the commands of every kind, but line-up, instruction and tactics changes only for its side
// (the whole-block check has already put its side on every record).
const char* RefusePeer(const PkbInstruction& in, int32_t peerSide) {
    switch (in.kind) {
        case 0:
            return InRange(in.value, 0, 27) ? nullptr : "command outside 0-27";
        case 8: {
            if (in.side != peerSide)
                return "substitution for the local side";
            // The pair count has to be checked before the loop, because words holds six values and
            // a count above 3 would index past them.
            if (!InRange(in.value, 0, 3))
                return "more than three substitution pairs";
            for (int32_t k = 0; k < in.value; ++k)
                if (!InRange(in.words[2 * k], 0, 10) || !InRange(in.words[2 * k + 1], 0, 6))
                    return "substitution pair outside the line-up or the bench";
            return nullptr;
        }
        case 11:
            if (in.side != peerSide)
                return "player instruction for the local side";
            // Only the low byte counts, read as signed, just as AddPlayerInstruction reads it: 261
            // is entry 5, while 0xff becomes -1 and is refused.
            if (!InRange(static_cast<int8_t>(in.value & 0xff), 0, 39))
                return "unknown catalogue entry";
            if (!InRange(in.words[0], 0, 10) || !InRange(in.words[1], 0, PkbTeam::kMembers - 1))
                return "player instruction outside the line-up";
            return nullptr;
        case 12:
        case 13:
            if (in.side != peerSide)
                return "team setting for the local side";
            // A negative tactic passes here because Execute raises it to 0 before using it.
            return (in.kind == 13 && in.value > 2) ? "tactic outside 0-2" : nullptr;
        case 14:
            return nullptr;
        default:
            return "unknown kind";
    }
}

// The peer's line-up set image: every slot -1..22, the tactic 0-2 and formations 0-35.
bool ValidSettingsImage(const uint8_t* image) {
    LineupSet set;
    // Copying into a local set lets the fields be read by name without relying on the alignment of
    // the raw bytes.
    std::memcpy(&set, image, sizeof set);
    auto slot = [](int32_t v) { return InRange(v, -1, kSimSquadSlots - 1); };
    for (const auto& list : set.order_lists)
        for (int32_t v : list)
            if (!slot(v))
                return false;
    for (const TacticRecord& t : set.tactics)
        if (!InRange(t.formation_id, 0, 35))
            return false;
    if (set.active_tactic > 2)
        return false;
    for (const SetPieceRecord& sp : set.set_pieces)
        for (int32_t v : sp.list)
            if (!slot(v))
                return false;
    return true;
}

}  // namespace

PkbMatchCore* PkbInstructionQueue::Core() {
    // The cast yields null when the component found is not a PkbMatchCore, so callers test the
    // result before using it.
    return dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
}

void PkbInstructionQueue::Post(const PkbInstruction& instruction) {
    // This test comes before Execute, so an instruction that finds the block full has no local
    // effect either and the two handhelds do not drift apart over it. It also holds back
    // instructions that would not have been sent.
    if (outgoing_.count >= PkbInstructionBlock::kInstructions) {
        return;
    }
    // The last instruction and the count cover everything accepted here, including instructions
    // that are never queued for the peer.
    last_ = instruction;
    ++posted_;
    Execute(instruction);
    PkbMatchCore* core = Core();
    if (core == nullptr || core->versus == 0 || instruction.send == 0) {
        return;
    }
    // Both toggles have already run locally and cancelled out there, so the peer needs neither.
    // With three records and a toggle at index 1, one record moves down, the count drops to 2 and
    // index 2 is zeroed. The count is at most 9 here, so reading from i + 1 stays inside the
    // array.
    if (IsToggle(instruction)) {
        // A second toggle before the exchange cancels the first.
        for (int32_t i = 0; i < outgoing_.count; ++i) {
            if (IsToggle(outgoing_.instructions[i])) {
                std::memmove(&outgoing_.instructions[i], &outgoing_.instructions[i + 1],
                             sizeof(PkbInstruction) * static_cast<size_t>(outgoing_.count - i - 1));
                --outgoing_.count;
                outgoing_.instructions[outgoing_.count] = PkbInstruction{};
                return;
            }
        }
    }
    outgoing_.instructions[outgoing_.count++] = instruction;
}

void PkbInstructionQueue::ClearOutgoing() {
    // Zeroes the settings flag and image along with the records, so the next exchange does not
    // resend an old line-up.
    std::memset(&outgoing_, 0, sizeof outgoing_);
}

void PkbInstructionQueue::SetIncoming(const PkbInstructionBlock& block) {
    // Replaces any block still waiting. Nothing is checked at this point; that happens in
    // ExecuteIncoming, just before the records run.
    std::memcpy(&incoming_, &block, sizeof incoming_);
}

const char* PkbInstructionQueue::CheckIncomingBlock(PkbInstructionBlock& block, int32_t peerSide) {
    // The count limits the loop below, so it must be known to fit the array before any record is
    // touched.
    if (!InRange(block.count, 0, PkbInstructionBlock::kInstructions)) {
        return "instruction count outside 0-10";
    }
    for (int32_t i = 0; i < block.count; ++i) {
        PkbInstruction& instruction = block.instructions[i];
        // The side sent by the peer is overwritten in the block itself, so the later handlers see
        // the corrected value as well.
        instruction.side = peerSide;
        if (const char* why = RefusePeer(instruction, peerSide)) {
            return why;
        }
    }
    if (block.settingsPresent != 0 && !ValidSettingsImage(block.settings)) {
        return "line-up settings with a slot, tactic or formation out of range";
    }
    return nullptr;
}

void PkbInstructionQueue::ExecuteIncoming() {
    PkbMatchCore* core = Core();
    // A user on side 0 makes the peer side 1; any other user side, or no core, makes it 0.
    const int32_t peerSide = core != nullptr && core->GetUserSide() == 0 ? 1 : 0;
    if (const char* why = CheckIncomingBlock(incoming_, peerSide)) {
        if (!refusalLogged_) {
            refusalLogged_ = true;
            host::log(host::LogLevel::Warning, "match: peer instruction block dropped (%s)", why);
        }
        // Zeroing the block after a refusal sets its count to 0, so a further call finds nothing
        // to run.
        std::memset(&incoming_, 0, sizeof incoming_);
        return;
    }
    for (int32_t i = 0; i < incoming_.count; ++i) {
        const PkbInstruction& instruction = incoming_.instructions[i];
        // A toggle flips the flag, so running the peer's while the local one is on would switch it
        // off.
        if (IsToggle(instruction) && core != nullptr && core->toggleFlag != 0) {
            continue;
        }
        // Execute would write these bytes into the local view settings, so this kind is diverted
        // before reaching it.
        if (instruction.kind == 14) {
            ApplyPeerView(instruction);
            continue;
        }
        // Calls Execute and not Post, so the peer's instructions are neither queued back to it nor
        // counted as posted.
        Execute(instruction);
    }
    if (incoming_.settingsPresent != 0 && core != nullptr) {
        PkbTeam* team = core->GetTeam(peerSide);
        SquadRecord* squad = team != nullptr && team->IsBound() ? team->GetSquad() : nullptr;
        if (squad != nullptr) {
            auto* set = reinterpret_cast<uint8_t*>(&sim_active_lineup(*squad));
            const uint8_t* image = incoming_.settings;
            // The copy works by byte offset and leaves bytes 0-91 and 985-987 of the local set as
            // they are. The ranges taken over are 92-551, 552-983, 984 alone and 988-1447.
            std::memcpy(set + 92, image + 92, 552 - 92);
            std::memcpy(set + 552, image + 552, 984 - 552);
            set[984] = image[984];
            std::memcpy(set + 988, image + 988, 1448 - 988);
            // Validation has to follow the copies so that it works on the new line-up.
            sim_squad_validate(*squad);
        }
        MarkInstructed(*core, peerSide);
    }
    std::memset(&incoming_, 0, sizeof incoming_);
}

void PkbInstructionQueue::ApplyPeerView(const PkbInstruction& instruction) {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    core->command21 = 0;
    // For this match only: the local settings keep their own bytes.
    uint8_t view[20];
    // Offset 12 is where value starts, so the 20 bytes are value followed by the first four words.
    std::memcpy(view, reinterpret_cast<const uint8_t*>(&instruction) + 12, sizeof view);
    core->ApplyViewSettings(view);
    core->requestWord = 5;
}

void PkbInstructionQueue::MarkInstructed(PkbMatchCore& core, int32_t side) {
    if (side == 0 || side == 1) {
        core.instructed[side] = 1;
    }
}

void PkbInstructionQueue::Execute(const PkbInstruction& instruction) {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    // Cleared before the dispatch, so command 21 can set it again below; the flag lasts only until
    // the next instruction is executed.
    core->command21 = 0;
    const int32_t side = instruction.side;
    switch (instruction.kind) {
        case 0:
            ExecuteCommand(*core, instruction);
            break;
        case 8:
            Substitute(*core, instruction);
            break;
        case 11:
            AddPlayerInstruction(*core, instruction);
            break;
        case 12:
            // A side other than 0 or 1 selects no team, but the request word is still reset.
            if (PkbTeam* team = (side == 0 || side == 1) ? core->GetTeam(side) : nullptr) {
                team->SetLevelNext(instruction.value);
            }
            core->requestWord = 0;
            break;
        case 13:
            if (PkbTeam* team = (side == 0 || side == 1) ? core->GetTeam(side) : nullptr) {
                if (SquadRecord* squad = team->IsBound() ? team->GetSquad() : nullptr) {
                    sim_set_active_tactic(*squad, std::max(instruction.value, 0));
                }
            }
            core->requestWord = 0;
            break;
        case 14:
            if (core->viewSettings != nullptr) {
                std::memcpy(core->viewSettings, reinterpret_cast<const uint8_t*>(&instruction) + 12,
                            20);
                core->ApplyViewSettings(core->viewSettings);
            }
            core->requestWord = 5;
            break;
        default:
            break;
    }
}

void PkbInstructionQueue::ExecuteCommand(PkbMatchCore& core, const PkbInstruction& instruction) {
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    PkbSituationRecord* situation = core.GetSituation()->GetRecord();
    // In level mode 1 the step goes to the alternate level and leaves the situation record alone;
    // in other modes it needs a situation record to have any effect.
    auto stepLevel = [&](int32_t delta) {
        if (core.levelMode == 1) {
            core.alternateLevel = StepLevel(core.alternateLevel, delta);
        } else if (situation != nullptr) {
            situation->level = StepLevel(situation->level, delta);
        }
    };
    auto presentationOff = [&]() {
        core.presentationOff = 1;
        if (situation != nullptr) {
            situation->level = 2;
        }
        core.ClearSwitches();
    };
    auto setMode = [&](int32_t mode) {
        if (control != nullptr) {
            control->SetMode(mode);
        }
    };
    // Commands that only name the requested match state.
    static constexpr int32_t kRequests[28] = {-1, -1, -1, -1, -1, -1, 5,  5, 0,  6,
                                              -1, 2,  3,  -1, -1, 12, 13, 7, -1, 9,
                                              10, -1, 8,  -1, -1, -1, 11, 14};
    const int32_t command = instruction.value;
    if (command < 0 || command > 27) {
        return;
    }
    // Runs before the switch, so a command can both request a state and act: command 7 requests 5
    // and then sets mode 3, command 20 requests 10 and then sets mode 2.
    if (kRequests[command] >= 0) {
        core.requestWord = kRequests[command];
    }
    switch (command) {
        case 0:
            if (control != nullptr) {
                control->AdvanceCycle();
            }
            break;
        case 1:
            stepLevel(1);
            break;
        case 2:
            stepLevel(-1);
            break;
        case 3:
            presentationOff();
            break;
        case 4:
            core.toggleFlag = core.toggleFlag != 0 ? 0 : 1;
            if (control != nullptr) {
                control->RestartDefaultAnimation(instruction.side);
            }
            break;
        case 5:
            core.viewFlag = 1;
            core.requestWord = 0;
            break;
        case 7:
        case 26:
            setMode(3);
            break;
        case 10:
            // Flips between 1 and 0, where any other pending request counts as not 1: a request of
            // 5 becomes 1, and a second command makes it 0.
            core.requestWord = core.requestWord != 1 ? 1 : 0;
            break;
        case 18:
            core.command18 = 1;
            break;
        case 19:
        case 20:
            setMode(2);
            break;
        case 21:
            core.command21 = 1;
            break;
        case 23:
            presentationOff();
            core.viewFlag = 1;
            core.requestWord = 0;
            break;
        case 24:
            if (hud != nullptr) {
                hud->StepList(-1);
            }
            break;
        case 25:
            if (hud != nullptr) {
                hud->StepList(1);
            }
            break;
        default:
            break;
    }
}

void PkbInstructionQueue::Substitute(PkbMatchCore& core, const PkbInstruction& instruction) {
    const int32_t side = instruction.side;
    if (side != 0 && side != 1) {
        return;
    }
    auto* orders = dynamic_cast<PkbTeamOrders*>(GetComponent(PkbTeamOrders::kId));
    PkbTeam* team = core.GetTeam(side);
    // Local instructions do not pass the peer check, so the pair count is limited here too,
    // keeping the reads inside the six words.
    const int32_t pairs = std::clamp(instruction.value, 0, 3);
    PkbPlayer* incoming = nullptr;
    for (int32_t k = 0; k < pairs; ++k) {
        const int32_t starter = instruction.words[2 * k];
        const int32_t bench = instruction.words[2 * k + 1];
        if (orders != nullptr) {
            orders->Post(PkbTeamOrder{side, 0, starter, bench, 0}, true);
        }
        incoming = team->IsBound() ? team->GetBenchPlayer(bench) : nullptr;
    }
    const PkbSituationRecord* situation = core.GetSituation()->GetRecord();
    // With zero pairs or an unbound team there is no incoming player and no record is touched. The
    // limit is 75 times 1800, or 135000, and reaching it exactly already counts as late.
    if (incoming != nullptr && situation != nullptr &&
        core.GetClock()->ToMatchTime(situation->periodTime, 0) >= kLateEntryFrames) {
        incoming->GetRecord()->matchFlags[kLateEntryFlag] = 1;
    }
    MarkInstructed(core, side);
}

void PkbInstructionQueue::AddPlayerInstruction(PkbMatchCore& core,
                                               const PkbInstruction& instruction) {
    const int32_t side = instruction.side;
    if (side != 0 && side != 1) {
        return;
    }
    PkbTeam* team = core.GetTeam(side);
    PkbTeamRecord* record = team->GetRecord();
    const int32_t squadSlot = instruction.words[1];
    PkbPlayer* player = (team->IsBound() && squadSlot >= 0 && squadSlot < PkbTeam::kMembers)
                            ? &team->PlayerObject(squadSlot)
                            : nullptr;
    PkbTeamRecord::ListEntry* pending = record != nullptr ? PkbTeam::PendingList(*record) : nullptr;
    int32_t* count = record != nullptr ? &PkbTeam::PendingCount(*record) : nullptr;
    // The pending list takes three entries, so a new one is written only while the count is 0-2.
    // If the list is full or the player is not bound nothing is added, yet the side is still
    // marked as instructed.
    if (pending != nullptr && player != nullptr && player->IsBound() && *count >= 0 && *count < 3) {
        const PkbInstructionEntry& entry =
            instruction_entry(static_cast<int8_t>(instruction.value & 0xff));
        // Extra minutes are granted only when the player's first play style word equals the
        // entry's style; the second word decides how many.
        const int32_t bonus = player->GetPlayStyleWord0() == entry.style
                                  ? PkbStyleExtraMinutes(player->GetPlayStyleWord1())
                                  : 0;
        int32_t& counter = PkbTeam::PendingOrderCounter(*record);
        PkbTeamRecord::ListEntry& e = pending[*count];
        // The stored order is held to 0-2, while the counter itself goes on rising by one for each
        // entry added.
        e.words[0] = std::clamp(counter, 0, 2);
        e.words[1] = 1;
        e.words[2] = entry.id;
        // Minutes become frames at 1800 a minute: an entry of 15 minutes without a bonus gives
        // 27000, one of 20 gives 36000.
        e.words[3] = (entry.minutes + bonus) * 1800;
        e.words[4] = 0;
        e.words[5] = instruction.words[0];
        e.words[6] = 0;
        ++*count;
        ++counter;
    }
    MarkInstructed(core, side);
}
