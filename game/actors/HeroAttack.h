#pragma once
// The hero's fighting: the attack button and its cooldown, the sword swing at the latest enemy in reach
// (a dart thrown instead when nobody is in reach), the parry of enemy shots, kills with their score and
// combo, enemies left behind unbeaten, darts, the sprint that kills what it passes and the automatic
// attack of full mana. The rules are the attack model's; this class runs them on the run's enemy and
// projectile lists and shows them on the hero, the run layer and the HUD.

#include "engine/base/Geometry.h"
#include "game/model/AttackModel.h"

class EnemyBase;
class GameLayer;
class Player;
class RoleBase;

class HeroAttack {
public:
    // Kinds of playAttack: the swing, the perfect swing, the perfect hit on an enemy and the general hit
    // on one; any other kind shows nothing.
    enum Show { kSwing = 1, kPerfectSwing = 2, kPerfectHitShow = 4, kGeneralHitShow = 5 };

    // What the run's fights came to.
    struct Tally {
        int perfectHits = 0;
        int kills[attackmodel::kKillMeansCount] = {};

        int killsBy(attackmodel::KillMeans means) const { return kills[static_cast<int>(means)]; }
        int totalKills() const;
    };

    explicit HeroAttack(Player& hero) : hero_(hero) {}

    // The attack button: ignored while dead, sprinting or cooling down.
    void press();
    // A swing: the cooldown starts, the sword meets an enemy (or a dart flies) and parries a shot.
    void swing();
    void updateCooldown(float dt);
    attackmodel::Hit hitTest(const EnemyBase& enemy) const;
    void checkEnemies();
    void checkBullets();
    void playAttack(int kind, const tern::Point& point);
    void showScore(int base, int multiplier);
    void kill(int kind, int perfect);
    // 0 resets the combo; any other delta adds to it.
    void changeCombo(int delta);
    void checkMissed();
    void changeDarts(int delta);
    void checkSprint();
    bool inSprintReach(const EnemyBase& enemy) const;
    void startAuto();
    void autoTick(float dt);
    void stopAuto();
    // Counts an enemy that a blow of the hero has killed; the boss is not counted.
    void countKill(const RoleBase* enemy, attackmodel::KillMeans means);
    // A revived hero may swing at once.
    void restart() { cooldown_ = 0; }

    float getCooldown() const { return cooldown_; }
    int getCombo() const { return combo_; }
    void setCombo(int count) { combo_ = count; }
    int getMaxCombo() const { return maxCombo_; }
    void setMaxCombo(int count) { maxCombo_ = count; }
    int getScore() const { return score_; }
    void setScore(int score) { score_ = score; }
    int getDarts() const { return darts_; }
    void setDarts(int darts) { darts_ = darts; }
    float getAutoTime() const { return autoTime_; }
    bool isAutoRunning() const { return autoTime_ > 0; }
    const Tally& getTally() const { return tally_; }

private:
    GameLayer& layer() const;
    void strike(EnemyBase* enemy, attackmodel::Hit hit);
    void throwDart();
    void fireAutoShot();
    void showHitEffect(const tern::Point& at, const char* movement);
    void playRoleSound() const;

    Player& hero_;
    float cooldown_ = 0;
    int combo_ = 0;
    int maxCombo_ = 0;
    int score_ = 0;
    int darts_ = 0;
    float autoTime_ = 0;
    Tally tally_;
};
