// The match logic's reactions around the players: the team instructions that start at a
// restart, the players' icons and status markers and the presentation requests of stoppages.
#include <algorithm>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPresentationSchedule.h"
#include "standard/pkb/PkbReactionCues.h"

namespace {

using Row = PkbMatchLogic::TeamInstructionRow;

// Rows 1-41 last 15 minutes; row 0 is empty.
constexpr Row kTeamInstructions[42] = {
    {0, 0, {-1, -1, -1}, {-1, -1, -1}},      {15, 2, {136, 157, -1}, {144, -1, -1}},
    {15, 2, {151, 218, -1}, {6, 3, -1}},     {15, 2, {148, 221, -1}, {0, 9, -1}},
    {15, 2, {224, 233, -1}, {6, 3, -1}},     {15, 2, {230, 227, -1}, {0, 9, -1}},
    {15, 3, {124, 236, 139}, {6, 126, 147}}, {15, 2, {109, 203, -1}, {30, 129, -1}},
    {15, 2, {248, 203, -1}, {36, 129, -1}},  {15, 3, {194, 240, 139}, {162, 126, 147}},
    {15, 2, {124, 241, -1}, {6, 21, -1}},    {15, 3, {124, 103, 139}, {6, 24, 147}},
    {15, 2, {127, 139, -1}, {6, 147, -1}},   {15, 2, {124, 203, -1}, {6, 129, -1}},
    {15, 3, {127, 248, 139}, {6, 39, 147}},  {15, 3, {127, 200, 139}, {6, 126, 147}},
    {15, 3, {212, 248, 241}, {156, 36, 21}}, {15, 3, {109, 251, 241}, {30, 165, 21}},
    {15, 3, {110, 251, 254}, {31, 165, 39}}, {15, 2, {127, 203, -1}, {6, 129, -1}},
    {15, 2, {127, 241, -1}, {6, 21, -1}},    {15, 3, {124, 212, 139}, {6, 156, 147}},
    {15, 3, {109, 115, 255}, {30, 18, 78}},  {15, 3, {258, 206, 212}, {48, 168, 156}},
    {15, 3, {128, 212, 203}, {7, 156, 129}}, {15, 3, {115, 109, 248}, {18, 30, 36}},
    {15, 3, {103, 251, 115}, {24, 165, 18}}, {15, 3, {136, 103, 212}, {144, 24, 156}},
    {15, 3, {197, 109, 115}, {42, 30, 18}},  {15, 3, {200, 103, 197}, {126, 24, 42}},
    {15, 2, {195, 109, -1}, {163, 30, -1}},  {15, 3, {101, 110, 197}, {25, 31, 42}},
    {15, 2, {122, 136, -1}, {1, 144, -1}},   {15, 3, {102, 109, 115}, {26, 30, 18}},
    {15, 2, {116, 109, -1}, {19, 30, -1}},   {15, 3, {102, 251, 109}, {26, 165, 30}},
    {15, 3, {111, 252, 115}, {32, 166, 18}}, {15, 3, {128, 195, 136}, {7, 163, 144}},
    {15, 3, {111, 101, 197}, {32, 25, 42}},  {15, 3, {199, 104, 137}, {44, 25, 145}},
    {15, 3, {123, 252, 139}, {2, 166, 147}}, {15, 3, {129, 207, 203}, {8, 169, 129}},
};

}  // namespace

// An index outside the table falls back to the empty row 0, so the returned reference is valid for
// whatever tactics value the caller has.
const PkbMatchLogic::TeamInstructionRow& PkbMatchLogic::TeamInstruction(int32_t row) {
    return kTeamInstructions[row >= 0 && row < 42 ? row : 0];
}

// Minutes become frames at 1800 each. A 15 minute row with accepted 6 (+15) and manager value 1
// (+10) gives 40 minutes, or 72000 frames. With accepted 0 (-15) and manager value 0 (-10) the sum
// is -10 minutes, which the clamp lifts to 9000 frames, or 5 minutes.
int32_t PkbMatchLogic::TeamInstructionFrames(int32_t minutes, int32_t accepted,
                                             int32_t managerValue) {
    static constexpr int32_t kAccepted[7] = {-15, -10, -5, 0, 0, 5, 15};
    static constexpr int32_t kManager[3] = {-10, 10, 0};
    // The manager table has values 0-2 only; any other value adds nothing.
    const int32_t m = managerValue >= 0 && managerValue <= 2 ? kManager[managerValue] : 0;
    const int32_t a = kAccepted[std::clamp(accepted, 0, 6)];
    return std::clamp((a + minutes + m) * 1800, 9000, 81000);
}

// Returns 1 when restart kind 0 follows stoppage code 0 or 1: request 2 is posted and no
// instruction is started. Other restarts start the instruction of each bound team that has not yet
// been marked for it, and return 0.
int32_t PkbMatchLogic::OnKickOffTiming(int32_t restartKind, int32_t lastStoppageCode) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr)
        return 0;
    if (restartKind == 0 && (lastStoppageCode == 0 || lastStoppageCode == 1)) {
        core->PostRequest(2, -1);
        return 1;
    }
    auto* effects = dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId));
    const int32_t sides[2] = {core->GetSituation()->GetSideOfEnd(0),
                              core->GetSituation()->GetSideOfEnd(1)};
    bool plate = false;
    for (int32_t i = 0; i < 2; ++i) {
        PkbTeam* team = core->GetTeam(i);
        PkbTeamRecord* record = team != nullptr && team->IsBound() ? team->GetRecord() : nullptr;
        if (record == nullptr)
            continue;
        // Row 0 is empty, so a tactics value below 1 is raised to the first real row.
        const int32_t n = std::max(team->GetTacticsValue(), 1);
        // The mark stops a team's instruction from starting again at a later restart while the
        // mark stands. If the mark cannot be added, the order and its effects are left alone too.
        if (team->HasMark(n) || !team->AddMark(n))
            continue;
        const Row& row = TeamInstruction(n);
        const PkbTeamState* state = core->GetTeamState(i);
        const int32_t frames =
            TeamInstructionFrames(row.minutes, state->CountTacticChecks(), state->GetTacticScore());
        record->timedOrder = {2, n, 0.0f, static_cast<float>(frames)};
        // With this switch on, the order stays in state 2 and its name plate is requested. With it
        // off there is no plate to show, so the order goes straight to state 4 with its full frame
        // count remaining.
        if (core->switches[6] != 0) {
            if (PkbSceneControl* control =
                    dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId)))
                control->ShowNamePlate(18, i, n);
            plate = true;
        } else {
            record->timedOrder.state = 4;
            record->timedOrder.remaining = static_cast<float>(frames);
        }
        if (effects != nullptr) {
            const int32_t code = i == 0 ? 6 : 7;
            // The reset comes before the new effects are applied; done afterwards, it would act on
            // the effects just started. Code 6 belongs to team 0 and code 7 to team 1.
            effects->ResetInstructionEffects(code, sides);
            // The flag is 0 for the team that holds end 0 and 1 for the other, whatever its team
            // index.
            const int32_t flag = i != sides[0] ? 1 : 0;
            // Unused places in a row hold -1 and are skipped, and the fixed bound of 3 keeps the
            // index inside the array whatever the row's count says.
            for (int32_t k = 0; k < row.effectCount && k < 3; ++k) {
                if (row.effects[k] >= 0)
                    effects->ApplyInstructionEffect(row.effects[k], code, flag, sides);
            }
        }
    }
    // Posted after the loop, so two teams starting instructions at the same restart still give one
    // pair of requests.
    if (plate) {
        core->PostRequest(18, -1);
        core->PostRequest(19, -1);
    }
    return 0;
}

void PkbMatchLogic::OnRestartMarks(int32_t restartKind) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    if (restartKind != 0 || core == nullptr || control == nullptr)
        return;
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = core->GetSituation()->GetSideOfEnd(side);
        const PkbTeamState* state = team >= 0 ? core->GetTeamState(team) : nullptr;
        if (state == nullptr)
            continue;
        // The player in this slot gets icon 27. The others get 1 plus a random draw, or plain 1
        // when there is no random generator.
        const int32_t role6 = state->GetDefaultRoleSlot();
        for (int32_t slot = 0; slot < 11; ++slot) {
            const int32_t icon =
                slot == role6 ? 27
                              : 1 + (random != nullptr ? static_cast<int32_t>(random->Rand(3)) : 0);
            control->SetIcon(icon, 1, team, slot);
        }
    }
}

void PkbMatchLogic::OnRestartTaken(const PkbDeadBallRecord& stoppage) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    // Only stoppage codes 9 and 10 mark a player. The pair must be checked as a player first,
    // because its side and slot are then used to address the icon.
    if ((stoppage.code != 9 && stoppage.code != 10) || core == nullptr || control == nullptr ||
        !stoppage.first.IsPlayer())
        return;
    // The record holds the side as an end of the pitch while icons are addressed by team, hence
    // the conversion.
    control->SetIcon(12, 2, core->GetSituation()->GetSideOfEnd(stoppage.first.side),
                     stoppage.first.slot);
}

// Turns a stoppage code into a presentation request, unless the head-up display already shows a
// matching caption. Without a display the state counts as 0, so the request is posted. Code 9
// posts request 5, for example, but not while state 16 or 17 is shown.
void PkbMatchLogic::OnDeadBall(int32_t code) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr)
        return;
    const auto* hud = dynamic_cast<const PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    const int32_t shown = hud != nullptr ? hud->PresentationState() : 0;
    switch (code) {
        case 1:
            core->PostRequest(3, -1);
            break;
        case 2:
        case 3:
            if (shown != 14)
                core->PostRequest(4, -1);
            break;
        case 9:
        case 10:
            if (shown != 16 && shown != 17)
                core->PostRequest(5, -1);
            break;
        case 11:
            if (shown != 22)
                core->PostRequest(6, -1);
            break;
        default:
            break;
    }
}

// A non-zero quiet suppresses the cue notices and the card scene alike, since both are reached
// from here.
void PkbMatchLogic::OnFoul(const PkbPlayRecord& play, int32_t quiet) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (quiet != 0 || core == nullptr)
        return;
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    // A cue names one of the chosen action's actors; without a player there it is not shown.
    auto notify = [&](const PkbPlayRecord::KeyCue& cue) {
        // The actor number indexes the eight roles of the choice, so it is checked before the
        // lookup.
        if (cue.actor < 0 || cue.actor > 7)
            return;
        const PkbPair who = play.choice.roles[cue.actor];
        if (!who.IsPlayer())
            return;
        if (control != nullptr)
            control->AddNotice(7, play.teamOfSide[who.side], who.side, who.slot, cue.code,
                               PkbEffectService::CueClass(cue.code), 0);
        // Stands outside the control test: the request is posted for a valid player even when
        // there is no scene control to take the notice.
        core->PostRequest(7, -1);
    };
    const PkbPlayRecord::KeyCue& first = play.keyCues[0];
    const PkbPlayRecord::KeyCue& second = play.keyCues[1];
    // Code 18 in the second cue is shown ahead of the first; other non-zero codes follow it. Codes
    // 5 and 18 are notified as 18, 5, while 5 and 6 keep their order. The last test excludes 18 so
    // that it is not shown twice.
    if (second.code == 18)
        notify(second);
    notify(first);
    if (second.code != 0 && second.code != 18)
        notify(second);
    OnCardScene(play, 1);
}

// Scans both sides' reaction cues, asks for a cut-in for each player whose current status
// qualifies, and posts the summary requests once after the scan. With a v other than 1 no status
// counts, so nothing is posted.
void PkbMatchLogic::OnCardScene(const PkbPlayRecord& play, int32_t v) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr || core->switches[7] == 0)
        return;
    // A status is a reaction cue code; its row's scene byte is 1 for every row of the table.
    const auto counts = [v](int32_t status) {
        return PkbReactionCues::Row(status) != nullptr && v == 1;
    };
    const PkbReactionCueBlock& cues = play.selector.cues;
    bool seen = false, shown = false, highlightedShown = false, accepted = false;
    bool afterHighlighted = false;
    int32_t lastStatus = -1;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = play.teamOfSide[side];
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbReactionCueBlock::Entry& e = cues.entries[side][slot];
            // An entry byte of 255 means no status and becomes -1 here. The earlier status only
            // feeds the seen flag; cut-ins depend on the current one.
            const int32_t earlier = e.first == 255 ? -1 : e.first;
            const int32_t current = e.second == 255 ? -1 : e.second;
            if (earlier != -1 && counts(earlier))
                seen = true;
            if (current == -1 || (current >= 10 && current <= 12) || !counts(current))
                continue;
            const bool highlighted = cues.team == PkbPair{side, slot};
            // Statuses 6 and 7 count only for the highlighted player, the one the cue block's own
            // pair names.
            if ((current == 6 || current == 7) && !highlighted)
                continue;
            shown = true;
            // Stays set for the rest of the scan, so kind depends on scan order. If side 0 slot 5
            // is highlighted and qualifies, status 4 gives kind 4 in slot 2 but kind 1 in slot 8
            // and for side 1.
            afterHighlighted = afterHighlighted || highlighted;
            const int32_t kind = afterHighlighted ? 1 : (current >= 3 && current <= 5 ? 4 : 3);
            const int32_t member = core->SquadIndexOf(team, slot);
            lastStatus = current;
            if (core->RequestCutIn(14, slot, 1, {team, member, slot, kind}) != 0)
                accepted = true;
            highlightedShown = highlightedShown || highlighted;
        }
    }
    if (seen) {
        core->PostRequest(11, -1);
        core->PostRequest(8, -1);
    }
    if (shown)
        core->PostRequest(9, -1);
    // Several requests may have been accepted, so the cut-in is read back from the core, and the
    // mode change and request 14 happen once. That request carries the cut-in counter where the
    // others carry -1.
    if (accepted) {
        const PkbCutInRecord cutIn = core->GetCutInRecord();
        const int32_t status[2] = {1, lastStatus};
        if (auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId))) {
            control->SetCutInInfo(cutIn.team, cutIn.slot, status);
            control->SetMode(14);
        }
        core->PostRequest(14, core->cutInCounter);
    }
    if (highlightedShown)
        core->PostRequest(10, -1);
}

namespace {

// The play's first player actor when he is not his team's role-6 player; {-1, -1} otherwise.
PkbPair ActingPlayer(PkbMatchCore& core, const PkbPlayRecord& play) {
    // Callers test the result with IsPlayer, so one check covers both a play without a player
    // actor and an actor in the default role slot.
    const PkbPair actor = PkbPlayView::FirstPlayerActor(play);
    if (!actor.IsPlayer())
        return {-1, -1};
    const PkbTeamState* state = core.GetTeamState(play.teamOfSide[actor.side]);
    if (state != nullptr && state->GetDefaultRoleSlot() == actor.slot)
        return {-1, -1};
    return actor;
}

bool InShootOut(const PkbPlayRecord& play) {
    // Periods 4 and 5 both count, and possession icons are then left untouched.
    return play.period.period == 4 || play.period.period == 5;
}

}  // namespace

void PkbMatchLogic::OnBallHolderMarks(const PkbPlayRecord& play) {
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    if (control == nullptr)
        return;
    const PkbReactionCueBlock& cues = play.selector.cues;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = play.teamOfSide[side];
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbReactionCueBlock::Entry& e = cues.entries[side][slot];
            // Sends the raw bytes for all 22 slots, 255 included, so a player whose status has
            // ended gets updated as well. The last argument flags the player named by the cue
            // block.
            control->SetStatusMarkers(team, slot, e.first, e.second,
                                      cues.team.side == side && cues.team.slot == slot);
        }
    }
}

void PkbMatchLogic::OnPossessionMarks(const PkbPlayRecord& play) {
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    // The side is checked here because it indexes teamOfSide below. These exits come before the
    // clearing, so the icons already shown stay.
    if (control == nullptr || InShootOut(play) || (play.side != 0 && play.side != 1))
        return;
    // Cleared ahead of the later exits, so a play without a player actor does not keep the icons
    // of the previous one.
    control->ClearPossessionIcons();
    const int32_t team = play.teamOfSide[play.side];
    if (team != 0 && team != 1)
        return;
    const PkbPair& contact = play.ballContact.second;
    if (HasCategoryFlag(play) && contact.IsPlayer())
        control->SetIcon(5, 2, team, contact.slot);
    const PkbPair actor = PkbPlayView::FirstPlayerActor(play);
    if (!actor.IsPlayer())
        return;
    // Teams are 0 and 1, as checked above, so 1 - team names the other team.
    if (OptionClass(play) == 4)
        control->SetIcon(28, 1, 1 - team, actor.slot);
    // The chosen plan of play 46 marks its first actor by the ball's side of the pitch.
    const PkbPlan* plan = play.plans.current == 0 ? play.plans.At(0) : nullptr;
    // A ball at exactly 0 on the first axis counts with the negative half and gives icon 14; above
    // 0 gives 16.
    if (plan != nullptr && plan->first.play == 46)
        control->SetIcon(play.positions.ballNow.position[0] <= 0.0f ? 14 : 16, 2, team, actor.slot);
}

void PkbMatchLogic::OnKeeperMarks(const PkbPlayRecord& play) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    if (core == nullptr || control == nullptr)
        return;
    // Pop-ups are addressed by squad member, not by slot, so the pair goes from side to team and
    // from slot to member. An unbound team or a slot without a member shows nothing.
    auto popup = [&](const PkbPair& who) {
        if (!who.IsPlayer())
            return;
        const int32_t team = play.teamOfSide[who.side];
        PkbTeam* t = (team == 0 || team == 1) ? core->GetTeam(team) : nullptr;
        const int32_t member = t != nullptr && t->IsBound() ? t->GetMemberOfSlot(who.slot) : -1;
        if (member >= 0)
            control->ShowPopup(team, member);
    };
    const PkbActionChoice& c = play.choice;
    const int32_t variant = c.tail.variant;
    // The candidate index is checked against both the play's count and the array size before it is
    // used.
    if (variant == 0 && c.tail.actionKind == 30 && c.candidate >= 0 &&
        c.candidate < play.candidateCount && c.candidate < PkbPlayRecord::kCandidates) {
        const PkbPair option = play.candidates[c.candidate].actor;
        // A candidate on the ball holder's own side gets no pop-up.
        if (option.side != play.holder.side)
            popup(option);
    }
    // Gates just the pop-ups below; the candidate's one above may already have been shown.
    if (play.keyPlayerMode < 0 || play.keyPlayerMode > 2)
        return;
    // Variant 3 takes the second role when its flag is set, and variant 0 takes the outcome's
    // second pair when its role is below 8. A variant 0 play can therefore show two pop-ups, the
    // candidate's first.
    if (variant == 3 && c.roleFlags[1] != 0)
        popup(c.roles[1]);
    else if (variant == 0 && play.outcome.second.role < 8)
        popup(play.outcome.second.pair);
}

void PkbMatchLogic::OnPassMarks(const PkbPlayRecord& play, float b, float c) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    auto* control = dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    if (core == nullptr || control == nullptr || (play.side != 0 && play.side != 1))
        return;
    const int32_t optionClass = OptionClass(play);
    // An actor in his team's default role slot comes back as {-1, -1}, so he gets none of these
    // icons.
    const PkbPair actor = ActingPlayer(*core, play);
    const int32_t team = play.teamOfSide[play.side];
    if (!actor.IsPlayer() || optionClass < 0 || optionClass > 6)
        return;
    // The two cue rows are read separately, so one call can set two icons on the same player, row
    // 0 first.
    for (int32_t row = 0; row < 2; ++row) {
        // 0 stands for no icon, so a cue without a case leaves the player's icons alone.
        int32_t icon = 0;
        switch (PkbPlayTimeline::ActionCueInWindow(play, row, b, c)) {
            case 0:
                icon = 8;
                break;
            case 1:
                icon = 9;
                break;
            case 2:
                icon = HasCategoryFlag(play) ? 6 : 7;
                break;
            case 7:
                // Split at 0 as for icons 14 and 16 in OnPossessionMarks: a ball at or below 0
                // gives 15, otherwise 17.
                icon = play.positions.ballNow.position[0] <= 0.0f ? 15 : 17;
                break;
            default:
                break;
        }
        if (icon != 0)
            control->SetIcon(icon, 1, team, actor.slot);
    }
}

// Plays the chance cut-in when a cue row reports 2, the value that gives icon 6 or 7 in
// OnPassMarks. Switch 3 must be off, scene flag 1 and the scene choice's big chance set, and the
// play must have a special and an acting player outside the default role slot.
void PkbMatchCore::CheckChanceCutIn(const PkbPlayRecord& play, float b, float c) {
    PkbSceneControl* control = SceneControl();
    if (switches[3] != 0 || sceneFlags[1] == 0 || sceneChoice_.bigChance == 0 ||
        control == nullptr || !PkbPlayView::HasSpecial(play) ||
        !ActingPlayer(*this, play).IsPlayer())
        return;
    // Both cue rows read the ball row's cue: one chance cut-in a step.
    for (int32_t row = 0; row < 2; ++row) {
        if (PkbPlayTimeline::ActionCueInWindow(play, row, b, c) == 2) {
            control->PlayChanceCutIn();
            PostRequest(23, -1);
            // Leaving at the first match matters: when both rows report 2, going on would play the
            // cut-in and post request 23 twice.
            return;
        }
    }
}
