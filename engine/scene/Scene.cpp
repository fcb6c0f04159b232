/*
 * Makes a scene as large as the director's window size, anchored at its middle, and reports its
 * kind.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace tern {

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::describe(NodeDescription& description) const {
    description.kind = "Scene";
}

}  // namespace tern
