#pragma once
// A PSMF movie's pictures and sound: the header read by us (PsmfHeader.h), the MPEG program
// stream behind it walked by us (PsmfPacketReader.h; ATRAC3plus units by PsmfSoundReader.h),
// its access units split by libavcodec's picture parser, the MPEG-4 AVC pictures, the LPCM
// and the ATRAC3plus sound decoded by libavcodec. Pictures come out as 32-bit RGBA (R first, A
// 0xFF), sound as interleaved 16-bit PCM. Reads go through a byte source, so the same path serves
// files and memory. A movie whose bytes are in memory (or small enough to be read there at open)
// is decoded a few pictures ahead on a host thread of its own from its open on (its first two
// pictures are decoded at open, as the caller asks for them at once); the
// calls' results are the same either way, call by call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/kit/PsmfHeader.h"

namespace kit {

class MovieSource {
  public:
    virtual ~MovieSource() = default;
    virtual uint64_t size() const = 0;
    // Exactly n bytes at offset; false on a short or failed read.
    virtual bool readAt(uint64_t offset, void* dst, size_t n) = 0;
    // All size() bytes when they are in memory, which any thread may read while the source
    // lives; null otherwise.
    virtual const uint8_t* bytes() const { return nullptr; }
};

class MemoryMovieSource : public MovieSource {
  public:
    MemoryMovieSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* dst, size_t n) override;
    const uint8_t* bytes() const override { return data_; }

  private:
    const uint8_t* data_;
    size_t size_;
};

// Makes the pages wholly inside a span resident, their bytes as they are, on a parked host thread
// beside the caller (a movie's frame buffers, at its start); waited for when it starts again or
// goes. A host without a thread for it leaves the pages to their first writes.
class ResidentBeside {
  public:
    ResidentBeside();
    ~ResidentBeside();
    ResidentBeside(const ResidentBeside&) = delete;
    ResidentBeside& operator=(const ResidentBeside&) = delete;
    void start(void* p, size_t bytes);
    void wait();

  private:
    struct Job;
    std::unique_ptr<Job> job_;
};

class MovieDecoder {
  public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Whether the movies opened from now on are decoded ahead on a host thread (the default)
    // or within each next().
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    // Whether the open movie is being decoded ahead (from its open on).
    bool decodingAhead() const;
    // The open movie's GOPs whose first picture came from a decoder of their own so far:
    // decoding ahead, a stream whose pictures come out one for each unit at once is cut before
    // each IDR picture, and the GOPs after the first are decoded apart, in parallel, for the
    // same pictures, sound and results call by call.
    uint32_t gopsDecodedApart() const;
    // The open movie's pictures of its first GOP past the probe's that came from frame
    // threads: decoding by GOP, the first GOP is decoded from the stream's start on frame
    // threads beside the probe, and its pictures are taken while each is the one the probe's
    // decoder would give for its unit at once.
    uint32_t firstGopPicturesThreaded() const;
    // Whether, decoding by GOP, the probe's decoder decodes a picture of the first GOP itself
    // while the frame threads have not given it and it had every unit before (the default), for
    // the same pictures; until the frame threads give one first. Off, the pictures past the
    // probe's wait for the frame threads.
    void setLeadFirstGop(bool on) { leadFirstGop_ = on; }

    // Checks the header and the file's size against it, probes the stream's start (the picture
    // decoder's reorder delay, the LPCM sound's format) and opens the decoders. False with `why`
    // for a movie that cannot be played.
    bool open(MovieSource& source, std::string& why);
    void close();
    bool isOpen() const;

    const PsmfInfo& info() const { return info_; }
    int width() const;
    int height() const;
    // Ticks of the 90 kHz clock a picture is shown for.
    uint32_t frameTicks() const;
    bool hasSound() const;
    int sampleRate() const;
    int channels() const;
    // The first thing wrong with the sound (a stream that cannot be decoded, a damaged unit),
    // empty while it plays cleanly; the pictures go on either way.
    const host::HostString& soundTrouble() const { return soundTrouble_; }

    enum class Next { Picture, End, Error };
    // Decodes up to the next picture and writes it, cropped or padded with black to
    // width x height, at `pitch` bytes a line; sound decoded on the way is appended to `pcm`.
    // Once it gave the end or an error, every later call gives it again. With `writeLater`, a
    // picture of a movie decoded ahead may be written after the call returns, on a host thread:
    // it is whole once written() for its buffer returns, pictures given into one buffer are
    // written in the order given, and every picture given is written by the time the movie is
    // closed.
    Next next(uint8_t* rgba, int width, int height, int pitch, host::HostVector<int16_t>& pcm,
              std::string& why, bool writeLater = false);
    // Waits until every picture next() gave into `rgba` is written.
    void written(const uint8_t* rgba);
    uint32_t picturesDecoded() const { return pictures_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    PsmfInfo info_;
    uint32_t pictures_ = 0;
    bool decodeAhead_ = true;
    bool leadFirstGop_ = true;
    // Read at open: the decoding thread changes none of them.
    int width_ = 0, height_ = 0, sampleRate_ = 0, channels_ = 0;
    bool hasSound_ = false;
    host::HostString soundTrouble_;
    Next final_ = Next::Picture;  // the end or error given, else Picture
    host::HostString finalWhy_;
};

}  // namespace kit
