#pragma once
// The talk system: the single task that runs event scenes while an event script runs. It owns
// the item manager, the animation manager, the two scene items, the event resources (in use,
// and those whose release waits until they are idle) and the page cursor; the talk commands
// call its operations one to one. Each frame it sweeps released resources, reads the hide
// buttons, steps the animations, walks the current scene and draws the requested items.
#include <cstdint>

#include "tarn/framework/Task.h"

class BmTalkItem;
class ScriptValue;
class SvSpriteObject;
class SvSprite;

class BmTalkSystem : public Task {
  public:
    static constexpr uint32_t kPasses = kSkipPhase1 | kSkipPhase2 | kSkipDraw;
    static constexpr int32_t kListGrowth = 8;
    static constexpr int kBalloonTextBytes = 1024;
    static constexpr int kConversionBytes = 64;

    explicit BmTalkSystem(Task* parent);
    ~BmTalkSystem() override;
    BmTalkSystem(const BmTalkSystem&) = delete;
    BmTalkSystem& operator=(const BmTalkSystem&) = delete;

    static BmTalkSystem* GetInstance();

    void Phase1Begin() override;
    void Phase2Begin() override;
    void DrawBegin() override;

    int Start();
    void End();
    bool IsFailed() const { return failed_; }

    // Resources.
    uint64_t AddResource(const char* fileName);
    int IsResourceLoading(uint64_t id);
    void ReleaseResource(uint64_t id);
    int32_t GetListCount(int list) const { return lists_[list].count; }
    int32_t GetListCapacity(int list) const { return lists_[list].capacity; }
    uint64_t GetListEntry(int list, int32_t i) const;

    // Scenes and items.
    void ChangeScene(int32_t n);
    uint8_t GetCurrentSceneId() const;
    uint8_t MakeCut(uint64_t resource, int32_t kind, int32_t width, int32_t height);
    uint8_t MakeImage(uint64_t resource, int32_t index, int32_t x, int32_t y, int32_t width,
                      int32_t height);
    uint8_t MakeNc(uint64_t resource, int32_t pose, int32_t dx, int32_t dy, int32_t width,
                   int32_t height);
    uint8_t MakeSprite(uint64_t resource, uint64_t second, int32_t scene, int32_t motion,
                       int32_t loop, int32_t spriteIndex);
    // The text of text id `textId`, expanded with `values` when `count` is above 0.
    uint8_t MakeBalloon(uint64_t resource, int32_t kind, uint32_t textId, int32_t voice,
                        const ScriptValue* values, int32_t count);
    uint8_t MakeBalloonText(uint64_t resource, int32_t kind, const char* text, int32_t voice,
                            const ScriptValue* values, int32_t count);
    void SetCutImage(uint8_t cut, uint8_t image);
    void AddChildItem(uint8_t parent, uint8_t child);
    void DeleteItem(uint8_t item);
    void DeleteTransparentItems();
    void ShowItem(uint8_t item);
    void HideItem(uint8_t item);
    void SetItemPriority(uint8_t item, int32_t priority);
    void SetItemValue(uint8_t item, uint32_t value);
    uint8_t FindItemByValue(uint32_t value);
    void SetItemPivot(uint8_t item, int32_t anchor);
    void MoveItemTo(uint8_t item, uint8_t other);
    int32_t GetItemX(uint8_t item);
    int32_t GetItemY(uint8_t item);
    void EnableOverlay();
    void DisableOverlay();
    void SetNcStatus(uint8_t item, int32_t part1, int32_t part2);
    void SetNcBlink(uint8_t item, int32_t frame);
    int IsSpritePlaying(uint8_t item);
    void SetSpriteBatchDraw(uint8_t item);
    uint8_t CloneImage(uint8_t item);
    int IsBalloonBusy(uint8_t item);
    void ShowBalloonText(uint8_t item);
    void SetBalloonCursor(uint8_t item, int on);
    void DeleteBalloons();

    // Animations.
    uint8_t MoveItem(uint8_t item, int32_t x, int32_t y, int32_t duration, int32_t curve);
    uint8_t VibrateItem(uint8_t item, int32_t ax, int32_t ay, int32_t duration, int32_t curve);
    uint8_t ScaleItem(uint8_t item, float sx, float sy, int32_t duration, int32_t curve);
    uint8_t FadeItem(uint8_t item, int32_t r, int32_t g, int32_t b, int32_t a, int32_t duration,
                     int32_t curve);
    uint8_t RotateItem(uint8_t item, int32_t degrees, int32_t duration, int32_t curve);
    uint8_t WipeItem(uint8_t item, int32_t value, int32_t duration, int32_t curve);
    uint8_t ToneItem(uint8_t item, const float* tone, int32_t duration, int32_t curve);
    uint8_t CycleAnime();
    uint8_t CombineAnime(uint8_t item);
    void StartAnime(uint8_t anime, int32_t delay);
    void EndAnime(uint8_t anime, int32_t delay);
    void EndItemAnimes(uint8_t item, int32_t delay);
    void ChainAnime(uint8_t anime, uint8_t next);
    int AnimeExists(uint8_t anime);

    // Hide state (0, 1 or 2, from the L and R buttons while hiding is enabled).
    int32_t GetHideState() const { return hideState_; }
    int IsHidden() const { return hideState_ != 0; }
    int IsHiddenAll() const { return hideState_ == 2; }
    void SetHideEnabled(int32_t on) { hideEnabled_ = on; }
    int32_t GetHideEnabled() const { return hideEnabled_; }
    void DrawPageCursor(float x, float y, float z);
    SvSpriteObject* GetPageCursor() const { return cursor_; }

    // Expands "%d", "%x", "%X", "%f", "%s" and "%%" of `text` with `values` into `out` (bounded
    // by `size`); a conversion without a value prints 0 or "". 0 on an unsupported conversion
    // (what was built so far stays).
    static int StringFormat(char* out, int size, const char* text, const ScriptValue* values,
                            int32_t count);

    // The text of a text id (installed by the text packs; null: none).
    using TextLookup = const char* (*)(uint32_t id);
    // Releases the text-pack types the talk loaded (installed by the text packs).
    using TextRelease = void (*)(int32_t type);
    static void SetTextPackHooks(TextLookup lookup, TextRelease release);

  private:
    struct List {
        uint64_t* ids = nullptr;
        int32_t count = 0;
        int32_t capacity = 0;
    };
    int addResource(int list, uint64_t id);
    void releaseLists();
    bool expansionList(List& list);
    static int findIn(const List& list, uint64_t id);
    static void removeAt(List& list, int32_t i);
    void sweepPending();
    void updateCursor();
    void updateHideState();
    uint8_t addItem(BmTalkItem* item, const char* operation);
    BmTalkItem* itemOf(uint8_t id, const char* tag);
    uint8_t target(uint8_t item) const;
    uint8_t makeBalloon(uint64_t resource, int32_t kind, const char* text, int32_t voice,
                        const ScriptValue* values, int32_t count);

    bool failed_ = false;
    List lists_[2];
    BmTalkItem* scenes_[2] = {};
    BmTalkItem* currentScene_ = nullptr;
    SvSpriteObject* cursor_ = nullptr;
    SvSprite* cursorSprite_ = nullptr;
    int32_t hideState_ = 0;
    int32_t hideEnabled_ = 1;
    int32_t started_ = 0;
};
