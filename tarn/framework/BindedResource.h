#pragma once
// A bound model resource: a small binding chunk (a second chunk inside its body holds the table;
// word 3 of the table is the number of bound objects) that names a model file, whose objects a
// loader task then reads in the background (the path's extension becomes ".MMF").
#include "tarn/framework/KdContainer.h"

class BindedResourceLoader;

class BindedResource : public KdContainer {
  public:
    BindedResource(SvChunkHeader* chunk, const char* root, const char* path);
    ~BindedResource() override;
    void TrapIfCalled(uint32_t, uint32_t) override {}
    void Release() override;
    int IsReady() const override { return 0; }

    // Object i with one more reference (null out of range or for a non-plain object).
    KdContainer* GetObject(int32_t i) const;
    int32_t GetObjectCount() const;
    const uint32_t* GetTable() const { return table_; }
    BindedResourceLoader* GetLoader() const { return loader_; }
    void ForgetLoader() { loader_ = nullptr; }

  private:
    void killLoader();
    BindedResourceLoader* loader_ = nullptr;
    uint32_t* table_ = nullptr;
};
