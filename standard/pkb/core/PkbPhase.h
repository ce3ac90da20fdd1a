#pragma once
// Base of the game phases. A phase never replaces itself: it files a change request with the
// phase manager (component 2), which carries it out in its next change pass.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbMatchCore;
class PkbMatchHud;
class PkbMatchPresenter;
class PkbPhaseManager;

class PkbPhase {
  public:
    enum Kind : int32_t {
        kBoot = 1,
        kSetup = 2,
        kPlay = 3,
        kEnding = 4,
        kFinish = 5,
        kSubstitution = 6
    };

    PkbPhase() = default;
    PkbPhase(const PkbPhase&) = delete;
    PkbPhase& operator=(const PkbPhase&) = delete;
    virtual ~PkbPhase() = default;

    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void Update() = 0;
    virtual void OnFrameUpdate() {}
    virtual void OnPassSlot6() {}
    virtual void OnPassOther() {}
    virtual void OnPassSlot2() {}
    virtual void OnPassSlot3() {}
    virtual int32_t ReservedQuery() { return 0; }
    // Kinds of child phases to open beside this one; no phase names any.
    virtual const int32_t* GetChildKinds() { return nullptr; }

    void Bind(int32_t parent, int32_t slot, PkbComponentRegistry* registry, int32_t parameter) {
        parent_ = parent;
        slot_ = slot;
        registry_ = registry;
        parameter_ = parameter;
    }
    void Unbind() { Bind(0, 0, nullptr, 0); }

    PkbComponent* GetComponent(int32_t id) const;
    void RequestPhase(int32_t kind, int32_t parameter);
    // Ends this phase; the object is destroyed inside the call.
    void Finish();
    int32_t GetStartOption() const;
    int32_t GetParameter() const { return parameter_; }
    int32_t GetPreviousKind() const;
    int32_t GetNextKind() const;
    int32_t GetSlot() const { return slot_; }

  protected:
    PkbPhaseManager* Manager() const;
    // The match core and the match interface; these and the wipe gates are defined with the
    // phase kinds, above this folder (the phase manager never calls them).
    PkbMatchCore* Core() const;
    PkbMatchHud* Hud() const;
    PkbMatchPresenter* Presenter() const;
    // The three-step pause behind a screen wipe; true in the update in which it passes.
    bool RunWipeGate();
    // Ends a wipe of value 2 that the presenter still shows.
    void EndPresenterWipe2();

  private:
    int32_t parent_ = 0;
    int32_t slot_ = 0;
    PkbComponentRegistry* registry_ = nullptr;
    int32_t parameter_ = 0;
};
