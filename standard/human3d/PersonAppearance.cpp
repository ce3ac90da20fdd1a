/*
 * Turns a person's kind and id into archive members, loads them, and builds the face, the hair and
 * an optional head variant. Request chooses the members and starts the loads, Build is then called
 * until it returns 1, and Release undoes both so that the object can take another request. For
 * kind 1, editPath_ and faceImagePath_ carry the choice made in RequestPlayer over to Build. The
 * models are found inside the loaded or inflated images, so those buffers must stay intact while
 * the head is in use.
 */
#include "standard/human3d/PersonAppearance.h"

#include <cstdio>
#include <cstring>

#include "platform/sdk/Deflate.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqTexture.h"

extern const uint32_t* const kAppearanceArchiveTables[13];

namespace {

// Same order as kAppearanceArchiveTables: Table uses the position of an id here as the index
// there, so id 39 at position 8 selects table 8. Reordering one list alone would give archives the
// wrong directories.
constexpr int32_t kArchiveIds[13] = {35, 36, 37, 40, 41, 44, 47, 52, 39, 45, 53, 54, 56};
constexpr int32_t kGeneric = 35;
constexpr int32_t kHeadVariants = 36;
constexpr int32_t kEditHeads = 37;
constexpr int32_t kKind16 = 40;
constexpr int32_t kKind2 = 41;
constexpr int32_t kPlayers = 44;
constexpr int32_t kKind3 = 47;
constexpr int32_t kKind11 = 52;
constexpr int32_t kEditHeadMembers = 127;
constexpr int32_t kPlayerMembers = 14320;
constexpr int32_t kFaceImageFirst = 55532;
constexpr int32_t kFaceImageLast = 55535;
constexpr int32_t kEditFirst = 0xfffd;
constexpr int32_t kEditLast = 0xffff;
constexpr int32_t kNoVariant = 255;
// Byte offsets in the edit player's record: face setting (16 bits), tone word, head setting
// and shade byte.
constexpr uint32_t kFaceSettingAt = 204;
constexpr uint32_t kToneAt = 208;
constexpr uint32_t kHeadSettingAt = 212;
constexpr uint32_t kShadeAt = 213;

// Players shown for the kind-2 ids 623..678.
constexpr int16_t kStaffPlayers[56] = {
    477, 22,  324, 395, 307, 160, 164, 44,  233, 355, 126, 415, 57,  386, 207, 260, 454, 96,  529,
    560, 771, 881, 889, 712, 507, 743, 618, 663, 903, 802, 594, 943, 858, 833, 690, 625, 633, 790,
    129, 228, 11,  396, 5,   466, 237, 214, 188, 240, 185, 135, 70,  306, 181, 287, 206, 375};

// Only the pointer is kept, so the table must live as long as requests may look into it. gVariants
// is shared by all PersonAppearance objects.
struct VariantTable {
    const uint8_t* table = nullptr;
    uint32_t entries = 0;
};
VariantTable gVariants[3];  // kinds 2, 3, 16

VariantTable* VariantsOf(int32_t kind) {
    switch (kind) {
        case 2:
            return &gVariants[0];
        case 3:
            return &gVariants[1];
        case 16:
            return &gVariants[2];
        default:
            return nullptr;
    }
}

// A kind without a table, an index outside it and an entry of 255 all give -1. RequestHeadVariant
// ignores negative members, so callers pass the result on unchecked.
int32_t VariantOf(int32_t kind, int32_t index) {
    const VariantTable* t = VariantsOf(kind);
    if (t == nullptr || t->table == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= t->entries) {
        return -1;
    }
    const int32_t v = t->table[index];
    return v == kNoVariant ? -1 : v;
}

int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}

// Each call site owns its flag, so a message appears once per run, with the kind and id that met
// it first; later persons with the same trouble stay silent.
void LogOnce(bool& logged, int32_t kind, int32_t id, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "person appearance: kind %d id %d: %s\n", kind, id, text);
    }
}

uint32_t SizeOf(const FileBase* file) {
    return file != nullptr && file->GetSize() > 0 ? static_cast<uint32_t>(file->GetSize()) : 0;
}

// Entry i of a checked pack and its size; none past the count.
uint8_t* Entry(const uint8_t* pack, uint32_t i, uint32_t* size) {
    if (i >= DataPack::GetCount(pack)) {
        *size = 0;
        return nullptr;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    *size = n > 0 ? static_cast<uint32_t>(n) : 0;
    return const_cast<uint8_t*>(DataPack::GetEntry(pack, i));
}

// Entry i of a pack of `size` bytes when that entry is itself a whole pack.
const uint8_t* SubPack(const uint8_t* pack, uint32_t i, uint32_t* size) {
    const uint8_t* e = Entry(pack, i, size);
    return e != nullptr && DataPack::Check(e, *size) ? e : nullptr;
}

const uint8_t* EditRecord(int32_t id) {
    return reinterpret_cast<const uint8_t*>(sim_edit_player_master(id));
}

}  // namespace

namespace {

const uint32_t* Table(int32_t fileId) {
    for (int32_t k = 0; k < 13; ++k) {
        if (kArchiveIds[k] == fileId) {
            return kAppearanceArchiveTables[k];
        }
    }
    return nullptr;
}

}  // namespace

const void* AppearanceArchiveHeader(int32_t fileId) {
    return Table(fileId);
}

const uint32_t* AppearanceArchiveValues(int32_t fileId) {
    const uint32_t* t = Table(fileId);
    // The table is a run of 32-bit words: four header words with the count in the first, one
    // offset per member, then the values. With 127 members the values start at word 131.
    return t != nullptr ? t + 4 + t[0] : nullptr;
}

uint32_t AppearanceArchiveMembers(int32_t fileId) {
    const uint32_t* t = Table(fileId);
    return t != nullptr ? t[0] : 0;
}

PersonAppearance::PersonAppearance() : heap_(MemCurrentHeap()) {}

PersonAppearance::~PersonAppearance() {
    Release();
}

int32_t PersonAppearance::RemapStaffId(int32_t id) {
    // Id 623 gives the first entry, 477, and 678 the last, 375. The table holds no 0, so 0 can
    // stand for an id that is not remapped.
    return id >= 623 && id <= 678 ? kStaffPlayers[id - 623] : 0;
}

void PersonAppearance::SetHeadVariantTable(int32_t kind, const uint8_t* table, uint32_t entries) {
    VariantTable* t = VariantsOf(kind);
    if (t != nullptr) {
        t->table = table;
        t->entries = table != nullptr ? entries : 0;
    }
}

// Passes on the heap kept from construction, not the one current at the call. The load flags are
// read here, so SetSecondQueue affects only loads started after it.
FileBase* PersonAppearance::LoadMember(FileBase* parent, int32_t fileId, int32_t member,
                                       void* buffer) {
    return FileLoadArchiveMember(parent, fileId, AppearanceArchiveHeader(fileId),
                                 static_cast<uint16_t>(member), AppearanceArchiveValues(fileId),
                                 buffer, heap_, GetLoadFlags());
}

void PersonAppearance::RequestHeadVariant(int32_t member) {
    if (member < 0) {
        return;
    }
    headVariantMember_ = member;
    // Build waits for the variant only when this is set and a file object exists, so a load that
    // gave no file does not hold up the head.
    headVariantWanted_ = 1;
    if (headVariantFile_ == nullptr) {
        headVariantFile_ = LoadMember(nullptr, kHeadVariants, member, request_.headVariantBuffer);
    }
}

FileBase* PersonAppearance::Request(const PersonAppearanceRequest& request) {
    // A request that loaded a file must be released before the next one; until then the call
    // returns null and leaves the stored request as it is.
    if (mainFile_ != nullptr || editFaceFile_ != nullptr) {
        return nullptr;
    }
    request_ = request;
    const int32_t id = request.id;
    int32_t file = kGeneric;
    int32_t member = -1;
    switch (request.kind) {
        case 0:
            member = id >= 1 && id <= 5 ? 10 + id : 10;
            break;
        case 1:
            RequestPlayer();
            return editPath_ != 0 ? editFaceFile_ : mainFile_;
        case 2:
            // Three groups share kind 2: ids 621 and 622 use generic members 7 and 8, ids 623 to
            // 678 borrow a player's member, and the rest index their own archive, clamped to
            // 0..678. Id 624 loads member 22 of the player archive.
            if (id == 621 || id == 622) {
                member = id == 621 ? 7 : 8;
            } else if (RemapStaffId(id) != 0) {
                file = kPlayers;
                member = RemapStaffId(id);
            } else {
                file = kKind2;
                member = Min(id < 0 ? 0 : id, 678);
            }
            // The variant is looked up by the staff id, not by the remapped player: id 624 uses
            // table entry 624 though its head comes from player 22.
            RequestHeadVariant(VariantOf(2, Min(id < 0 ? 0 : id, 678)));
            break;
        case 3:
            file = kKind3;
            member = Min(id < 0 ? 0 : id, 305);
            RequestHeadVariant(VariantOf(3, member));
            break;
        case 4:
            member = 1;
            break;
        case 5:
            member = 3;
            break;
        case 6:
            member = 0;
            break;
        case 7:
            member = id == 1 ? 2 : 15;
            break;
        case 8:
            member = 2;
            break;
        case 9:
            member = 4;
            break;
        case 10:
            member = 9;
            break;
        case 11:
            file = kKind11;
            member = id >= 0 && id <= 4 ? id : 0;
            break;
        case 12:
            member = 7;
            break;
        case 13:
            member = 8;
            break;
        case 14:
            member = 6;
            RequestHeadVariant(9);
            break;
        case 15:
            member = 5;
            break;
        case 16:
            file = kKind16;
            member = Min(id < 0 ? 0 : id, 237);
            RequestHeadVariant(VariantOf(16, member));
            break;
        default: {
            static bool logged = false;
            LogOnce(logged, request.kind, id, "no such kind of person; nothing is loaded");
            return nullptr;
        }
    }
    // A member past the directory (kind 11 id 4 of a four-member archive) reads the first, as
    // the file layer does.
    if (static_cast<uint32_t>(member) >= AppearanceArchiveMembers(file)) {
        member = 0;
    }
    mainFileId_ = file;
    mainMember_ = member;
    mainFile_ = LoadMember(nullptr, file, member, request.fileBuffer);
    return mainFile_;
}

// The special ids are tested before the ordinary case because that case would accept them wrongly:
// 14282 lies inside the 14320 members and would load as a normal player, and 55533 lies past them
// and would load member 0.
void PersonAppearance::RequestPlayer() {
    const int32_t id = request_.id;
    if (id >= kEditFirst && id <= kEditLast) {
        editPath_ = 1;
        const uint8_t* record = EditRecord(id);
        uint16_t setting = 0;
        uint8_t head = 0;
        if (record != nullptr) {
            std::memcpy(&setting, record + kFaceSettingAt, 2);
            head = record[kHeadSettingAt];
        }
        // A face setting from save data beyond the 127 heads takes the first.
        const int32_t member = setting < kEditHeadMembers ? setting : 0;
        if (faceFileRequested_ == 0) {
            faceFileRequested_ = 1;
            mainFileId_ = kEditHeads;
            mainMember_ = member;
            // This file supplies only the hair; Build takes the edit player's face from
            // gEditFaceManager.
            editFaceFile_ = LoadMember(nullptr, kEditHeads, member, request_.fileBuffer);
        }
        if (head != 0) {
            // Settings 1 to 9 become members 0 to 8 and 10 stays 10, so member 9, which kind 14
            // uses, is not reached from here. Larger settings give member 0, and 0 means no
            // variant.
            RequestHeadVariant(head <= 9 ? head - 1 : head == 10 ? 10 : 0);
        }
        return;
    }
    if (id >= kFaceImageFirst && id <= kFaceImageLast) {
        faceImagePath_ = 1;
        const uint8_t* source = nullptr;
        // 55535 reads sim_state(), 55533 side 1 and 55534 side 0 of the sim_vsmatch_block(). 55532
        // has no source, which leaves the caller's buffer as it was.
        if (id == 55535) {
            source = sim_state().edit_face;
        } else if (id != kFaceImageFirst && sim_vsmatch_block() != nullptr) {
            source = sim_vsmatch_block()->sides[id == 55533 ? 1 : 0].edit_face;
        }
        if (source != nullptr && request_.fileBuffer != nullptr) {
            // No file is loaded on this path: Build inflates straight from fileBuffer, which must
            // have room for all 46080 bytes.
            std::memcpy(request_.fileBuffer, source, kFaceImageBytes);
        }
        return;
    }
    if (id == 14282) {
        mainFileId_ = kGeneric;
        mainMember_ = 8;
        mainFile_ = LoadMember(nullptr, kGeneric, 8, request_.fileBuffer);
        return;
    }
    mainFileId_ = kPlayers;
    mainMember_ = id >= 0 && id < kPlayerMembers ? id : 0;
    // Members of the player archive load in place under the parent; the first member of an id
    // past the archive without a parent is an ordinary member load, which is the same here.
    mainFile_ = LoadMember(request_.parent, kPlayers, mainMember_, request_.fileBuffer);
}

// Finds the model, registers the image as a texture and copies that into entry 0 of the piece's
// table. The result is true only when the table was laid out in this call, which is not the same
// as success: a piece that already had a table gives false. A null modelImage leaves the model
// pointer alone.
bool PersonAppearance::BuildPiece(Piece& piece, const void** model, void* modelImage,
                                  uint32_t modelSize, const void* image, uint32_t imageSize,
                                  int32_t a, uint8_t* block) {
    if (modelImage != nullptr) {
        ModelFile::FindObject(model, modelImage, modelSize);
    }
    if (gTextureManager == nullptr || image == nullptr) {
        return false;
    }
    HeapScope scope(heap_);
    piece.id = gTextureManager->Register(&piece.texture, image, imageSize, a, 1, 0, 0);
    if (piece.id < 0) {
        return false;
    }
    const bool laidOut = piece.table == nullptr;
    if (laidOut) {
        // The table is laid out in the block that belongs to this object, so ReleasePiece drops
        // the pointer without freeing anything.
        piece.table = TextureManager::CreateTable(block, 1);
    }
    gTextureManager->CopyTextureObject(piece.table, 0, piece.id);
    return laidOut;
}

// Decides whether the hair gets the palette slot of tone_. Outside the edit path, persons with a
// head from the generic archive are left out, including player 14282 and staff 621 and 622, and so
// are face-image players.
bool PersonAppearance::ToneApplies() const {
    const int32_t kind = request_.kind;
    const int32_t id = request_.id;
    if (editPath_ != 0) {
        return kind != 0 && kind != 7 && kind != 12 && kind != 13;
    }
    switch (kind) {
        case 1:
            return id != 14282 && faceImagePath_ == 0;
        case 2:
            return id != 621 && id != 622;
        case 3:
        case 11:
        case 16:
            return true;
        default:
            return false;
    }
}

bool PersonAppearance::BuildFromPacks(const uint8_t* facePack, uint32_t faceSize,
                                      const uint8_t* hairPack, uint32_t hairSize) {
    (void)faceSize;
    (void)hairSize;
    uint32_t n = 0;
    uint32_t m = 0;
    if (facePack != nullptr) {
        uint8_t* model = Entry(facePack, 0, &n);
        const uint8_t* image = Entry(facePack, 1, &m);
        BuildPiece(face_, &faceModel_, model, n, image, m, 4, faceBlock_);
    }
    // With a null facePack this keeps the face the edit path has already built, because
    // face_.table still holds it.
    faceTable_ = face_.table;
    bool laidOut = false;
    if (hairPack != nullptr) {
        uint8_t* model = Entry(hairPack, 0, &n);
        const uint8_t* image = Entry(hairPack, 1, &m);
        laidOut = BuildPiece(hair_, &hairModel_, model, n, image, m, 5, hairBlock_);
    }
    hairTable_ = hair_.table;
    // The slot is bound only when the hair table is first laid out, so tone_ must be final by now;
    // Build reads it before calling this method.
    if (laidOut && ToneApplies() && gPaletteSlots != nullptr) {
        gPaletteSlots->BindLarge(TextureTableTexture(hair_.table, 0), tone_);
    }
    return true;
}

// The variant file is read as a pack without inflating: entry 0 is the model, entry 1 the texture
// image. A pack that fails its check leaves the variant empty while the rest of the head stands.
void PersonAppearance::BuildHeadVariant() {
    if (headVariantWanted_ == 0 || !FileBase::IsLoaded(headVariantFile_)) {
        return;
    }
    auto* data = static_cast<uint8_t*>(headVariantFile_->GetData());
    const uint32_t size = SizeOf(headVariantFile_);
    if (data == nullptr || !DataPack::Check(data, size)) {
        static bool logged = false;
        LogOnce(logged, request_.kind, request_.id, "the head variant is not a model pack");
        return;
    }
    uint32_t n = 0;
    uint32_t m = 0;
    uint8_t* model = Entry(data, 0, &n);
    const uint8_t* image = Entry(data, 1, &m);
    BuildPiece(headVariant_, &headVariantModel_, model, n, image, m, 4, headVariantBlock_);
    headVariantTable_ = headVariant_.table;
}

// Returns 0, with no member changed, while a needed file is still loading, and 1 once the work is
// done. It also returns 1 when data were missing or failed their checks, so callers must test the
// model and table pointers before use.
int32_t PersonAppearance::Build() {
    if (built_ != 0) {
        return 1;
    }
    const bool variantPending = headVariantWanted_ != 0 && headVariantFile_ != nullptr &&
                                !FileBase::IsLoaded(headVariantFile_);
    if (editPath_ != 0) {
        if (!FileBase::IsLoaded(editFaceFile_) || variantPending) {
            return 0;
        }
        const int32_t slot = request_.id == kEditFirst ? 1 : 0;
        const uint8_t* record = EditRecord(request_.id);
        if (record != nullptr) {
            int32_t tone = 0;
            std::memcpy(&tone, record + kToneAt, 4);
            shade_ = record[kShadeAt] <= 7 ? record[kShadeAt] : 0;
            tone_ = tone >= 0 && tone <= 13 ? tone : 0;
        }
        uint8_t* faceModel = nullptr;
        const uint8_t* faceImage = nullptr;
        if (gEditFaceManager != nullptr) {
            faceModel = gEditFaceManager->GetFaceModelCopy(slot);
            faceImage = gEditFaceManager->GetFaceTexture(slot);
        }
        if (faceModel != nullptr) {
            ModelFile::FindObject(&faceModel_, faceModel, EditFaceManager::kFaceImageBytes);
        }
        if (faceImage != nullptr) {
            // The face model was found above, so a null model image is passed to keep faceModel_.
            BuildPiece(face_, &faceModel_, nullptr, 0, faceImage,
                       EditFaceManager::GetFaceTextureSize(), 4, faceBlock_);
            faceTable_ = face_.table;
        }
        auto* hair = static_cast<uint8_t*>(editFaceFile_->GetData());
        const uint32_t size = SizeOf(editFaceFile_);
        if (hair != nullptr && DataPack::Check(hair, size)) {
            BuildFromPacks(nullptr, 0, hair, size);
        } else {
            static bool logged = false;
            LogOnce(logged, request_.kind, request_.id, "the edit head is not a model pack");
        }
    } else {
        if (faceImagePath_ == 0 && !FileBase::IsLoaded(mainFile_)) {
            return 0;
        }
        if (faceImagePath_ != 0 && faceResourceFile_ != nullptr &&
            !FileBase::IsLoaded(faceResourceFile_)) {
            return 0;
        }
        if (variantPending) {
            return 0;
        }
        const void* source = faceImagePath_ != 0
                                 ? request_.fileBuffer
                                 : (mainFile_ != nullptr ? mainFile_->GetData() : nullptr);
        const uint32_t sourceSize = faceImagePath_ != 0 ? kFaceImageBytes : SizeOf(mainFile_);
        uint32_t written = 0;
        if (inflated_ == 0 && source != nullptr && request_.inflateDest != nullptr &&
            request_.inflateSize > 0) {
            const host::InflateResult r =
                host::inflate(host::InflateFormat::Gzip, request_.inflateDest,
                              static_cast<size_t>(request_.inflateSize), source, sourceSize);
            // Set whether or not inflating worked. On failure written stays 0, which leaves both
            // packs null and leads to the message below.
            inflated_ = 1;
            written = r.ok() ? r.written : 0;
        }
        const auto* pack = static_cast<const uint8_t*>(request_.inflateDest);
        uint32_t faceSize = 0;
        uint32_t hairSize = 0;
        uint32_t shadeSize = 0;
        const uint8_t* facePack = nullptr;
        const uint8_t* hairPack = nullptr;
        if (written != 0 && DataPack::Check(pack, written)) {
            // Entry 0 is the face pack, entry 1 the hair pack and entry 2 holds two 32-bit values,
            // shade then tone. Values out of range become 0: 3 and 14 give shade 3 and tone 0.
            facePack = SubPack(pack, 0, &faceSize);
            hairPack = SubPack(pack, 1, &hairSize);
            const uint8_t* shade = Entry(pack, 2, &shadeSize);
            if (shade != nullptr && shadeSize >= 8) {
                int32_t v[2];
                std::memcpy(v, shade, 8);
                shade_ = v[0] >= 0 && v[0] <= 7 ? v[0] : 0;
                tone_ = v[1] >= 0 && v[1] <= 13 ? v[1] : 0;
            }
            uint32_t widthSize = 0;
            const uint8_t* width = facePack != nullptr ? Entry(facePack, 2, &widthSize) : nullptr;
            if (width != nullptr && widthSize >= 4) {
                // A face pack without this entry leaves the width at 1.0.
                std::memcpy(&headWidth_, width, 4);
            }
        }
        if (facePack == nullptr || hairPack == nullptr) {
            static bool logged = false;
            LogOnce(logged, request_.kind, request_.id,
                    "the appearance data do not inflate to a person pack; no head is built");
        }
        BuildFromPacks(facePack, faceSize, hairPack, hairSize);
    }
    BuildHeadVariant();
    built_ = 1;
    return 1;
}

// An id of -1 means that no texture is registered, so a piece that was never built, or is released
// twice, does not reach Unregister.
void PersonAppearance::ReleasePiece(Piece& piece) {
    if (gTextureManager != nullptr && piece.id >= 0) {
        gTextureManager->Unregister(piece.id);
    }
    piece.id = -1;
    piece.table = nullptr;
}

// Returns the object to its state before Request, except that request_, the heap and the
// second-queue choice stay. The textures are unregistered before the table blocks are zeroed. The
// destructor relies on this too.
void PersonAppearance::Release() {
    for (FileBase** f : {&faceResourceFile_, &mainFile_, &editFaceFile_, &headVariantFile_}) {
        if (*f != nullptr) {
            FileRelease(*f);
        }
        *f = nullptr;
    }
    ReleasePiece(face_);
    ReleasePiece(hair_);
    ReleasePiece(headVariant_);
    std::memset(faceBlock_, 0, sizeof(faceBlock_));
    std::memset(hairBlock_, 0, sizeof(hairBlock_));
    std::memset(headVariantBlock_, 0, sizeof(headVariantBlock_));
    faceModel_ = hairModel_ = headVariantModel_ = nullptr;
    faceTable_ = hairTable_ = headVariantTable_ = nullptr;
    built_ = inflated_ = headVariantWanted_ = 0;
    // A path flag left set would send the next person down the wrong branch of Build.
    editPath_ = faceImagePath_ = faceFileRequested_ = 0;
    mainFileId_ = mainMember_ = headVariantMember_ = -1;
    headWidth_ = 1.0f;
    shade_ = tone_ = 0;
}
