#pragma once
// A unit's link: it binds the unit to a character or a vehicle record and answers who the unit
// is; the vehicle link also keeps the unit's two model objects and the selected variant. With
// the unit's small utilities: the potential rate table and its built-in defaults, the sums of
// rates a member's potentials give, and the move rate (the file-name helper and the single
// rates are the game information's).
#include <cstdint>

#include "tarn/gameinfo/BmMember.h"

class BmUnit;
class BmUnitCharacterLink;
class BmUnitVehicleLink;
class BmObjectView;
class Task;
class SvModel;
class SvModelObject;
class SvObject;
struct BmCharacterEntry;
struct BmVehicleEntry;

class BmUnitLink {
  public:
    explicit BmUnitLink(BmUnit* unit) : unit_(unit) {}
    virtual ~BmUnitLink() = default;
    BmUnitLink(const BmUnitLink&) = delete;
    BmUnitLink& operator=(const BmUnitLink&) = delete;

    // The link as its own kind, or null (a const and a plain form each).
    virtual BmUnitCharacterLink* AsCharacter() { return nullptr; }
    virtual const BmUnitCharacterLink* AsCharacter() const { return nullptr; }
    virtual BmUnitVehicleLink* AsVehicle() { return nullptr; }
    virtual const BmUnitVehicleLink* AsVehicle() const { return nullptr; }
    virtual BmObjectView* AsObject() { return nullptr; }
    virtual const BmObjectView* AsObject() const { return nullptr; }
    virtual void Release() {}
    virtual int32_t GetCharacterId() const { return -1; }
    virtual int32_t GetVehicleId() const { return -1; }
    virtual int32_t GetVehicleWord2() const { return 0; }
    virtual BmCharacterEntry* GetCharacterEntry() const { return nullptr; }
    virtual BmVehicleEntry* GetVehicleRecord() const { return nullptr; }
    virtual int IsCharacter() const { return 0; }
    virtual int IsVehicle() const { return 0; }
    virtual int IsObject() const { return 0; }
    virtual int32_t OnMotionEvent(uint32_t, const void*) { return 0; }
    virtual int32_t GetCreateValue() const { return -1; }
    virtual void SetModel(int32_t, SvModelObject*) {}
    virtual void SetModel2(int32_t, SvModelObject*) {}
    virtual void SelectVariant(int32_t n) { variant_ = n; }
    virtual int32_t GetVariant() const { return variant_; }
    virtual int32_t GetField12() const { return 0; }

    BmUnit* GetUnit() const { return unit_; }

  protected:
    BmUnit* unit_;
    int32_t variant_ = -1;
};

// The character link of a soldier unit: its character id and creation value, and the view's
// two model instances (made with the link and ended by its release), the textures and the
// palettes its set-up gives them.
class BmUnitCharacterLink : public BmUnitLink {
  public:
    BmUnitCharacterLink(BmUnit* unit, int32_t characterId, int32_t createValue);
    ~BmUnitCharacterLink() override;
    BmUnitCharacterLink* AsCharacter() override { return this; }
    const BmUnitCharacterLink* AsCharacter() const override { return this; }
    // The two instances go.
    void Release() override;
    int32_t GetCharacterId() const override { return characterId_; }
    BmCharacterEntry* GetCharacterEntry() const override;
    int IsCharacter() const override { return 1; }
    int32_t GetCreateValue() const override { return createValue_; }
    int32_t GetField12() const override { return secondWord_; }

    void SetPalettes(SvObject* main, SvObject* owner) {
        mainPalette_ = main;
        ownerPalette_ = owner;
    }
    SvObject* GetMainPalette() const { return mainPalette_; }
    SvObject* GetOwnerPalette() const { return ownerPalette_; }
    SvModelObject* GetMainInstance() const { return mainInstance_; }
    SvModelObject* GetSecondInstance() const { return secondInstance_; }
    // The second instance's draw (0 without it).
    int DrawSecondInstance();
    // The second instance's model and texture: the body's second part.
    void SetSecondPart(SvModel* model, SvObject* texture);
    SvModel* GetMainModel() const { return mainModel_; }
    SvObject* GetMainTexture() const { return mainTexture_; }
    SvObject* GetMainTexture2() const { return mainTexture_; }
    // The textures made from the set-up's first and second texture data.
    SvObject* GetSetupTexture(int i) const { return setupTextures_[i & 1]; }

  private:
    int32_t characterId_;
    int32_t secondWord_ = 0;
    SvModelObject* mainInstance_ = nullptr;
    SvModel* mainModel_ = nullptr;
    SvObject* mainTexture_ = nullptr;
    SvModelObject* secondInstance_ = nullptr;
    SvObject* setupTextures_[2] = {};
    SvObject* mainPalette_ = nullptr;
    SvObject* ownerPalette_ = nullptr;
    int32_t createValue_;
};

// The vehicle link: binds the unit to its vehicle record, takes the record's resource block
// into the unit's resource ids and keeps the unit's two model objects.
class BmUnitVehicleLink : public BmUnitLink {
  public:
    BmUnitVehicleLink(BmUnit* unit, int32_t vehicleId, int32_t createValue);
    BmUnitVehicleLink* AsVehicle() override { return this; }
    const BmUnitVehicleLink* AsVehicle() const override { return this; }
    int32_t GetVehicleId() const override;
    int32_t GetVehicleWord2() const override;
    BmVehicleEntry* GetVehicleRecord() const override { return vehicleRecord_; }
    int IsVehicle() const override { return 1; }
    int32_t GetCreateValue() const override { return createValue_; }
    void SetModel(int32_t i, SvModelObject* model) override;
    void SetModel2(int32_t i, SvModelObject* model) override;
    void SelectVariant(int32_t n) override;
    int32_t GetField12() const override { return variantReset_; }
    // The two model objects the link was given (null: none).
    SvModelObject* GetModelObject() const { return model_; }
    SvModelObject* GetModelObject2() const { return model2_; }

  private:
    int32_t variantReset_ = 0;
    SvModelObject* model_ = nullptr;
    SvModelObject* model2_ = nullptr;
    BmVehicleEntry* vehicleRecord_;
    int32_t createValue_;
};

// The link of a map object's unit: no record of its own.
class BmObjectView : public BmUnitLink {
  public:
    using BmUnitLink::BmUnitLink;
    BmObjectView* AsObject() override { return this; }
    const BmObjectView* AsObject() const override { return this; }
    int IsObject() const override { return 1; }
};

// The unit's view of itself is its link: the names its users know it by.
using BmUnitView = BmUnitLink;
using BmCharacterView = BmUnitCharacterLink;
using BmVehicleView = BmUnitVehicleLink;

// Kind 31 and 32 sums of the member's potential rates (0 for other kinds).
float BmSumPotentialRates(const BmMember* member, int32_t kind);
float BmGetMoveRate(int32_t kind, int32_t flag);

// The registries of unit creators a copy searches: rows {next, create, id} put first; none are
// registered in this system.
using BmUnitCreateFunction = BmUnit* (*)(Task* parent, int32_t value);
struct BmUnitCreatorRow {
    BmUnitCreatorRow* next;
    BmUnitCreateFunction create;
    int32_t id;
};
void BmRegisterCharacterUnitCreator(BmUnitCreatorRow* row);
void BmRegisterVehicleUnitCreator(BmUnitCreatorRow* row);
void BmUnregisterUnitCreator(BmUnitCreatorRow* row);
BmUnit* BmFindCharacterUnitCreator(Task* parent, int32_t characterId, int32_t value);
BmUnit* BmFindVehicleUnitCreator(Task* parent, int32_t vehicleId, int32_t value);
// A new unit of the same kind (by the link's character or vehicle id) under the unit's parent,
// with its enabled resources, model settings, flags, opacity and resource ids; null when no
// creator makes one.
BmUnit* BmUnitCopy(BmUnit* unit, const BmUnitLink* link);
