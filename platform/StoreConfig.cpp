/*
 * Reads `key = value` lines into a map that get() searches. load() fetches the text and hands it
 * to parse(), which adds to the values already held, so a later setting of the same key wins.
 */
#include "platform/StoreConfig.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

using tern::log;
using tern::LogLevel;

namespace {
std::string trimmed(const std::string& text) {
    // The '\r' is trimmed because getline splits at '\n' only and leaves it on lines with Windows
    // endings.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
}  // namespace

bool StoreConfig::load(const std::string& name) {
    tern::FileUtils* files = tern::FileUtils::getInstance();
    if (!files->isFileExist(name)) {
        log(LogLevel::Error, "store config: %s not found", name.c_str());
        return false;
    }
    parse(files->getStringFromFile(name), name);
    return true;
}

void StoreConfig::parse(const std::string& text, const std::string& sourceName) {
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the logged number matches the one in an editor.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        // Only the first '=' divides the line: "a = b=c" gives key "a" and value "b=c".
        const auto equals = content.find('=');
        const std::string key =
            equals == std::string::npos ? std::string() : trimmed(content.substr(0, equals));
        if (key.empty()) {
            log(LogLevel::Warning, "store config: %s line %d is not `key = value`; skipped",
                sourceName.c_str(), number);
            continue;
        }
        values_[key] = trimmed(content.substr(equals + 1));
    }
}

std::string StoreConfig::get(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}
