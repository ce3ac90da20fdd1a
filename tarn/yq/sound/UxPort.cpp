/*
 * Turns cue requests into synthesizer notes or sequence playback and follows each until it ends.
 * Start fills a free slot and links it into the active list, where FindPlayer, Stop and GetStatus
 * reach it by serial. Update, called repeatedly, pushes changed volumes and retires finished
 * players. Stop leaves the slot taken until a later Update finds the player ended.
 */
#include "tarn/yq/sound/UxPort.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "tarn/yq/sound/UxBankRegistry.h"
#include "tarn/yq/sound/UxLayer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float clampPan(float p) {
    return p < -1.0f ? -1.0f : (p > 1.0f ? 1.0f : p);
}

// Guards the shifts into 32-bit voice masks: a note of -1 or 32 would make the shift undefined.
bool isVoice(int32_t note) {
    return note >= 0 && note < 32;
}

}  // namespace

UxPort::UxPort(int32_t index) : index_(index) {
    std::memcpy(tag_, "BASE", 4);
    (void)word127_;
    (void)zero_;
}

UxPort::~UxPort() {
    while (active_) {
        ActiveNode* n = active_;
        active_ = n->next;
        n->slot->inUse = 0;
        delete n;
    }
    while (banks_) {
        BankNode* n = banks_;
        banks_ = n->next;
        delete n;
    }
    activeCount_ = 0;
    std::memcpy(tag_, "DEAD", 4);
}

void UxPort::AddBank(int32_t bankId) {
    banks_ = new BankNode{banks_, bankId};
}

// Unlinks the first match only, so a bank added twice has to be removed twice.
void UxPort::RemoveBank(int32_t bankId) {
    for (BankNode** at = &banks_; *at; at = &(*at)->next) {
        if ((*at)->bankId == bankId) {
            BankNode* n = *at;
            *at = n->next;
            delete n;
            return;
        }
    }
}

bool UxPort::HasBank(int32_t bankId) const {
    for (const BankNode* n = banks_; n; n = n->next) {
        if (n->bankId == bankId)
            return true;
    }
    return false;
}

void UxPort::SetVolume(float volume) {
    volume_ = volume;
    // Only marks the change for running players, which get it in the next Update; a cue started
    // before that already uses the new value.
    volumeDirty_ = 1;
}

int32_t UxPort::NextSerial() {
    if (serial_ == -1)
        serial_ = 0;
    return ++serial_;
}

int32_t UxPort::VolumeOf(const UxPlayerSlot& slot) const {
    // A cue volume of 0.5 on a port at 1.0 gives 63.5, truncated to 63; the result is held between
    // 0 and 127.
    const int32_t v = int32_t(slot.param.volume * volume_ * 127.0f);
    return v < 0 ? 0 : (v > 127 ? 127 : v);
}

uint32_t UxPort::SequenceVoices() const {
    uint32_t mask = 0;
    if (sequenceId_ != -1) {
        for (int ch = 0; ch < SCE_SS_CHANNELS; ++ch)
            mask |= sceSsChannelGetVoiceMask(sequenceId_, ch);
    }
    return mask;
}

bool UxPort::Start(int32_t cueId, const UxCueParam& param, int32_t serial,
                   const UxBankRegistry& registry) {
    const UxBankRecord* bank = registry.Find(param.bankId);
    if (!bank)
        return false;
    UxPlayerSlot* slot = nullptr;
    for (UxPlayerSlot& s : slots_) {
        if (!s.inUse) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        uxLogError("UxPort error: Cannot sndp player create. port = %d, cue id = %d", index_,
                   cueId);
        return false;
    }
    *slot = UxPlayerSlot{};
    slot->param = param;
    const int32_t volume = VolumeOf(*slot);
    if (bank->sequenceId == -1) {
        float p = param.pan;
        if (param.panKind == 2) {
            // Converts degrees to 65536 units a turn: 90 becomes 16384, whose sine is 1, hence pan
            // 127.
            const int32_t units = int32_t(param.direction * 182.04445f);
            p = std::sin(float(units) * (2.0f * kPi / 65536.0f));
        }
        p = clampPan(p);
        // Two scales meet at the centre, 64, so that both ends fit: -1 gives 0, -0.5 gives 32 and
        // 1 gives 127.
        const int32_t pan = p < 0.0f ? int32_t((p + 1.0f) * 64.0f) : int32_t(p * 63.0f + 64.0f);
        slot->attr = SceSsNoteAttr{uint8_t(volume), uint8_t(pan), {0, 0}};
        // Builds the tag by which Stop addresses this note: port 2 with tagSerial_ 5 gives
        // 0x72000005. The 16-bit serial wraps without reaching the port bits.
        slot->tag = 0x70000000u | (uint32_t(index_) & 0xFu) << 24 | tagSerial_;
        ++tagSerial_;
        slot->note = sceSsNoteOn(bank->soundDataId, cueId, cueId, slot->tag, &slot->attr);
        slot->sequenceId = -1;
        slot->grace = 3;
    } else {
        const float p = clampPan(param.pan);
        const int32_t pan = p < 0.0f ? int32_t(p * 64.0f + 64.0f) : int32_t(p * 63.0f + 64.0f);
        sceSsSMFPlay(bank->sequenceId, volume, pan, 0, 0, -1);
        slot->note = -1;
        slot->sequenceId = bank->sequenceId;
        sequenceId_ = bank->sequenceId;
    }
    slot->inUse = 1;
    slot->cueId = cueId;
    slot->serial = serial;
    slot->levelDirty = 0;
    active_ = new ActiveNode{active_, slot};
    ++activeCount_;
    return true;
}

void UxPort::Update() {
    const uint32_t owned = SequenceVoices();
    // The cursor points at the link leading to a node, so removal needs no previous pointer; after
    // a removal it already leads to the next node.
    for (ActiveNode** at = &active_; *at;) {
        UxPlayerSlot& s = *(*at)->slot;
        bool active;
        if (s.sequenceId == -1) {
            // A voice now held by the port's sequence no longer belongs to the note, so the
            // one-shot counts as ended.
            if (isVoice(s.note) && (owned & (1u << s.note))) {
                active = false;
            } else {
                switch (sceSsNoteGetStatus(s.note)) {
                    case 1:
                        // Status 1 is tolerated for a limited number of checks: with grace 3,
                        // three pass and the fourth ends the player. Status 3 sets grace to 0, so
                        // a later status 1 ends it at once.
                        active = s.grace-- > 0;
                        break;
                    case 3:
                        s.grace = 0;
                        active = true;
                        break;
                    case 5:
                    case 7:
                        active = true;
                        break;
                    default:
                        active = false;
                }
            }
        } else {
            active = sceSsSMFGetStatus(s.sequenceId) == 1;
            if (!active)
                sequenceId_ = -1;
        }
        if (active && (s.levelDirty || volumeDirty_)) {
            if (s.sequenceId == -1)
                sceSsNoteSetVolume(s.note, VolumeOf(s));
            else
                sceSsSMFSetVolume(s.sequenceId, VolumeOf(s));
            s.levelDirty = 0;
        }
        if (active) {
            at = &(*at)->next;
            continue;
        }
        ActiveNode* n = *at;
        *at = n->next;
        s.inUse = 0;
        // Whatever is attached has to come from new uint8_t[], as the slot owns it and frees it
        // that way; null is fine.
        delete[] static_cast<uint8_t*>(s.attached);
        s.attached = nullptr;
        delete n;
        --activeCount_;
    }
    volumeDirty_ = 0;
}

UxPlayerSlot* UxPort::FindPlayer(int32_t serial) {
    for (ActiveNode* n = active_; n; n = n->next) {
        if (n->slot->serial == serial)
            return n->slot;
    }
    return nullptr;
}

int32_t UxPort::Stop(int32_t serial, bool keepTracking) {
    UxPlayerSlot* s = FindPlayer(serial);
    if (!s)
        return kUxErrorNoSuchCue;
    if (s->sequenceId == -1) {
        sceSsNoteOffByTag(s->tag);
        if (!keepTracking)
            s->note = -1;
    } else {
        sceSsSMFStop(s->sequenceId);
        if (!keepTracking) {
            s->sequenceId = -1;
            sequenceId_ = -1;
        }
    }
    return 0;
}

int32_t UxPort::GetStatus(int32_t serial) {
    UxPlayerSlot* s = FindPlayer(serial);
    if (!s)
        return -1;
    if (s->sequenceId != -1)
        return sceSsSMFGetStatus(s->sequenceId) == 1 ? 2 : 0;
    if (isVoice(s->note) && (SequenceVoices() & (1u << s->note)))
        return 0;
    switch (sceSsNoteGetStatus(s->note)) {
        case 1:
            // Spends the same grace that Update counts down, so frequent polling shortens the time
            // a note may stay at status 1.
            return s->grace-- > 0 ? 1 : 0;
        case 3:
        case 5:
        case 7:
            return 2;
        default:
            return 0;
    }
}

int32_t UxPort::CountVoices() const {
    int32_t n = 0;
    for (const ActiveNode* a = active_; a; a = a->next) {
        if (a->slot->sequenceId == -1 && a->slot->note != -1)
            ++n;
    }
    // Sequence voices come from the mask, once for the port and not per player.
    if (sequenceId_ != -1)
        n += std::popcount(sceSsSMFGetVoiceMask(sequenceId_));
    return n;
}
