#pragma once
// The root of what is on screen: a node the size of the design area.

#include "engine/scene/Node.h"

namespace tern {

class Scene : public Node {
public:
    static Scene* create() { return createObject<Scene>(); }
    bool init() override;
    void describe(NodeDescription& description) const override;
};

}  // namespace tern
