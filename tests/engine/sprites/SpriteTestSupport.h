#pragma once
// Shared pieces of the picture tests: a renderer that keeps what it is given, log capture, and a fixture
// that points the asset root at the test sheets and empties the caches afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "tests/support/LogCapture.h"

namespace tern::testing {

class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        BlendMode blend;
        // The triangle corners in drawing order.
        std::vector<Vertex> corners() const {
            std::vector<Vertex> out;
            for (uint16_t i : indices) out.push_back(vertices.at(i));
            return out;
        }
    };

    void beginFrame(Size, Color4B) override { draws.clear(); }
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override {
        draws.push_back(Draw{texture, std::vector<Vertex>(vertices, vertices + vertexCount),
                             std::vector<uint16_t>(indices, indices + indexCount), blend});
        events.push_back("draw");
    }
    void pushClip(const Rect& rect) override {
        clips.push_back(rect);
        events.push_back("push");
    }
    void popClip() override { events.push_back("pop"); }
    void endFrame() override {}

    std::vector<Draw> draws;
    std::vector<Rect> clips;
    std::vector<std::string> events;
};

using testsupport::LogCapture;

inline std::string fixturePath(const std::string& name) {
    return std::string(RUNNER_TEST_FIXTURES) + "/sprites/" + name;
}

// Releases what a test autoreleased, as the end of a frame would.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

class SpriteAssets : public PoolTest {
protected:
    void SetUp() override {
        previousRoot_ = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(std::string(RUNNER_TEST_FIXTURES) + "/sprites");
    }
    void TearDown() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::getInstance()->setAssetRoot(previousRoot_);
        PoolTest::TearDown();
    }

private:
    std::string previousRoot_;
};

inline void expectPoint(const Point& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}

}  // namespace tern::testing
