#pragma once
// The mission information screen (battle product 47): one mission on up to three pages, the
// overview (map, area, numbers, the skill list and the units met), the detail text and the
// victory and defeat conditions, switched with the shoulder and direction buttons. The briefing
// opens it and sets it up with message 103; its end is reported with 17 and, to the product
// that asked for it, 104.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfCtrlTextBox.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfMissionInfo : public IfController {
  public:
    static constexpr int32_t kProductId = 47;
    // The standard condition lines of a network battle, "敵軍のモラル0、もしくは歩兵の全滅"
    // and "自軍のモラル0、もしくは歩兵の全滅" in Shift-JIS.
    static constexpr const char* kEnemyMorale =
        "\x93\x47\x8c\x52\x82\xcc\x83\x82\x83\x89\x83\x8b\x82\x4f"
        "\x81\x41\x82\xe0\x82\xb5\x82\xad\x82\xcd\x95\xe0\x95\xba"
        "\x82\xcc\x91\x53\x96\xc5";
    static constexpr const char* kOwnMorale =
        "\x8e\xa9\x8c\x52\x82\xcc\x83\x82\x83\x89\x83\x8b\x82\x4f"
        "\x81\x41\x82\xe0\x82\xb5\x82\xad\x82\xcd\x95\xe0\x95\xba"
        "\x82\xcc\x91\x53\x96\xc5";

    // One entry of the overview's unit list.
    struct UnitEntry {
        int32_t icon;
        char name[64];
    };
    static constexpr int32_t kUnitEntries = 7;

    // The detail text box: a picture below the text, scrolled with it (no screen gives it a
    // picture yet, so it lays out as the plain control).
    class DetailTextBox : public BmIfCtrlTextBox {
      public:
        using BmIfCtrlTextBox::BmIfCtrlTextBox;
        void SetPicture(IfParts* picture, float height) {
            picture_ = picture;
            pictureHeight_ = height;
        }

      protected:
        void _setDrawText() override;
        void _calcLines() override;

      private:
        float lineHeight() const;
        IfParts* picture_ = nullptr;
        float pictureHeight_ = 0.0f;
    };

    BmIfMissionInfo(IfController* manager, int32_t mode);
    ~BmIfMissionInfo() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    // The numbers of the lowest five set bits of a 20-bit list word, in increasing order; the
    // entries past them are -1.
    static void CollectListNumbers(uint32_t word, int32_t out[5]);
    // The overview's units: the mission's computer-side characters and vehicles, then the
    // battle's guest member, each appended at the next free entry. Answers the count.
    static int32_t CollectUnits(UnitEntry out[kUnitEntries]);

    int32_t GetStep() const { return step_; }
    int32_t GetPage() const { return page_; }
    int32_t GetMissionId() const { return missionId_; }
    int32_t GetStandardConditions() const { return standardConditions_; }
    int32_t GetLayoutVariant() const { return layoutVariant_; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    int execPad();
    int execPartsEvent(IfParts* sender, IfMessage* message);
    int changePage(int32_t from, int32_t to);
    void buildPage(int32_t page);
    void buildOverview(IfPartsFactory* f, IfParts* holder);
    void buildDetail(IfPartsFactory* f, IfParts* holder);
    void buildConditions(IfPartsFactory* f, IfParts* holder);
    void reportEnd();
    void takePairs();
    IfParts* tab(int32_t page);

    struct Pair {
        SvSprite* sprite = nullptr;
        SvTextureSurface* texture = nullptr;
    };

    int32_t step_ = 0;
    int32_t mode_;
    int32_t layoutVariant_ = 0;
    int32_t standardConditions_ = 1;
    int32_t page_ = -1;
    int16_t missionId_ = -1;
    int32_t notifyProduct_ = 0;
    int32_t missionPackage_ = -1;
    Pair pairs_[10];
    uint64_t missionModel_ = 0;
    BmIfSpriteSet inOut_;
    BmIfSpriteSet parts_;
};
