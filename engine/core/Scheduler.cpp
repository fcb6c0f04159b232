/*
 * Runs per-frame callbacks and timers from one vector sorted by priority, with a map from each
 * target to its live entries for lookup, pausing and removal. The vectors own the entries and the
 * map holds raw pointers, so a killed entry leaves the map at once and is freed later. While a
 * frame runs, new entries wait in pending_ and killed ones are only marked dead, which keeps the
 * loop's index and the running callback valid. After the loop, update() sweeps the dead and then
 * merges the waiting entries.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace tern {

struct Scheduler::Entry {
    const void* target = nullptr;
    std::string key;  // empty for the per-frame update
    int priority = 0;
    uint64_t sequence = 0;
    UpdateFn fn;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = kRepeatForever;
    unsigned runs = 0;
    bool useDelay = false;
    bool paused = false;
    bool dead = false;
};

namespace {
// Frame steps summed in floating point fall a hair short of round intervals (60 × 1/60 s < 1 s);
// a timer due within this margin fires on time.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::findEntry(const void* target, const std::string& key) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries)
        if (!e->dead && e->key == key) return e;
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry) {
    entry->sequence = nextSequence_++;
    TargetRecord& record = targets_[entry->target];
    entry->paused = record.paused;
    // Must come before the move below, which empties `entry`. The raw pointer stays good because
    // later moves shift only the unique_ptr, not the Entry.
    record.entries.push_back(entry.get());
    if (updating_) {
        pending_.push_back(std::move(entry));
    } else {
        pending_.push_back(std::move(entry));
        mergePending();
    }
}

void Scheduler::mergePending() {
    for (auto& entry : pending_) {
        // New entries carry the largest sequence, so they go after every entry of equal priority.
        auto pos = std::upper_bound(entries_.begin(), entries_.end(), entry->priority,
                                    [](int p, const std::unique_ptr<Entry>& e) { return p < e->priority; });
        entries_.insert(pos, std::move(entry));
    }
    pending_.clear();
}

void Scheduler::kill(Entry* entry) {
    // The entry itself is freed after the frame: its callback may be the one running now.
    entry->dead = true;
    // A kill outside a frame is swept at the end of the next update(), so whatever the callback
    // captured stays alive until then.
    hasDead_ = true;
    auto it = targets_.find(entry->target);
    if (it == targets_.end()) return;
    auto& list = it->second.entries;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    if (list.empty() && !it->second.paused) targets_.erase(it);
}

void Scheduler::collectDead() {
    if (!hasDead_) return;
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->dead; };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
    hasDead_ = false;
}

void Scheduler::scheduleUpdate(const void* target, int priority, UpdateFn fn) {
    if (findEntry(target, std::string())) return;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->priority = priority;
    entry->fn = std::move(fn);
    add(std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    unschedule(target, std::string());
}

void Scheduler::schedule(const void* target, const std::string& key, UpdateFn fn, float interval,
                         unsigned repeat, float delay) {
    // The passed callback, repeat and delay are discarded here, and time already elapsed counts
    // towards the new interval.
    if (Entry* existing = findEntry(target, key)) {
        existing->interval = interval;
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key.empty() ? std::string("\x01timer") : key;
    entry->fn = std::move(fn);
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entry->useDelay = delay > 0;
    add(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Entry* entry = findEntry(target, key)) kill(entry);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return findEntry(target, key) != nullptr;
}

bool Scheduler::hasUpdate(const void* target) const {
    return findEntry(target, std::string()) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Works on a copy, because kill() erases from the record's list and may erase the record
    // itself.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* e : entries) kill(e);  // a paused target keeps its record: later entries start paused
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    // The entries have to be killed first: erasing only the record would leave them running, with
    // no way to find them by target.
    targets_.erase(target);
}

void Scheduler::pauseTarget(const void* target) {
    TargetRecord& record = targets_[target];
    record.paused = true;
    for (Entry* e : record.entries) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    for (Entry* e : it->second.entries) e->paused = false;
    // A record without entries existed only to remember the pause.
    if (it->second.entries.empty()) targets_.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

size_t Scheduler::entryCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e->dead ? 0 : 1;
    for (const auto& e : pending_) n += e->dead ? 0 : 1;
    return n;
}

void Scheduler::runEntry(Entry& entry, float dt) {
    if (entry.key.empty() || entry.interval <= 0) {
        if (entry.useDelay) {
            entry.elapsed += dt;
            if (entry.elapsed + kTimeEpsilon < entry.delay) return;
            entry.useDelay = false;
            // The first run receives the whole wait, not just the last step: with a delay of 0.05
            // and steps of 0.02 it fires on the third frame with 0.06.
            dt = static_cast<float>(entry.elapsed);
            entry.elapsed = 0;
        }
        entry.runs++;
        entry.fn(dt);
        return;
    }
    entry.elapsed += dt;
    double due = entry.useDelay ? entry.delay : entry.interval;
    if (entry.elapsed + kTimeEpsilon < due) return;
    float passed = static_cast<float>(entry.elapsed);
    // Carries the overshoot forward so that timers do not drift. With interval 0.5 and steps of
    // 0.2, the run at 0.6 leaves 0.1, and the next comes two steps later. A long step still gives
    // one run per frame, the remainder counting towards later frames. The max() covers a run that
    // fired early within the epsilon, which would leave a negative remainder.
    entry.elapsed = std::max(0.0, entry.elapsed - due);
    entry.useDelay = false;
    entry.runs++;
    entry.fn(passed);
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    mergePending();
    updating_ = true;
    // Index loop: callbacks may add entries (to pending_) or kill them, but never reorder entries_.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead || entry.paused) continue;
        runEntry(entry, dt);
        // Since repeat excludes the first run, repeat 0 stops after one run and repeat 2 after
        // three. The dead check comes first because the callback may have unscheduled its own
        // entry.
        if (!entry.dead && !entry.key.empty() && entry.repeat != kRepeatForever && entry.runs > entry.repeat)
            kill(&entry);
    }
    updating_ = false;
    collectDead();
    mergePending();
}

}  // namespace tern
