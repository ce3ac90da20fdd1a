#pragma once
// The model-file reader of the bound resources: the graphics library's stream reader of "MMF"
// files ("QZMF" holding "QZMB", whose child list holds one "QZMI" chunk per item), reading
// through its client's file and handing each item to the client. One Step per frame.
//
// Item results: 0 failed, 1 done (next item at once), 2 done (next item next step), 3 not
// finished (the same item again next step); negative and 4 or more: the same item again at once.
#include <cstdint>

#include "tarn/sv/layers/QzLoadBufferReader.h"
#include "tarn/sv/texture/WjTextureLoader.h"

using QzLoadItem = QzMmfItem;

// The file operations are those the model layer's texture loader asks of its owner.
class QzLoadBufferClient : public WjTextureLoaderFile {
  public:
    virtual void BeginEntry() {}
    virtual int LoadEntry(QzLoadItem* item, uint8_t* body) = 0;
    virtual void EndEntry() {}
};

class QzLoadBuffer : public QzMmfReader {
  public:
    static constexpr int32_t kDone = kStateIdle;
    static constexpr int32_t kBusy = kStateLoading;
    static constexpr int32_t kFailed = kStateFailed;

    explicit QzLoadBuffer(QzLoadBufferClient* client) : client_(client) {}
    // The client closes its own file; the reader does not call it when destroyed.
    ~QzLoadBuffer() override = default;

    int Open(const char* root, const char* path, void* buffer, uint32_t size, uint32_t unit) {
        return QzChunkStreamReader::Open(root, path, buffer, size, unit);
    }
    void Reset() { ResetReader(); }

  protected:
    void OnItemBegin() override { client_->BeginEntry(); }
    void OnItemEnd() override { client_->EndEntry(); }
    int ProcessItem(QzMmfItem* item, uint8_t* body) override {
        return client_->LoadEntry(item, body);
    }
    int OpenFile(const char* root, const char* path) override {
        return client_ && client_->OpenFile(root, path);
    }
    int IsOpen() override { return client_ && client_->IsOpen(); }
    int Read(void* buffer, uint32_t position, uint32_t length) override {
        return client_->ReadSync(buffer, int32_t(position), int32_t(length));
    }
    int ReadAsync(void* buffer, uint32_t position, uint32_t length) override {
        return client_->Read(buffer, int32_t(position), int32_t(length));
    }
    int IsBusy() override { return client_->IsBusy(); }
    int HasFailed() override { return client_->GetStatus(); }
    void Close() override { client_->Close(); }
    int32_t GetFileSize() override { return client_->GetFileSize(); }

  private:
    QzLoadBufferClient* client_;
};
