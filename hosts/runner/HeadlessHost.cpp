/*
 * Runs the game for a set number of frames without a window, feeding it input and gathering
 * figures. The script is loaded, the application launched, and then each frame takes the script's
 * events, lets the start, autoplay and monkey helpers act, steps the director and has the result
 * looked at before files are written. Errors go into error_, which ends the loop and becomes exit
 * code 2; a monkey fault gives 3 and a full run 0. The line of figures is printed only after a
 * full run.
 */
#include "hosts/runner/HeadlessHost.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/TextureCache.h"
#include "hosts/runner/Autoplay.h"
#include "hosts/runner/FrameInput.h"
#include "hosts/runner/HostApplication.h"
#include "hosts/runner/InputScript.h"
#include "hosts/runner/Monkey.h"
#include "hosts/runner/RunFigures.h"
#include "hosts/runner/RunScenes.h"
#include "hosts/runner/RunStart.h"
#include "hosts/runner/ScreenCheckFrame.h"
#include "hosts/runner/TreeDump.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Holds references to the options and scenes, so both must outlive it.
class HeadlessRun {
public:
    HeadlessRun(const HostOptions& options, const SceneRegistry& scenes)
        : options_(options), scenes_(scenes) {
        if (options.startX) runStart_.emplace(*options.startX);
        if (options.monkey) monkey_.emplace(*options.monkey);
        // With a script given as well, the monkey is set to replay, and runFrames hands it the
        // script's events instead of applying them directly.
        if (monkey_ && !options.script.empty()) monkey_->setReplaying();
        autoplay_.setBuysRevive(options.autoplayBuysRevive);
        // Without a seed the autoplay gets 0, a fixed value, not a random one.
        autoplay_.playAsPerson(options.personJitter, static_cast<uint32_t>(options.seed.value_or(0)));
    }

    int run() {
        // Loading comes before launch, so a script that cannot be loaded ends the run before the
        // application exists.
        if (!options_.script.empty() && !script_.load(options_.script, error_)) return fail();
        // Frames are drawn by a renderer that looks at no pixel, screenshots aside, which decode the
        // pictures they show when they draw them.
        tern::TextureCache::getInstance()->setDecodesPixels(false);
        app_ = createHostApplication(options_, scenes_);
        if (app_->run() != 0) {
            error_ = "the application did not finish launching";
            return fail();
        }
        long frames = runFrames();
        // The fault is looked at before error_, because its exit also has to write the replay
        // script.
        if (monkey_ && !monkey_->fault().empty()) return monkeyFault();
        if (!error_.empty()) return fail();
        return finish(frames);
    }

private:
    long runFrames() {
        tern::Director* director = tern::Director::getInstance();
        long limit = options_.frames;
        // A negative limit means no count was given: a last script frame of 120 gives 121 frames,
        // 0 to 120, so that frame itself still runs. If the sum is not above 0, 600 frames run.
        if (limit < 0) limit = script_.lastFrame() + 1 > 0 ? script_.lastFrame() + 1 : 600;
        if (options_.autoplay) autoplay_.enable(figures_.report());
        if (monkey_) monkey_->enable(figures_.report());
        auto start = std::chrono::steady_clock::now();
        long frame = 0;
        // The runner runs every frame asked for; once the game has ended (its last scene was left), the
        // remaining frames pass with nothing on stage.
        for (; frame < limit; ++frame) {
            // Frames passed here count towards the limit, but their script events are not read,
            // dumps and screenshots included.
            if (director->hasEnded()) {
                figures_.afterIdleFrame();
                if (monkey_ && !monkey_->afterFrame(frame)) break;
                continue;
            }
            std::vector<ScriptEvent> events = script_.eventsAt(frame);
            for (const ScriptEvent& e : events) {
                if (monkey_) {
                    monkey_->replay(e);
                } else {
                    FrameInput::apply(e);
                }
            }
            // The frame's input is sent first and the wait follows, still before the step, so what
            // arrives meanwhile can be seen by this frame.
            waitFor(events);
            // Decided before the step, since a picture can only be saved from a frame the
            // offscreen renderer has drawn. With a limit of 600, --screenshot has frame 599 drawn
            // that way.
            bool shoot = wantsScreenshot(events) || (frame + 1 == limit && !options_.screenshot.empty());
            director->setRenderer(shoot ? offscreen() : &nullRenderer_);
            if (runStart_) runStart_->beforeFrame();
            if (options_.autoplay) autoplay_.beforeFrame();
            if (monkey_) monkey_->beforeFrame(frame);
            director->mainLoop(kStep);
            if (options_.autoplay) autoplay_.afterFrame();
            figures_.afterFrame();
            // A fault leaves the loop before this frame's dumps and screenshots are written.
            if (monkey_ && !monkey_->afterFrame(frame)) break;
            for (const ScriptEvent& e : events) applyOutput(e);
            if (!error_.empty()) break;
        }
        // Script waits are part of this time and so lower the frame rate in the figures.
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        director->setRenderer(&nullRenderer_);
        return frame;
    }

    // Frames run far faster than a server answers: a script waits in real time for the replies it needs.
    static void waitFor(const std::vector<ScriptEvent>& events) {
        for (const ScriptEvent& e : events)
            if (e.kind == ScriptEvent::Kind::Wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(e.milliseconds));
    }

    static bool wantsScreenshot(const std::vector<ScriptEvent>& events) {
        for (const ScriptEvent& e : events)
            if (e.kind == ScriptEvent::Kind::Screenshot || e.kind == ScriptEvent::Kind::Check) return true;
        return false;
    }

    tern::Renderer* offscreen() {
        // Made for the first frame that needs a picture and kept for later ones. If it cannot be
        // made, the null renderer draws the frame, and applyOutput or finish turns the missing
        // picture into an error.
        if (!offscreen_) offscreen_ = tern::SdlRenderer::createOffscreen(800, 480);
        return offscreen_ ? static_cast<tern::Renderer*>(offscreen_.get()) : &nullRenderer_;
    }

    // Dumps and screenshots show the frame as it was drawn.
    void applyOutput(const ScriptEvent& e) {
        if (e.kind == ScriptEvent::Kind::Dump) {
            writeNodeTree(tern::Director::getInstance()->getRunningScene(), e.file, error_);
        } else if (e.kind == ScriptEvent::Kind::Screenshot) {
            if (!offscreen_ || !offscreen_->savePng(e.file)) error_ = "cannot write screenshot " + e.file;
        } else if (e.kind == ScriptEvent::Kind::Check) {
            if (!offscreen_)
                error_ = "no renderer for the screen check " + e.file;
            else
                checkFrame_.write(e.file, *offscreen_, error_);
        }
    }

    int finish(long frames) {
        tern::Scene* scene = tern::Director::getInstance()->getRunningScene();
        if (!options_.dump.empty() && !writeNodeTree(scene, options_.dump, error_)) return fail();
        if (!options_.screenshot.empty() && (!offscreen_ || !offscreen_->savePng(options_.screenshot))) {
            error_ = "cannot write screenshot " + options_.screenshot;
            return fail();
        }
        // 600 frames in 2 seconds give 300; a measured time of 0 gives 0 instead of a division by
        // zero.
        double fps = seconds_ > 0 ? static_cast<double>(frames) / seconds_ : 0;
        std::cout << figures_.line(frames, fps).dump() << std::endl;
        return 0;
    }

    // The broken rule, and the whole session as a script that replays it.
    int monkeyFault() {
        // Seed 7 gives monkey-7.script in the writable folder. The option can be read here because
        // monkey_ exists only when it was set.
        const std::string replay = (std::filesystem::path(tern::FileUtils::getInstance()->getWritablePath()) /
                                    ("monkey-" + std::to_string(*options_.monkey) + ".script"))
                                       .string();
        std::ofstream(replay) << monkey_->script();
        std::fprintf(
            stderr,
            "%sreplay: every event is in %s (runner --headless --monkey %ld --script FILE --frames N)\n",
            monkey_->fault().c_str(), replay.c_str(), *options_.monkey);
        return 3;
    }

    int fail() {
        std::fprintf(stderr, "runner: %s\n", error_.c_str());
        return 2;
    }

    const HostOptions& options_;
    const SceneRegistry& scenes_;
    RunFigures figures_;
    Autoplay autoplay_;
    std::optional<RunStart> runStart_;
    std::optional<Monkey> monkey_;
    InputScript script_;
    std::unique_ptr<tern::Application> app_;
    std::unique_ptr<tern::SdlRenderer> offscreen_;
    ScreenCheckFrame checkFrame_;
    tern::NullRenderer nullRenderer_;
    std::string error_;
    double seconds_ = 0;
};

}  // namespace

int runHeadless(const HostOptions& options, const SceneRegistry& scenes) {
    HeadlessRun run(options, scenes);
    return run.run();
}
