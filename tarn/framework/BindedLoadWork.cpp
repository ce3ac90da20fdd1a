/*
 * Gives a loader its work buffer and its file. Acquire sizes the buffer from the work heap's
 * largest free block and can be tried again after a 0. The file calls forward to the open file and
 * return fixed values when there is none.
 */
#include "tarn/framework/BindedLoadWork.h"

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"

namespace {
constexpr uint32_t kUnit = 2048;
constexpr int32_t kReserve = 65536;
}  // namespace

int32_t BindedLoadWork::Size() {
    YqHeap* heap = BmGameHeapsGetWorkHeap();
    if (!heap)
        return 0;
    YqHeapStats stats{};
    YqHeapGetStats(heap, &stats);
    // 200000 bytes free round down to 97 units, 198656, less the reserve 133120. With 50000 free
    // the result is negative and Acquire gives 0.
    return static_cast<int32_t>(stats.largestFree / kUnit * kUnit) - kReserve;
}

int BindedLoadWork::Acquire() {
    // The old buffer goes back first, so that its space counts in the new size.
    Release();
    const int32_t size = Size();
    if (size <= 0)
        return 0;
    data_ = BmGameHeapsAlloc(static_cast<uint32_t>(size));
    if (!data_)
        return 0;
    size_ = static_cast<uint32_t>(size);
    return 1;
}

void BindedLoadWork::Release() {
    Close();
    if (data_)
        BmGameHeapsFree(data_);
    data_ = nullptr;
    size_ = 0;
}

int BindedLoadWork::OpenFile(const char* root, const char* path) {
    Close();
    const int hdd = ResourceServer::IsHddAccess();
    const char* device = root;
    // The archive setting is tested first; root is used only with neither archive nor hard disc
    // access.
    if (g_pGameApplication && g_pGameApplication->archiveEnabled)
        device = hdd ? "root_hdd_crifs+" : "root_crifs+";
    else if (hdd)
        device = "root_hdd+";
    file_ = new YqFile(device, path);
    if (file_ && !file_->Open()) {
        delete file_;
        file_ = nullptr;
    }
    return file_ != nullptr;
}

int BindedLoadWork::ReadSync(void* buffer, int32_t position, int32_t size) {
    return file_ ? file_->ReadSync(buffer, position, size) : 0;
}

int BindedLoadWork::Read(void* buffer, int32_t position, int32_t size) {
    return file_ ? file_->Read(buffer, position, size) : 0;
}

int BindedLoadWork::IsBusy() const {
    return file_ && file_->IsBusy();
}

int BindedLoadWork::GetStatus() const {
    // No file counts as failed.
    return file_ ? file_->IsFailed() : 1;
}

int32_t BindedLoadWork::GetFileSize() const {
    return file_ ? file_->GetSize() : -1;
}

void BindedLoadWork::Close() {
    delete file_;
    file_ = nullptr;
}
