/*
 * Decides once a frame whether the hub has something to tap, and taps it after a pause. afterFrame
 * asks target for a point and for an address that stands for the window on screen; the address is
 * only compared, so a new one restarts the count in looked_. When target has nothing to offer the
 * count is dropped too, so the pause is one unbroken look.
 */
#include "hosts/runner/HubAutoplay.h"

#include "engine/core/Director.h"
#include "hosts/runner/FrameInput.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/PanelSlides.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/RankPanel.h"
#include "ui/screens/SettleRewardLayer.h"
#include "ui/screens/StorePanel.h"
#include "ui/widgets/ZoButton.h"

const tern::Point HubAutoplay::kStart(584, 80);
const tern::Point HubAutoplay::kRewardTake(410, 54);
const tern::Point HubAutoplay::kOpenBox(400, 216);

namespace {

// Panels at rest: the one the hub shows has arrived, so the start button means what it shows.
bool panelsAtRest(const MainLayer* layer) {
    const tern::Node* shown = layer->getCurContent() == PanelSlides::kStore
                                  ? static_cast<const tern::Node*>(layer->getStorePanel())
                                  : static_cast<const tern::Node*>(layer->getRankPanel());
    return shown && shown->getPosition() == PanelSlides::kRest;
}

}  // namespace

bool HubAutoplay::target(const MainScene* hub, tern::Point& at, const void*& what) const {
    if (DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer()) {
        at = kRewardTake;
        what = reward;
        return true;
    }
    // The settlement: the list's confirm, then the receive button of each reward card shown.
    if (SettleRewardLayer* settlement = SettleRewardLayer::getCurSettleRewardLayer();
        settlement && settlement->getParent()) {
        const bool list = settlement->getStep() == SettleRewardLayer::kListStep;
        at = list ? SettleRewardLayer::kConfirmAt : SettleRewardLayer::kReceiveAt;
        // The shown part, not the settlement, identifies the window, so each card gets its own
        // pause.
        what = settlement->getShownPart();
        return true;
    }
    if (OpenBoxLayer* box = OpenBoxLayer::getCurOpenBoxLayer()) {
        at = kOpenBox;
        what = box;
        // The point and the address are set even while the box is opening; the caller ignores them
        // on false and starts the look afresh once the box has opened.
        return box->getState() != OpenBoxLayer::kOpening;
    }
    if (PurchaseLayer::getCurPurchaseLayer()) return false;
    const MainLayer* layer = hub->getMainLayer();
    const ZoButton* start = layer->getStartButton();
    if (!layer->isVisible() || hub->getCurLayer() || !start || !start->isEnabled() || !panelsAtRest(layer))
        return false;
    at = kStart;
    // The panel is the identity here, so the change from rank panel to store starts a new pause
    // between the two start taps.
    what = layer->getCurContent() == PanelSlides::kStore ? static_cast<const void*>(layer->getStorePanel())
                                                         : static_cast<const void*>(layer->getRankPanel());
    return true;
}

bool HubAutoplay::afterFrame() {
    const MainScene* hub = MainScene::runningHub();
    tern::Point at;
    const void* what = nullptr;
    if (!hub || !target(hub, at, what)) {
        looking_ = nullptr;
        looked_ = 0;
        return false;
    }
    if (what != looking_) {
        looking_ = what;
        looked_ = 0;
    }
    // With kPause at 30 the tap falls on the 30th frame in a row; the reset below makes a window
    // that stays need 30 more.
    if (++looked_ < kPause) return false;
    FrameInput::tap(at);
    ++taps_;
    looked_ = 0;
    return true;
}
