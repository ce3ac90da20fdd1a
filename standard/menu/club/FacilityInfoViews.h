#pragma once
// The clubhouse information views (pack 145 "clubhouse_info" with the texts of file 432): a
// clubhouse level (ClubhouseLevelView: name and spaces; ClubhouseExpansionView: also the cost
// and build time; ClubhouseExpansionProgressView: the level being built and its remaining
// time), a facility type (ClubhouseFacilityView: picture from archive 3, name, cost, build time,
// the first two effects and the size) and a facility of the grounds (BuiltFacilityView: the
// same with its remaining time).
// Module of the club management menus; it uses the screen framework, the picture kinds and the
// works.
#include <cstdint>

#include "standard/menu/club/ConstructionInfoView.h"
#include "standard/sim/sim_works.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"

class FileBase;
class QlvSingleTexture;

class FacilityInfoView : public ConstructionInfoView {
  public:
    static constexpr int32_t kPack = 145;
    FacilityInfoView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
};

class ClubhouseLevelView : public FacilityInfoView {
  public:
    static constexpr int32_t kImagePack = 144;

    ClubhouseLevelView(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubhouseLevelView(owner, id, heap, 1) {}
    ~ClubhouseLevelView() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void SetLevel(int32_t level);
    int32_t Level() const { return level_; }
    int32_t PictureAnimation() const { return picture_; }

  protected:
    ClubhouseLevelView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    void Refresh();

  private:
    FileBase* imagePack_ = nullptr;
    CommonPackLayout image_;
    int32_t level_ = 0;
    int32_t picture_ = -1;
};

class ClubhouseExpansionView : public ClubhouseLevelView {
  public:
    ClubhouseExpansionView(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubhouseLevelView(owner, id, heap, 0) {}
};

class ClubhouseExpansionProgressView : public ClubhouseLevelView {
  public:
    ClubhouseExpansionProgressView(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubhouseLevelView(owner, id, heap, 4) {}
    // Always the level being built.
    void Open() override;
};

class ClubhouseFacilityView : public FacilityInfoView {
  public:
    static constexpr int32_t kArchive = 3;

    ClubhouseFacilityView(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubhouseFacilityView(owner, id, heap, 2) {}
    ~ClubhouseFacilityView() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Refreshes only when the type changes.
    void ShowType(int32_t type, int32_t upgradeState);
    // Refreshes always (the picture is filled again from the loaded archive), then the
    // remaining weeks of the entry, or of its upgrade while one is under way.
    void ShowEntry(const FacilitySlot& entry, int32_t upgradeState);
    // A slot of type 20, 22 or 24 with the remaining time of its listed upgrade.
    void ShowSlot(const FacilitySlot& slot);

    int32_t ShownType() const { return type_; }
    int32_t PictureType() const { return pictureType_; }
    // The category of effect mark s (0, 1), -1 for none, and its animation.
    int32_t MarkCategory(int32_t s) const { return s == 0 || s == 1 ? marks_[s] : -1; }
    int32_t MarkAnimation(int32_t s) const { return s == 0 || s == 1 ? markAnims_[s] : -1; }
    int32_t SizeAnimation() const { return sizeAnim_; }
    int32_t Refreshes() const { return refreshes_; }
    const ClubhouseImageTexture* Picture() const { return picture_; }

  protected:
    ClubhouseFacilityView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    void Refresh();

  private:
    FileBase* archive_ = nullptr;
    CommonPackLayout constructImage_;
    ClubhouseImageTexture* picture_ = nullptr;
    QlvSingleTexture* pictureSet_ = nullptr;
    int32_t type_ = 11;
    int32_t upgrade_ = 0;
    int32_t pictureType_ = -1;
    int32_t marks_[2] = {-1, -1};
    int32_t markAnims_[2] = {-1, -1};
    int32_t sizeAnim_ = -1;
    int32_t refreshes_ = 0;
};

class BuiltFacilityView : public ClubhouseFacilityView {
  public:
    BuiltFacilityView(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubhouseFacilityView(owner, id, heap, 3) {}
};
