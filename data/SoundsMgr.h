#pragma once
// Every sound of the game goes through here: names are relative to the sound folder and played by
// the engine's audio engine. A node, so that a run scene can hold it as a child.

#include <string>

#include "engine/scene/Node.h"

class SoundsMgr : public tern::Node {
public:
    // Created on first use and kept for the process, whichever scene holds it meanwhile.
    static SoundsMgr* getInstance();

    void setSoundFilePath(const std::string& folder) { folder_ = folder; }
    const std::string& getSoundFilePath() const { return folder_; }

    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    // The effect's id for stopEffect; 0 when it could not be played.
    unsigned playEffect(const std::string& name, bool loop);
    void stopEffect(unsigned id);
    // Replaces whatever music was playing.
    void playBackgroundMusic(const std::string& name, bool loop);

    void describe(tern::NodeDescription& description) const override;

private:
    // The asset name of a sound: "<folder>/<name>".
    std::string pathOf(const std::string& name) const;

    // The hub sets the folder when it is first built; the same folder serves anything played earlier.
    std::string folder_ = "sounds";
};
