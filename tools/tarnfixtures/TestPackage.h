#pragma once
// A package over a built ".qze" file for tests, with its image in guest memory: it makes its
// links through a callback (none without one) and creates no objects; records are counted.
// Tool module; it may use tarn/sv/layers.
#include <cstdint>
#include <functional>
#include <memory>

#include "tarn/sv/layers/QzLink.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// Holds the file in guest memory and points the package allocator at guest memory, before the
// package reads it.
class TestPackageFile {
  protected:
    explicit TestPackageFile(const Bytes& file);
    std::unique_ptr<GuestBuffer> file_;
};

class TestPackage : private TestPackageFile, public QzPackage {
  public:
    using MakeLink = std::function<QzLink*(TestPackage* package, QzLink* parent)>;
    explicit TestPackage(const Bytes& file, MakeLink makeLink = {});

    int createdRecords = 0;

  protected:
    uint64_t CreateObject(QzObjectRecord*) override { return 0; }
    void DestroyObject(QzObjectRecord*) override {}
    void CreateRecord(QzPackageItem*) override { ++createdRecords; }
    void ReleaseRecord(QzPackageItem*) override {}
    QzLink* CreateLink(QzLink* parent) override;
    void DeleteLink(QzLink*) override {}

  private:
    MakeLink makeLink_;
};

}  // namespace tarnfix
