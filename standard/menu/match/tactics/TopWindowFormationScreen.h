#pragma once
// TopWindowFormationScreen: the formation board. The 23 line-up places of a squad as markers
// (the eleven starters at their pitch cells, the twelve bench entries beside the pitch), each
// with the player's short name, condition icon, status icon and two rating bars; a cursor that
// moves between them, picks, swaps of line-up entries (checked against the match rules during
// a match), starters moved on the pitch grid, the pair lines between the starters, the area
// overlay of a moved starter, and an opponent view with the club's emblem. Every edit goes
// straight into the squad it was given (its owner's work copy).
// Module of the match menus; it uses the screen framework (layouts, fonts, picture slots), the
// 2D primitives of the 3D library and the season data's line-up queries and edits.
#include <cstdint>

#include "standard/sys/Font.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/QlvSprite.h"

class CHeap;
class DrawObjectQlvBase;
class FileBase;
class QlvSingleTexture;
class TeamEmblemTextureS;

struct SquadRecord;
struct SimLineupLimits;
struct TrainingRecord;

// A line-up place: exactly one of starter position 0..10 and bench entry 0..11 is valid.
struct LineupReference {
    int32_t starter = -1;
    int32_t bench = -1;

    // 0..10 a starter, 11..22 a bench entry, -1 none.
    int32_t Index() const;
    static LineupReference FromIndex(int32_t index);
    bool Valid() const { return Index() >= 0; }
    bool operator==(const LineupReference& o) const { return Index() == o.Index(); }
};

// The pair of starter positions a < b (0..10) as one index 0..54; -1 otherwise.
int32_t FormationPairIndex(int32_t a, int32_t b);
// The pair lines' alpha scale 0..1 at a frame: rising over 45 frames, falling over the next 45.
float FormationPairPulse(int32_t frame);
// The bank-0 effect a board result plays; -1 none.
int32_t FormationResultSound(int32_t result);

struct SimPositionArea;

// A coloured screen point of the board's primitives (colour 0xAABBGGRR).
struct FormationPrimPoint {
    float x, y;
    uint32_t colour;
};

// The position areas a moved starter can take: up to 13 rectangles of the 20 x 17 pitch grid
// in the pitch rectangle (left, top, width, height), two alpha triangles each.
class FormationAreaOverlay {
  public:
    static constexpr int32_t kMaxAreas = 13;
    void Clear() { count_ = 0; }
    // Cell edges at (x - 0.5) / 20 and (x + w - 0.5) / 20 of the width (rows likewise by 17),
    // one pixel inside; false past 13 areas.
    bool Add(const SimPositionArea& area, const float pitch[4], uint32_t colour);
    void Draw() const;
    int32_t VertexCount() const { return 6 * count_; }
    const FormationPrimPoint* Vertices() const { return points_; }
    // An aptitude class's colour (0..3, others read 0) modulated by a tint (0xAABBGGRR).
    static uint32_t ClassColour(int32_t aptitudeClass, uint32_t tint);

  private:
    FormationPrimPoint points_[6 * kMaxAreas] = {};
    int32_t count_ = 0;
};

// A marker's short name: a font of four characters between two parts of the marker's object,
// in the name's tint, drawn at the first part's place in the sort order.
class FormationMarkerText : public AttachedDrawable {
  public:
    static constexpr int32_t kChars = 4;
    FormationMarkerText() = default;
    FormationMarkerText(const FormationMarkerText&) = delete;
    FormationMarkerText& operator=(const FormationMarkerText&) = delete;
    ~FormationMarkerText() override { Release(); }
    void Create(CHeap* heap);
    void Release();
    void Bind(const QlvPart* a, const QlvPart* b);
    void SetText(const char16_t* text);
    // The tint as ARGB.
    void SetTint(uint32_t argb) { tint_ = argb; }
    uint32_t Tint() const { return tint_; }
    const char16_t* Text() const { return text_; }
    void Draw() override;

  private:
    const QlvPart* a_ = nullptr;
    const QlvPart* b_ = nullptr;
    Font font_;
    bool created_ = false;
    uint32_t tint_ = 0xffffffffu;
    char16_t text_[kChars + 1] = {};
};

// The pair lines between the starters: each pair of starter positions a < b whose markers are
// both shown and whose pair level is 1..3 gets a quad (two alpha triangles) of its level's
// half-width and colour around the line between the two, its alpha the pulse's at the frame.
class FormationPairLines {
  public:
    static constexpr int32_t kStarters = 11;
    static constexpr int32_t kMaxPairs = 55;
    struct End {
        float x, y;
        bool shown;
    };
    // levels[a][b] for a < b; the rest is not read.
    void Build(const End ends[kStarters], const int32_t levels[kStarters][kStarters],
               int32_t frame);
    void Clear() { count_ = 0; }
    void Draw() const;
    int32_t QuadCount() const { return count_; }
    const FormationPrimPoint* Vertices() const { return points_; }

  private:
    FormationPrimPoint points_[6 * kMaxPairs] = {};
    int32_t count_ = 0;
};

class TopWindowFormationScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kMarkers = 23;
    static constexpr int32_t kPairs = 55;

    enum Result : int32_t {
        kNone = -1,
        kBack = 0,
        kPicked = 1,
        kMoveCancelled = 2,
        kDone = 3,
        kPickDropped = 4,
        kCursorMoved = 5,
        kCellMoved = 6,
        kJustOpened = 7,
        kRefused = 8,
    };
    // The owner's tactics mode.
    enum OwnerMode : int32_t { kClubMenus = 0, kBeforeMatch = 1, kInMatch = 2, kVersusClub = 3 };

    struct Params {
        SquadRecord* squad = nullptr;
        const SquadRecord* opponent = nullptr;
        int32_t ownerMode = kClubMenus;
        int32_t competition = 0;
        const SimLineupLimits* limits = nullptr;
        const TrainingRecord* training = nullptr;
        uint8_t deferEmblem = 0;
    };

    struct Marker {
        LineupReference reference;
        float x = 0, y = 0;
        uint8_t visible = 0;
        uint8_t locked = 0;
        int32_t slot = -1;
        int32_t line = 4;
        int32_t status = 0;
        int32_t matchState = 0;
        uint8_t flagByte = 0;
        float bars[2] = {};
        uint8_t eligibleA = 0, eligibleB = 0;
        int32_t markA = -1, markB = -1;
        uint8_t marked = 0;
        int32_t trainingItem = -1;  // the training icon's item, -1 none
        char16_t name[FormationMarkerText::kChars + 1] = {};
        // The "condition_icon" item and animation by the member's line and condition level.
        int32_t conditionItem = -1;
        int32_t conditionAnimation = -1;
        int32_t pairLevel[kMarkers] = {};
    };

    using MenuScreen::MenuScreen;
    ~TopWindowFormationScreen() override;

    // A null record changes nothing.
    void SetParams(const Params* params);
    const Params& GetParams() const { return params_; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t index) override;
    int32_t GetDecidedIndex() override { return result_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return cursor.Index(); }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override;
    int32_t GetPageRow() override { return -1; }

    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    void SetMarkA(int32_t value) { markAValue_ = value; }
    void SetMarkB(int32_t value) { markBValue_ = value; }
    int32_t MarkAValue() const { return markAValue_; }
    int32_t MarkBValue() const { return markBValue_; }
    // Mode 8's marks by member slot (bit s for slot s), kept over rebuilds.
    void SetMarkedSlots(uint32_t slots);
    uint32_t MarkedSlots() const { return markedSlots_; }
    void ClearJustOpened() { justOpened_ = false; }
    void PlaceCursorNear(float x, float y);
    void Refresh();
    bool AnyMarkA() const;
    bool AnyMarkB() const;
    // The member slot at a place of the shown squad; -1 when empty.
    int32_t SlotAtCursor(const LineupReference& r) const;
    bool IsMarkerVisible(const LineupReference& r) const;
    bool StarterMayMove(const LineupReference& r) const;
    // Whether confirming on a place without a pick picks it in the current mode.
    bool MayPick(const LineupReference& r) const;
    // Starts the deferred emblem's load.
    void ReloadEmblem();
    void SetPairLines(bool on) { pairLinesOn_ = on; }
    bool PairLinesOn() const { return pairLinesOn_; }

    const Marker& GetMarker(int32_t index) const;
    // The animations of a marker's object, the cursor and the badge; -1 without them.
    int32_t MarkerAnimation(int32_t index) const;
    int32_t CursorAnimation() const;
    int32_t PickMarkAnimation() const;
    int32_t BadgeAnimation() const;
    // The animation of a marker's status icon; -1 while it shows none.
    int32_t StatusAnimation(int32_t index) const;
    // Whether a marker's training icon is made (it shows in mode 9).
    bool HasTrainingIcon(int32_t index) const;
    // A marker's condition icon animation; -1 without one.
    int32_t ConditionAnimation(int32_t index) const;
    // The horizontal scale of a marker's rating bar 0 or 1.
    float BarScale(int32_t index, int32_t bar) const;
    const FormationMarkerText& NameText(int32_t index) const;
    // Mode 11's extras and the opponent's emblem: made, its load started, and loaded.
    bool HasOpponentExtras() const { return extras_ != nullptr; }
    bool EmblemRequested() const { return emblem_ != nullptr; }
    bool EmblemShown() const { return emblemObject_ != nullptr; }
    // The club whose emblem the board shows: the opponent's, else the shown squad's.
    int32_t EmblemClub() const;
    const FormationAreaOverlay& AreaOverlay() const { return overlay_; }
    const FormationPairLines& PairLines() const { return pairLines_; }
    // The tint of a marker's name (ARGB).
    uint32_t NameTint(int32_t index) const;
    int32_t FrameCount() const { return frames_; }
    const SquadRecord* Shown() const;

    LineupReference cursor;
    LineupReference pick;
    LineupReference previousPick;
    int32_t refusal = 0;
    int32_t substitutionsLeft = 0;
    const SquadRecord* referenceSquad = nullptr;

  private:
    void BuildMarkers();
    void ReadInput();
    // Ends the move of a picked starter (result 3); mode 3 returns to mode 1.
    void EndMove();
    int32_t ConfirmWithPick();
    int32_t ConfirmWithoutPick();
    int32_t SwapRefusal(const LineupReference& a, const LineupReference& b) const;
    void Swap(SquadRecord& squad, const LineupReference& a, const LineupReference& b) const;
    int32_t Navigate(int32_t from, float dx, float dy) const;
    // The best marker in the direction from a point of a pitch line (4 none) and a kind (1
    // starters, 0 the bench, -1 either), other than marker `from`; -1 for none.
    int32_t NavigateFrom(float x, float y, int32_t line, int32_t kind, int32_t from, float dx,
                         float dy) const;
    bool Locked(const LineupReference& r) const;
    // The starters' pair lines for this frame, or none while they are off.
    void BuildPairLines();
    // The layouts' objects: the parts root (its parts 5 and 6 the pitch corners, 7..18 the bench
    // places), a marker object a place, the cursor, the pick mark and the set-and-tactic badge.
    void BuildObjects();
    void ReleaseObjects();
    void PlayAll(int32_t markers, int32_t cursor);
    // Each marker's training and condition icons made again where their item changed, after
    // the GE is done with the old ones.
    void BuildMarkerIcons();
    void StartEmblem();
    void PollEmblem();
    void ReleaseEmblem();
    // The places of the pitch corners and the bench from the parts root.
    void ReadPlaces();
    // Advances every object; true when all have finished their animations.
    bool Present();
    // The areas the picked starter may move to, in modes 2 and 3; none otherwise.
    void BuildOverlay();

    Params params_;
    int32_t mode_ = 0;
    int32_t markAValue_ = -1;
    int32_t markBValue_ = -1;
    uint32_t markedSlots_ = 0;
    int32_t result_ = kNone;
    int32_t phase_ = 0;
    bool justOpened_ = false;
    bool rebuild_ = true;
    bool pairLinesOn_ = false;
    bool emblemDeferred_ = false;
    bool cursorHidden_ = false;
    int32_t frames_ = 0;
    int32_t sortLayer_ = 0;
    FileBase* pack_ = nullptr;
    Marker markers_[kMarkers];
    CommonPackLayout parts_;
    DrawObjectQlvBase* root_ = nullptr;
    DrawObjectQlvBase* markerObjects_[kMarkers] = {};
    DrawObjectQlvBase* statusObjects_[kMarkers] = {};
    DrawObjectQlvBase* trainingObjects_[kMarkers] = {};
    int32_t trainingItems_[kMarkers] = {};
    DrawObjectQlvBase* conditionObjects_[kMarkers] = {};
    int32_t conditionItems_[kMarkers] = {};
    DrawObjectQlvBase* barObjects_[kMarkers][2] = {};
    QlvPartScaleModifier barScales_[kMarkers][2];
    FormationMarkerText names_[kMarkers];
    CommonPackLayout conditionLayout_;
    CommonPackLayout emblemLayout_;
    DrawObjectQlvBase* extras_ = nullptr;
    TeamEmblemTextureS* emblem_ = nullptr;
    QlvSingleTexture* emblemTexture_ = nullptr;
    DrawObjectQlvBase* emblemObject_ = nullptr;
    bool emblemFailed_ = false;
    int32_t statusShown_[kMarkers] = {};
    DrawObjectQlvBase* cursorObject_ = nullptr;
    DrawObjectQlvBase* pickMark_ = nullptr;
    DrawObjectQlvBase* badge_ = nullptr;
    bool settled_ = false;
    FormationAreaOverlay overlay_;
    FormationPairLines pairLines_;
    // Draws the area overlay and the pair lines with the parts root, over its pitch.
    class Overlays : public AttachedDrawable {
      public:
        explicit Overlays(const TopWindowFormationScreen& board) : board_(board) {}
        void Draw() override;

      private:
        const TopWindowFormationScreen& board_;
    };
    Overlays overlays_{*this};
    float pitch_[4] = {24.0f, 40.0f, 200.0f, 170.0f};  // left, top, width, height
    float bench_[12][2] = {};
};
