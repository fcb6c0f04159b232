#pragma once
// A reference-counted dictionary of texts keyed by text, such as a map object's properties.

#include <cstdlib>
#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace tern {

class Dictionary : public Ref {
public:
    static Dictionary* create() { return createObject<Dictionary>(); }
    // Takes over a whole map of values at once.
    static Dictionary* create(std::map<std::string, std::string>&& values) {
        return createObject<Dictionary>(std::move(values));
    }
    bool init() { return true; }
    bool init(std::map<std::string, std::string>&& values) {
        values_ = std::move(values);
        return true;
    }

    void setObject(const std::string& value, const std::string& key) { values_[key] = value; }
    bool hasKey(const std::string& key) const {
        ++lookups();
        return values_.count(key) != 0;
    }
    void removeObjectForKey(const std::string& key) { values_.erase(key); }
    size_t count() const { return values_.size(); }

    // The text under the key; empty when absent.
    const std::string& valueForKey(const std::string& key) const {
        static const std::string empty;
        ++lookups();
        auto it = values_.find(key);
        return it == values_.end() ? empty : it->second;
    }
    // Numeric readers: an absent or non-numeric text reads as 0.
    float floatValue(const std::string& key) const { return std::strtof(valueForKey(key).c_str(), nullptr); }
    int intValue(const std::string& key) const { return std::atoi(valueForKey(key).c_str()); }

    const std::map<std::string, std::string>& values() const { return values_; }
    // Lookups by key made so far in the process (main thread only); benchmarks read it to show that a
    // per-frame pass reads no dictionary.
    static unsigned long lookupCount() { return lookups(); }

private:
    static unsigned long& lookups() {
        static unsigned long count = 0;
        return count;
    }
    std::map<std::string, std::string> values_;
};

}  // namespace tern
