#include "tarn/if/IfFadePanel.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"

IfFadePanel::IfFadePanel(IfController* parent) : IfController(parent, parent, 0) {
    IfPartsFactoryEx factory;
    IfPartsDesc desc{0, this, nullptr, nullptr, 0};
    IfParts* panel = factory.Create(1, desc);
    IfParts* root = GetRoot();
    if (panel) {
        panel->SetWidth(480.0f);
        panel->SetHeight(272.0f);
        panel->SetColour(from_);
    }
    if (root) {
        root->SetPosition(0.0f, 0.0f, -30.0f);
        if (panel)
            panel->Attach(root, 0, 0);
        IfMessage m(15);
        sendOwner(&m);
    }
}

void IfFadePanel::Start(float duration, uint32_t fromColour, uint32_t toColour) {
    duration_ = duration;
    elapsed_ = 0.0f;
    from_ = fromColour;
    to_ = toColour;
    ClearFlags(kSkipPhase2);
}

void IfFadePanel::Phase2Begin() {
    elapsed_ += IfFrameTime();
    uint32_t colour;
    if (elapsed_ < duration_) {
        colour = 0;
        for (int k = 0; k < 4; ++k) {
            const int32_t a = int32_t((from_ >> (8 * k)) & 0xFF);
            const int32_t b = int32_t((to_ >> (8 * k)) & 0xFF);
            const int32_t c = a + int32_t(float(b - a) * elapsed_ / duration_);
            colour |= uint32_t(c & 0xFF) << (8 * k);
        }
    } else {
        elapsed_ = duration_;
        colour = to_;
        from_ = to_;
        SetFlags(kSkipPhase2);
    }
    // The panel part has id 0; with no cache block it is found by walking.
    if (IfParts* panel = GetParts(0))
        panel->SetColour(colour);
}
