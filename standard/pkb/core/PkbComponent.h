#pragma once
// The match engine's components: 27 long-lived objects with fixed ids, owned by one registry.
// Components never keep pointers to each other; they ask the registry for a peer by id.
#include <cstdint>

class PkbComponentRegistry;

class PkbComponent {
  public:
    PkbComponent() = default;
    PkbComponent(const PkbComponent&) = delete;
    PkbComponent& operator=(const PkbComponent&) = delete;
    virtual ~PkbComponent() = default;

    virtual void Attach(int32_t id, PkbComponentRegistry* registry) {
        id_ = id;
        registry_ = registry;
    }
    // Runs just before destruction, while every lower id still exists.
    virtual void Detach() {}

    PkbComponent* GetComponent(int32_t id) const;
    int32_t GetId() const { return id_; }
    PkbComponentRegistry* GetRegistry() const { return registry_; }

  private:
    int32_t id_ = -1;
    PkbComponentRegistry* registry_ = nullptr;
};

// Makes the component of one id. Each owning library installs its own constructors (the
// engine root installs them all before a start); an id without one gets a plain component.
using PkbComponentFactory = PkbComponent* (*)();

class PkbComponentRegistry {
  public:
    static constexpr int32_t kCount = 27;

    PkbComponentRegistry();
    PkbComponentRegistry(const PkbComponentRegistry&) = delete;
    PkbComponentRegistry& operator=(const PkbComponentRegistry&) = delete;
    ~PkbComponentRegistry();

    // Creates ids 0..26 in ascending order for a mode of 0..3; any other mode creates nothing
    // and makes every lookup answer null.
    void CreateAll(int32_t mode);
    void Create(int32_t id);
    PkbComponent* GetComponent(int32_t id) const;
    void Release(int32_t id);
    // Releases in the reverse of creation order: 26 first, 0 last.
    void ReleaseAll();

    int32_t GetMode() const { return mode_; }
    int32_t GetCreatedCount() const { return count_; }
    int32_t GetCreationOrder(int32_t position) const {
        return (position >= 0 && position < kCount) ? order_[position] : -1;
    }

    // The constructor table by id (null restores the plain component).
    static void SetFactory(int32_t id, PkbComponentFactory factory);
    static PkbComponentFactory GetFactory(int32_t id);
    // Whether a constructor of its own is installed for the id.
    static bool HasFactory(int32_t id);

  private:
    static bool ValidMode(int32_t mode) { return mode >= 0 && mode <= 3; }

    PkbComponent* table_[kCount];
    int32_t mode_;
    int32_t order_[kCount];
    int32_t count_;
};
