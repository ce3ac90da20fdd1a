/*
 * Turns a best-eleven block into screen parameters and plays them as an animated reveal on a
 * pitch. BuildBestElevenParams packs the valid players, SetParams copies and counts them, and
 * OnStart builds one slot per player, so SetParams has to run before the start. Index i then means
 * the same player in the entries, slots, lines, points and played flags. Update drives the phases
 * and moves reveal_ forward, by itself in mode 0 or through outside Advance calls in mode 1, and
 * DrawContents shows the slots up to reveal_. Until built_ is set at the end of OnStart, both do
 * nothing.
 */
#include "standard/menu/event/BestElevenScreen.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/event/YearEndAwardLeague.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kAnimBase = 0x10000;
constexpr int32_t kAnimOpen = 0x10002;
constexpr int32_t kAnimShown = 0x10001;
constexpr int32_t kAnimClose = 0x10003;
constexpr int32_t kPatternItem = 30;
constexpr int32_t kEmblemForm = 2;  // the pack's slot of "team_emblem_form"
constexpr int32_t kEmblemItem = 4;
constexpr int32_t kAnimEmblem = 0x10000;
constexpr float kEmblemBeside[2] = {18, -16};
constexpr uint32_t kKeepAll = static_cast<uint32_t>(-1);
// By position line (keeper, defence, midfield, attack): the player's parts item, the part his
// name is placed at and his reveal anchor.
constexpr int32_t kLineItem[4] = {6, 11, 16, 21};
constexpr int32_t kNamePart[4] = {9, 14, 19, 24};
constexpr int32_t kAnchorPart[4] = {8, 13, 18, 23};
constexpr int32_t kNameChars = 4;
// The pitch: formation grid cells (21 columns, 20 rows; the keeper's row last) to screen
// points above the message window.
constexpr float kPitchLeft = 60;
constexpr float kColumnStep = 17;
constexpr float kPitchTop = 10;
constexpr float kRowStep = 8.5f;

// A line outside 0 to 3 falls back to 0, so the result can index the four-entry tables above
// without a further check.
int32_t Line(const SquadMember& m) {
    const int32_t line = sim_position_line(m.position);
    return line < 0 || line > 3 ? 0 : line;
}

}  // namespace

int32_t BuildBestElevenParams(BestElevenParams* out, const BestElevenBlock& block, int32_t mode,
                              int32_t leagueKind) {
    // Entries left unfilled must not keep stale ids, because SetParams counts the players by
    // testing the id of all eleven entries.
    std::memset(out, 0, sizeof *out);
    out->mode = mode;
    out->leagueKind = leagueKind;
    out->formation = block.formation;
    int32_t n = 0;
    for (const BestElevenSlot& s : block.slots) {
        if (!sim_is_valid_player_id(s.player)) {
            continue;
        }
        // n moves only for a valid player, which closes gaps: with slots 0 and 2 valid and slot 1
        // not, they land in entries 0 and 1. OnStart relies on this when it reads just the first
        // players_ entries.
        BestElevenParamEntry& e = out->entries[n++];
        e.club = s.club;
        AwardMember(&e.member, s.club, s.player);
    }
    return n;
}

int32_t BestElevenScreen::PatternGroup(int32_t leagueKind) {
    return leagueKind == 1 ? 1 : leagueKind >= 7 && leagueKind <= 9 ? 2 : 0;
}

void BestElevenScreen::SetParams(const BestElevenParams* params) {
    params_ = *params;
    // From here on the field holds a pattern group, not a league kind. Mapping it a second time
    // would lose it: kind 8 gives group 2, but 2 taken as a kind gives group 0.
    params_.leagueKind = PatternGroup(params->leagueKind);
    players_ = 0;
    for (const BestElevenParamEntry& e : params_.entries) {
        players_ += sim_is_valid_player_id(e.member.player_id) ? 1 : 0;
    }
}

void BestElevenScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    // The null test on emblems_ keeps a repeated call from acquiring the file a second time.
    if (owner != nullptr && emblems_ == nullptr) {
        emblems_ = owner->AcquireFileResource(kEmblemFile, heap, 0);
        if (emblems_ != nullptr) {
            HeapScope scope(heap);
            AddResourceWait(emblems_);
        }
    }
}

// Reached both as the override and from the destructor, so what is released is also cleared. The
// slots go before the emblem file and the instances before the pack that supplied them; keep that
// order.
void BestElevenScreen::ReleaseResources() {
    HeapScope scope(heap);
    // Nothing is added to the scene before built_ is set, so an unfinished start has no drawing to
    // wait for.
    if (built_) {
        // The frame in flight may still draw the emblems.
        TextureWaitGe();
    }
    for (BestElevenPlayerSlot& s : slots_) {
        s.Release();
    }
    if (emblems_ != nullptr && owner != nullptr) {
        owner->ReleaseResource(emblems_);
    }
    emblems_ = nullptr;
    DrawObjectQlvBase::Destroy(base_);
    DrawObjectQlvBase::Destroy(parts_);
    base_ = parts_ = nullptr;
    pack_.Release(*this);
    built_ = false;
}

void BestElevenScreen::PlacePoints() {
    SimFormationEntry entries[kSimFormationEntries] = {};
    // Sorts indices rather than the entries, by insertion. The strict comparison leaves equal
    // codes in their given order. With codes 5, 0, 3 in the first three entries, order begins 1,
    // 2, 0, so player 0 takes the cell of entry 1.
    sim_formation_entries(entries, params_.formation, kSimFormationEntries);
    // The entries of the eleven follow the formation's position codes in ascending order.
    int32_t order[kPlayers];
    for (int32_t i = 0; i < kPlayers; ++i) {
        order[i] = i;
    }
    for (int32_t i = 1; i < kPlayers; ++i) {
        for (int32_t j = i; j > 0 && entries[order[j - 1]].code > entries[order[j]].code; --j) {
            const int32_t t = order[j];
            order[j] = order[j - 1];
            order[j - 1] = t;
        }
    }
    for (int32_t i = 0; i < kPlayers; ++i) {
        const SimFormationEntry& f = entries[order[i]];
        // Column 10, row 19 gives x = 60 + 17 * 10 = 230 and y = 10 + 8.5 * 19 = 171.5. The screen
        // offset is not included; Update applies it as an outer transform.
        points_[i][0] = kPitchLeft + kColumnStep * static_cast<float>(f.column);
        points_[i][1] = kPitchTop + kRowStep * static_cast<float>(f.row);
    }
}

void BestElevenScreen::OnStart() {
    HeapScope scope(heap);
    // Leaving here keeps built_ false, so the screen neither updates nor draws.
    if (!pack_.Open(kLayout, "besteleven_layout", heap) ||
        !pack_.Open(kParts, "besteleven_parts", heap)) {
        return;
    }
    base_ = pack_.Instance(kLayout, 0, heap);
    parts_ = pack_.Instance(kParts, 0, heap);
    DrawObjectQlvBase::PlayAnimation(base_, kAnimBase);
    DrawObjectQlvBase::PlayAnimation(parts_, kAnimOpen);
    pattern_.SetPattern(params_.leagueKind);
    if (parts_ != nullptr) {
        parts_->SetPartModifierById(kPatternItem, &pattern_);
    }
    PlacePoints();
    pack_.Open(kEmblemForm, "team_emblem_form", heap, ScreenLayoutPack::kCommonPack);
    const void* emblems = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    // players_ is at most eleven, since SetParams counts over the fixed entry array; that bounds
    // every per-player array used below.
    for (int32_t i = 0; i < players_; ++i) {
        BestElevenPlayerSlot& s = slots_[i];
        const SquadMember& m = params_.entries[i].member;
        lines_[i] = Line(m);
        s.instance = pack_.Instance(kParts, kLineItem[lines_[i]], heap);
        DrawObjectQlvBase::PlayAnimation(s.instance, kAnimOpen);
        // Room for kNameChars characters and the ending zero that SetText needs, as it is given no
        // length.
        uint16_t name[5] = {};
        SetShortPersonName(name, m.player_id);
        if (s.nameFont.Create(heap, kNameChars, 0) == 0) {
            s.nameFont.SetAlign(1);
            s.nameFont.SetText(reinterpret_cast<const char16_t*>(name));
        }
        if (s.instance != nullptr) {
            // The mark of player i sorts at i + 1 and his emblem at i + 2, one step apart. Player
            // 0 has 1 and 2, so his emblem shares its priority with the mark of player 1.
            s.instance->SetPartsSortPriority(static_cast<uint8_t>(i + 1));
            s.instance->CreateAttachments(1);
            s.instance->AttachById(0, kNamePart[lines_[i]], &s.name);
        }
        s.emblemTexture.LoadClubEmblemFromPack(params_.entries[i].club, emblems);
        const uint8_t* form = pack_.Item(kEmblemForm, kEmblemItem);
        // Without the form item or a bound texture the emblem stays null, and the player is still
        // revealed with mark and name alone.
        if (QlvSingleTexture* set = form != nullptr ? s.BindEmblem(heap) : nullptr) {
            s.emblem = QlvManager::CreateDrawObject(form, set, heap);
            DrawObjectQlvBase::PlayAnimation(s.emblem, kAnimEmblem);
            if (s.emblem != nullptr) {
                s.emblem->SetPartsSortPriority(static_cast<uint8_t>(i + 2));
            }
        }
    }
    built_ = true;
    // Applies a layer that may have been set before these objects existed; SetSortLayer could then
    // only remember it.
    SetSortLayer(layer_);
    EnterPhase(2);
}

// Phases 2, 3 and 5 start an animation on the parts; entering 4 leaves the shown one running.
// Update sets phase 6 directly, without coming through here.
void BestElevenScreen::EnterPhase(int32_t phase) {
    static constexpr int32_t kAnim[8] = {kAnimOpen,  kAnimOpen,  kAnimOpen,  kAnimShown,
                                         kAnimShown, kAnimClose, kAnimClose, kAnimClose};
    if (phase == 2 || phase == 3 || phase == 5) {
        DrawObjectQlvBase::PlayAnimation(parts_, kAnim[phase]);
    }
    if (phase == 2) {
        reveal_ = -1;
        decision_ = -1;
        // Clearing the flags makes a reopened screen play each player's reveal again.
        for (int32_t& p : shownPlayed_) {
            p = 0;
        }
    }
    if (phase == 5) {
        // Covers players not yet revealed too, though Update waits only for the revealed ones.
        for (int32_t i = 0; i < players_; ++i) {
            DrawObjectQlvBase::PlayAnimation(slots_[i].instance, kAnimClose);
        }
    }
    phase_ = phase;
}

// Stops at index 10. Starting from -1, the eleventh call reaches it and returns true, as does any
// later call. The limit is kPlayers, not players_, so reveal_ may pass the last filled slot; loops
// over the slots therefore test both bounds.
bool BestElevenScreen::Advance() {
    if (reveal_ < kPlayers - 1) {
        ++reveal_;
    }
    return reveal_ >= kPlayers - 1;
}

void BestElevenScreen::Update() {
    if (!built_) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    if (base_ != nullptr) {
        base_->Update();
    }
    // A missing base counts as finished, otherwise the opening phase could not end.
    int32_t baseDone = base_ == nullptr ? 1 : base_->Advance();
    if (parts_ != nullptr) {
        parts_->Update();
        parts_->Advance();
    }
    if (phase_ == 2) {
        if (baseDone != 0) {
            EnterPhase(3);
            // Mode 0 shows its first player at once; mode 1 stays at -1 until its controller calls
            // Advance.
            if (params_.mode == 0) {
                Advance();
            }
        }
        return;
    }
    if (phase_ == 3 || phase_ == 4 || phase_ == 5) {
        int32_t anchorFrame = 0;
        for (int32_t i = 0; i <= reveal_ && i < players_; ++i) {
            BestElevenPlayerSlot& s = slots_[i];
            if (s.instance == nullptr) {
                continue;
            }
            // The animation must start once only. Restarting it each frame would hold its local
            // time near zero, and the frame test that paces mode 0 would not be met.
            if (shownPlayed_[i] == 0) {
                shownPlayed_[i] = 1;
                DrawObjectQlvBase::PlayAnimation(s.instance, kAnimShown);
            }
            // Push and pop keep each player's translation from adding to the next one's.
            ctx.PushTransform();
            ctx.Translate(points_[i][0], points_[i][1]);
            s.instance->Update();
            s.instance->Advance();
            ctx.PopTransform();
            if (s.emblem != nullptr) {
                // Beside his mark, clear of his name below it.
                ctx.PushTransform();
                // A player at (230, 171.5) has his emblem at (248, 155.5).
                ctx.Translate(points_[i][0] + kEmblemBeside[0], points_[i][1] + kEmblemBeside[1]);
                s.emblem->Update();
                s.emblem->Advance();
                ctx.PopTransform();
            }
            if (i == reveal_) {
                anchorFrame = s.instance->GetLocalTime() / DrawObjectQlvBase::kTicksPerFrame;
            }
        }
        (void)kAnchorPart;
        (void)kKeepAll;
        if (phase_ == 5) {
            bool done = true;
            // A missing instance, or one not playing the closing animation, does not hold up the
            // close. With nobody revealed the loop is skipped and the screen closes at once.
            for (int32_t i = 0; i <= reveal_ && i < players_; ++i) {
                done = done && (slots_[i].instance == nullptr ||
                                slots_[i].instance->GetAnimationId() != kAnimClose ||
                                slots_[i].instance->Advance(0) != 0);
            }
            if (done) {
                phase_ = 6;
            }
            return;
        }
        // Phase 4 keeps the players animating but takes no more input and reveals nobody.
        if (phase_ != 3) {
            return;
        }
        // The second test ends the reveal when fewer than eleven players are filled; with nine it
        // holds at index 8, and with none it holds immediately.
        if (reveal_ >= kPlayers - 1 || reveal_ >= players_ - 1) {
            // The last player shows: mode 1 is decided at once, mode 0 once a button is read.
            if (params_.mode != 0) {
                // decision_ stays -1 in this mode, so the end shows in the phase and not in
                // GetDecisionFlag.
                EnterPhase(4);
            } else if (input.IsEnterPressed() || input.IsCancelPressed()) {
                // Enter wins when both buttons are pressed in the same frame.
                decision_ = input.IsEnterPressed() ? 0 : 1;
                EnterPhase(4);
            }
        } else if (params_.mode == 0 && anchorFrame >= 10) {
            // The next player follows once the newest one's animation has run ten frames.
            Advance();
        }
    }
}

void BestElevenScreen::DrawContents() {
    if (!built_) {
        return;
    }
    DrawObjectQlvBase::AddToScene(base_);
    DrawObjectQlvBase::AddToScene(parts_);
    // Same bounds as in Update, so a player is not drawn before his turn.
    for (int32_t i = 0; i <= reveal_ && i < players_; ++i) {
        DrawObjectQlvBase::AddToScene(slots_[i].instance);
        DrawObjectQlvBase::AddToScene(slots_[i].emblem);
    }
}

// The phase counts only while started: phase_ is already 1 during loading, when the caller must
// see the loading state instead.
int32_t BestElevenScreen::GetStatus() {
    if (state == kLoading || state == kReady) {
        return state;
    }
    return state == kStarted ? phase_ : 7;
}

void BestElevenScreen::Open() {
    // Closing can be interrupted and restarts from the opening; during phases 2 to 4 the call is
    // ignored, so a running reveal is not reset.
    if (phase_ == 1 || phase_ == 5 || phase_ == 6) {
        EnterPhase(2);
    }
}

void BestElevenScreen::Close() {
    // A second call while closing does nothing, so the closing animation is not restarted.
    if (phase_ >= 2 && phase_ <= 4) {
        EnterPhase(5);
    }
}

void BestElevenScreen::SetSortLayer(int32_t layer) {
    // Stored even when no object exists yet, because OnStart applies it after building.
    layer_ = layer;
    for (DrawObjectQlvBase* o : {base_, parts_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(static_cast<uint8_t>(layer));
        }
    }
    for (BestElevenPlayerSlot& s : slots_) {
        for (DrawObjectQlvBase* o : {s.instance, s.emblem}) {
            if (o != nullptr) {
                o->SetPartsSortLayer(static_cast<uint8_t>(layer));
            }
        }
    }
}

void BestElevenScreen::SetOffset(const float point[2]) {
    // Takes effect at the next Update and shifts base, parts and players together; the values from
    // Point stay unshifted.
    offset_[0] = point[0];
    offset_[1] = point[1];
}
