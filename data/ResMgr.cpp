#include "data/ResMgr.h"

#include "data/ToolsUtil.h"
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

namespace {
ResMgr* s_instance = nullptr;
}

ResMgr* ResMgr::getInstance() {
    if (!s_instance) {
        s_instance = new ResMgr();
        s_instance->load(kTablePath);
    }
    return s_instance;
}

void ResMgr::purgeResMgr() {
    if (!s_instance) return;
    s_instance->release();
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
    ToolsUtil::stringFindReplace(text, "\\n", "\n");
    return text;
}
