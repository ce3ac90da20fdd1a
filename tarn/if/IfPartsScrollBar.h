#pragma once
// The scroll bar (kind 11): a position within [minimum, total - visible], with a visible
// window; the owner hears of every position set (message 8). Setting a style value requests
// a thumb update, made at the next placement. The layout's settings (thumb scene, track nodes
// and length, step) are kept for the drawing kinds. The quad bar draws track and thumb as two
// untextured quads.
#include <cstdint>

#include "tarn/if/IfParts.h"

struct SvColouredVertex;
class SvSpriteObject;

class IfPartsScrollBar : public IfParts {
  public:
    IfPartsScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindScrollBar, sprite, texture) {}

    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    int Update() override;
    // The answer to one frame of repeat bits (Update reads them from the routed pad).
    int HandleKeys(uint32_t repeat);
    // The scroll position (the base's position accessors keep the part's place).
    void SetScrollPosition(int32_t p);
    int32_t GetScrollPosition() const { return scroll_; }
    void SetUserValue(int32_t p) override { SetScrollPosition(p); }
    int32_t GetUserValue() override { return scroll_; }
    void SetUpdateRequest(int32_t v) {
        request_ = v;
        SetFlag(kIfDirty);
    }
    int32_t GetUpdateRequest() const { return request_; }
    void SetOrientation(int32_t v) {
        orientation_ = v == 1 ? 1 : 0;
        requestUpdate();
    }
    int32_t GetOrientation() const { return orientation_; }
    void SetTotal(int32_t n) {
        total_ = n;
        requestUpdate();
    }
    void SetMinimum(int32_t n) {
        minimum_ = n;
        requestUpdate();
    }
    void SetVisible(int32_t n) {
        visible_ = n;
        requestUpdate();
    }
    virtual void SetTrackWidth(float) { requestUpdate(); }
    virtual void SetTrackHeight(float) { requestUpdate(); }
    void SetTrackSize(float w, float h) {
        SetTrackWidth(w);
        SetTrackHeight(h);
    }
    virtual void UpdateThumb() {}

    virtual void SetThumbScene(int32_t scene) { thumbScene_ = scene; }
    virtual void SetTrackNodes(int32_t a, int32_t b) {
        track_[0] = a;
        track_[1] = b;
        requestUpdate();
    }
    void SetLength(int32_t length) {
        length_ = length;
        requestUpdate();
    }
    void SetStep(int32_t a, int32_t b, int32_t c) {
        step_[0] = a;
        step_[1] = b;
        step_[2] = c;
        requestUpdate();
    }
    int32_t GetVisible() const { return visible_; }
    int32_t GetTotal() const { return total_; }
    int32_t GetMinimum() const { return minimum_; }
    int32_t GetThumbScene() const { return thumbScene_; }
    int32_t GetTrackNode(int i) const { return track_[i & 1]; }
    int32_t GetLength() const { return length_; }
    int32_t GetStep(int i) const { return i >= 0 && i < 3 ? step_[i] : 0; }

  protected:
    void requestUpdate() { SetUpdateRequest(1); }
    // The thumb's length and offset over a track of length L.
    void thumbSpan(float L, float* length, float* offset) const;

    int32_t request_ = 0;
    int32_t scroll_ = 0;
    int32_t orientation_ = 0;
    int32_t total_ = 0;
    int32_t minimum_ = 0;
    int32_t visible_ = 0;

  private:
    int32_t thumbScene_ = 0;
    int32_t track_[2] = {};
    int32_t length_ = 0;
    int32_t step_[3] = {};
};

class IfPartsQuadScrollBar : public IfPartsScrollBar {
  public:
    IfPartsQuadScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsQuadScrollBar() override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetAlpha(float alpha) override { alphaScale_ = alpha; }
    void SetColourScale(float scale) override { colourScale_ = scale; }
    void SetTrackWidth(float w) override;
    void SetTrackHeight(float h) override;
    void UpdateThumb() override;
    float GetTrackWidth() const { return trackW_; }
    float GetTrackHeight() const { return trackH_; }
    float GetThumbLength() const { return orientation_ ? thumb_[0] : thumb_[1]; }
    float GetThumbOffset() const { return thumb_[2]; }
    const SvColouredVertex* GetVertices() const { return vertices_; }

  private:
    float trackW_ = 0.0f, trackH_ = 0.0f;
    float thumb_[3] = {};  // width, height, offset
    float alphaScale_ = 1.0f, colourScale_ = 1.0f;
    SvColouredVertex* vertices_ = nullptr;
};

// The bar drawn with two animations: its own for the track and a thumb animation of the same
// resource, whose frame follows the thumb's share of the track. Two nodes of the track
// animation give the track's origin and length; without a thumb span (everything visible, no
// track) the whole bar is not drawn.
class IfPartsAnimScrollBar : public IfPartsScrollBar {
  public:
    IfPartsAnimScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsAnimScrollBar() override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetThumbScene(int32_t scene) override;
    // Measures the track between nodes a and b of the current motion.
    void SetTrackNodes(int32_t a, int32_t b) override;
    void SetTrackLength(float length) {
        trackLength_ = length;
        requestUpdate();
    }
    float GetTrackLength() const { return trackLength_; }
    void UpdateThumb() override;
    SvSpriteObject* GetThumb() const { return thumb_; }
    const SvVector& GetThumbPosition() const { return thumbPos_; }
    const SvVector& GetTrackOrigin() const { return trackOrigin_; }

  private:
    float trackLength_ = 0.0f;
    int32_t nodes_[2] = {-1, -1};
    SvSpriteObject* thumb_ = nullptr;
    SvVector thumbPos_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector trackOrigin_ = {0.0f, 0.0f, 0.0f, 1.0f};
};
