#pragma once
// A gimmick entity's parameter block: the words of the record its link binds at the index of a
// named entry, copied so that the entity may resolve its resource ids in its own copy (the
// package's records stay as it holds them, and an area that loads again resolves from the
// original ids). Read by byte offset, as the blocks are laid out; a read past the copy (at most
// kMaxWords words, never past the package image) gives 0.
#include <cstdint>

class QzLink;

class SlgMapParamBlock {
  public:
    static constexpr uint32_t kMaxWords = 64;

    // The number of blocks of the link's entry `name`.
    static uint32_t Count(const QzLink* link, const char* name);
    // Copies the `index`-th block of the entry `name`; false (and empty) when there is none.
    bool Read(const QzLink* link, const char* name, uint32_t index);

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
