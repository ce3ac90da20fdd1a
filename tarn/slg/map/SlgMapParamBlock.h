#pragma once
// A gimmick entity's parameter block: the words of the i-th scene parameter of a name, copied
// so that the entity may resolve its resource ids in its own copy (the scene's records stay as
// the package holds them, and an area that loads again resolves from the original ids). Read by
// byte offset, as the blocks are laid out; a read past the block gives 0.
#include <cstdint>

class QzSceneLink;

class SlgMapParamBlock {
  public:
    static constexpr uint32_t kMaxWords = 64;

    // The number of parameters named `name` of the link's record.
    static uint32_t Count(const QzSceneLink* link, const char* name);
    // Copies the `index`-th parameter named `name`; false (and empty) when there is none.
    bool Read(const QzSceneLink* link, const char* name, uint32_t index);

    bool IsPresent() const { return present_; }
    uint32_t GetSize() const { return words_ * 4; }
    int32_t GetInt(uint32_t offset) const;
    float GetFloat(uint32_t offset) const;
    uint64_t GetId(uint32_t offset) const;
    void SetId(uint32_t offset, uint64_t id);
    void SetInt(uint32_t offset, int32_t value);

  private:
    uint32_t word(uint32_t offset) const {
        return offset % 4 == 0 && offset / 4 < words_ ? data_[offset / 4] : 0;
    }
    uint32_t data_[kMaxWords] = {};
    uint32_t words_ = 0;
    bool present_ = false;
};
