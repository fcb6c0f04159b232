#pragma once
// The inventory's settings file, "config/store.cfg" in the asset pack: lines of `key = value`, with '#'
// starting a comment line. The store secret lives there instead of in the code; its value is never
// logged.

#include <map>
#include <string>

class StoreConfig {
public:
    static constexpr const char* kDefaultFile = "config/store.cfg";
    static constexpr const char* kSecretKey = "store_secret";

    // Reads the file through FileUtils; false (and a log line) when it is missing. Malformed lines are
    // skipped with a log line naming the line, never its content.
    bool load(const std::string& name = kDefaultFile);
    // Parses text in the same format (used by load).
    void parse(const std::string& text, const std::string& sourceName);

    // Empty when the key is not set.
    std::string get(const std::string& key) const;
    std::string getStoreSecret() const { return get(kSecretKey); }

private:
    std::map<std::string, std::string> values_;
};
