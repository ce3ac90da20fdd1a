// The match logic's crowd: six looping channels whose volumes follow the play, one-shot crowd
// and effect sounds at match events, and the clubs' chants, which alternate with pauses.
#include <algorithm>
#include <cmath>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbPresentationSchedule.h"
#include "standard/pkb/PkbSoundHooks.h"
#include "standard/sim/sim_club.h"
#include "standard/sys/sound.h"

namespace {

// The first kChannels sounds of this bank are the looping channels, as ChannelFadeIn passes the
// channel index as the sound number.
constexpr int32_t kCrowdBank = 3;
constexpr int32_t kEffectBank = 2;

// The game's sound system.
const PkbSoundHooks kSystemSound = [] {
    PkbSoundHooks h;
    h.startEffectAtMusicVolume = [](int32_t bank, int32_t sound) -> int32_t {
        return sound_play_match_se_music_level(bank, sound);
    };
    h.startEffectAtEffectVolume = [](int32_t bank, int32_t sound) -> int32_t {
        return sound_play_match_se(bank, sound);
    };
    h.stopVoice = [](int32_t voice) { sound_stop_voice(voice); };
    h.setVoiceVolume = [](int32_t voice, int32_t volume) { sound_set_voice_volume(voice, volume); };
    h.playBgm = [](int32_t id) { sound_play_match_bgm(id, 0, 4); };
    h.setBgmVolume = [](int32_t id, int32_t volume) { sound_set_bgm_volume(id, volume); };
    h.endBgm = [](int32_t id) { sound_fade_bgm(id); };
    h.resumeBgm = [](int32_t id) { sound_start_match_bgm(id); };
    h.stopBgm = [](int32_t id) { sound_silence_bgm(id); };
    h.stopAllBgm = [] { sound_stop_all_bgm(); };
    h.resetSequences = [] { sound_stop_all_bgm(); };
    return h;
}();

PkbSoundHooks& Installed() {
    static PkbSoundHooks hooks = kSystemSound;
    return hooks;
}

// The chant tracks of club values 1-36.
constexpr int32_t kOwnTracks[36] = {67, 63, 66, 72, 56, 57, 73, 75, 64, 71, 68, 59,
                                    61, 58, 83, 70, 88, 62, 91, 77, 69, 74, 80, 65,
                                    79, 82, 84, 60, 86, 87, 89, 85, 90, 78, 76, 81};

// The chant group of club ids 0-237, as runs {last id of the run, group}.
constexpr int32_t kGroupRuns[][2] = {
    {36, 0},  {48, 2},  {49, 3},  {59, 2},  {67, 4},  {71, 3},  {87, 2},  {88, 3},  {89, 2},
    {90, 3},  {108, 2}, {110, 3}, {113, 2}, {114, 3}, {116, 2}, {117, 3}, {124, 2}, {125, 3},
    {126, 2}, {128, 3}, {130, 2}, {131, 3}, {134, 2}, {135, 3}, {139, 2}, {146, 3}, {159, 2},
    {160, 3}, {175, 2}, {176, 3}, {179, 2}, {181, 3}, {198, 2}, {200, 3}, {201, 4}, {202, 3},
    {208, 4}, {210, 3}, {213, 4}, {225, 2}, {226, 1}, {228, 0}, {229, 2}, {237, 0},
};

}  // namespace

const PkbSoundHooks& PkbSound() {
    return Installed();
}

// Copies the set, so the caller need not keep it; null puts the system sounds back. Members may be
// null, which is why the methods below test each hook before calling it.
void PkbSetSoundHooks(const PkbSoundHooks* hooks) {
    Installed() = hooks != nullptr ? *hooks : kSystemSound;
}

int32_t PkbMatchLogic::ChantTrack(int32_t clubValue) {
    if (clubValue >= 1 && clubValue <= 36)
        return kOwnTracks[clubValue - 1];
    // The group table has rows for club ids 0-237 only; any other value chants the fallback
    // group's track.
    if (clubValue < 0 || clubValue > 237)
        return 95;
    // The runs ascend, so the first whose last id reaches the value is the right one: 50 passes
    // 36, 48 and 49 and stops at 59, group 2, track 95. A value of 0 lands in the first run, track
    // 93.
    for (const auto& run : kGroupRuns) {
        if (clubValue <= run[0])
            return 93 + run[1];
    }
    return 95;
}

// Level 1 is silent and level 7 passes the volume unchanged; at level 4 a volume of 92 becomes
// 92*3/6 = 46. A level below 1 gives 63 whatever the volume.
int32_t PkbMatchLogic::HeardVolume(int32_t volume, int32_t level) {
    if (level < 1)
        return 63;
    return std::clamp(volume * (level - 1) / 6, 0, 127);
}

// Chant timers are lowered by this factor and event fades divided by it, so both run faster as the
// situation's level rises. A level of -1 must not occur, since callers would divide by 0.
int32_t PkbMatchLogic::SpeedFactor() {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const PkbSituationRecord* s = core != nullptr ? core->GetSituation()->GetRecord() : nullptr;
    return s != nullptr ? s->level + 1 : 1;
}

void PkbMatchLogic::StopMusic() {
    const PkbSoundHooks& sound = PkbSound();
    if (sound.stopAllBgm != nullptr)
        sound.stopAllBgm();
    if (sound.resetSequences != nullptr)
        sound.resetSequences();
}

void PkbMatchLogic::StartChantMusic(int32_t side) {
    if (PkbSound().playBgm != nullptr)
        PkbSound().playBgm(chantIds_[side != 0 ? 1 : 0]);
}

// Begins in the pause state, so the first chant is drawn once the 90 counts have run out. A team
// that is missing or not bound gets club value -1 and with it track 95.
void PkbMatchLogic::ResetSound() {
    StopMusic();
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    for (int32_t team = 0; team < 2; ++team) {
        const PkbTeam* t = core != nullptr ? core->GetTeam(team) : nullptr;
        chantIds_[team] =
            ChantTrack(t != nullptr && t->IsBound() ? sim_club_record_word0(t->GetClubId()) : -1);
    }
    chantState_ = 3;
    chantCountdown_ = 0;
    chantPause_ = 90;
    chantRaise_ = 0;
    chantVolume_ = 50;
    for (Channel& c : channels_)
        c = Channel{};
}

// Level 1 mutes. The voice handle is not kept, so a one-shot cannot be stopped from here later;
// PlayAmbience does the same with the crowd level.
void PkbMatchLogic::PlayEffect(int32_t bank, int32_t sound) {
    if (effectLevel_ != 1 && PkbSound().startEffectAtEffectVolume != nullptr)
        PkbSound().startEffectAtEffectVolume(bank, sound);
}

void PkbMatchLogic::PlayAmbience(int32_t bank, int32_t sound) {
    if (crowdLevel_ != 1 && PkbSound().startEffectAtMusicVolume != nullptr)
        PkbSound().startEffectAtMusicVolume(bank, sound);
}

// Starts a voice if the channel has none, then sets up the rise; UpdateSound does the stepping. If
// no voice can be had, the channel keeps its state and a later call tries again.
void PkbMatchLogic::ChannelFadeIn(int32_t i, int32_t frames, int32_t target) {
    if (crowdLevel_ == 1 || i < 0 || i >= kChannels)
        return;
    Channel& c = channels_[i];
    if (c.voice < 0) {
        const PkbSoundHooks& sound = PkbSound();
        c.voice = sound.startEffectAtMusicVolume != nullptr
                      ? sound.startEffectAtMusicVolume(kCrowdBank, i)
                      : -1;
        if (c.voice < 0) {
            c.voice = -1;
            return;
        }
    }
    c.riseTarget = target;
    // The channel goes steady at the volume it already has; the target is not applied.
    if (frames == 0) {
        c.state = kSteady;
        return;
    }
    c.state = kRising;
    // A whole-number step from the full target: 92 over 20 frames gives 4 and takes 23 updates
    // from 0, while 64 gives 3 and is capped on update 22. A target below frames would give a step
    // of 0 and no rise.
    c.step = target / frames;
}

// Ignores a channel without a voice. UpdateSound stops the voice once the volume is down to 0, or
// holds it steady at a target above 0.
void PkbMatchLogic::ChannelFadeOut(int32_t i, int32_t frames, int32_t target) {
    if (i < 0 || i >= kChannels)
        return;
    Channel& c = channels_[i];
    if (c.state == kIdle || c.voice < 0)
        return;
    c.state = kFalling;
    if (frames > 0) {
        c.fallTarget = target;
        c.step = (target - c.volume) / frames;
    } else {
        // The whole volume goes in one step, so the next update silences the channel.
        c.step = -c.volume;
    }
}

void PkbMatchLogic::UpdateSound() {
    const PkbSoundHooks& sound = PkbSound();
    for (Channel& c : channels_) {
        if (c.state == kIdle)
            continue;
        // Stepped before the state is tested, so an overshoot is corrected before the volume is
        // sent.
        c.volume += c.step;
        if (c.state == kRising && c.volume >= c.riseTarget) {
            c.volume = c.riseTarget;
            c.state = kSteady;
        } else if (c.state == kFalling) {
            if (c.volume > 0) {
                if (c.fallTarget >= c.volume) {
                    c.volume = c.fallTarget;
                    c.state = kSteady;
                }
            } else {
                c.volume = 0;
                if (sound.stopVoice != nullptr)
                    sound.stopVoice(c.voice);
                // A fresh slot makes the next fade-in ask for a new voice instead of reusing the
                // stopped one.
                c = Channel{};
                continue;
            }
        }
        if (sound.setVoiceVolume != nullptr)
            sound.setVoiceVolume(c.voice, HeardVolume(c.volume, crowdLevel_));
    }
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    // Holds the chant timers while the flag is set; the channels above have already moved on.
    if (core != nullptr && core->sceneFlags[7] != 0)
        return;
    const int32_t f = SpeedFactor();
    // The cycle: 0 draws a chant, 1 or 2 sings it for side 0 or 1, and 3 waits out the pause and
    // returns to 0.
    switch (chantState_) {
        case 0: {
            // Stays in state 0 while muted, so a chant is drawn soon after the level changes.
            if (crowdLevel_ == 1)
                break;
            const PkbMatchClock* clock = core != nullptr ? core->GetClock() : nullptr;
            const int32_t home =
                clock != nullptr ? clock->MatchInfoCount(0, 0) + clock->MatchInfoCount(0, 1) : 0;
            const int32_t away =
                clock != nullptr ? clock->MatchInfoCount(1, 0) + clock->MatchInfoCount(1, 1) : 0;
            auto* link = static_cast<PkbAppLink*>(GetComponent(0));
            PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
            auto draw = [random](int32_t n) {
                return random != nullptr ? static_cast<int32_t>(random->Rand(n)) : 0;
            };
            // Weights the choice by each side's counts: with 2 and 1, picks 0 and 1 go to side 0
            // and pick 2 to side 1. Without a random source the pick is 0, which means side 0
            // unless its count is 0.
            const int32_t pick = draw(home + away);
            chantSide_ = pick < home ? 0 : 1;
            chantState_ = chantSide_ == 0 ? 1 : 2;
            chantCountdown_ = 300 + 30 * draw(5);
            // Set now but counted down in state 3, after the chant has ended.
            chantPause_ = 60 + 30 * draw(5);
            chantRaise_ = 0;
            chantVolume_ = 50;
            StopMusic();
            StartChantMusic(chantSide_);
            break;
        }
        case 1:
        case 2: {
            chantCountdown_ -= f;
            const int32_t id = chantIds_[chantSide_ != 0 ? 1 : 0];
            if (chantCountdown_ < 0) {
                if (sound.endBgm != nullptr)
                    sound.endBgm(id);
                chantState_ = 3;
                break;
            }
            // A raised chant climbs from 50 through 75, 100 and 125 to 127, one step an update.
            if (chantRaise_ != 0)
                chantVolume_ = std::clamp(chantVolume_ + 25, 50, 127);
            if (sound.setBgmVolume != nullptr)
                sound.setBgmVolume(id, std::clamp((crowdLevel_ - 1) * chantVolume_ / 6, 0, 127));
            break;
        }
        case 3:
            chantPause_ -= f;
            if (chantPause_ < 0)
                chantState_ = 0;
            break;
        default:
            break;
    }
}

// Replaces the running chant or pause with a chant of 300 counts. chantVolume_ is left alone, and
// chantRaise_ makes it climb from its present value. With the crowd muted the music still stops,
// but the cycle keeps its state.
void PkbMatchLogic::StartChant(int32_t side) {
    StopMusic();
    if (crowdLevel_ == 1)
        return;
    chantSide_ = side != 0 ? 1 : 0;
    chantState_ = chantSide_ == 0 ? 1 : 2;
    chantCountdown_ = 300;
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
    chantPause_ = 150 + 30 * (random != nullptr ? static_cast<int32_t>(random->Rand(5)) : 0);
    chantRaise_ = 1;
    StartChantMusic(chantSide_);
}

// Makes a level audible without changing crowdLevel_; just previewLevel_ is recorded.
void PkbMatchLogic::SetCrowdLevel(int32_t level) {
    previewLevel_ = level;
    const PkbSoundHooks& sound = PkbSound();
    for (int32_t i = 0; i < kChannels; ++i) {
        Channel& c = channels_[i];
        if (c.state == kIdle || c.voice < 0) {
            if ((level - 1) * c.volume / 6 > 0) {
                // Started steady: the stored level may be off, so the fade-in is made here.
                const int32_t stored = crowdLevel_;
                crowdLevel_ = level;
                ChannelFadeIn(i, 0, c.volume);
                crowdLevel_ = stored;
            }
            continue;
        }
        if (crowdLevel_ <= 0) {
            c.state = kSteady;
            if (sound.setVoiceVolume != nullptr)
                sound.setVoiceVolume(c.voice, 63);
            continue;
        }
        const int32_t heard = std::clamp((level - 1) * c.volume / 6, 0, 127);
        if (sound.setVoiceVolume != nullptr)
            sound.setVoiceVolume(c.voice, heard);
        if (heard == 0) {
            if (sound.stopVoice != nullptr)
                sound.stopVoice(c.voice);
            c = Channel{};
        }
    }
    if (chantState_ == 1 || chantState_ == 2) {
        const int32_t id = chantIds_[chantSide_ != 0 ? 1 : 0];
        const int32_t volume = crowdLevel_ <= 0
                                   ? std::clamp(63 * (level - 1) / 6, 0, 127)
                                   : std::clamp((level - 1) * chantVolume_ / 6, 0, 127);
        // Resumed before the volume is set, since an earlier call that came to 0 may have stopped
        // the track.
        if (sound.resumeBgm != nullptr)
            sound.resumeBgm(id);
        if (sound.setBgmVolume != nullptr)
            sound.setBgmVolume(id, volume);
        if (volume == 0 && sound.stopBgm != nullptr)
            sound.stopBgm(id);
    }
}

// This just starts the channel fades; UpdateSound must keep running to finish them. The music
// stops at once.
void PkbMatchLogic::FadeOutAll() {
    for (int32_t i = 0; i < kChannels; ++i)
        ChannelFadeOut(i, 20, 0);
    StopMusic();
}

// The playing chant is ended while chantState_ still shows there is one; resetting the state
// earlier would skip that step.
void PkbMatchLogic::StopAtEnd() {
    for (int32_t i = 0; i < kChannels; ++i)
        ChannelFadeOut(i, 20, 0);
    if (PkbSound().endBgm != nullptr && (chantState_ == 1 || chantState_ == 2))
        PkbSound().endBgm(chantIds_[chantSide_ != 0 ? 1 : 0]);
    chantState_ = 0;
    chantCountdown_ = 0;
    if (PkbSound().stopAllBgm != nullptr)
        PkbSound().stopAllBgm();
}

// Picks crowd channels by the ball's distance from one goal, with side 1 mirrored so that both
// sides measure to the same point. Coming closer adds a channel and leaves the farther zones'
// channels on; moving away fades the nearer ones.
void PkbMatchLogic::UpdateExcitement(const ExcitementPlay& p) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr)
        return;
    const int32_t f = SpeedFactor();
    const int32_t frames = 20 / f;
    const int32_t s = p.sideChanged != 0 ? 1 - p.side : p.side;
    const int32_t team = core->GetSituation()->GetSideOfEnd(s);
    const PkbPitch* pitch = core->GetPitch();
    const float mirror = s == 1 ? -1.0f : 1.0f;
    const PkbVec3& goal = pitch->goalCentrePos;
    const float dx = p.ballStart[0] * mirror - goal.x;
    const float dz = p.ballStart[2] * mirror - goal.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float l = pitch->GetLength();
    if (team != possessionTeam_) {
        possession_ = 0;
        possessionTeam_ = -1;
    }
    // A channel already rising or steady is left alone, so repeated plays do not set it rising
    // again.
    auto fadeIn = [&](int32_t i, int32_t target) {
        if (channels_[i].state == kIdle || channels_[i].state == kFalling)
            ChannelFadeIn(i, frames, target);
    };
    auto fadeOut = [&](int32_t i) {
        if (channels_[i].state != kIdle)
            ChannelFadeOut(i, frames, 0);
    };
    // For a length of 60 the limits are 24, 36 and 60. From 60 on, channels 2 and 1 fade just when
    // the play's side is the flight side and possession_ is clear.
    if (d < 0.4f * l) {
        fadeIn(2, 92);
    } else if (d < 0.6f * l) {
        fadeOut(2);
        fadeIn(1, 64);
    } else if (d < l) {
        fadeOut(2);
        fadeOut(1);
        fadeIn(0, 64);
    } else if (p.side == p.flightSide && possession_ == 0) {
        fadeOut(2);
        fadeOut(1);
    }
    // Has to come after the zones: it turns a fade-out of channel 2 begun there back into a rise.
    if (p.categoryFlag != 0) {
        possessionTeam_ = team;
        possession_ = 1;
        fadeIn(2, 92);
    }
}

void PkbMatchLogic::UpdateExcitement(const PkbPlayRecord& play) {
    ExcitementPlay p{};
    p.side = play.side;
    p.sideChanged = play.changed;
    for (int32_t k = 0; k < 3; ++k)
        p.ballStart[k] = play.action.ballStart[k];
    p.categoryFlag = HasCategoryFlag(play) ? 1 : 0;
    p.flightSide = play.action.side;
    UpdateExcitement(p);
}

// Fade lengths are whole-number quotients, so 5 / f is 0 from a factor of 6 on and channel 2 is
// cut at the next update. Channel 0 is not faded by any code.
void PkbMatchLogic::OnEventSound(int32_t code) {
    const int32_t f = SpeedFactor();
    switch (code) {
        case 2:
        case 3:
            PlayEffect(kEffectBank, 10);
            PlayAmbience(kCrowdBank, 7);
            PlayAmbience(kCrowdBank, 8);
            break;
        case 9:
        case 10:
            PlayAmbience(kCrowdBank, 13);
            PlayAmbience(kCrowdBank, 14);
            PlayEffect(kEffectBank, 10);
            break;
        case 11:
            PlayAmbience(kCrowdBank, 15);
            ChannelFadeOut(2, 30 / f, 0);
            ChannelFadeOut(1, 30 / f, 0);
            PlayEffect(kEffectBank, 10);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            PlayAmbience(kCrowdBank, 10);
            PlayAmbience(kCrowdBank, 11);
            ChannelFadeOut(2, 5 / f, 0);
            ChannelFadeOut(1, 15 / f, 0);
            PlayEffect(kEffectBank, 9);
            break;
        default:
            break;
    }
    // Reached for unknown codes too, so any call clears the possession that UpdateExcitement
    // tracks.
    possession_ = 0;
    possessionTeam_ = -1;
}

// OnEventSound plays this same sound for codes 2, 3 and 9 to 11, so calling both for one moment
// plays it twice.
void PkbMatchLogic::OnWhistle(int32_t restartKind) {
    if (restartKind == 0)
        PlayEffect(kEffectBank, 10);
}

// Both action rows are checked against the same window, so one call can play two sounds. A play
// whose first actor is not a player stays silent, and so does one by the team's default role slot.
void PkbMatchLogic::OnPassEffect(const PkbPlayRecord& play, float b, float c) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const PkbPair actor = PkbPlayView::FirstPlayerActor(play);
    if (core == nullptr || !actor.IsPlayer())
        return;
    const PkbTeamState* state = core->GetTeamState(play.teamOfSide[actor.side]);
    if (state != nullptr && state->GetDefaultRoleSlot() == actor.slot)
        return;
    for (int32_t row = 0; row < 2; ++row) {
        switch (PkbPlayTimeline::ActionCueInWindow(play, row, b, c)) {
            case 0:
            case 1:
                PlayEffect(kEffectBank, 0);
                break;
            case 2:
                PlayEffect(kEffectBank, 1);
                break;
            case 4:
                PlayEffect(kEffectBank, 4);
                break;
            default:
                break;
        }
    }
}
