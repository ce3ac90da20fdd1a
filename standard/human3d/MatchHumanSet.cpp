/*
 * Drives the loading of everyone in a match scene and fills in the parts needed to draw one of
 * them. Setup starts the shared body model, GiveWorkBuffer supplies the shirt numbers and queues
 * the heads, and repeated Step calls carry the model and then the heads to completion. The work
 * buffer serves the model's number sheets first and is cut into head slots only after the model
 * has finished. Heads load one at a time from the front of the queue, and headMap_ and
 * refereeIndex_ record which appearance belongs to whom. FillPartSet also steps the set, so asking
 * for people keeps the loading going.
 */
#include "standard/human3d/MatchHumanSet.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanPartSet.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr int32_t kPlayerKind = 1;
constexpr int32_t kRefereeKind = 11;
// Queue keys sort from high to low: an entry without a member comes first, and the referee comes
// before any player whose id is below 1000000.
constexpr int32_t kNoMemberKey = 10000000;
constexpr int32_t kRefereeKey = 1000000;
// Offset that splits an edit player's head slot: 40960 bytes in front, leaving 38912 of the 79872
// behind it.
constexpr uint32_t kEditInflate = 40960;
constexpr int32_t kEditSecond = 10240;
constexpr int32_t kHeadFileBytes = 131072;
constexpr int32_t kSkinToneAll = 13;
constexpr int32_t kRefereeHeight = 180;

// Kinds 0-23, two choices each.
constexpr uint8_t kRefereeHeads[48] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // kinds 0-6
    0, 2, 2, 3, 3, 0, 0, 3, 3, 0, 2, 3, 3, 0, 3, 2, 2,
    1, 0, 0, 3, 2, 2, 1, 1, 0, 0, 3, 0, 3, 1, 1, 1, 1,
};

// Converts a host pointer to the 32-bit guest address stored in descriptions and part sets, with
// null becoming 0.
uint32_t Guest(const void* p) {
    return p != nullptr ? guest::toGuest(p) : 0;
}

// Copies the four bytes out, so the offset needs no alignment and no matching field type.
int32_t ReadInt(const void* record, uint32_t at) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + at, 4);
    return v;
}

}  // namespace

int32_t MatchHumanSet::RefereeHead(int32_t kind, uint32_t bit) {
    // Kinds outside the table are clamped: kind 30 counts as 23, and with bit 1 it reads entry 47,
    // the last one.
    const int32_t k = kind < 0 ? 0 : (kind > 23 ? 23 : kind);
    return kRefereeHeads[2 * k + (bit & 1)];
}

MatchHumanSet::MatchHumanSet(CHeap* heap) : heap_(heap) {
    // The push and the pop below sit under the same null test, so the heap stack stays balanced.
    if (heap_ != nullptr) {
        MemPushHeap(heap_);
    }
    for (PersonAppearance*& p : people_) {
        p = new PersonAppearance;
    }
    model_ = new HumanModel(heap_);
    if (heap_ != nullptr) {
        MemPopHeap();
    }
    // kNoHead is 255, a single byte value, so filling the bytes marks every slot as having no
    // head.
    std::memset(headMap_, kNoHead, sizeof headMap_);
    std::memset(lastHead_, kNoHead, sizeof lastHead_);
}

MatchHumanSet::~MatchHumanSet() {
    // Release works through model_ and people_, so it has to run before they are deleted.
    Release();
    delete model_;
    for (int32_t i = kPeople - 1; i >= 0; --i) {
        delete people_[i];
    }
}

void MatchHumanSet::Setup(const MatchHumanSetDescription* d) {
    if (d == nullptr) {
        return;
    }
    // The line-ups are kept as pointers and read again on later calls, so they must outlive the
    // set's use; the referee kind is copied here.
    lineup_[0] = d->lineup[0];
    lineup_[1] = d->lineup[1];
    refereeKind_ = d->refereeKind != nullptr ? *d->refereeKind : 0;
    noReferee_ = d->noReferee != 0 ? 1 : 0;
    HumanDescription h = {};
    for (int32_t s = 0; s < 2; ++s) {
        h.appearance[s] = Guest(d->appearance[s]);
        h.club[s] = lineup_[s] != nullptr ? lineup_[s]->club : 0;
        h.outfieldWanted[s] = 1;
        h.keeperWanted[s] = 1;
    }
    h.refereeWanted = noReferee_ != 0 ? 0 : 1;
    // The numbers arrive through GiveWorkBuffer, and Step holds in state 2 until they do.
    h.numbersLater = 1;
    h.useKitChoice = 1;
    model_->Setup(&h);
    state_ = 1;
}

const SquadMember* MatchHumanSet::Member(int32_t side, int32_t slot) const {
    if (side < 0 || side > 1 || lineup_[side] == nullptr || lineup_[side]->squad == nullptr) {
        return nullptr;
    }
    // An out-of-range slot is clamped to 0-17 while an out-of-range side gives null; a member
    // index of -1 also gives null.
    const int32_t s = slot < 0 ? 0 : (slot > kSlots - 1 ? kSlots - 1 : slot);
    const int32_t m = lineup_[side]->member[s];
    return m >= 0 && m < kSimSquadSlots ? &lineup_[side]->squad->members[m] : nullptr;
}

void MatchHumanSet::GiveWorkBuffer(uint8_t* buffer) {
    // Only the first buffer counts; a second call changes nothing.
    if (numbersGiven_ != 0 || buffer == nullptr) {
        return;
    }
    work_ = buffer;
    workCopy_ = buffer;
    // Bytes 0-35 hold the shirt numbers, 18 per side, so side 1 slot 4 is byte 22; the last four
    // bytes carry the buffer's guest address.
    uint8_t numbers[40] = {};
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            const SquadMember* m = Member(side, slot);
            numbers[18 * side + slot] = m != nullptr ? m->shirt_number : 1;
        }
    }
    const uint32_t at = guest::toGuest(buffer);
    std::memcpy(numbers + 36, &at, 4);
    model_->SetShirtNumbers(numbers);
    for (int32_t side = 0; side < 2; ++side) {
        // Only the eleven starters get heads. With the referee that makes 23 entries at most,
        // exactly what the queue holds.
        for (int32_t slot = 0; slot < 11; ++slot) {
            const SquadMember* m = Member(side, slot);
            if (m != nullptr && m->player_id != 0 && m->match_state != 0) {
                Queue(side, slot);
            }
        }
    }
    if (noReferee_ == 0) {
        Queue(kReferee, 0);
    }
    SortQueue();
    numbersGiven_ = 1;
}

void MatchHumanSet::Queue(int32_t side, int32_t slot) {
    if (queueCount_ >= kPeople) {
        return;  // a 24th entry is dropped
    }
    queue_[queueCount_++] = {side, slot};
}

int32_t MatchHumanSet::Key(const Entry& e) const {
    if (e.side == kReferee) {
        return kRefereeKey;
    }
    const SquadMember* m = Member(e.side, e.slot);
    return m != nullptr ? m->player_id : kNoMemberKey;
}

void MatchHumanSet::SortQueue() {
    // While a head is loading, entry 0 is that head and must stay in front, because finishing or
    // cancelling the load removes entry 0.
    const int32_t first = loading_ != 0 ? 1 : 0;
    if (queueCount_ - first < 2) {
        return;
    }
    for (int32_t i = first; i < queueCount_; ++i) {
        for (int32_t j = i + 1; j < queueCount_; ++j) {
            // Swaps only on a strictly greater key, giving descending order.
            if (Key(queue_[j]) > Key(queue_[i])) {
                const Entry t = queue_[i];
                queue_[i] = queue_[j];
                queue_[j] = t;
            }
        }
    }
}

void MatchHumanSet::RemoveEntry(int32_t at) {
    if (at < 0 || at >= queueCount_) {
        return;
    }
    // Later entries move down by one, so their order is kept.
    for (int32_t i = at; i + 1 < queueCount_; ++i) {
        queue_[i] = queue_[i + 1];
    }
    --queueCount_;
}

void MatchHumanSet::ReturnFileBuffer() {
    // Gives the shared buffer back only if it is held, so every path that ends a load can call
    // this.
    if (fileBuffer_ != nullptr) {
        GetMemoryManager().ReturnFileLoadBuffer(fileBuffer_);
        fileBuffer_ = nullptr;
    }
}

int32_t MatchHumanSet::Step() {
    switch (state_) {
        case 1:
            model_->StepLoad();
            if (model_->State() > 10) {
                state_ = 2;
            }
            break;
        case 2:
            model_->StepLoad();
            if (numbersGiven_ != 0) {
                state_ = 3;
            }
            break;
        case 3:
            // workCopy_ stays set while the model may still be using the number buffer, and the
            // release is tried on each step until the model agrees.
            if (workCopy_ != nullptr && model_->ReleaseNumberBuffer() != 0) {
                workCopy_ = nullptr;
            }
            // The heads take the work buffer only once the model is done with its sheets.
            if (model_->StepLoad() != 0) {
                for (int32_t i = 0; i < kPeople; ++i) {
                    // Slots lie back to back: slot 2 starts 159744 bytes into the work buffer, and
                    // all 23 take 1837056 bytes.
                    headSlots_[i] = work_ + static_cast<uint32_t>(i) * kHeadSlotBytes;
                }
                state_ = 4;
            }
            break;
        case 4:
            // The player archive's members are read through the program's directory of it;
            // no archive object needs to stay open.
            archiveOpen_ = true;
            state_ = 5;
            break;
        case 5:
            if (LoadHeads() != 0) {
                state_ = 6;
            }
            break;
        case 6:
            // State 6 keeps serving the queue, so a head queued by a substitution is loaded too,
            // and Step answers 0 again until it is in.
            LoadHeads();
            break;
        default:
            break;
    }
    return state_ >= 5 && queueCount_ == 0 && loading_ == 0 ? 1 : 0;
}

int32_t MatchHumanSet::LoadHeads() {
    if (queueCount_ == 0) {
        ReturnFileBuffer();
        return 1;
    }
    if (loading_ != 0) {
        // A finished head leaves the queue and frees the file buffer; the next one starts on a
        // later call, giving other owners a chance at the buffer.
        if (people_[loadingIndex_]->Build() == 1) {
            loading_ = 0;
            loadingIndex_ = -1;
            RemoveEntry(0);
            ReturnFileBuffer();
        }
        return 0;
    }
    // The shared buffer first: while another owner holds it, wait.
    if (fileBuffer_ == nullptr) {
        fileBuffer_ = GetMemoryManager().TakeFileLoadBuffer();
        if (fileBuffer_ == nullptr) {
            return 0;
        }
    }
    int32_t index = 0;
    // Finds the lowest appearance that neither the referee nor any slot holds. The mark 255 never
    // equals an index from 0 to 22, so empty slots do not count.
    for (int32_t i = 0; i < kPeople; ++i) {
        bool used = i == refereeIndex_;
        for (int32_t s = 0; s < 2 && !used; ++s) {
            for (int32_t k = 0; k < kSlots && !used; ++k) {
                used = headMap_[s][k] == i;
            }
        }
        if (!used) {
            index = i;
            break;
        }
    }
    const Entry e = queue_[0];
    int32_t kind = kPlayerKind;
    int32_t id = 0;
    if (e.side == kReferee) {
        kind = kRefereeKind;
        refereeIndex_ = static_cast<uint8_t>(index);
        id = RefereeHead(refereeKind_, RandomStreams::Next(4));
    } else {
        // The appearance is claimed as soon as its load begins; HeadOf checks that it is built
        // before showing it.
        headMap_[e.side][e.slot] = static_cast<uint8_t>(index);
        const SquadMember* m = Member(e.side, e.slot);
        id = m != nullptr ? m->player_id : 0;
    }
    uint8_t* slot = headSlots_[index];
    PersonAppearanceRequest r;
    r.kind = kind;
    r.id = id;
    r.inflateDest = slot;
    // An edit player's request is given no file buffer and uses both parts of its slot; other
    // heads use the file buffer and the whole slot as destination.
    if (kind == kPlayerKind && sim_is_edit_player_id(id)) {
        r.headVariantBuffer = slot + kEditInflate;
        r.inflateSize = static_cast<int32_t>(kEditInflate);
        r.value1 = kEditSecond;
    } else {
        r.fileBuffer = fileBuffer_;
        r.inflateSize = static_cast<int32_t>(kHeadSlotBytes);
        r.value0 = kHeadFileBytes;
    }
    people_[index]->Request(r);
    loading_ = 1;
    loadingIndex_ = index;
    return 0;
}

int32_t MatchHumanSet::ReleaseHead(int32_t side, int32_t slot) {
    if (side < 0 || side > 1) {
        return 0;
    }
    const int32_t s = slot < 0 ? 0 : (slot > kSlots - 1 ? kSlots - 1 : slot);
    const uint8_t index = headMap_[side][s];
    // A head still loading is released before the file buffer goes back, since its request may
    // have been given that buffer.
    if (loading_ != 0 && index == loadingIndex_) {
        people_[index]->Release();
        loading_ = 0;
        loadingIndex_ = -1;
        RemoveEntry(0);
        ReturnFileBuffer();
        lastHead_[side][s] = index;
        headMap_[side][s] = kNoHead;
        return 1;
    }
    // No appearance was claimed yet, so the person is at most waiting in the queue; 0 means there
    // was nothing to drop.
    if (index == kNoHead) {
        for (int32_t i = 0; i < queueCount_; ++i) {
            if (queue_[i].side == side && queue_[i].slot == s) {
                RemoveEntry(i);
                return 1;
            }
        }
        return 0;
    }
    people_[index]->Release();
    lastHead_[side][s] = index;
    headMap_[side][s] = kNoHead;
    return 1;
}

int32_t MatchHumanSet::Replace(int32_t side, int32_t slot, int32_t oldSlot) {
    if (ReleaseHead(side, oldSlot) == 0) {
        return 0;
    }
    // The newcomer joins the end of the queue, and Resort puts it in key order. If the old slot
    // had nothing to release, nothing is queued.
    Queue(side, slot < 0 ? 0 : (slot > kSlots - 1 ? kSlots - 1 : slot));
    return 1;
}

int32_t MatchHumanSet::HeadOf(int32_t side, int32_t slot) const {
    int32_t index = kNoHead;
    if (side == kReferee) {
        index = refereeIndex_;
    } else if (side == 0 || side == 1) {
        index = headMap_[side][slot < 0 ? 0 : (slot > kSlots - 1 ? kSlots - 1 : slot)];
    }
    // The range test turns away kNoHead as well as -1, and a head that is still loading fails
    // IsBuilt, so its owner borrows another in the meantime.
    auto loaded = [this](int32_t i) { return i >= 0 && i < kPeople && people_[i]->IsBuilt(); };
    if (loaded(index)) {
        return index;
    }
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t k = 0; k < kSlots; ++k) {
            if (loaded(headMap_[s][k])) {
                return headMap_[s][k];
            }
        }
    }
    return loaded(refereeIndex_) ? refereeIndex_ : -1;
}

const PersonAppearance* MatchHumanSet::AppearanceOf(int32_t side, int32_t slot) const {
    if (side < 0 || side > 2) {
        return nullptr;
    }
    const int32_t i = HeadOf(side, slot);
    return i >= 0 ? people_[i] : nullptr;
}

int32_t MatchHumanSet::SkinTone(int32_t side, const SquadMember* m) const {
    // Needs a member found through Member, which also guarantees that the side's line-up is set.
    const PlayerMaster* master = sim_player_master(m->player_id);
    const int32_t tone = master != nullptr ? ReadInt(master, 44) : 0;
    const int32_t club = lineup_[side]->club;
    // Default division, own, versus and 37 to 39 clubs get one fixed value for their players,
    // except for edit players, who keep the tone from their own record.
    if (!sim_is_edit_player_id(m->player_id) &&
        (sim_is_default_division_club(club) || sim_is_own_club(club) || sim_is_versus_club(club) ||
         sim_is_club_37_to_39(club))) {
        return kSkinToneAll;
    }
    return tone;
}

int32_t MatchHumanSet::FillPartSet(int32_t side, int32_t slot, HumanPartSet* out) {
    // Runs even when the request below is turned down, so the loading still advances.
    Step();
    if (out == nullptr) {
        return 0;
    }
    const SquadMember* m = nullptr;
    if (side == 0 || side == 1) {
        m = Member(side, slot);
        if (m == nullptr) {
            return 0;
        }
    } else if (side != kReferee) {
        return 0;
    }
    const PersonAppearance* person = AppearanceOf(side, slot);
    const int32_t shade = person != nullptr ? person->ShadeIndex() : 0;
    // The set is cleared first, then the model writes its parts, and the head's words go in last.
    std::memset(out, 0, sizeof *out);
    auto* w = reinterpret_cast<uint32_t*>(out);
    if (side == kReferee) {
        model_->Update(kReferee, 0, out, 0, 0, shade, kSkinToneAll);
        out->height = kRefereeHeight;
        out->bodyType = 0;
    } else {
        const int32_t s = slot < 0 ? 0 : (slot > kSlots - 1 ? kSlots - 1 : slot);
        const int32_t index = lineup_[side]->member[s];
        // Captain and keeper are matched by squad member index, not by match slot, so they stay
        // right when slots are reassigned.
        model_->Update(side, s, out, index == lineup_[side]->captain ? 1 : 0,
                       index == lineup_[side]->keeper ? 1 : 0, shade, SkinTone(side, m));
        const PlayerMaster* master = sim_player_master(m->player_id);
        out->height = master != nullptr ? master->height_cm : 0;
        out->bodyType = master != nullptr ? ReadInt(master, 52) : 0;
    }
    if (person != nullptr) {
        // The part set is addressed as 32-bit words here, so word 3 is at byte 12 and word 97 at
        // byte 388.
        w[3] = Guest(person->FaceModel());
        w[6] = Guest(person->FaceTextures());
        w[9] = Guest(person->HairModel());
        w[10] = Guest(person->HairTextures());
        out->headWidth = person->HeadWidth();
        if (side != kReferee) {
            w[97] = Guest(person->HeadVariantModel());
            w[98] = Guest(person->HeadVariantTextures());
            w[99] = person->HeadVariantModel() != nullptr ? 1 : 0;
        }
    } else {
        // With no head loaded for anyone, the width falls back to 1 and the head words are not
        // written here.
        out->headWidth = 1.0f;
    }
    return 1;
}

void MatchHumanSet::Release() {
    // The model and people let go first, and only then does the file buffer they may be using go
    // back to its manager.
    model_->Release();
    for (PersonAppearance* p : people_) {
        p->Release();
    }
    archiveOpen_ = false;
    ReturnFileBuffer();
    if (workCopy_ != nullptr && model_->ReleaseNumberBuffer() != 0) {
        workCopy_ = nullptr;
    }
    for (uint8_t*& s : headSlots_) {
        s = nullptr;
    }
    loading_ = 0;
    loadingIndex_ = -1;
    queueCount_ = 0;
    // In state 0 Step does nothing until Setup is called; the model and appearance objects
    // themselves live on until the destructor.
    state_ = 0;
}
