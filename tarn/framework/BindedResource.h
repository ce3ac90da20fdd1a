#pragma once
// A bound model resource: a small binding chunk (a second chunk inside its body holds the table;
// word 3 of the table is the number of bound objects) that names a model file, whose objects a
// loader task then reads in the background (the path's extension becomes ".MMF").
#include "tarn/framework/BindedContainer.h"

class BindedResourceLoader;

class BindedResource : public BindedContainer {
  public:
    BindedResource(SvChunkHeader* chunk, const char* root, const char* path);

    // Object i with one more reference (null out of range or for a non-plain object).
    KdContainer* GetObject(int32_t i) const;
    int32_t GetObjectCount() const;
    const uint32_t* GetTable() const { return table_; }
    BindedResourceLoader* GetLoader() const;

  private:
    uint32_t* table_ = nullptr;
};
