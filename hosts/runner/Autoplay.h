#pragma once
// A player for soak runs, benchmarks and playability checks. It looks at the running run the way a
// player does, at the terrain ahead and at where the hero is and what it does, and presses jump by
// touching the jump half of the screen. Before each press it plays the next second and a half forward
// on the game's own hero model and picks the presses that keep the hero in the run; among those, it
// prefers the ones that bring the enemies ahead into their perfect windows (enemies on clouds are met
// by a jump). It fights by touching the attack half: it swings when the enemy the sword would meet
// stands inside the perfect window its bar shows, judged by the game's own attack rules; and it touches
// the skill button for the automatic attack as soon as full mana offers it.
//
// It keeps the hero out of harm as a player would: the plan also steers clear of the thorns and
// lightning ahead, of enemy shots in flight and of the boss's sweep once it is coming, and it throws
// darts at the boss and starts the automatic attack when the mana is full. A hero that dies is the
// game's own business: the run ends as the game ends it, and the autoplay notes the chunk of the first
// death and goes through the screens as a player: it buys or declines the revive offer by the rule it
// is given, taps continue on the result screen once its figures are final, and plays the hub (HubAutoplay).
// In the tutorial it follows the lessons (GuideAutoplay): it presses what each lesson's finger points at,
// touches the lesson buttons themselves and only while they are open, and closes the end box.

#include <cstdint>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "game/model/AttackModel.h"
#include "game/model/GuideModel.h"
#include "game/model/HeroModel.h"
#include "hosts/runner/GuideAutoplay.h"
#include "hosts/runner/HubAutoplay.h"
#include "hosts/runner/PersonPresses.h"

class EnemyBase;
class GameLayer;
class HostReport;
class HudLayer;
class Player;

class Autoplay {
public:
    // Adds the autoplay's figures to the host's JSON line; call once before the first frame.
    void enable(HostReport& figures);
    bool isEnabled() const { return enabled_; }

    // Before a frame: decides and touches. After it: counts passed chunks and notes a death.
    void beforeFrame();
    void afterFrame();

    void report(nlohmann::json& line) const;

    // The answer to a revive offer: buy it (when the diamonds allow) or decline it.
    void setBuysRevive(bool buys) { buysRevive_ = buys; }
    // Jumps as a person would (PersonPresses): aimed at the middle of the frames that work, then up to
    // `reach` frames early or late. 0 keeps the exact presses.
    void playAsPerson(int reach, uint32_t seed);

    long getChunksPassed() const { return chunksPassed_; }
    // The chunk (within its run) of the first death of the hero; -1 when there was none.
    long getFirstLossChunk() const { return firstLossChunk_; }
    // The frame of its run (from the run's first frame on stage) of the first death; -1 when none.
    long getFirstLossFrame() const { return firstLossFrame_; }

private:
    struct Plan {
        std::vector<int> jumps;  // frame offsets from the planning frame, ascending
    };
    // Something that hurts the hero on touch, in layer coordinates: it moves by vx a frame and is
    // there from frame `from` to frame `to` of a plan. An enemy's body is feared only by a hero in the
    // air: on the ground the sword meets it first.
    struct Hazard {
        tern::Rect box;
        float vx = 0;
        int from = 0;
        int to = 0;
        bool airOnly = false;
    };
    // An enemy as a fight foresees it: where it stands, its body in the world and its perfect window.
    struct Target {
        const void* enemy;  // compared, never used
        float x;
        tern::Rect body;
        tern::Rect perfect;

        attackmodel::Hit hitBy(const tern::Rect& sword, float heroX) const;
        bool tooNear(float heroX) const;
        // Where the hero stands when it reaches the near end of the window.
        float windowNearEnd() const;
    };
    static Target targetOf(const EnemyBase& enemy);
    // An item ahead worth a detour: its box in the world and what it is worth to a player.
    struct Pickup {
        tern::Rect box;
        int worth;
    };
    struct Outcome {
        bool safe = false;
        int survived = 0;
        float progress = 0;
        std::vector<heromodel::Frame> path;  // predicted state after each frame
    };

    // Plans the jumps ahead when the hero has left the last plan's path, and presses the plan's jump due now.
    void planAndJump(GameLayer* game, Player* hero);
    // The person's way of pressing the plan's jumps; and the nearest thing ahead a press would answer.
    void pressAsPerson(const GameLayer* game, const Player* hero);
    float threatAhead(const Player* hero) const;
    // The plan a person aims at; false when no plan of one or two presses is safe.
    bool planAsPerson(const heromodel::Frame& now, float runStep, Plan& best, Outcome& bestOutcome) const;
    int minSecondDelay() const;
    void followOrigin(const GameLayer* game);
    void refreshTerrain(GameLayer* game);
    heromodel::Frame observe(const GameLayer* game, const Player* hero) const;
    bool followsPrediction(const heromodel::Frame& now) const;
    void plan(const heromodel::Frame& now, float runStep);
    Outcome simulate(const heromodel::Frame& start, const Plan& plan, float runStep) const;
    void simulate(const heromodel::Frame& start, const Plan& plan, float runStep, Outcome& out,
                  const Outcome* shared = nullptr) const;
    template <typename Visit>
    bool tryPressPairs(const heromodel::Frame& now, float runStep, int firstGap, int secondGap,
                       Visit visit) const;
    bool endsWell(heromodel::Frame h, int lastGrounded, float runStep) const;
    bool searchAllPresses(const heromodel::Frame& now, float runStep, Plan& out) const;
    bool better(const Outcome& a, const Outcome& b) const;
    void commit(const Plan& plan, Outcome outcome);
    void findTargets(const GameLayer* game, const Player* hero);
    uint32_t perfectChances(const heromodel::Frame& now, const std::vector<heromodel::Frame>& path) const;
    void aimAtTargets(const heromodel::Frame& now, float runStep, Plan& best, Outcome& bestOutcome);
    void findPickups(const GameLayer* game, const Player* hero);
    int pickupWorth(const std::vector<heromodel::Frame>& path) const;
    void aimAtPickups(const heromodel::Frame& now, float runStep, Plan& best, Outcome& bestOutcome);
    void fight(GameLayer* game, const Player* hero);
    void useSkill(const GameLayer* game);
    // Jump or Attack only: the skill has a button of its own (useSkill).
    void pressHalf(guidemodel::Button button) const;
    void countChunks(const GameLayer* game, const Player* hero);
    void noteDeath();
    void gatherHazards(const GameLayer* game, const Player* hero);
    long hazardSignature(const GameLayer* game) const;
    bool hurts(const heromodel::Frame& h, int frame) const;
    void shootBoss(GameLayer* game, const Player* hero);

    // The screens part: what a player would touch on the window open now, if anything.
    enum class ScreenAct { None, Wait, Tap };
    ScreenAct screenAct(tern::Point& at) const;
    // True while a window holds the run; taps its button after a short pause.
    bool playScreens();

    bool enabled_ = false;
    // The run last seen (compared, never used) and its origin: when the run moves its world back, the
    // autoplay's own x values move with it.
    const GameLayer* originGame_ = nullptr;
    double originX_ = 0;
    heromodel::Rects rects_;
    heromodel::Tuning tuning_;
    size_t rectCount_ = 0;
    const void* firstRect_ = nullptr;
    const void* lastRect_ = nullptr;
    float knownEndX_ = 0;

    long frame_ = 0;       // frames seen in a run
    long planFrame_ = -1;  // frame at which the committed plan was made
    Plan plan_;
    std::vector<heromodel::Frame> predicted_;

    std::deque<float> chunkEnds_;
    float lastRearX_ = 0;
    long chunksPassed_ = 0;
    long jumps_ = 0;
    long searches_ = 0;
    long fullSearches_ = 0;
    long swings_ = 0;
    long aims_ = 0;
    long skills_ = 0;
    std::vector<Target> targets_;
    std::vector<Pickup> pickups_;
    long detours_ = 0;
    std::vector<const void*> givenUp_;
    tern::Rect swordBox_;
    int cooldownFrames_ = 0;
    long firstLossChunk_ = -1;
    long firstLossFrame_ = -1;
    long runFrame_ = 0;  // frames of the run on stage
    PersonPresses person_;
    size_t planPress_ = 0;   // the next press of the plan to hand to the person
    int earliestPress_ = 0;  // the first frame of a plan a press may come at (a person's press gap)
    long runChunks_ = 0;     // chunks passed in the run on stage
    long deathsSeen_ = 0;
    HubAutoplay hub_;
    // The tutorial's lessons, and the tutorial run's HUD whose buttons the presses touch (null in a
    // normal run).
    GuideAutoplay guide_;
    const HudLayer* guideHud_ = nullptr;
    std::vector<Hazard> hazards_;
    long hazardSignature_ = 0;
    int safeFrames_ = 0;  // frames of invincibility left at the planning frame
    long shots_ = 0;

    bool buysRevive_ = false;
    int screenWait_ = 0;  // frames until the next screen tap
    long screenTaps_ = 0;
};
