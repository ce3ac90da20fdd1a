#pragma once
// The graphics start-up the graphics benchmarks share: a fresh kernel, arena and GE, a default
// heap, the process start-up with a 64 KB scratch stack and the graphics system on a 480 x 272
// screen; torn down in the reverse order. Objects made over it are released before it goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

class SvBenchGraphics {
  public:
    // `primBytes`: the system's primitive buffer; `linkLayer`: links the object layer (unlinked
    // at the end), for benchmarks that make objects.
    SvBenchGraphics(uint32_t primBytes, size_t heapBytes, void (*linkLayer)() = nullptr)
        : layerLinked_(linkLayer != nullptr) {
        host::setLogLevel(host::LogLevel::Warning);
        host::resetKernel();
        guest::clearArena();
        host::resetGe();
        const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, primBytes,
                                     0x200000, 0x40000, 0x10000, 256, 256}};
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
        heapArea_ = std::make_unique<tarnfix::GuestBuffer>(heapBytes);
        heap_ = new (heapStorage_) YqHeap(heapArea_->data(), uint32_t(heapArea_->size()), 16);
        YqSetDefaultHeap(heap_);
        if (linkLayer)
            linkLayer();
        YqInstallGraphicsHooks();
        static uint32_t scratchSize;
        scratchSize = 0x10000;
        scratch_ = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
        SvProcessStartup(&scratchSize, scratch_->data());
        ok_ = SvSystemInit(&config, block_->data());
    }
    ~SvBenchGraphics() {
        if (ok_)
            SvSystemTerm();
        SvProcessShutdown();
        if (layerLinked_)
            SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    SvBenchGraphics(const SvBenchGraphics&) = delete;
    SvBenchGraphics& operator=(const SvBenchGraphics&) = delete;

    bool ok() const { return ok_; }

  private:
    std::unique_ptr<tarnfix::GuestBuffer> block_, heapArea_, scratch_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    bool layerLinked_ = false;
    bool ok_ = false;
};
