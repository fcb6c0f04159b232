#pragma once
// A stand-in run controller for the terrain: a layer that scrolls, the collision rectangles handed to
// it, and a hero position; plus a fixture pointing the asset root at the terrain sheet.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "game/TerrainNode.h"

namespace worldtest {

class FakeRunLayer : public TerrainHost {
public:
    FakeRunLayer() : layer(tern::Layer::create()), collObjs(tern::Array::create()) {
        layer->retain();
        collObjs->retain();
    }
    ~FakeRunLayer() override {
        layer->release();
        collObjs->release();
    }
    tern::Node* getTerrainLayer() override { return layer; }
    void addCollObjs(tern::Dictionary* rect) override { collObjs->addObject(rect); }
    float getHeroPosX() const override { return heroX; }

    tern::Layer* layer;
    tern::Array* collObjs;
    float heroX = 0;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = tern::FileUtils::getInstance()->getAssetRoot();
        tern::FileUtils::getInstance()->setAssetRoot(std::string(RUNNER_TEST_FIXTURES) + "/world");
    }
    void TearDown() override {
        tern::AutoreleasePool::shared().drain();
        tern::Director::destroyInstance();
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::FileUtils::getInstance()->setAssetRoot(previousRoot_);
    }

private:
    std::string previousRoot_;
};

}  // namespace worldtest
