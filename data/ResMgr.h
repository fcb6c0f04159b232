#pragma once
// The game's display texts, looked up by key in the text table "fonts/strings.xml", so that no
// language-specific text lives in the code.

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

class ResMgr : public tern::Ref {
public:
    static constexpr const char* kTablePath = "fonts/strings.xml";

    // Created and loaded on first use.
    static ResMgr* getInstance();
    // Releases the table; the next getInstance() loads it again.
    static void purgeResMgr();

    // The text for the key, with every backslash-n pair turned into a line break; empty when the key
    // is missing from the table.
    std::string getString(const std::string& key) const;
    // The loaded table (empty when the file is missing or broken).
    tern::Dictionary* getStrMgr() const { return strings_.get(); }

private:
    friend class tern::ObjectFactory;
    ResMgr() = default;
    void load(const std::string& path);

    tern::RefPtr<tern::Dictionary> strings_;
};
