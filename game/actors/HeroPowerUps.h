#pragma once
// What an item does to the hero, and the hero's timed effects (sprint, magnet, invincibility, sprint
// attack): hearts heal, mana stones and coins feed the mana, coins and badges score, dart packs add
// darts; a sprint lifts the hero to sprint height and carries it straight ahead, a shield stays up
// until it breaks. When the sprint ends, the run lays a safety floor under the hero.

class Player;

class HeroPowerUps {
public:
    enum Slot { Sprint = 0, Magnet = 1, Invincible = 2, SprintAttack = 3, kSlotCount = 4 };
    static constexpr int kSprintItem = 32;
    static constexpr int kShieldItem = 33;
    static constexpr unsigned kNoSound = static_cast<unsigned>(-1);

    struct TimedEffect {
        int active = 0;
        float remaining = 0;
    };

    explicit HeroPowerUps(Player& hero) : hero_(hero) {}

    // Applies an item type to the hero; a non-zero duration replaces the item's own.
    void release(int type, float duration);
    float itemDuration(int type) const;
    void set(int slot, int active, float seconds);
    void update(float dt);
    void clear();
    // The shield breaks (a hit took it).
    void dropShield() { protected_ = false; }

    const TimedEffect& get(int slot) const { return effects_[slot]; }
    bool isSprinting() const { return effects_[Sprint].active != 0; }
    bool isProtected() const { return protected_; }
    // The looping sprint sound while it plays, kNoSound otherwise.
    unsigned getSprintSoundId() const { return sprintSoundId_; }

private:
    void playPickupSound(int type);
    void applyEffect(int type, float seconds);
    void addScore(int points);
    void startSprint(float seconds);
    void onExpired(int slot);

    Player& hero_;
    TimedEffect effects_[kSlotCount];
    bool protected_ = false;
    unsigned sprintSoundId_ = kNoSound;
};
