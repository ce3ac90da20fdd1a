/*
 * Fills a list control with one entry a club, each showing an emblem texture loaded from the
 * archive that AcquireResources requested. OnStart builds texture, texture binding and entry club
 * by club and counts the finished ones in made_. ReleaseResources and EmblemTextureId go by that
 * count.
 */
#include "standard/menu/system/ClubEmblemListScreen.h"

#include <new>

#include "standard/app/TaskBase.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvTextureSet.h"

namespace {

constexpr int32_t kEmblemSlot = 3;
constexpr int32_t kEmblemFormItem = 2;
constexpr int32_t kEmblemPart = 47;

}  // namespace

void ClubEmblemListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    // The null test keeps a repeated call from acquiring the archive twice.
    if (owner != nullptr && emblems_ == nullptr) {
        emblems_ = owner->AcquireFileResource(kEmblemFile, heap, 0);
        if (emblems_ != nullptr) {
            HeapScope scope(heap);
            AddResourceWait(emblems_);
        }
    }
}

int32_t ClubEmblemListScreen::EmblemTextureId(int32_t i) const {
    return textures_ != nullptr && i >= 0 && i < made_ ? textures_[i].GetTextureId() : -1;
}

void ClubEmblemListScreen::ReleaseResources() {
    // Users go before what they use: entries hold the singles as sub-parts, and the singles are
    // bound to the textures' ids.
    for (int32_t i = 0; i < made_; ++i) {
        entries_[i].Release();
    }
    control.Release();
    {
        HeapScope scope(heap);
        for (QlvSingleTexture*& single : singles_) {
            delete single;
            single = nullptr;
        }
        // The textures were built by placement new in one raw block, so each finished one is
        // destroyed by hand before the block is freed; delete[] must not be used on it.
        for (int32_t i = 0; textures_ != nullptr && i < made_; ++i) {
            textures_[i].~TeamEmblemTextureM();
        }
        MemFree(textures_);
        textures_ = nullptr;
    }
    // With the count at 0, the destructor's second pass touches no entry.
    made_ = 0;
    if (emblems_ != nullptr && owner != nullptr) {
        owner->ReleaseResource(emblems_);
    }
    emblems_ = nullptr;
    pack_.Release(*this);
}

void ClubEmblemListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "team_layout", heap);
    pack_.Open(1, "team_parts", heap);
    pack_.Open(2, "cursor", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kEmblemSlot, "team_emblem_form", heap, ScreenLayoutPack::kCommonPack);
    // Limits the count to what the fixed arrays entries_ and singles_ can hold: -1 becomes 0, and
    // kSlots + 5 becomes kSlots.
    const int32_t n = clubs_.count < 0                         ? 0
                      : clubs_.count > TeamSelectClubs::kSlots ? TeamSelectClubs::kSlots
                                                               : clubs_.count;
    control.Create(pack_.Item(1, 6), pack_.Set(1), Input(), ListControl::kFlagNoCancel,
                   TeamSelectClubs::kSlots, TeamSelectClubs::kSlots, 10, TeamSelectClubs::kSlots,
                   heap);
    control.CreateFrameLayout(pack_.Item(0, 0), pack_.Set(0), 2);
    // Every slot gets its row, even when there are fewer clubs; only the first n rows receive an
    // entry below.
    for (int32_t i = 0; i < TeamSelectClubs::kSlots; ++i) {
        control.AddRow(8 + i, 0, 0);
    }
    if (n > 0) {
        textures_ = static_cast<TeamEmblemTextureM*>(
            MemAllocAligned(sizeof(TeamEmblemTextureM) * static_cast<size_t>(n), 16));
    }
    const void* archive = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        // The order matters: the texture is built and loaded before its id is bound, and the
        // single must exist before the entry takes it as a sub-part.
        new (&textures_[i]) TeamEmblemTextureM;
        textures_[i].LoadClubEmblemFromPack(clubs_.ids[i], archive);
        singles_[i] = new QlvSingleTexture;
        singles_[i]->Bind(textures_[i].GetTextureId(), heap);
        entries_[i].Create(pack_.Item(1, 45), pack_.Set(1), heap);
        entries_[i].AllocSubParts(1);
        entries_[i].AddSubPart(kEmblemPart, pack_.Item(kEmblemSlot, kEmblemFormItem), singles_[i]);
        if (const uint8_t* cursor = pack_.ItemByName(2, "Jteam_select_cursor")) {
            entries_[i].SetCursorLayout(48, cursor, pack_.Set(2));
        }
        control.AttachRowPart(&entries_[i], 0);
        // Raised last, so an entry counts only once it is complete.
        made_ = i + 1;
    }
}
