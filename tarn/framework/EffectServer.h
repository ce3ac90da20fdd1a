#pragma once
// The effect server: the level-10 process "EffectServer" that binds the node library to the
// "EFFECT" heap, owns the library's node class registry with the game's node classes
// registered in their fixed order, feeds the library the frame factor, and dispatches node events
// to its listeners.
#include <cstdint>

#include "tarn/framework/Task.h"

class FrNode;
class FrNodeRegistry;

// The type numbers of the game's node classes, in registration order.
constexpr int kEffectServerClassCount = 124;
extern const int32_t kEffectServerClassTypes[kEffectServerClassCount];

class EffectServer : public Task {
  public:
    using Listener = void (*)(FrNode* node, int32_t type, int32_t subType, int32_t value);

    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);

    explicit EffectServer(Task* parent);
    ~EffectServer() override;

    void Phase1Begin() override;

    FrNodeRegistry* GetRegistry() const { return registry_; }
    // Adds a listener; a negative filter matches every value.
    void AddListener(Listener fn, int32_t type, int32_t subType);
    void Notify(FrNode* node, int32_t type, int32_t subType, int32_t value) const;
    // The rows whose class was registered, and those skipped for want of a class.
    int32_t GetRegistered() const { return registered_; }
    int32_t GetSkipped() const { return skipped_; }

  private:
    struct ListenerNode {
        ListenerNode* next;
        Listener fn;
        int32_t type;
        int32_t subType;
    };
    FrNodeRegistry* registry_ = nullptr;
    ListenerNode* listeners_ = nullptr;
    int32_t registered_ = 0;
    int32_t skipped_ = 0;
};

extern EffectServer* g_pEffectServer;

// The event function of every effect node: calls the matching listeners; nothing without a
// server.
void EffectServerNotify(FrNode* node, int32_t type, int32_t subType, int32_t value);
