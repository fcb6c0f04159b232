/*
 * Turns sound names into paths under the current folder and passes each request to the shared
 * audio engine. The path is built anew on each call, so changing the folder between preloading and
 * unloading an effect makes the two calls name different files.
 */
#include "data/SoundsMgr.h"

#include "engine/audio/AudioEngine.h"

SoundsMgr* SoundsMgr::getInstance() {
    // This reference keeps the node alive after a scene that held it as a child lets go.
    static const tern::RefPtr<SoundsMgr> instance = tern::createObject<SoundsMgr>();
    return instance.get();
}

std::string SoundsMgr::pathOf(const std::string& name) const {
    // Without a folder the name stands alone rather than becoming an absolute "/name".
    return folder_.empty() ? name : folder_ + "/" + name;
}

void SoundsMgr::preloadEffect(const std::string& name) {
    tern::AudioEngine::getInstance()->preloadEffect(pathOf(name).c_str());
}

void SoundsMgr::unloadEffect(const std::string& name) {
    tern::AudioEngine::getInstance()->unloadEffect(pathOf(name).c_str());
}

unsigned SoundsMgr::playEffect(const std::string& name, bool loop) {
    return tern::AudioEngine::getInstance()->playEffect(pathOf(name).c_str(), loop);
}

void SoundsMgr::stopEffect(unsigned id) {
    tern::AudioEngine::getInstance()->stopEffect(id);
}

void SoundsMgr::playBackgroundMusic(const std::string& name, bool loop) {
    tern::AudioEngine::getInstance()->playBackgroundMusic(pathOf(name).c_str(), loop);
}

void SoundsMgr::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "SoundsMgr";
    description.extra["folder"] = folder_;
}
