/*
 * Turns the bytes of a MIDI file into one list of events in absolute ticks. load() walks the track
 * chunks in file order, giving each its own bounds-checked Reader, and gathers the events and loop
 * markers of all tracks. Only when every track has parsed are the events sorted into events_ and
 * the loop section worked out, so a refused file leaves no events behind.
 */
#include "platform/audio/SmfSequence.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace host {

namespace {

// The bytes are widened to unsigned first; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Failure is sticky: a read past the end yields 0 or nullptr and clears ok_ for good, so the
// parser can do several reads and test ok() once. pos_ does not pass n_.
class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool ok() const { return ok_; }
    bool done() const { return pos_ >= n_; }
    uint8_t byte() {
        if (pos_ >= n_) {
            ok_ = false;
            return 0;
        }
        return p_[pos_++];
    }
    // Seven bits per byte, high group first, with bit 7 meaning more follow: 0x81 0x48 gives (1 <<
    // 7) | 0x48 = 200. A fourth byte that still has bit 7 set is an error.
    uint32_t varLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                return v;
            }
        }
        ok_ = false;
        return 0;
    }
    const uint8_t* take(size_t n) {
        // Compared with what is left, since pos_ + n could wrap for a huge n.
        if (n > n_ - std::min(pos_, n_)) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* r = p_ + pos_;
        pos_ += n;
        return r;
    }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

struct Tagged {
    SmfSequence::Event event;
    uint32_t track;
    uint32_t index;
};

}  // namespace

SmfSequence::Result SmfSequence::load(const uint8_t* data, size_t avail) {
    events_.clear();
    endTick_ = 0;
    hasLoop_ = false;
    loopStart_ = loopEnd_ = 0;
    loopIndex_ = 0;
    // 500000 microseconds per quarter note, 120 beats a minute, is the MIDI default until a tempo
    // event comes.
    loopTempo_ = 500000;
    if (!data || avail < 14 || std::memcmp(data, "MThd", 4) != 0) {
        return Result::Unknown;
    }
    const uint32_t headLen = be32(data + 4);
    // A header longer than the 6 bytes used here is accepted, and the first track is looked for
    // after its stated length.
    if (headLen < 6 || headLen > avail - 8) {
        return Result::Corrupt;
    }
    const uint16_t format = be16(data + 8);
    const uint16_t tracks = be16(data + 10);
    const uint16_t division = be16(data + 12);
    if (format > 1 || (division & 0x8000) || division == 0 || tracks == 0) {
        return Result::Corrupt;
    }
    division_ = division;
    std::vector<Tagged> all;
    std::vector<uint64_t> starts, ends;
    size_t pos = 8 + headLen;
    for (uint32_t t = 0; t < tracks; ++t) {
        // pos stays at or below avail, because each length was checked before being added, so the
        // subtraction cannot wrap.
        if (avail - pos < 8 || std::memcmp(data + pos, "MTrk", 4) != 0) {
            return Result::Corrupt;
        }
        const uint32_t len = be32(data + pos + 4);
        if (len > avail - pos - 8) {
            return Result::Corrupt;
        }
        Reader r(data + pos + 8, len);
        pos += 8 + size_t{len};
        uint64_t tick = 0;
        uint8_t running = 0;
        uint32_t index = 0;
        bool ended = false;
        while (!ended && !r.done() && r.ok()) {
            tick += r.varLen();
            uint8_t status = r.byte();
            uint8_t first = 0;
            bool haveFirst = false;
            // Running status: a byte below 0x80 here is already the first data byte of a message
            // that repeats the last channel status. After 90 3C 40, the bytes 3E 40 are another
            // 0x90 message.
            if (status < 0x80) {
                if (running == 0) {
                    return Result::Corrupt;
                }
                first = status;
                haveFirst = true;
                status = running;
            }
            if (status == 0xFF) {
                const uint8_t type = r.byte();
                const uint32_t n = r.varLen();
                const uint8_t* body = r.take(n);
                if (!r.ok()) {
                    break;
                }
                // Anything after the end marker is ignored; pos already points to the next chunk.
                if (type == 0x2F) {
                    ended = true;
                } else if (type == 0x06) {
                    const std::string_view text(reinterpret_cast<const char*>(body), n);
                    if (text == "loopStart") {
                        starts.push_back(tick);
                    } else if (text == "loopEnd") {
                        ends.push_back(tick);
                    }
                } else if (type == 0x51 && n == 3) {
                    const uint32_t tempo =
                        uint32_t{body[0]} << 16 | uint32_t{body[1]} << 8 | body[2];
                    if (tempo > 0) {
                        all.push_back({{tick, 0xFF, 0, 0, tempo}, t, index++});
                    }
                }
                // Meta events and the system exclusive ones below leave `running` alone, so a
                // channel message after them may still omit its status.
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                r.take(r.varLen());
                continue;
            }
            if (status >= 0xF0) {
                return Result::Corrupt;  // no system common messages in a file
            }
            running = status;
            const uint8_t d1 = haveFirst ? first : r.byte();
            const int kind = status & 0xF0;
            const uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.byte();
            if (!r.ok()) {
                break;
            }
            if ((d1 | d2) & 0x80) {
                return Result::Corrupt;
            }
            all.push_back({{tick, status, d1, d2, 0}, t, index++});
            if (all.size() > kMaxEvents) {
                return Result::Corrupt;
            }
        }
        if (!r.ok()) {
            return Result::Corrupt;
        }
        endTick_ = std::max(endTick_, tick);
    }
    // Events on the same tick go by track, and the stable sort keeps the file order within a
    // track, so a note-off written before a note-on stays before it.
    std::stable_sort(all.begin(), all.end(), [](const Tagged& a, const Tagged& b) {
        if (a.event.tick != b.event.tick) {
            return a.event.tick < b.event.tick;
        }
        return a.track < b.track;
    });
    events_.reserve(all.size());
    for (const Tagged& e : all) {
        events_.push_back(e.event);
    }
    if (!starts.empty()) {
        loopStart_ = *std::min_element(starts.begin(), starts.end());
        loopEnd_ = endTick_;
        // With a start at 480 and ends at 240, 960 and 1920, the section is [480, 960): the end at
        // 240 is not after the start.
        for (uint64_t t : ends) {
            if (t > loopStart_) {
                loopEnd_ = std::min(loopEnd_, t);
            }
        }
        hasLoop_ = loopEnd_ > loopStart_;
        // Stops at the first event on or after the start tick. Tempo changes passed on the way set
        // loopTempo_; one exactly on the start tick belongs to the section.
        while (loopIndex_ < events_.size() && events_[loopIndex_].tick < loopStart_) {
            if (events_[loopIndex_].status == 0xFF) {
                loopTempo_ = events_[loopIndex_].tempo;
            }
            ++loopIndex_;
        }
    }
    return Result::Ok;
}

}  // namespace host
