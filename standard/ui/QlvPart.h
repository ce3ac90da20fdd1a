#pragma once
// QlvPart: the run-time node of one part record of a layout item: its name key, id and
// number, its base values and its animated values (position, rotation, scale, colour, hide
// value, picture, corner colours), which its part track, its modifier and its record set each
// update before its transform is composed into the 2D draw context and kept as its drawn
// state; the output step then writes its sprite node (the picture's corners through the drawn
// transform, corner colours, the pattern's image and texture coordinates, the fixed quads and
// the enabled flag). Its four sort bytes pass on to its sprite node and attachment.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

#include "standard/ui/Draw2DContext.h"
#include "standard/wq/wqMath.h"

class PartModifier;
class QlvAttachment;
class QlvSpriteNode;
struct QlvKey;

class QlvPart {
  public:
    // From the 48-byte part record and its picture record (or none); the colour block holds
    // the four base and four current corner colours (0xRRGGBBAA) when the part has one; the
    // sprite node (or none) takes the record's quad flags.
    void Init(const uint8_t* record, const uint8_t* picture, uint32_t* colourBlock,
              QlvSpriteNode* node);
    // As Init, with corner colours of the part's own when it has a picture, and no node.
    void Setup(const uint8_t* record, const uint8_t* picture);

    uint32_t GetNameKey() const { return nameKey_; }
    const char* GetName() const { return name_; }
    bool MatchName(const char* name, uint32_t key) const;
    int32_t GetId() const { return id_; }
    int16_t GetNumber() const { return number_; }
    // The translation of the drawn transform.
    void GetPosition(float* x, float* y) const;
    WqMatrix GetTransform() const;
    // The drawn colour as the font takes it (RgbaToAbgr).
    uint32_t GetTextColor() const;
    uint8_t GetSortSubOrder() const { return sort_[0]; }
    uint8_t GetSortOrder() const { return sort_[1]; }
    // The lowest sort byte: the layout's own priority of the part.
    uint8_t GetSortPriority() const { return sort_[0]; }
    uint8_t GetSortByte(int32_t n) const { return sort_[n & 3]; }
    // Stores the byte and passes it to the sprite node and the attachment.
    void SetSortByte(int32_t n, uint8_t value);
    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    void SetHeight(int16_t height) { height_ = height; }
    void SetModifier(PartModifier* modifier) { modifier_ = modifier; }
    PartModifier* GetModifier() const { return modifier_; }
    void SetAttachment(QlvAttachment* attachment);
    QlvAttachment* GetAttachment() const { return attachment_; }
    QlvSpriteNode* GetSpriteNode() const { return node_; }
    const uint8_t* GetRecord() const { return record_; }
    const uint8_t* GetPictureRecord() const { return picture_record_; }
    // Hidden by its current hide value.
    bool IsHidden() const { return hideValue_ != 0; }
    bool IsVisible() const { return visible_; }
    void SetShown(bool shown);
    // The part's screen position from now on, whatever its transform gives (children follow).
    void SetPosition(float x, float y);

    // Property numbers of channels and modifiers.
    enum Property {
        kX = 0,
        kY = 1,
        kRotation = 2,
        kScaleX = 3,
        kScaleY = 4,
        kColour = 5,
        kHide = 6,
        kPicture = 7,
        kCorner0 = 8,
    };
    // Animated values back to the record's.
    void Reset();
    void SetFloatProperty(int32_t property, float value);
    void SetIntProperty(int32_t property, int32_t value);
    void SetColourProperty(int32_t property, const float* rgba4);
    // One channel at a frame (value kind 0/3 float, 1 integer, 2 colour).
    void ApplyTrack(uint8_t property, uint8_t kind, const QlvKey* keys, int32_t count, float frame);
    // The channels of a part track (8 bytes: number, channel count, relocated channels).
    void ApplyTrackSet(const uint8_t* track, float frame);
    // The part's track in the current animation (none: the part keeps its record's values).
    void SetTrack(const uint8_t* track) { track_ = track; }
    const uint8_t* GetTrack() const { return track_; }
    // Reset, the track's channels, the modifier, then the part's transform on the context;
    // returns the drawn colour (0xRRGGBBAA).
    uint32_t Update(float frame, Draw2DContext& ctx, const uint8_t* track);
    uint32_t Update(float frame, Draw2DContext& ctx) { return Update(frame, ctx, track_); }
    void ApplyTransform(Draw2DContext& ctx);
    // Writes the sprite node from the drawn state (the node is disabled while hidden).
    void Output();

    float GetLocalX() const { return localX_; }
    float GetLocalY() const { return localY_; }
    float GetRotation() const { return rotation_; }
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    uint32_t GetColour() const { return rgba_; }
    uint32_t GetDrawnColour() const { return drawnRgba_; }
    uint8_t GetHideValue() const { return hideValue_; }
    uint8_t GetInheritBits() const { return inherit_; }
    float GetPicture() const { return picture_; }
    uint32_t GetCornerColour(int32_t i) const {
        return corners_ != nullptr ? corners_[4 + (i & 3)] : 0xFFFFFFFFu;
    }
    bool HasCornerColours() const { return corners_ != nullptr; }
    const Draw2DState& GetDrawnState() const { return drawn_; }

    QlvPart* child = nullptr;
    QlvPart* sibling = nullptr;

  private:
    uint32_t nameKey_ = 0;
    const char* name_ = nullptr;
    int32_t id_ = 0;
    int16_t number_ = 0;
    float x_ = 0, y_ = 0;
    bool placed_ = false;
    bool visible_ = true;
    bool shown_ = true;
    int16_t width_ = 0, height_ = 0;
    float originX_ = 0, originY_ = 0;
    uint8_t sort_[4] = {};
    PartModifier* modifier_ = nullptr;
    QlvAttachment* attachment_ = nullptr;
    QlvSpriteNode* node_ = nullptr;
    const uint8_t* record_ = nullptr;
    const uint8_t* picture_record_ = nullptr;
    const uint8_t* track_ = nullptr;
    float localX_ = 0, localY_ = 0;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    uint32_t baseRgba_ = 0xFFFFFFFFu;
    uint32_t rgba_ = 0xFFFFFFFFu;
    uint32_t drawnRgba_ = 0xFFFFFFFFu;
    float basePicture_ = 0;
    float picture_ = 0;
    uint8_t inherit_ = 0;
    uint8_t hideValue_ = 0;
    uint32_t* corners_ = nullptr;
    uint32_t ownCorners_[8] = {};
    Draw2DState drawn_{};
};
