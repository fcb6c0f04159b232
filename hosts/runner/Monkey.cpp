#include "hosts/runner/Monkey.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/input/TextInput.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/actors/HeroDamage.h"
#include "game/actors/Player.h"
#include "hosts/runner/FrameInput.h"
#include "hosts/runner/GuideAutoplay.h"
#include "hosts/runner/HostReport.h"
#include "hosts/runner/HubAutoplay.h"
#include "hosts/runner/MonkeyView.h"
#include "platform/InventoryService.h"
#include "ui/run/HudLayer.h"
#include "ui/run/PauseLayer.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/SettleRewardLayer.h"
#include "ui/screens/StartLogoScene.h"
#include "ui/widgets/ZoCountDownAnim.h"

namespace {

using Kind = ScriptEvent::Kind;

// A frame sends an event one time in five.
constexpr double kEventChance = 0.2;
// After each input of a trip to the hub a player waits for the screen to settle.
constexpr long kWayOutPause = 45;
constexpr long kWayOutLongest = 3000;
// The pause menu's leave button: where the back key resumes the run, the button leaves it.
const tern::Point kPauseLeave(400, 204);
const tern::Point kMiddle(400, 240);

const char* const kCurrencies[] = {kItemIdGold, kItemIdDiamond};

GameScene* runOnStage() {
    if (!tern::Director::hasInstance() || tern::Director::getInstance()->hasEnded()) return nullptr;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    return scene && scene->getGameLayer() && scene->getGameLayer()->getHero() ? scene : nullptr;
}

// Code points from every UTF-8 length, so that a field meets one- to four-byte characters.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

Monkey::Monkey(long seed) : random_(static_cast<unsigned long>(seed)), seed_(seed) {}

Monkey::~Monkey() {
    if (InventoryService::getInstance()->getEventDispatcher().hasEventHandler(this))
        InventoryService::getInstance()->getEventDispatcher().removeEventHandler(this);
}

void Monkey::enable(HostReport& figures) {
    InventoryService* inventory = InventoryService::getInstance();
    inventory->getEventDispatcher().addEventHandler(this);
    for (const char* currency : kCurrencies) balances_[currency] = inventory->getItemBalance(currency);
    nextWayOut_ = std::uniform_int_distribution<long>(kMaxPlayFrames / 4, kMaxPlayFrames)(random_);
    figures.addContributor([this](nlohmann::json& line) {
        line["monkey"] = {{"events", events_},       {"screens", screens_.size()},
                          {"purchases", purchases_}, {"runs", runs_},
                          {"seed", seed_},           {"screen_names", screens_}};
    });
}

void Monkey::beforeFrame(long frame) {
    frame_ = frame;
    paid_ = false;
    GameScene* run = runOnStage();
    heroDead_ = run && run->getGameLayer()->getHero()->getIsDead();
    hurts_ = hurtsAndDeaths();
    if (run != run_.get()) {
        run_ = run;
        if (run) ++runs_;
        // Three runs in four a player lets go: no touch until a window opens (the hero soon falls), so that
        // runs reach their revive offer and result screen, not only the pause menu.
        handsOff_ = run && std::uniform_int_distribution<int>(0, 3)(random_) != 0;
        // Such a run is given the longest stretch of play the trips to the hub allow.
        if (handsOff_ && !leaving_) nextWayOut_ = lastWayOut_ + kMaxPlayFrames;
    }
    if (replaying_ || !fault_.empty() || tern::Director::getInstance()->hasEnded()) return;
    if (!leaving_ && frame >= nextWayOut_) {
        leaving_ = true;
        wayOutInputs_ = 0;
        wayOutWait_ = kWayOutPause;
        wayOutFrames_ = 0;
        releaseFingers(frame);
    }
    if (leaving_) {
        wayOut(frame);
    } else {
        play(frame);
    }
}

bool Monkey::afterFrame(long frame) {
    if (!fault_.empty()) return false;
    if (!pending_.empty()) fail(frame, pending_);
    checkStage(frame);
    checkHubPanels(frame);
    checkHurts(frame);
    checkBalances(frame);
    if (frame % 5 == 0) note(frame);
    return fault_.empty();
}

// --- Playing. ---

void Monkey::play(long frame) {
    std::uniform_real_distribution<double> chance(0, 1);
    if (chance(random_) >= kEventChance) return;
    if (handsOff_ && runOnStage() && !MonkeyView::windowOpen()) return;
    const double kind = chance(random_);
    ScriptEvent e;
    e.frame = frame;
    auto touchAt = [&](Kind k, int finger) {
        e.kind = k;
        e.finger = finger;
        const tern::Point p = touchPoint();
        e.x = p.x;
        e.y = p.y;
        send(e);
    };
    // A finger that is not down already (a held finger lifts first when both are).
    auto freeFinger = [&] {
        if (fingers_.size() == 2) releaseFingers(frame);
        return fingers_.count(0) ? 1 : 0;
    };
    // A tap is the commonest event and also what the text's share becomes when no field takes text.
    if (kind < 0.42) {  // NOLINT(bugprone-branch-clone)
        touchAt(Kind::Touch, freeFinger());
    } else if (kind < 0.52) {
        touchAt(Kind::Down, freeFinger());
    } else if (kind < 0.60 && !fingers_.empty()) {
        touchAt(Kind::Move, fingers_.begin()->first);
    } else if (kind < 0.70 && !fingers_.empty()) {
        e.kind = Kind::Up;
        e.finger = fingers_.rbegin()->first;
        e.x = fingers_.rbegin()->second.x;
        e.y = fingers_.rbegin()->second.y;
        send(e);
    } else if (kind < 0.80) {
        // Two fingers in one frame: both down, then both up.
        releaseFingers(frame);
        const tern::Point a = touchPoint(), b = touchPoint();
        for (Kind k : {Kind::Down, Kind::Up})
            for (int finger : {0, 1}) {
                e.kind = k;
                e.finger = finger;
                e.x = finger == 0 ? a.x : b.x;
                e.y = finger == 0 ? a.y : b.y;
                send(e);
            }
    } else if (kind < 0.84 && (!runOnStage() || chance(random_) < 0.25)) {
        // A player in a run presses back now and then, less often than between runs.
        e.kind = Kind::Back;
        send(e);
    } else if (kind < 0.87) {
        e.kind = Kind::Menu;
        send(e);
    } else if (tern::TextInput::getInstance()->wantsText()) {
        e.kind = chance(random_) < 0.2 ? Kind::Return : Kind::Text;
        e.text = randomText();
        send(e);
    } else {
        touchAt(Kind::Touch, freeFinger());
    }
}

// Half the touches land on a button the screen shows, the rest anywhere on the screen. In
// a run the whole screen is touchable (its halves jump and attack), so there a touch goes to a button
// one time in ten and the hero is played, as a player plays it, until it dies or the run is left.
tern::Point Monkey::touchPoint() {
    std::uniform_real_distribution<double> chance(0, 1);
    const bool playingRun = runOnStage() && !MonkeyView::windowOpen();
    if (chance(random_) < (playingRun ? 0.1 : 0.5)) {
        const std::vector<tern::Point> buttons = MonkeyView::visibleButtons();
        if (!buttons.empty())
            return buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
    }
    return tern::Point(static_cast<float>(std::uniform_int_distribution<int>(0, 799)(random_)),
                       static_cast<float>(std::uniform_int_distribution<int>(0, 479)(random_)));
}

std::string Monkey::randomText() {
    std::uniform_int_distribution<int> pick(0, 9);
    const int shape = pick(random_);
    std::string text;
    if (shape == 0) return std::string(300, 'W');  // far over any field's length
    const int length = 1 + pick(random_);
    for (int i = 0; i < length; ++i) {
        static const unsigned kRanges[][2] = {
            {0x20, 0x7E}, {0xA0, 0x7FF}, {0x4E00, 0x9FFF}, {0x1F300, 0x1F6FF}};
        const auto& range = kRanges[std::uniform_int_distribution<int>(0, 3)(random_)];
        appendUtf8(text, std::uniform_int_distribution<unsigned>(range[0], range[1])(random_));
    }
    return text;
}

void Monkey::releaseFingers(long frame) {
    while (!fingers_.empty()) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = Kind::Up;
        e.finger = fingers_.begin()->first;
        e.x = fingers_.begin()->second.x;
        e.y = fingers_.begin()->second.y;
        send(e);
    }
}

void Monkey::send(const ScriptEvent& e) {
    const bool touch =
        e.kind == Kind::Touch || e.kind == Kind::Down || e.kind == Kind::Move || e.kind == Kind::Up;
    const tern::Point at(e.x, e.y);
    // What the touch lands on, read from the tree before the game hears it.
    onButton_ = touch && MonkeyView::buttonOnTopAt(at) != nullptr;
    if (onButton_) buttonFrame_ = e.frame;
    input_ = touch ? Input::Touch : Input::Key;
    paid_ = false;
    if (e.kind == Kind::Down || e.kind == Kind::Move) fingers_[e.finger] = at;
    if (e.kind == Kind::Up) fingers_.erase(e.finger);
    FrameInput::apply(e);
    input_ = Input::None;
    ++events_;
    std::string line = InputScript::format(e);
    if (touch) line += onButton_ ? "  # a button" : "  # no button";
    all_ += line + "\n";
    last_.push_back(line);
    if (last_.size() > kLastEvents) last_.pop_front();
}

void Monkey::replay(const ScriptEvent& event) {
    if (event.kind != Kind::Dump && event.kind != Kind::Screenshot && event.kind != Kind::Check &&
        event.kind != Kind::Wait)
        send(event);
}

std::string Monkey::script() const {
    return all_;
}

// --- Trips to the hub. ---

bool Monkey::atHubAtRest() const {
    if (!MainScene::runningHub() || MonkeyView::windowOpen()) return false;
    const MonkeyView::HubPanels panels = MonkeyView::hubPanels();
    return !panels.sliding && panels.atRest == 1 && !tern::Director::getInstance()->isChangingScene();
}

void Monkey::wayOut(long frame) {
    ++wayOutFrames_;
    if (wayOutWait_ > 0) {
        --wayOutWait_;
        return;
    }
    if (atHubAtRest()) {
        leaving_ = false;
        lastWayOut_ = frame;
        nextWayOut_ =
            frame + std::uniform_int_distribution<long>(kMaxPlayFrames / 4, kMaxPlayFrames)(random_);
        return;
    }
    if (wayOutFrames_ > kWayOutLongest) {
        fail(frame, "stuck: no way to the hub from " + MonkeyView::screenName() + " within " +
                        std::to_string(kWayOutLongest) + " frames");
        return;
    }
    // A count-down, a slide or a scene change under way: the player waits for it.
    if (ZoCountDownAnim::getCurCountDownAnim() || MonkeyView::hubPanels().sliding ||
        tern::Director::getInstance()->isChangingScene())
        return;
    if (wayOutInputs_ == kMaxWayOutInputs) {
        fail(frame, "stuck: " + std::to_string(kMaxWayOutInputs) + " inputs did not reach the hub from " +
                        MonkeyView::screenName());
        return;
    }
    ScriptEvent e;
    e.frame = frame;
    e.kind = Kind::Back;
    tern::Scene* scene = tern::Director::getInstance()->getRunningScene();
    bool tap = false;
    tern::Point at;
    if (scene && !scene->getChildren().empty() &&
        dynamic_cast<StartLogoScene*>(scene->getChildren().front())) {
        tap = true;
        at = kMiddle;
    } else if (dynamic_cast<GameScene*>(scene) && PauseLayer::getCurPauseLayer()) {
        tap = true;
        at = kPauseLeave;
    } else if (auto* run = dynamic_cast<GameScene*>(scene);
               run && run->getHudLayer() && !MonkeyView::windowOpen() && run->getGameLayer()->getIsPause()) {
        // A tutorial lesson holds the world until its button is pressed; a death plays out before its
        // window opens: the button, or a wait.
        if (!GuideAutoplay::promptedAt(*run->getHudLayer(), at)) return;
        tap = true;
    } else if (MainScene::runningHub()) {
        // The day's reward, the week's settlement and the opened box take no back key: their button.
        if (DailyRewardLayer::getCurDailyRewardLayer()) {
            tap = true;
            at = HubAutoplay::kRewardTake;
        } else if (SettleRewardLayer* settle = SettleRewardLayer::getCurSettleRewardLayer();
                   settle && settle->getParent()) {
            tap = true;
            at = settle->getStep() == SettleRewardLayer::kListStep ? SettleRewardLayer::kConfirmAt
                                                                   : SettleRewardLayer::kReceiveAt;
        } else if (OpenBoxLayer* box = OpenBoxLayer::getCurOpenBoxLayer()) {
            if (box->getState() == OpenBoxLayer::kOpening) return;
            tap = true;
            at = HubAutoplay::kOpenBox;
        }
    }
    if (tap) {
        e.kind = Kind::Touch;
        e.x = at.x;
        e.y = at.y;
    }
    send(e);
    ++wayOutInputs_;
    wayOutWait_ = kWayOutPause;
}

// --- Checks. ---

void Monkey::fail(long frame, const std::string& what) {
    if (!fault_.empty()) return;
    fault_ = "monkey: seed " + std::to_string(seed_) + ", frame " + std::to_string(frame) + ": " + what +
             "\nlast events (script lines):\n";
    for (const std::string& line : last_) fault_ += "  " + line + "\n";
}

void Monkey::checkStage(long frame) {
    tern::Director* director = tern::Director::getInstance();
    // Leaving the game is asked on the ranking panel and confirmed outside the game's scenes, which the
    // monkey never does: the stack may never empty.
    if (director->hasEnded() || director->getSceneStack().empty())
        fail(frame, "the scene stack emptied without leaving being asked for and confirmed");
}

void Monkey::checkHubPanels(long frame) {
    const MonkeyView::HubPanels panels = MonkeyView::hubPanels();
    if (panels.onStage && !panels.sliding && panels.atRest != 1)
        fail(frame, "the hub shows " + std::to_string(panels.atRest) + " panels at rest, not one");
}

long Monkey::hurtsAndDeaths() const {
    const HeroDamage::Tally& tally = HeroDamage::getProcessTally();
    long n = 0;
    for (int i = 0; i < HeroDamage::kSourceCount; ++i) n += tally.hurts[i] + tally.deaths[i];
    return n;
}

void Monkey::checkHurts(long frame) {
    if (heroDead_ && run_ && run_.get() == runOnStage() && run_->getGameLayer()->getHero()->getIsDead() &&
        hurtsAndDeaths() != hurts_)
        fail(frame, "the hero was hurt after its death");
}

// Every change of a balance was heard (and judged) as it was made; one not heard has no cause.
void Monkey::checkBalances(long frame) {
    InventoryService* inventory = InventoryService::getInstance();
    for (auto& [currency, balance] : balances_) {
        const int now = inventory->getItemBalance(currency);
        if (now != balance)
            fail(frame, currency + " went from " + std::to_string(balance) + " to " + std::to_string(now) +
                            " with no change heard");
        balance = now;
    }
}

void Monkey::onCurrencyBalanceChanged(const std::string& itemId, int balance, int amountAdded) {
    if (!balances_.count(itemId)) return;
    balances_[itemId] = balance;
    if (amountAdded < 0) paid_ = true;
    const std::string change = itemId + " changed by " + std::to_string(amountAdded);
    if (input_ == Input::None && pressedJustNow()) return;
    switch (input_) {
        case Input::Touch:
            // A purchase, a reward taken or a revive: always a button the player saw.
            if (!onButton_) pending_ = change + " on a touch that hit no visible button";
            return;
        case Input::Key:
            // The back key answers a window (the tutorial's end box pays its reward); it never pays.
            if (amountAdded < 0) pending_ = change + " on the back or menu key";
            return;
        case Input::None:
            // Outside input only the result screen's settlement pays, in gold.
            if (amountAdded < 0 || itemId != kItemIdGold || !ScoreLayer::getCurScoreLayer())
                pending_ = change + " with no input and no settlement";
            return;
    }
}

void Monkey::onItemPurchased(const std::string& itemId) {
    ++purchases_;
    const bool byButton = input_ == Input::Touch ? onButton_ : input_ == Input::None && pressedJustNow();
    if (!byButton) {
        pending_ = "purchase of " + itemId + " without a touch on a visible button on top (" +
                   (input_ == Input::None  ? "no input"
                    : input_ == Input::Key ? "a key"
                                           : "a touch on no button") +
                   ")";
    } else if (!paid_ && InventoryService::getInstance()->getItemPrice(itemId) > 0) {
        pending_ = "purchase of " + itemId + " without its price paid in the same change";
    }
    paid_ = false;
}

// A screen may carry out a purchase a moment after its button was touched (the purchase window buys at
// the next frame): the touch then was on a visible button in this frame or the one before.
bool Monkey::pressedJustNow() const {
    return buttonFrame_ >= 0 && frame_ - buttonFrame_ <= kPurchaseDelayFrames;
}

void Monkey::note(long) {
    const std::string name = MonkeyView::screenName();
    if (!name.empty()) screens_.insert(name);
}
