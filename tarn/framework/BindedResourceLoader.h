#pragma once
// The loader task of a bound model resource (a child of the resource server's task): one step
// per frame in the process phase takes a work buffer from the work heap, reads the model file
// through the load buffer and creates one object per entry through the resource server.
#include <cstdint>

#include "tarn/framework/BindedLoaderTask.h"
#include "tarn/framework/QzLoadBuffer.h"

class BindedResource;
class KdContainer;

class BindedResourceLoader : public BindedLoaderTask<QzLoadBufferClient> {
  public:
    // Entry results.
    static constexpr int kEntryFailed = 0;
    static constexpr int kEntryDone = 1;
    static constexpr int kEntryLimit = 2;
    static constexpr int kEntryLoading = 3;

    BindedResourceLoader(Task* parent, BindedResource* owner, const uint32_t* table,
                         const char* root, const char* path);
    ~BindedResourceLoader() override;

    void Phase2Begin() override;

    void BeginEntry() override;
    int LoadEntry(QzLoadItem* item, uint8_t* body) override;
    void EndEntry() override { BeginEntry(); }

    int32_t GetStep() const { return step_; }
    const char* GetPath() const { return path_; }
    int32_t GetMadeCount() const { return made_; }
    KdContainer* GetMade(int32_t i) const;
    int32_t GetBoundCount() const { return bound_; }
    const uint32_t* GetTable() const { return table_; }
    // The work buffer size the step would take now (0 or less: wait).
    static int32_t WorkBufferSize();

  private:
    void fail();
    void releaseBuffers() override;
    int store();

    QzLoadBuffer load_;
    const uint32_t* table_;
    int32_t step_ = 0;
    int32_t entryState_ = 0;
    KdContainer* pending_ = nullptr;
    int32_t calls_ = 0;
    char root_[128] = {};
    char path_[128] = {};
    int32_t bound_ = 0;
    int32_t made_ = 0;
    KdContainer** objects_ = nullptr;
};
