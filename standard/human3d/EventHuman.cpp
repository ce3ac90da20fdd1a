/*
 * Loads one event person step by step and passes later commands to its EventCharacter. Load takes
 * the work buffers and sets state 1. Each call of Step then handles one state: it requests a file,
 * polls it, binds its models and textures, builds the appearance, fetches a trophy if wanted, and
 * sets up the character. In the loaded state the same call runs the fade and the motions. The
 * descriptor chooses the body set, and the flags found with it decide whether club colours and a
 * trophy are needed. Release undoes all of this and returns to state 0, which Load requires.
 */
#include "standard/human3d/EventHuman.h"

#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/core/CHeap.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/PaletteSlots.h"

extern const uint32_t* const kEventArchiveTables[2];

namespace {

// Shared by all event people. It matters for kind 0, id 0, where it moves the body set from
// members 0 and 1 to members 2 and 3.
int32_t gToggle = 0;

// 1 adds 1, 2 and 4 add 2: the extension code of a player's master record.
int32_t ExtensionStep(int32_t player) {
    // A player without an extension record keeps code 0 and so gets step 0, the first member of
    // its group of three.
    const PlayerExtension* e = sim_player_extension(sim_player_master(player));
    int32_t code = 0;
    if (e != nullptr) {
        std::memcpy(&code, reinterpret_cast<const uint8_t*>(e) + 8, 4);
    }
    return code == 1 ? 1 : (code == 2 || code == 4 ? 2 : 0);
}

// Entry i of a pack of `size` bytes, or null when the pack or the entry is not whole.
uint8_t* Entry(void* pack, uint32_t size, uint32_t i, uint32_t* bytes) {
    *bytes = 0;
    // The pack is checked before its count is read, and the index is compared at full width before
    // GetEntrySize takes it as 16 bits. On a null return *bytes is 0, so a failed entry can be
    // passed on as an empty pack, as BindBodySet does with nested packs.
    if (pack == nullptr || !DataPack::Check(pack, size) || i >= DataPack::GetCount(pack)) {
        return nullptr;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    if (n <= 0) {
        return nullptr;
    }
    *bytes = static_cast<uint32_t>(n);
    return const_cast<uint8_t*>(DataPack::GetEntry(pack, i));
}

// The result stays null for a missing image or one in which FindObject sets nothing, so callers
// need to test just the returned pointer.
const WqObject* FindModel(uint8_t* image, uint32_t size) {
    const void* found = nullptr;
    if (image != nullptr) {
        ModelFile::FindObject(&found, image, size);
    }
    return static_cast<const WqObject*>(found);
}

// Kinds whose body set carries a skin image.
bool HasSkin(int32_t kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 11 || kind == 16;
}

// max serves as both the largest value and the bit mask, which works because 31 and 63 are all
// ones. For c = 0xF81F, shift 11 with max 31 gives 31, and shift 5 with max 63 gives 0.
int32_t Channel(uint16_t c, int32_t shift, int32_t max) {
    return (c >> shift) & max;
}

// A texture is unregistered only while the manager still maps its id to this very object, so an
// unregistered one, or an id now held by another texture, is left alone. Setting the id to -1
// makes a second call do nothing, which lets failure paths and Release both use it.
void ReleaseTextures(Texture* textures, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        Texture& t = textures[i];
        if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
            gTextureManager->Unregister(t.id);
        }
        t.id = -1;
    }
}

}  // namespace

// Files 31 and 34 have a table here. For other ids the null result makes LoadMember return without
// a request.
const void* EventArchiveHeader(int32_t fileId) {
    return fileId == 31 ? kEventArchiveTables[0]
                        : (fileId == 34 ? kEventArchiveTables[1] : nullptr);
}

// The values follow four leading words and as many further words as word 0 says. With t[0] = 36
// they would start at word 40.
const uint32_t* EventArchiveValues(int32_t fileId) {
    const auto* t = static_cast<const uint32_t*>(EventArchiveHeader(fileId));
    return t != nullptr ? t + 4 + t[0] : nullptr;
}

void EventHumanSetToggle(int32_t on) {
    gToggle = on != 0 ? 1 : 0;
}

int32_t EventHumanToggle() {
    return gToggle;
}

EventHuman::EventHuman() = default;

// Chooses the archive member of the body set from kind, id, variant and the game date, and reports
// in flags what else must be loaded. flags may be null. Combinations without a rule of their own
// mostly end at member 15.
int32_t EventHuman::BodySetMember(const EventHumanDescriptor& d, int32_t* flags) {
    const int32_t month = sim_state().date.month;
    const bool warm = month >= 2 && month <= 9;
    // Months 0 and 1 of the first year count as neither warm nor cold. Rules that test cold then
    // take the same member as in warm months, while rules that test warm take the other one: in
    // month 0 of year 0, id 0 with the toggle off gives member 0, but id 1 gives member 5.
    const bool opening = sim_state().date.year_index == 0 && (month == 0 || month == 1);
    const bool cold = !warm && !opening;
    int32_t wants = 0;
    int32_t member = 15;
    switch (d.kind) {
        case 0:
            switch (d.id) {
                case 0:
                    member = gToggle != 0 ? (cold ? 3 : 2) : (cold ? 1 : 0);
                    break;
                case 1:
                    member = warm ? 4 : 5;
                    break;
                case 2:
                    member = warm ? 6 : 7;
                    break;
                case 3:
                    member = warm ? 8 : 9;
                    break;
                case 4:
                    if (d.variant == 0) {
                        member = warm ? 10 : 11;
                    } else if (d.variant == 1) {
                        member = 12;
                        wants = kClubColours;
                    } else {
                        member = 10;
                    }
                    break;
                case 5:
                    member = cold ? 14 : 13;
                    break;
                default:
                    member = 0;
                    break;
            }
            break;
        case 1:
            // This id has a set of its own and must be tested before the general variant 0 rule,
            // which would otherwise give it a member from 15 to 17.
            if (d.variant == 0 && d.id == 14282) {
                member = 33;
            } else if (d.variant == 0) {
                // For players the id leads to the master record, and its extension code picks one
                // of three neighbouring members. Code 4 gives step 2, so variant 0 yields 17,
                // variant 9 yields 20 and variant 1 yields 23.
                member = 15 + ExtensionStep(d.id);
            } else if (d.variant == 1) {
                member = 21 + ExtensionStep(d.id);
            } else if (d.variant == 9) {
                member = 18 + ExtensionStep(d.id);
            } else if (d.variant >= 2 && d.variant <= 8) {
                // Variants 2 to 8 share one body set. The variant is used again in TrophyMember to
                // choose which trophy is held.
                member = 24;
                wants = kTrophy;
            } else {
                member = 15;
            }
            break;
        case 2:
            member = d.id == 621 ? 32 : (d.id == 622 ? 33 : 15);
            break;
        case 4:
            member = 26;
            wants = kClubColours;
            break;
        case 5:
            member = 28;
            break;
        case 6:
            member = 25;
            break;
        case 7:
            if (d.id == 1) {
                member = 27;
                wants = kClubColours;
            } else {
                member = d.id == 0 && warm ? 13 : (d.id == 0 ? 14 : 13);
            }
            break;
        case 8:
            member = 27;
            wants = kClubColours;
            break;
        case 9:
            member = 29;
            break;
        case 10:
            member = 34;
            break;
        case 12:
            member = 32;
            break;
        case 13:
            member = 33;
            break;
        case 14:
            member = 31;
            break;
        case 15:
            member = 30;
            break;
        default:
            member = 15;
            break;
    }
    if (flags != nullptr) {
        *flags = wants;
    }
    return member;
}

// Variants 2 to 8 map to members 6, 1, 0, 2, 5, 4 and 3. Variant 4 has no case because its member
// is the default 0.
int32_t EventHuman::TrophyMember(int32_t variant) {
    switch (variant) {
        case 2:
            return 6;
        case 3:
            return 1;
        case 5:
            return 2;
        case 6:
            return 5;
        case 7:
            return 4;
        case 8:
            return 3;
        default:
            return 0;
    }
}

// Averages two strips of 32 colours, each 16 bits with 5, 6 and 5 bits per channel. Both inputs
// are read after a 16-byte header, so they must hold at least 80 bytes, while out receives 64
// bytes without a header.
void EventHuman::BlendColorStrips(uint8_t* out, const uint8_t* a, const uint8_t* b) {
    for (int32_t i = 0; i < 32; ++i) {
        uint16_t ca = 0;
        uint16_t cb = 0;
        std::memcpy(&ca, a + 16 + 2 * i, 2);
        std::memcpy(&cb, b + 16 + 2 * i, 2);
        uint16_t c = 0;
        const int32_t shifts[3] = {0, 5, 11};
        const int32_t maxes[3] = {31, 63, 31};
        for (int32_t k = 0; k < 3; ++k) {
            const float m = static_cast<float>(maxes[k]);
            // Each channel is scaled to 0-1, averaged, scaled back and truncated. With 31 and 0 in
            // a 5-bit channel, f is 0.5 and f * m is 15.5, which is stored as 15.
            float f = (static_cast<float>(Channel(ca, shifts[k], maxes[k])) / m +
                       static_cast<float>(Channel(cb, shifts[k], maxes[k])) / m) *
                      0.5f;
            // The limit keeps f * m within the channel's own bits, so that it cannot spill into
            // the next channel.
            f = f > 1.0f ? 1.0f : f;
            c = static_cast<uint16_t>(c | static_cast<uint16_t>(static_cast<int32_t>(f * m))
                                              << shifts[k]);
        }
        std::memcpy(out + 2 * i, &c, 2);
    }
}

// Like the other command methods below, this records the call and forwards it at once, whatever
// state the load is in.
void EventHuman::SetPlacement(int32_t type) {
    Record(kSetPlacement, type);
    character_.SetLayout(type);
}

// In the motion commands A is the body motion and B the head motion. n is a motion slot, not an
// entry of the motion pack: slot 1 stands for body entry 0 and head entry 12, as BindBodySet fills
// them.
void EventHuman::SetMotionPair(int32_t n) {
    Record(kSetMotionPair, n);
    character_.SetMotions(n);
}

void EventHuman::SetMotionA(int32_t n) {
    Record(kSetMotionA, n);
    character_.SetBodyMotion(n);
}

void EventHuman::SetMotionB(int32_t n) {
    Record(kSetMotionB, n);
    character_.SetHeadMotion(n);
}

void EventHuman::StartMotionPair(int32_t n) {
    Record(kStartMotionPair, n);
    character_.SetMotionsNow(n);
}

void EventHuman::StartMotionA(int32_t n) {
    Record(kStartMotionA, n);
    character_.SetBodyMotionNow(n);
}

void EventHuman::StartMotionB(int32_t n) {
    Record(kStartMotionB, n);
    character_.SetHeadMotionNow(n);
}

void EventHuman::SetGesture0() {
    Record(kSetGesture0, 0);
    character_.ResetHeadTurn();
}

void EventHuman::SetGesture1() {
    Record(kSetGesture1, 1);
    character_.SetHeadTurn();
}

void EventHuman::FaceFront() {
    Record(kFaceFront, 0);
    character_.TurnBack();
}

void EventHuman::FacePartner() {
    Record(kFacePartner, 1);
    character_.TurnToward();
}

// This acts on the head motion. The character restarts it with the loop flag 1, and StopMotion
// does the same with 0.
void EventHuman::PlayMotion() {
    Record(kPlayMotion, 0);
    character_.PlayMotion();
}

void EventHuman::StopMotion() {
    Record(kStopMotion, 0);
    character_.StopMotion();
}

// Prepares a person but reads no file; that is left to Step. The call is ignored unless the state
// is 0, so a person in use must be released before it can be loaded again.
void EventHuman::Load(CHeap* heap, const EventHumanDescriptor* descriptor) {
    if (state_ != 0 || heap == nullptr || descriptor == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        buffers_[i] = heap->Alloc(kBufferSizes[i], 16);
        if (buffers_[i] == nullptr) {
            static bool logged = false;
            if (!logged) {
                std::fprintf(stderr, "event people: no room for a person's work buffers\n");
                logged = true;
            }
            // heap_ has to be set before Release, which returns the buffers already obtained
            // through it. The person ends in state 0, and Load can be tried again.
            heap_ = heap;
            Release();
            return;
        }
    }
    heap_ = heap;
    descriptor_ = *descriptor;
    state_ = 1;
    bodySet_ = -1;
    wants_ = 0;
    refused_ = 0;
}

// Keeps and prints just the first refusal of a person, until Load or Release clears the flag. It
// does not change the state; the caller decides how the load goes on.
void EventHuman::Refuse(const char* what) {
    if (refused_ == 0) {
        refused_ = 1;
        std::fprintf(stderr, "event people: %s (kind %d, id %d); the person is not drawn\n", what,
                     static_cast<int>(descriptor_.kind), static_cast<int>(descriptor_.id));
    }
}

// Starts loading an archive member into the person's heap. Without a header or a file manager
// *file is left as it was, so the caller recognises failure by a pointer that is still null. The
// data is usable once FileBase::IsLoaded reports it.
void EventHuman::LoadMember(FileBase** file, int32_t fileId, int32_t member) {
    const void* header = EventArchiveHeader(fileId);
    if (header == nullptr || gFileManager == nullptr) {
        return;
    }
    HeapScope scope(heap_);
    *file = FileLoadArchiveMember(nullptr, fileId, header, static_cast<uint16_t>(member),
                                  EventArchiveValues(fileId), nullptr, heap_, kFileFlags);
}

// Unpacks nested packs: entry 0 of the set is the body pack, with the model, the body image and,
// for kinds with skin, the skin image; entry 1 is the motion pack. On failure it returns false and
// leaves textures already registered for Release to undo.
bool EventHuman::BindBodySet() {
    void* set = bodyFile_->GetData();
    const auto setSize = static_cast<uint32_t>(bodyFile_->GetSize());
    uint32_t bodyBytes = 0;
    uint32_t motionBytes = 0;
    uint8_t* body = Entry(set, setSize, 0, &bodyBytes);
    uint8_t* motions = Entry(set, setSize, 1, &motionBytes);
    const bool skin = HasSkin(descriptor_.kind);
    uint32_t sizes[3] = {};
    uint8_t* parts[3] = {};
    // A set without skin is read for two parts only, so its third size and pointer stay zero and
    // are not required below.
    for (uint32_t i = 0; i < (skin ? 3u : 2u); ++i) {
        parts[i] = Entry(body, bodyBytes, i, &sizes[i]);
    }
    bodyModel_ = FindModel(parts[0], sizes[0]);
    if (bodyModel_ == nullptr || parts[1] == nullptr || (skin && parts[2] == nullptr) ||
        motions == nullptr || gTextureManager == nullptr) {
        Refuse("the body set holds no body model, images and motions");
        return false;
    }
    HeapScope scope(heap_);
    const uint32_t textures = skin ? 2 : 1;
    for (uint32_t i = 0; i < textures; ++i) {
        if (gTextureManager->Register(&bodyTextures_[i], parts[1 + i], sizes[1 + i], 4, 1, 0, 0) <
            0) {
            Refuse("a body image is not one");
            return false;
        }
    }
    bodyTable_ = gTextureManager->CreateTextureTable(textures);
    if (bodyTable_ == nullptr) {
        Refuse("no room for the body's texture table");
        return false;
    }
    for (uint32_t i = 0; i < textures; ++i) {
        // The table is filled by texture id, so this has to follow the registration above. Index 0
        // is the body image and index 1 the skin, and later palette bindings rely on that order.
        gTextureManager->CopyTextureObject(bodyTable_, i, bodyTextures_[i].id);
    }
    // This is the starting skin palette. Step may replace it once the person's shade is known.
    if (skin && gPaletteSlots != nullptr) {
        gPaletteSlots->BindSmall(TextureTableTexture(bodyTable_, 1), kSkinSlot);
    }
    // Club colours replace the palette of texture 0. If the colour file could not be requested,
    // the body keeps the palette of its own image.
    if (!skin && (wants_ & kClubColours) != 0 && colourFile_ != nullptr) {
        BuildClothing(static_cast<uint8_t*>(colourFile_->GetData()),
                      static_cast<uint32_t>(colourFile_->GetSize()));
    }
    // Head motions of slots 0-4 and body motions of slots 0-4 by motion pack entry.
    constexpr uint32_t kHeadEntries[5] = {10, 12, 13, 11, 14};
    // Read by column with the head list: slot 0 takes head entry 10 and body entry 2, slot 3 takes
    // head entry 11 and body entry 3. A motion that is absent leaves its slot null without
    // refusing the person.
    constexpr uint32_t kBodyEntries[5] = {2, 0, 1, 3, 4};
    for (int32_t i = 0; i < EventMotionSlots::kSlots; ++i) {
        for (const auto& [entry, slot] : {std::pair{kHeadEntries[i], &motions_.head[i]},
                                          std::pair{kBodyEntries[i], &motions_.body[i]}}) {
            uint32_t n = 0;
            uint8_t* image = Entry(motions, motionBytes, entry, &n);
            const void* found = nullptr;
            if (image != nullptr) {
                ModelFile::FindMotion(&found, image, n);
            }
            *slot = static_cast<const WqMotion*>(found);
        }
    }
    return true;
}

// Builds a 256-colour palette in clothing_ from a base palette and two colour strips, then binds
// it to the body image. Any failure returns before the binding, and BindBodySet still succeeds.
void EventHuman::BuildClothing(const uint8_t* colours, uint32_t size) {
    const int32_t kind = descriptor_.kind;
    // The base palettes follow the strips in the same pack: 84 for kind 0, 85 for kind 4 and 86
    // for the other kinds that want club colours.
    const uint32_t base = kind == 0 ? 84 : (kind == 4 ? 85 : 86);
    uint32_t baseBytes = 0;
    const uint8_t* palette = Entry(const_cast<uint8_t*>(colours), size, base, &baseBytes);
    // Limiting the copy to the size of clothing_ prevents an overrun. The test below then requires
    // at least 528 bytes, the 16-byte header and 256 colours of two bytes.
    const uint32_t copied = baseBytes < sizeof clothing_ ? baseBytes : sizeof clothing_;
    if (palette == nullptr || !PaletteSlots::IsPaletteEntry(palette, copied) || palette[4] == 3 ||
        copied < 16 + 2 * 256) {
        Refuse("the club-colour set holds no 256-colour base palette");
        return;
    }
    std::memcpy(clothing_, palette, copied);
    // The kinds 7 and 8 dress as the own club until the season names their club.
    const auto* appearance = reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(226));
    int32_t c[2] = {0, 0};
    if (appearance != nullptr) {
        c[0] = appearance->kits[0].outfield.shirtColours[0];
        c[1] = appearance->kits[0].outfield.shirtColours[1];
    }
    // The strips overwrite palette colours 8-39 and 72-103. Counting the header, they begin at
    // bytes 32 and 160 of clothing_.
    constexpr uint32_t kFirst[2] = {8, 72};
    for (int32_t k = 0; k < 2; ++k) {
        // Strips are entries 0 to 83, so a colour outside that range falls back to 0 and cannot
        // reach the base palettes behind them.
        const auto n = static_cast<uint32_t>(c[k] < 0 || c[k] > 83 ? 0 : c[k]);
        uint32_t stripBytes = 0;
        const uint8_t* strip = Entry(const_cast<uint8_t*>(colours), size, n, &stripBytes);
        if (strip == nullptr || stripBytes < 16 + 64) {
            Refuse("a club-colour strip is not whole");
            return;
        }
        BlendColorStrips(clothing_ + 16 + 2 * kFirst[k], strip, strip);
    }
    clothingBuilt_ = 1;
    if (gPaletteSlots != nullptr) {
        gPaletteSlots->SetLargeRange(kClothingSlot, clothing_, 0, 256);
        gPaletteSlots->BindLarge(TextureTableTexture(bodyTable_, 0), kClothingSlot);
    }
}

// Entry 0 of the trophy pack is the model and entries 1 to 4 are its images. All four images are
// required. Step goes on to the setup whatever the result.
bool EventHuman::BindTrophy() {
    void* pack = trophyFile_->GetData();
    const auto size = static_cast<uint32_t>(trophyFile_->GetSize());
    uint32_t bytes[5] = {};
    uint8_t* entries[5] = {};
    for (uint32_t i = 0; i < 5; ++i) {
        entries[i] = Entry(pack, size, i, &bytes[i]);
    }
    trophyModel_ = FindModel(entries[0], bytes[0]);
    if (trophyModel_ == nullptr || gTextureManager == nullptr) {
        Refuse("the trophy holds no model");
        return false;
    }
    HeapScope scope(heap_);
    for (uint32_t i = 0; i < 4; ++i) {
        if (entries[1 + i] == nullptr ||
            gTextureManager->Register(&trophyTextures_[i], entries[1 + i], bytes[1 + i], 4, 1, 0,
                                      0) < 0) {
            Refuse("a trophy image is not one");
            // Clearing the model as well as the textures matters, because SetUpCharacter switches
            // the trophy on whenever trophyModel_ is set.
            ReleaseTextures(trophyTextures_, 4);
            trophyModel_ = nullptr;
            return false;
        }
    }
    if (trophyTable_ == nullptr) {
        trophyTable_ = gTextureManager->CreateTextureTable(4);
    }
    if (trophyTable_ == nullptr) {
        ReleaseTextures(trophyTextures_, 4);
        trophyModel_ = nullptr;
        return false;
    }
    for (uint32_t i = 0; i < 4; ++i) {
        gTextureManager->CopyTextureObject(trophyTable_, i, trophyTextures_[i].id);
    }
    return true;
}

// Gathers the appearance, body, motions and trophy into one description. The optional head variant
// and trophy are switched on by the presence of their models.
void EventHuman::SetUpCharacter() {
    EventCharacterDescription d;
    d.hair = static_cast<const WqObject*>(person_.HairModel());
    d.hairTextures = person_.HairTextures();
    d.face = static_cast<const WqObject*>(person_.FaceModel());
    d.faceTextures = person_.FaceTextures();
    d.headVariant = static_cast<const WqObject*>(person_.HeadVariantModel());
    d.headVariantTextures = person_.HeadVariantTextures();
    d.headVariantOn = d.headVariant != nullptr ? 1 : 0;
    d.body = bodyModel_;
    d.bodyTextures = bodyTable_;
    d.motions = motions_;
    d.trophy = trophyModel_;
    d.trophyTextures = trophyTable_;
    d.trophyOn = trophyModel_ != nullptr ? 1 : 0;
    // Setup returns false for a body with no nodes or more than 64. After a success the current
    // layout is set once more, so that it applies to the newly built character.
    if (character_.Setup(d)) {
        character_.SetHeadWidth(person_.HeadWidth());
        character_.SetLayout(character_.Layout());
    }
}

// Does one state per call, so loading is spread over many calls and a wait simply leaves the state
// unchanged for the next one.
void EventHuman::Step() {
    switch (state_) {
        case 1:
            if (bodyFile_ != nullptr) {
                break;
            }
            bodySet_ = BodySetMember(descriptor_, &wants_);
            LoadMember(&bodyFile_, kBodySetFile, bodySet_);
            if ((wants_ & kClubColours) != 0) {
                LoadMember(&colourFile_, kBodySetFile, kClubColourMember);
            }
            if (bodyFile_ == nullptr) {
                Refuse("the body sets cannot be read");
                // Going straight to the loaded state ends the attempt; the file is not requested
                // again until the person is released and loaded anew.
                state_ = kLoaded;
                break;
            }
            state_ = 2;
            break;
        case 2:
            // A colour file that was never obtained is not waited for, since otherwise the person
            // would stay in this state.
            if (!FileBase::IsLoaded(bodyFile_) ||
                ((wants_ & kClubColours) != 0 && colourFile_ != nullptr &&
                 !FileBase::IsLoaded(colourFile_))) {
                break;
            }
            state_ = BindBodySet() ? 3 : kLoaded;
            break;
        case 3: {
            PersonAppearanceRequest r;
            r.kind = descriptor_.kind;
            r.id = descriptor_.id;
            // The three buffers from Load are lent to the appearance loader. value0 and value1
            // carry the sizes of the second and third.
            r.inflateDest = buffers_[0];
            r.fileBuffer = buffers_[1];
            r.headVariantBuffer = buffers_[2];
            r.inflateSize = static_cast<int32_t>(kBufferSizes[0]);
            r.value0 = static_cast<int32_t>(kBufferSizes[1]);
            r.value1 = static_cast<int32_t>(kBufferSizes[2]);
            HeapScope scope(heap_);
            person_.SetSecondQueue(1);
            person_.Request(r);
            state_ = 4;
            break;
        }
        case 4: {
            if (person_.Build() != 1) {
                break;
            }
            const int32_t k = descriptor_.kind;
            const int32_t id = descriptor_.id;
            // Kinds with a skin image take the palette of the person's own shade. The excluded ids
            // use body sets 32 and 33 and keep the palette bound in BindBodySet.
            const bool toned = k == 3 || k == 11 || k == 16 ||
                               (k == 1 && !(id == 14282 && descriptor_.variant == 0)) ||
                               (k == 2 && id != 621 && id != 622);
            if (toned && gPaletteSlots != nullptr && bodyTable_ != nullptr &&
                bodyTable_->count > 1) {
                const int32_t shade = person_.ShadeIndex();
                // Shades 0 to 7 use palette slots 4 to 11, so shade 3 binds slot 7. A shade
                // outside that range uses slot 6.
                gPaletteSlots->BindSmall(TextureTableTexture(bodyTable_, 1),
                                         shade >= 0 && shade <= 7 ? 4 + shade : 6);
            }
            state_ = (wants_ & kTrophy) != 0 ? 5 : 7;
            break;
        }
        case 5:
            trophyMember_ = TrophyMember(descriptor_.variant);
            LoadMember(&trophyFile_, kTrophyFile, trophyMember_);
            // If the trophy cannot be requested, the person is set up without it.
            state_ = trophyFile_ != nullptr ? 6 : 7;
            break;
        case 6:
            if (!FileBase::IsLoaded(trophyFile_)) {
                break;
            }
            BindTrophy();
            state_ = 7;
            break;
        case 7:
            SetUpCharacter();
            state_ = kLoaded;
            break;
        case kLoaded:
            if (fadeMode_ == 1) {
                // The fade moves by 0.2 per call, about five calls from end to end, and only in
                // this state. A fade in that was asked for during loading therefore waits at 0
                // until the character is ready.
                alpha_ += fadeIn_ ? 0.2f : -0.2f;
                if (fadeIn_ ? alpha_ >= 1.0f : alpha_ <= 0.0f) {
                    fadeMode_ = 0;
                }
                character_.SetAlpha(alpha_);
            }
            character_.Update();
            break;
        default:
            break;
    }
}

void EventHuman::Draw() {
    // Faded out (or not yet faded in), the person is wholly transparent: nothing of it shows.
    if (state_ == kLoaded && alpha_ > 0.0f) {
        character_.Draw();
        // Counts the draws handed to the character, including those it drops because the body is
        // out of view.
        ++draws_;
    }
}

// Undoes a load at any stage, including the partial one in Load. The character is released first,
// since it was set up with the models and tables freed below; the files that hold them go after
// the body textures and table.
void EventHuman::Release() {
    character_.Release();
    ReleaseTextures(bodyTextures_, 2);
    if (bodyTable_ != nullptr && gTextureManager != nullptr) {
        TextureWaitGe();
        HeapScope scope(heap_);
        gTextureManager->DestroyTextureTable(bodyTable_);
        bodyTable_ = nullptr;
    }
    for (FileBase** f : {&bodyFile_, &colourFile_, &trophyFile_}) {
        FileRelease(*f);
        *f = nullptr;
    }
    for (void*& b : buffers_) {
        if (b != nullptr && heap_ != nullptr) {
            heap_->Free(b);
        }
        b = nullptr;
    }
    person_.Release();
    ReleaseTextures(trophyTextures_, 4);
    if (trophyTable_ != nullptr && gTextureManager != nullptr) {
        HeapScope scope(heap_);
        gTextureManager->DestroyTextureTable(trophyTable_);
        trophyTable_ = nullptr;
    }
    bodyModel_ = nullptr;
    trophyModel_ = nullptr;
    motions_ = EventMotionSlots{};
    state_ = 0;
    fadeMode_ = 0;
    alpha_ = 1.0f;
    fadeIn_ = true;
    commands_.clear();
    descriptor_ = EventHumanDescriptor{};
    bodySet_ = -1;
    wants_ = 0;
    trophyMember_ = -1;
    clothingBuilt_ = 0;
    refused_ = 0;
}

// Mode 1 starts a fade from fully transparent, and Draw skips the person while alpha_ is 0. Any
// other mode stops a running fade and leaves the alpha where it is.
void EventHuman::FadeIn(int32_t mode) {
    Record(kFadeIn, mode);
    fadeMode_ = mode;
    if (mode == 1) {
        alpha_ = 0.0f;
        fadeIn_ = true;
        character_.SetAlpha(0.0f);
    }
}

// Mode 1 jumps to full opacity before fading, even if a fade in was still under way. When alpha_
// reaches 0 or less, Draw skips the person, but Step keeps its motions running.
void EventHuman::FadeOut(int32_t mode) {
    Record(kFadeOut, mode);
    fadeMode_ = mode;
    if (mode == 1) {
        alpha_ = 1.0f;
        fadeIn_ = false;
        character_.SetAlpha(1.0f);
    }
}
