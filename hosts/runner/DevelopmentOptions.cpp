/*
 * Handles the --give and --profile-set values in two stages. While the command line is read, the
 * parse functions split and check each text and fill a small struct, or leave a message in the
 * error string. Later setProfile and giveItems take the collected structs and change what is
 * stored, so they rely on the earlier checks. The profile's field table picks the type both when
 * an entry is checked and when it is written, which keeps the two stages in agreement.
 */
#include "hosts/runner/DevelopmentOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "data/UserDataManager.h"
#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"
#include "platform/StoreConfig.h"

namespace DevelopmentOptions {

namespace {

// Cuts at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty value passes, as in
// "a=", but an empty key does not.
bool split(const std::string& text, std::string& key, std::string& value) {
    size_t at = text.find('=');
    if (at == std::string::npos || at == 0) return false;
    key = text.substr(0, at);
    value = text.substr(at + 1);
    return true;
}

// Accepts the text when strtol consumes all of it, so "12x" fails at the 'x'. On failure `out`
// keeps its old value.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number. The INT_MIN and INT_MAX tests matter where long is wider than int.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The tests run left to right, so on failure `out` may already hold the item id or the amount.
bool parseGift(const std::string& text, Gift& out, std::string& error) {
    std::string amount;
    if (!split(text, out.itemId, amount) || !parseInt(amount, out.amount) || out.amount < 1) {
        error = "--give needs ITEM=N with N a whole number of 1 or more, got '" + text + "'";
        return false;
    }
    return true;
}

bool parseProfileEntry(const std::string& text, ProfileEntry& out, std::string& error) {
    if (!split(text, out.key, out.value)) {
        error = "--profile-set needs KEY=VALUE, got '" + text + "'";
        return false;
    }
    std::optional<UserDataManager::FieldType> type = UserDataManager::fieldType(out.key);
    if (!type) {
        error = "--profile-set: the profile has no key '" + out.key + "'";
        return false;
    }
    // These two take the parsed results and are dropped; the entry keeps its text and setProfile
    // parses it again.
    int number = 0;
    bool flag = false;
    bool ok = *type == UserDataManager::FieldType::Text ||
              (*type == UserDataManager::FieldType::Integer && parseInt(out.value, number)) ||
              (*type == UserDataManager::FieldType::Boolean && parseBool(out.value, flag));
    if (!ok) {
        // Text entries accept anything, so just the other two types reach this message.
        const char* wanted =
            *type == UserDataManager::FieldType::Integer ? "a whole number" : "true or false";
        error = "--profile-set: " + out.key + " needs " + wanted + ", got '" + out.value + "'";
        return false;
    }
    return true;
}

// Each key must be one that fieldType knows, because its optional result is dereferenced without a
// test. Entries are written in order, so the later of two with the same key stands.
void setProfile(const std::vector<ProfileEntry>& entries) {
    tern::UserDefault* store = tern::UserDefault::getInstance();
    for (const ProfileEntry& e : entries) {
        int number = 0;
        bool flag = false;
        switch (*UserDataManager::fieldType(e.key)) {
            case UserDataManager::FieldType::Integer:
                parseInt(e.value, number);
                store->setIntegerForKey(e.key.c_str(), number);
                break;
            case UserDataManager::FieldType::Boolean:
                parseBool(e.value, flag);
                store->setBoolForKey(e.key.c_str(), flag);
                break;
            case UserDataManager::FieldType::Text:
                store->setStringForKey(e.key.c_str(), e.value);
                break;
        }
    }
    // One flush covers the whole batch, and an empty list leaves the store alone.
    if (!entries.empty()) store->flush();
}

// The game opens the service again when it starts; the balances given here are stored by then.
bool giveItems(const std::vector<Gift>& gifts, std::string& error) {
    // Without gifts the service is not opened here at all.
    if (gifts.empty()) return true;
    StoreConfig config;
    config.load();
    InventoryService* inventory = InventoryService::getInstance();
    if (!inventory->initialize(config.getStoreSecret())) {
        error = "--give: the inventory cannot be opened";
        return false;
    }
    // All ids are checked before the first item is given, so one unknown id cannot leave half the
    // gifts applied. Currencies are asked for separately and pass without a catalogue entry.
    for (const Gift& g : gifts) {
        if (inventory->getCatalogue().count(g.itemId) == 0 && !inventory->isCurrency(g.itemId)) {
            error = "--give: the catalogue has no item '" + g.itemId + "'";
            return false;
        }
    }
    for (const Gift& g : gifts) inventory->giveItem(g.itemId, g.amount);
    return true;
}

}  // namespace DevelopmentOptions
