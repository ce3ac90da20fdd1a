#pragma once
// TeamSelectScreen: the list of up to 50 clubs (five rows visible) to pick a team from, each
// row with the club's emblem (file 19) and name; the decision is the row, `GetClubId` its
// club.
// Module of the screen framework; it uses the screen resource registry, the layouts of pack 199
// and of the common pack (file 155), the list control, the image-set textures and the club
// names.
#include <cstdint>

#include "standard/ui/ClubListFrame.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class QlvSingleTexture;

class TeamSelectScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 199;
    static constexpr int32_t kEmblemFile = 19;
    static constexpr int32_t kMaxClubs = 50;

    TeamSelectScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~TeamSelectScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Of the first 50 ids, those strictly between 0 and 238, in order.
    void SetClubs(const int32_t* ids, int32_t count);
    // Clears the ids, SetClubs, and rebuilds the rows while started.
    void Refresh(const int32_t* ids, int32_t count);
    // The club of the row; a row outside the list gives the first club.
    int32_t GetClubId(int32_t row) const;
    int32_t ClubCount() const { return count_; }

  private:
    void BuildRows();
    void ReleaseRows();

    FileBase* pack_ = nullptr;
    FileBase* emblems_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout cursor_;
    int32_t clubs_[kMaxClubs] = {};
    int32_t count_ = 0;
    ClubListFrame frame_;
    ListPart* rows_ = nullptr;
    TeamEmblemTextureM* textures_ = nullptr;
    QlvSingleTexture** singles_ = nullptr;
    int32_t built_ = 0;  // rows of the last build
};
