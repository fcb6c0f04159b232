#pragma once
// The runner's development options that change what is stored before the game starts: items given
// through the inventory service, as a purchase reward gives them, and profile entries set by their
// store keys, each read as the type the profile's field table gives it.

#include <string>
#include <vector>

namespace DevelopmentOptions {

struct Gift {
    std::string itemId;
    int amount = 0;
};
struct ProfileEntry {
    std::string key;
    std::string value;
};

// "ITEM=N" with N a whole number of 1 or more; false with a message otherwise.
bool parseGift(const std::string& text, Gift& out, std::string& error);
// "KEY=VALUE" with a key of the profile and a value of its type (whole numbers; true/false or 1/0;
// any text); false with a message otherwise.
bool parseProfileEntry(const std::string& text, ProfileEntry& out, std::string& error);

// Writes the entries into the settings store, before the game reads its profile.
void setProfile(const std::vector<ProfileEntry>& entries);
// Opens the inventory service as the game does and gives the items; false with a message for an item
// the catalogue does not have (nothing is given then).
bool giveItems(const std::vector<Gift>& gifts, std::string& error);

}  // namespace DevelopmentOptions
