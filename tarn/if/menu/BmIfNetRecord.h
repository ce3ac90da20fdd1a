#pragma once
// The network battle record panel (battle product 49): the network battle counts of the
// server and the client and, for five unit classes, the level of each side with a mark that
// tells who is ahead and by how much. The figures come with message 105 before the panel is
// built; cancel closes it and the owner gets 106 with the requester's value.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

// What message 105 carries (its payload word 0 points at it).
struct BmIfNetRecordData {
    int32_t serverLevels[5];
    int32_t serverBattles;
    int32_t clientLevels[5];
    int32_t clientBattles;
    char serverName[16];
    char clientName[16];
};

class BmIfNetRecord : public IfController {
  public:
    static constexpr int32_t kProductId = 49;
    static constexpr int32_t kNameChars = 6;

    BmIfNetRecord(IfController* manager, int32_t mode, int32_t requester);
    ~BmIfNetRecord() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    // The mark of a class: 2 equal; the server ahead 1 (by at most 10) or 0; the client
    // ahead 3 (by at most 10) or 4.
    static int32_t CompareMark(int32_t server, int32_t client);
    // The name text of job `job` of country 0; null when the job has none.
    static const char* ClassName(int32_t job);
    const char* GetServerName() const { return serverName_; }
    const char* GetClientName() const { return clientName_; }
    int32_t GetStep() const { return step_; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setInput(bool on);
    void exitNotify();
    void take(const IfMessage* message);

    int32_t step_ = 0;
    int32_t requester_;
    int32_t mode_;
    int32_t serverLevels_[5] = {};
    int32_t serverBattles_ = 0;
    int32_t clientLevels_[5] = {};
    int32_t clientBattles_ = 0;
    char serverName_[kNameChars + 1] = {};
    char clientName_[kNameChars + 1] = {};
    bool slotsTaken_ = false;
    BmIfSpriteSet panel_;
    BmIfSpriteSet frame_;
};

// Whether network member 0..3 of the current match takes part (its state neither 0 nor 9);
// false without a match or for another member number.
bool BmNetIsMemberActive(int32_t member);
