#pragma once
// Runs per-frame updates and timers, in priority order and, within a priority, in scheduling order.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tern {

using UpdateFn = std::function<void(float)>;

// A timer's repeat count: the number of runs after the first one.
constexpr unsigned kRepeatForever = UINT_MAX;

class Scheduler {
public:
    // Priority of the engine's own updates (the action manager), which run before everything else.
    static constexpr int kSystemPriority = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The target's per-frame update; one per target (scheduling it again changes nothing).
    void scheduleUpdate(const void* target, int priority, UpdateFn fn);
    void unscheduleUpdate(const void* target);

    // A timer under a key unique for its target. Interval 0 runs every frame. A first `delay` replaces the
    // first interval. Scheduling an existing key again only updates its interval.
    void schedule(const void* target, const std::string& key, UpdateFn fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    bool hasUpdate(const void* target) const;
    void unscheduleAllForTarget(const void* target);
    // Drops everything of the target, its pause state included (the target is being destroyed).
    void forgetTarget(const void* target);

    // Pausing stops the target's update and timers until resumed; scheduling while paused starts paused.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Speed of time for everything scheduled (1 is real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Runs one frame. Callbacks may schedule, unschedule and pause anything; entries added during a frame
    // first run in the next one.
    void update(float dt);

    size_t entryCount() const;

private:
    struct Entry;
    struct TargetRecord {
        bool paused = false;
        std::vector<Entry*> entries;
    };

    Entry* findEntry(const void* target, const std::string& key) const;
    void add(std::unique_ptr<Entry> entry);
    void kill(Entry* entry);
    void mergePending();
    void collectDead();
    static void runEntry(Entry& entry, float dt);

    std::vector<std::unique_ptr<Entry>> entries_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Entry>> pending_;  // scheduled while a frame runs
    std::unordered_map<const void*, TargetRecord> targets_;
    uint64_t nextSequence_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool hasDead_ = false;
};

}  // namespace tern
