/*
 * Reads the text table into a dictionary on the first request and hands out copies of its texts.
 * The object is held by one static reference, so a pointer from getInstance() should not be kept
 * across purgeResMgr().
 */
#include "data/ResMgr.h"

#include "data/ToolsUtil.h"
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

namespace {
tern::RefPtr<ResMgr> s_instance;
}

ResMgr* ResMgr::getInstance() {
    // A missing or broken table leaves every text empty; the texts object is made all the same.
    if (!s_instance)
        s_instance = tern::createObjectWith<ResMgr>([](ResMgr& texts) {
            texts.load(kTablePath);
            return true;
        });
    return s_instance.get();
}

void ResMgr::purgeResMgr() {
    s_instance = nullptr;
}

void ResMgr::load(const std::string& path) {
    strings_ = tern::Dictionary::create();
    for (const auto& entry : tern::PropertyList::readTextDictionary(path)) {
        strings_->setObject(entry.second, entry.first);
    }
    if (strings_->count() == 0) tern::log(tern::LogLevel::Warning, "ResMgr: no texts in %s", path.c_str());
}

std::string ResMgr::getString(const std::string& key) const {
    std::string text = strings_->valueForKey(key);
    // Works on the copy, so the stored text keeps its two-character mark.
    ToolsUtil::stringFindReplace(text, "\\n", "\n");
    return text;
}
