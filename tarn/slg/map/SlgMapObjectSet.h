#pragma once
// An indexed set of map records: 64 hash buckets by key, a list of all records and one per
// area 0..4 (newest first), and arrays of all records and per area in insertion order. The
// buckets and the six arrays share one block of pointers. A record carries its own three links
// (`hashNext`, `allNext`, `areaNext`) and answers `SetKey()` and `SetArea()`.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

template <class T>
class SlgMapObjectSet {
  public:
    static constexpr uint32_t kTag = 0x4D42534D;  // "MBSM"
    static constexpr int32_t kBuckets = 64;
    static constexpr int32_t kAreas = 5;

    SlgMapObjectSet() { resize({64, 0, 0, 0, 0, 0}); }

    static bool IsArea(int32_t area) { return area >= 0 && area < kAreas; }

    void Insert(T* r) {
        T*& bucket = block_[size_t(bucketOf(r->SetKey()))];
        r->hashNext = bucket;
        bucket = r;
        r->allNext = allHead_;
        allHead_ = r;
        const int32_t area = r->SetArea();
        r->areaNext = nullptr;
        if (IsArea(area)) {
            r->areaNext = areaHead_[area];
            areaHead_[area] = r;
        }
        append(-1, r);
        if (IsArea(area))
            append(area, r);
    }

    void Remove(T* r) {
        unlink(block_[size_t(bucketOf(r->SetKey()))], r, &T::hashNext);
        unlink(allHead_, r, &T::allNext);
        const int32_t area = r->SetArea();
        if (IsArea(area))
            unlink(areaHead_[area], r, &T::areaNext);
        erase(-1, r);
        if (IsArea(area))
            erase(area, r);
        r->hashNext = r->allNext = r->areaNext = nullptr;
    }

    T* Find(int32_t key) const {
        for (T* r = block_[size_t(bucketOf(key))]; r; r = r->hashNext)
            if (r->SetKey() == key)
                return r;
        return nullptr;
    }

    // Lists, newest first: all records (area outside 0..4) or one area's.
    T* ListHead(int32_t area) const { return IsArea(area) ? areaHead_[area] : allHead_; }
    static T* ListNext(const T* r, int32_t area) { return IsArea(area) ? r->areaNext : r->allNext; }

    // Arrays in insertion order: all records (area outside 0..4) or one area's.
    int32_t Count(int32_t area) const { return count_[slot(area)]; }
    int32_t Capacity(int32_t area) const { return cap_[slot(area)]; }
    T* At(int32_t area, int32_t i) const {
        const size_t s = slot(area);
        return i >= 0 && i < count_[s] ? block_[offset(s) + size_t(i)] : nullptr;
    }

    // Every capacity becomes its count rounded up to a multiple of 4.
    void ShrinkToFit() {
        Caps caps = cap_;
        for (size_t s = 0; s < caps.size(); ++s)
            caps[s] = (count_[s] + 3) / 4 * 4;
        if (caps != cap_)
            resize(caps);
    }

  private:
    using Caps = std::array<int32_t, 1 + kAreas>;

    static size_t slot(int32_t area) { return IsArea(area) ? size_t(1 + area) : 0; }
    static int32_t bucketOf(int32_t key) {
        return int32_t(static_cast<uint32_t>(key) % uint32_t(kBuckets));
    }
    size_t offset(size_t s) const {
        size_t at = kBuckets;
        for (size_t k = 0; k < s; ++k)
            at += size_t(cap_[k]);
        return at;
    }

    // Moves the buckets and arrays into a new zero-filled block of capacities `caps`.
    void resize(const Caps& caps) {
        size_t total = kBuckets;
        for (int32_t c : caps)
            total += size_t(c);
        std::vector<T*> block(total, nullptr);
        if (!block_.empty()) {
            std::copy_n(block_.begin(), kBuckets, block.begin());
            size_t at = kBuckets;
            for (size_t s = 0; s < caps.size(); ++s) {
                std::copy_n(block_.begin() + std::ptrdiff_t(offset(s)), count_[s],
                            block.begin() + std::ptrdiff_t(at));
                at += size_t(caps[s]);
            }
        }
        block_.swap(block);
        cap_ = caps;
    }

    void append(int32_t area, T* r) {
        const size_t s = slot(area);
        if (count_[s] == cap_[s]) {
            Caps caps = cap_;
            if (s == 0)
                caps[s] = cap_[s] ? cap_[s] + 32 : 64;
            else
                caps[s] = cap_[s] ? cap_[s] + 16 : 32;
            resize(caps);
        }
        block_[offset(s) + size_t(count_[s]++)] = r;
    }

    void erase(int32_t area, T* r) {
        const size_t s = slot(area);
        const auto first = block_.begin() + std::ptrdiff_t(offset(s));
        const auto last = first + count_[s];
        const auto at = std::find(first, last, r);
        if (at == last)
            return;
        std::move(at + 1, last, at);
        *(last - 1) = nullptr;
        --count_[s];
    }

    static void unlink(T*& head, T* r, T* T::*link) {
        for (T** p = &head; *p; p = &((*p)->*link))
            if (*p == r) {
                *p = r->*link;
                return;
            }
    }

    std::vector<T*> block_;
    T* allHead_ = nullptr;
    T* areaHead_[kAreas] = {};
    Caps count_ = {};
    Caps cap_ = {};
};
