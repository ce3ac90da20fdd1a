#pragma once
// The stadium information views (pack 246 "stadium_info" with the texts of file 432): the
// current stadium (StadiumView, StadiumDetailView), a candidate stadium with its cost and build
// time (StadiumCandidateView), a roof or an expansion level with cost and build time (RoofView,
// ExpansionView), a stadium facility type (StadiumFacilityView) or a built one
// (BuiltStadiumFacilityView), and the works under way (StadiumProgressView, RoofProgressView,
// ExpansionProgressView), which take what they show from the season data when opened.
// Module of the club management menus; it uses the screen framework, the picture kinds and the
// works.
#include <cstdint>

#include "standard/menu/club/ConstructionInfoView.h"
#include "standard/sim/sim_works.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ImageSetTexture.h"

class QlvSingleTexture;

class StadiumViewBase : public ConstructionInfoView {
  public:
    static constexpr int32_t kPack = 246;
    static constexpr int32_t kImagePack = 245;

    StadiumViewBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant, int32_t shown);
    int32_t Shown() const { return shown_; }
    // The animation of the picture slot last set (-1 none).
    int32_t PictureAnimation() const { return picture_; }

  protected:
    int32_t shown_;
    int32_t picture_ = -1;
};

// Kinds with a picture of pack 245 "stadium_image".
class StadiumImageView : public StadiumViewBase {
  public:
    using StadiumViewBase::StadiumViewBase;
    ~StadiumImageView() override;
    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    FileBase* imagePack_ = nullptr;
    CommonPackLayout image_;
};

class StadiumView : public StadiumImageView {
  public:
    StadiumView(TaskBase* owner, int32_t id, CHeap* heap) : StadiumView(owner, id, heap, 0) {}
    void OnStart() override;
    // Refreshes only when the stadium changes.
    void SetStadium(int32_t id);
    void Refresh();

  protected:
    StadiumView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
};

class StadiumDetailView : public StadiumView {
  public:
    using StadiumView::StadiumView;
    void OnStart() override;
};

class StadiumCandidateView : public StadiumView {
  public:
    StadiumCandidateView(TaskBase* owner, int32_t id, CHeap* heap)
        : StadiumView(owner, id, heap, 2) {}
};

class StadiumProgressView : public StadiumView {
  public:
    StadiumProgressView(TaskBase* owner, int32_t id, CHeap* heap)
        : StadiumView(owner, id, heap, 6) {}
    void Open() override;
};

class RoofView : public StadiumImageView {
  public:
    RoofView(TaskBase* owner, int32_t id, CHeap* heap) : RoofView(owner, id, heap, 3) {}
    void OnStart() override;
    void SetLevel(int32_t level);
    void Refresh();
    int32_t RoofAnimation() const { return roofAnim_; }

  protected:
    RoofView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);

  private:
    int32_t roofAnim_ = -1;
};

class RoofProgressView : public RoofView {
  public:
    RoofProgressView(TaskBase* owner, int32_t id, CHeap* heap) : RoofView(owner, id, heap, 7) {}
    void Open() override;
};

class ExpansionView : public StadiumImageView {
  public:
    ExpansionView(TaskBase* owner, int32_t id, CHeap* heap) : ExpansionView(owner, id, heap, 4) {}
    void OnStart() override;
    void SetLevel(int32_t level) {
        shown_ = level;
        Refresh();
    }
    void Refresh();

  protected:
    ExpansionView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
};

class ExpansionProgressView : public ExpansionView {
  public:
    ExpansionProgressView(TaskBase* owner, int32_t id, CHeap* heap)
        : ExpansionView(owner, id, heap, 8) {}
    void Open() override;
};

class StadiumFacilityView : public StadiumViewBase {
  public:
    static constexpr int32_t kArchive = 14;

    StadiumFacilityView(TaskBase* owner, int32_t id, CHeap* heap)
        : StadiumFacilityView(owner, id, heap, 1) {}
    ~StadiumFacilityView() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Refreshes only when the type changes.
    void ShowType(int32_t type);
    // The slot's type, then its remaining weeks.
    void ShowEntry(const FacilitySlot& slot);
    int32_t PictureEntry() const { return pictureEntry_; }
    int32_t Refreshes() const { return refreshes_; }
    int32_t MarkAnimation(int32_t slot) const {
        return slot >= 1 && slot <= 4 ? marks_[slot - 1] : -1;
    }

  protected:
    StadiumFacilityView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    void Refresh();

  private:
    FileBase* archive_ = nullptr;
    CommonPackLayout constructImage_;
    StadiumImageTexture* picture_ = nullptr;
    QlvSingleTexture* pictureSet_ = nullptr;
    MessageTable names_;
    int32_t pictureEntry_ = -1;
    int32_t refreshes_ = 0;
    int32_t marks_[4] = {-1, -1, -1, -1};
};

class BuiltStadiumFacilityView : public StadiumFacilityView {
  public:
    BuiltStadiumFacilityView(TaskBase* owner, int32_t id, CHeap* heap)
        : StadiumFacilityView(owner, id, heap, 5) {}
};
