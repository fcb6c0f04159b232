#pragma once
// The hero's timed effects (sprint, magnet, invincibility, sprint attack) and the power-up items that
// start them: a sprint lifts the hero to sprint height and carries it straight ahead, a shield stays
// up until it breaks. When the sprint ends, the run lays a safety floor under the hero.

class Player;

class HeroPowerUps {
public:
    enum Slot { Sprint = 0, Magnet = 1, Invincible = 2, SprintAttack = 3, kSlotCount = 4 };
    static constexpr int kSprintItem = 32;
    static constexpr int kShieldItem = 33;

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

private:
    void startSprint(float seconds);
    void onExpired(int slot);

    Player& hero_;
    TimedEffect effects_[kSlotCount];
    bool protected_ = false;
    unsigned sprintSoundId_ = static_cast<unsigned>(-1);
};
