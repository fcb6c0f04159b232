#pragma once
// The monkey (--monkey SEED): random touches, releases, moves, two touches in one frame, the back and
// menu keys and typed text from launch, half of its touches on a button the screen shows, and a check
// of the game's soundness after every frame. Every few hundred frames it stops and leaves for the hub
// by the way a player would (the back key, or the visible button where the back key does nothing).
// A broken rule stops it with the seed, the frame and its last events (see fault()).

#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "hosts/runner/InputScript.h"
#include "platform/InventoryEvents.h"

class GameScene;
class HostReport;

class Monkey : public InventoryEventReceiver {
public:
    // Events kept for the report of a broken rule.
    static constexpr size_t kLastEvents = 50;
    // The longest stretch of play between two trips back to the hub.
    static constexpr long kMaxPlayFrames = 2000;
    // The inputs a trip to the hub may take.
    static constexpr int kMaxWayOutInputs = 10;
    // The frames a screen may take to carry out a purchase its button asked for.
    static constexpr long kPurchaseDelayFrames = 2;

    explicit Monkey(long seed);
    ~Monkey() override;

    void enable(HostReport& figures);
    // Replaying a recorded session (--script): the monkey sends nothing of its own, only checks, and
    // each script event reaches the game through replay().
    void setReplaying() { replaying_ = true; }
    void replay(const ScriptEvent& event);
    // Before each frame: its input. After it: the checks; false once a rule is broken.
    void beforeFrame(long frame);
    bool afterFrame(long frame);
    // What was broken, the seed, the frame and the last events; empty while every rule holds.
    const std::string& fault() const { return fault_; }
    // Every event sent so far, as a script.
    std::string script() const;

    void onCurrencyBalanceChanged(const std::string& itemId, int balance, int amountAdded) override;
    void onItemPurchased(const std::string& itemId) override;

private:
    enum class Input { None, Touch, Key };

    void play(long frame);
    void wayOut(long frame);
    bool atHubAtRest() const;
    // Sends the event and records it, with what a touch's point lands on.
    void send(const ScriptEvent& event);
    tern::Point touchPoint();
    std::string randomText();
    void releaseFingers(long frame);
    void fail(long frame, const std::string& what);
    void checkStage(long frame);
    void checkHubPanels(long frame);
    void checkHurts(long frame);
    void checkBalances(long frame);
    void note(long frame);
    bool pressedJustNow() const;
    long hurtsAndDeaths() const;

    std::mt19937_64 random_;
    long seed_;
    long frame_ = 0;
    std::string fault_;
    std::deque<std::string> last_;
    std::string all_;
    std::map<int, tern::Point> fingers_;

    // The input being dispatched now: a touch and whether it landed on a visible button on top.
    Input input_ = Input::None;
    bool onButton_ = false;
    bool paid_ = false;
    long buttonFrame_ = -1;  // the last frame a touch landed on a visible button
    std::string pending_;    // a rule broken inside an inventory event, reported after the frame

    // Trips to the hub.
    long nextWayOut_ = 0;
    long lastWayOut_ = 0;  // the frame the last trip reached the hub
    bool leaving_ = false;
    bool replaying_ = false;
    int wayOutInputs_ = 0;
    long wayOutWait_ = 0;
    long wayOutFrames_ = 0;

    // The hero's state before the frame.
    tern::RefPtr<GameScene> run_;
    bool heroDead_ = false;
    bool handsOff_ = false;  // this run is let go until a window opens
    long hurts_ = 0;

    std::map<std::string, int> balances_;
    long events_ = 0;
    long purchases_ = 0;
    long runs_ = 0;
    std::set<std::string> screens_;
};
