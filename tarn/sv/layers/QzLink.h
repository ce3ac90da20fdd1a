#pragma once
// The link an entity embeds: made while its package creates the link record's entity, it
// registers in the package's bucket table by the record's id and gives the entity the record's
// named entries and the objects bound to the records they name. A link made without a package
// (or detached) has no record. Module of tarn_psp's graphics library; it uses tarn/sv (packages).
#include <cstdint>

#include "tarn/sv/layers/QzPackage.h"

class QzLink {
  public:
    // Takes the owner's root and current link record, and registers in the owner.
    explicit QzLink(QzPackage* owner);
    virtual ~QzLink();
    virtual void LinkHook() {}
    // Called by the owner's NotifyLinks.
    virtual void NotifyLink() {}
    QzLink(const QzLink&) = delete;
    QzLink& operator=(const QzLink&) = delete;

    // Leaves the owner's tables (the owner is forgotten).
    void Detach();

    QzPackage* GetPackage() const { return owner_; }
    const QzLinkRecord* GetLinkRecord() const { return owner_ ? linkRecord_ : nullptr; }
    uint32_t GetId() const { return id_; }
    uint32_t GetRecordId() const { return id_; }
    uint32_t GetValue() const { return value_; }
    const char* GetTypeName() const { return typeName_; }
    int32_t GetReferenceTotal() const { return referenceTotal_; }
    // The first entry of the link record with that name, or null.
    const QzLinkEntry* FindEntry(const char* name) const;
    // The record count of the named entry (0 when absent).
    uint32_t GetEntryCount(const char* name) const;
    // What is bound to the entry's `index`-th record: null when the entry is absent, index is
    // not below its count, or the record is outside the record table or not bound.
    void* GetLinkedObject(const char* name, uint32_t index) const;

    // Visibility set by the scene's culling (1 until then).
    int32_t visible = 1;
    int32_t spareWord = 1;

  private:
    friend class QzPackage;
    QzLink* prev_ = nullptr;
    QzLink* next_ = nullptr;
    const uint32_t* root_ = nullptr;
    const QzLinkRecord* linkRecord_ = nullptr;
    QzPackage* owner_ = nullptr;
    uint32_t id_ = 0;
    const char* typeName_ = nullptr;
    uint32_t value_ = 0;
    int32_t referenceTotal_ = 0;
};

template <class F>
void QzPackage::ForEachLink(F f) const {
    for (const Bucket& b : buckets_)
        for (QzLink* l = b.head; l;) {
            QzLink* next = l->next_;
            f(l);
            l = next;
        }
}
