#pragma once
// What the bound model and texture resources share: a binding chunk whose body holds a second
// chunk with the table, and the loader task that reads the bound file in the background, killed
// with the resource.
#include "tarn/framework/KdContainer.h"

class Task;

class BindedContainer : public KdContainer {
  public:
    void TrapIfCalled(uint32_t, uint32_t) override {}
    void Release() override;
    int IsReady() const override { return 0; }
    void ForgetLoader() { loader_ = nullptr; }

  protected:
    BindedContainer(SvChunkHeader* chunk, const char* tag);
    ~BindedContainer() override;

    // The chunk inside the body, resolved; null (the binding failed) when it does not lie in
    // the body.
    SvChunkHeader* tableChunk();
    // The parent of the loader task: the resource server's task (null without a server).
    static Task* loaderParent();
    void killLoader();

    Task* loader_ = nullptr;
};
