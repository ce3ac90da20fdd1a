#pragma once
// The action table engine on which processes run their states. A process derives from a task
// class and from KdAction, hands over a table of {id, member operation} rows and calls Update
// once per frame. An action may change into another (in place), call another as a sub-action
// (and resume when it ends) or end itself; requests take effect at the next Update, or at once
// when made inside a handler.
#include <cstdint>

class KdAction;
using KdActionHandler = void (*)(KdAction* owner);

// Calls member operation M (possibly virtual) of the owning class T, which derives from
// KdAction.
template <class T, void (T::*M)()>
void KdActionThunk(KdAction* owner) {
    (static_cast<T*>(owner)->*M)();
}
#define KD_ACTION_HANDLER(Class, member) (&KdActionThunk<Class, &Class::member>)

struct KdActionRow {
    KdActionRow* link;  // next row of the same bucket (rewritten in the copy)
    int32_t id;         // -1 ends the table
    KdActionHandler handler;
};

struct KdActionCall {
    KdActionCall* link;  // the caller's record; none for the base record
    const KdActionRow* row;
    int32_t step;
    int32_t running;
    int32_t work[4];
};

class KdAction {
  public:
    static constexpr int kBuckets = 15;
    static constexpr uint32_t kRequestChange = 2;
    static constexpr uint32_t kRequestCall = 4;

    explicit KdAction(const KdActionRow* table = nullptr);
    virtual ~KdAction();
    KdAction(const KdAction&) = delete;
    KdAction& operator=(const KdAction&) = delete;

    int SetActionTable(const KdActionRow* table);
    int ChangeAction(int32_t id);
    int CallAction(int32_t id);
    void EndAction();
    int Update();

    // The current call record (its step and work words belong to the running handler).
    KdActionCall* GetCurrentCall() { return current_; }
    int32_t& Step() { return current_->step; }
    int32_t GetActionId() const { return current_->row ? current_->row->id : -1; }
    int GetCallDepth() const;

  private:
    const KdActionRow* find(int32_t id) const;
    int request(int32_t id, uint32_t flag);
    void applyRequests();

    KdActionRow* rows_ = nullptr;
    KdActionRow* buckets_[kBuckets] = {};
    KdActionCall base_ = {};
    KdActionCall* current_ = &base_;
    const KdActionRow* pending_ = nullptr;
    uint32_t requests_ = 0;
};
