#pragma once
// TaikaiInfoListScreen: the base of the competition information's list screens on
// "taikai_info_layout" and "taikai_info_parts" of pack 174: the pack and an emblem archive taken
// through the owner task's registry and waited for, the two layouts and the common pack's
// "team_emblem_form" opened on start. TaikaiInfoTableSink and TaikaiInfoFixturesSink are how the
// controller hands a screen its record before the start.
// Module of the match menus; it uses the screen framework and the competition records.
#include <cstdint>

#include "standard/menu/match/CompeInfoRecords.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;
class ImageSetTexture;
class QlvSingleTexture;

class TaikaiInfoTableSink {
  public:
    virtual ~TaikaiInfoTableSink() = default;
    virtual void SetData(const CompeInfoTable& table) = 0;
};

class TaikaiInfoFixturesSink {
  public:
    virtual ~TaikaiInfoFixturesSink() = default;
    virtual void SetData(const CompeInfoFixtures& fixtures) = 0;
};

// Emblem pictures of clubs from an emblem archive in memory (small or medium emblems), each
// with its texture set; at most 40.
class ClubEmblemPictures {
  public:
    static constexpr int32_t kMax = 40;
    static constexpr int32_t kSmallEmblems = 20;

    ClubEmblemPictures() = default;
    ClubEmblemPictures(const ClubEmblemPictures&) = delete;
    ClubEmblemPictures& operator=(const ClubEmblemPictures&) = delete;
    ~ClubEmblemPictures() { Release(nullptr); }

    // A texture of the club's emblem from the archive file (null: none loaded, the picture
    // stays blank); null once 40 are made.
    QlvSingleTexture* Make(int32_t club, const FileBase* archive, int32_t archiveFile, CHeap* heap);
    void Release(CHeap* heap);
    int32_t Count() const { return count_; }

  private:
    // The pictures (game memory: the GE reads them) and their texture sets.
    ImageSetTexture* images_[kMax] = {};
    QlvSingleTexture* sets_[kMax] = {};
    int32_t count_ = 0;
};

class TaikaiInfoListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 174;
    static constexpr int32_t kSmallEmblems = 20;
    static constexpr int32_t kMediumEmblems = 19;

    TaikaiInfoListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t emblemFile)
        : MenuListScreen(owner, id, heap), emblemFile_(emblemFile) {}
    ~TaikaiInfoListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    // Opens the layouts; false (nothing built) when the pack lacks them.
    bool OpenLayouts();
    // A club's name text colour: black, or the own club's colour.
    static void ClubColour(int32_t club, float out[4]);

  protected:
    // Releases the parts a subclass built; called before the layouts close.
    virtual void ReleaseParts() {}
    // A texture of the club's emblem from the screen's emblem archive (small or medium); null
    // once 40 are made.
    QlvSingleTexture* Emblem(int32_t club);
    void ReleaseEmblems();

    FileBase* pack_ = nullptr;
    FileBase* emblems_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    ListPart header_;
    bool headerMade_ = false;
    int32_t emblemFile_;
    ClubEmblemPictures emblemPictures_;
};
