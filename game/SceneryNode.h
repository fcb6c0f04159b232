#pragma once
// One far-view strip of the background: enough copies of one picture side by side to cover the screen
// plus one, where the copy that leaves the screen on the left moves to the far right end, so that a
// picture of any width repeats without end while the world scrolls.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace tern {
class Sprite;
class SpriteBatchNode;
}  // namespace tern

class SceneryNode : public tern::Node {
public:
    static constexpr float kScreenWidth = 800.0f;

    // The sheet, its texture and the frame to repeat; null (and a log line) when any is missing.
    static SceneryNode* create(const std::string& plist, const std::string& texture,
                               const std::string& frame);
    using tern::Node::init;
    bool init(const std::string& plist, const std::string& texture, const std::string& frame);

    void update(float dt) override;
    void setSceneryVisable(bool visible);
    void setSceneryOpacity(uint8_t opacity);

    int getCopyCount() const { return copyCount; }
    float getCopyWidth() const { return copyWidth; }
    const std::vector<tern::Sprite*>& getCopies() const { return copies; }
    tern::SpriteBatchNode* getBatch() const { return batch; }

private:
    tern::SpriteBatchNode* batch = nullptr;  // owned as a child
    int copyCount = 0;
    float copyWidth = 0;
    std::vector<tern::Sprite*> copies;  // children of the batch, in strip order
};
