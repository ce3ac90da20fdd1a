#pragma once
// EditFaceMaker: the face maker work object that turns an edit player's 52-byte face parameter
// block into a face image and its face data. This version keeps the parameter block as the
// face data and reports ready once started; it loads no face files and renders no face image
// (BuildFaceImage gives none), so the face slots keep their data but no new picture.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class EditFaceMaker {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFaceParamBytes = 52;
    static constexpr uint32_t kFaceImageBytes = 15808;

    virtual ~EditFaceMaker() { Term(); }

    // Starts the maker on `heap`; mode 1 uses only the base face file.
    void Init(CHeap* heap, int32_t mode);
    // Copies the 52-byte block; none clears it.
    void SetFaceParams(const uint8_t* params);
    bool IsReady() const { return active_; }
    // The face image, or none while the face render is missing (logged once).
    const uint8_t* BuildFaceImage();
    // The face data block (the parameters given); none unless started.
    const uint8_t* FaceData() const { return active_ ? params_ : nullptr; }
    void Term();

    bool Active() const { return active_; }
    int32_t Mode() const { return mode_; }

  private:
    CHeap* heap_ = nullptr;
    int32_t mode_ = 0;
    bool active_ = false;
    uint8_t params_[kFaceParamBytes] = {};
};
