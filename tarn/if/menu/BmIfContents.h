#pragma once
// The contents screen (adventure product 22): three pages switched with the shoulder buttons,
// a list of characters, a list of missions and a grid of stickers, above a description panel.
// Every row shows its page's fixed label; no game data is read. It ends with 150 (the opener's
// value) and 17 to its owner.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfContents : public IfController {
  public:
    static constexpr int32_t kProductId = 22;
    static constexpr int32_t kPages = 3;
    static constexpr int32_t kFirstStickerRow = 26;
    static constexpr int32_t kStickerRows = 25;
    static constexpr int32_t kFirstStickerCell = 51;

    BmIfContents(IfController* manager, int32_t openerValue);
    ~BmIfContents() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetPage() const { return page_; }
    int32_t GetRow() const { return row_; }
    int32_t GetColumn() const { return column_; }
    int32_t GetStep() const { return step_; }
    // The holder part of a page (null when it is not built).
    IfParts* GetHolder(int32_t page) { return part(1 + page); }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setInput(bool on);
    int changePage(int32_t from, int32_t to);
    void buildPage(int32_t page);
    void moveRow(int32_t step);
    void showRows();
    void placeMarker();
    int32_t rowCount() const;
    int32_t cellsIn(int32_t row);
    void reportEnd();

    int32_t step_ = 0;
    int32_t page_ = 0;
    int32_t openerValue_;
    int32_t row_ = 0;
    int32_t top_ = 0;
    int32_t column_ = 0;
    bool slotsTaken_ = false;
    BmIfSpriteSet menu_;
    BmIfSpriteSet inOut_;
    IfParts* rows_[kStickerRows > 20 ? kStickerRows : 20] = {};
};
