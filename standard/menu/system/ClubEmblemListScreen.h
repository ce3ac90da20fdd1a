#pragma once
// ClubEmblemListScreen: up to 20 clubs of one division in 2 rows of 10 (pack 248), one entry a
// club showing its emblem from the medium emblem archive (file 19); cancel does nothing. Its
// decision is the entry index.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/system/TeamSelectClubs.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;
class QlvSingleTexture;
class TeamEmblemTextureM;

class ClubEmblemListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 248;
    ClubEmblemListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ClubEmblemListScreen() override { ReleaseResources(); }

    // The clubs, copied before the screen starts.
    void SetClubs(const TeamSelectClubs::List& list) { clubs_ = list; }
    const TeamSelectClubs::List& Clubs() const { return clubs_; }

    static constexpr int32_t kEmblemFile = 19;
    void AcquireResources() override;
    void ReleaseResources() override;
    // The texture id of entry i's emblem; -1 without one.
    int32_t EmblemTextureId(int32_t i) const;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    TeamSelectClubs::List clubs_ = {};
    ListPart entries_[TeamSelectClubs::kSlots];
    int32_t made_ = 0;
    FileBase* emblems_ = nullptr;
    // The emblem textures (game memory: the GE reads them) and their single-texture sets.
    TeamEmblemTextureM* textures_ = nullptr;
    QlvSingleTexture* singles_[TeamSelectClubs::kSlots] = {};
};
