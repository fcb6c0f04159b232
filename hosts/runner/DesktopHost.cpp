/*
 * Plays the game in an SDL window, with mouse and keyboard turned into the touches the engine
 * expects. runDesktop builds one DesktopRun, which opens the window, starts the application and
 * then drives the shared director frame by frame until the window is closed, the director ends or
 * a frame limit is reached. Live input, script events and the autoplay act before the director's
 * step, so that step sees them in the same frame. The figures are gathered after it and printed as
 * one JSON line at the end.
 */
#include "hosts/runner/DesktopHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/View.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SdlRenderer.h"
#include "hosts/runner/Autoplay.h"
#include "hosts/runner/FrameInput.h"
#include "hosts/runner/HostApplication.h"
#include "hosts/runner/InputScript.h"
#include "hosts/runner/LocalRankingServer.h"
#include "hosts/runner/RunFigures.h"
#include "hosts/runner/RunStart.h"
#include "net/NetDataMgr.h"

namespace {

// Keyboard play: a key holds a finger on one half of the screen, as a thumb would.
constexpr int kJumpKeyFinger = 1;
// The mouse uses finger 0, so with 1 and 2 for the keys a player can hold a jump, an action and a
// mouse touch at once without one ending another.
constexpr int kActionKeyFinger = 2;

// Owns the window, both renderer layers and the application for one run. Director, View,
// AudioEngine and TextInput are shared instances that this class sets up or feeds but does not
// own.
class DesktopRun {
public:
    DesktopRun(const HostOptions& options, const SceneRegistry& scenes) : options_(options), scenes_(scenes) {
        autoplay_.setBuysRevive(options.autoplayBuysRevive);
        // Without a seed the person's presses get seed 0, not a random one.
        autoplay_.playAsPerson(options.personJitter, static_cast<uint32_t>(options.seed.value_or(0)));
        if (options.startX) runStart_.emplace(*options.startX);
    }
    // The order matters: renderer_ works on sdlRenderer_, which in turn belongs to window_, so
    // each goes before what it stands on. The null checks cover a run whose openWindow stopped
    // halfway.
    ~DesktopRun() {
        renderer_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // The result is the exit code: 3 when no window or renderer could be had, 2 when the script
    // does not load or the application refuses to start, 0 after a played run. The early returns
    // leave the cleanup to the destructor.
    int run() {
        if (!openWindow()) return 3;
        if (!options_.script.empty() && !script_.load(options_.script, error_)) {
            std::fprintf(stderr, "runner: %s\n", error_.c_str());
            return 2;
        }
        // Sound is optional: when no backend comes back, the run goes on without setting one.
        if (auto backend = tern::createMixerAudioBackend())
            tern::AudioEngine::getInstance()->setBackend(std::move(backend));
        app_ = createHostApplication(options_, scenes_);
        if (app_->run() != 0) return 2;
        startLocalRanking();
        tern::Director::getInstance()->setRenderer(renderer_.get());
        auto start = std::chrono::steady_clock::now();
        long frames = loop();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The director was handed a bare pointer, so it is cleared while renderer_ still exists;
        // the destructor deletes that object later.
        tern::Director::getInstance()->setRenderer(nullptr);
        // The same line as the headless runner's, for checks that play on the desktop.
        std::cout << figures_.line(frames, seconds > 0 ? static_cast<double>(frames) / seconds : 0).dump()
                  << std::endl;
        // The application goes here, while SDL and the renderer are still up. Left to member
        // destruction, it would go after the destructor's body had already called SDL_Quit.
        app_.reset();
        return 0;
    }

private:
    bool openWindow() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
        // Without a display SDL falls back to drivers that show nothing; only a user's explicit choice
        // of such a driver counts as a display.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
            return noDisplay("no window system found");
        window_ = SDL_CreateWindow("Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return noDisplay(SDL_GetError());
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // A machine without accelerated drawing still gets a window through the software renderer.
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) return noDisplay(SDL_GetError());
        SDL_RendererInfo info;
        // Asks the renderer what it really got, since vsync may be refused and the fallback does
        // not request it. When this is false, loop has to hold the frame rate itself through pace.
        vsync_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        renderer_ = std::make_unique<tern::SdlRenderer>(sdlRenderer_);
        resize();
        return true;
    }

    // A new player gets a working weekly ranking: the configured server, or a local one started here.
    void startLocalRanking() {
        std::string database = tern::FileUtils::getInstance()->getWritablePath() + "ranking.db";
        ranking_ = std::make_unique<LocalRankingServer>(LocalRankingServer::binaryBesideRunner(), database);
        // A server that does not answer costs a warning, not the run.
        if (!ranking_->ensureRunning(NetDataMgr::getInstance()->getBaseUrl()))
            tern::log(tern::LogLevel::Warning, "the ranking server does not answer; boards stay empty");
    }

    // Always returns false, so openWindow can report the reason and fail in one statement.
    static bool noDisplay(const char* why) {
        std::fprintf(stderr, "runner: no display available (%s); run with --headless instead\n", why);
        return false;
    }

    // The view's frame is the window in pixels; the design area is stretched over all of it.
    void resize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        tern::View::sharedView()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    }

    // Mouse events come in the same window coordinates that resize gives to the view as its frame
    // size, which is what makes this conversion fit.
    tern::Point toDesign(int x, int y) const {
        return tern::View::sharedView()->windowToDesign(
            tern::Point(static_cast<float>(x), static_cast<float>(y)));
    }

    long loop() {
        tern::FrameClock clock;
        tern::Director* director = tern::Director::getInstance();
        if (options_.autoplay) autoplay_.enable(figures_.report());
        long frame = 0;
        while (running_ && !director->hasEnded()) {
            // Taken before the events are polled, so pace counts input, game step and figures as
            // part of the frame's time.
            Uint64 started = SDL_GetPerformanceCounter();
            pollEvents();
            for (const ScriptEvent& e : script_.eventsAt(frame)) FrameInput::apply(e);
            if (runStart_) runStart_->beforeFrame();
            if (options_.autoplay) autoplay_.beforeFrame();
            director->mainLoop(clock.tick());
            if (options_.autoplay) autoplay_.afterFrame();
            figures_.afterFrame();
            ++frame;
            // A negative limit means no limit. With a limit of 3 the script sees frames 0, 1 and
            // 2, and the loop returns 3. The check comes after the frame, so a limit of 0 still
            // plays one.
            if (options_.frames >= 0 && frame >= options_.frames) break;
            if (!vsync_) pace(started);
        }
        return frame;
    }

    void pace(Uint64 started) {
        double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - started) / SDL_GetPerformanceFrequency();
        double wait = tern::Director::getInstance()->getAnimationInterval() - elapsed;
        // The cast drops the fraction of a millisecond: with an interval of 1/60 s and 4 ms of
        // work, 12.67 ms are left and the delay asked for is 12. A frame that overran its interval
        // does not wait.
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }

    static bool typing() { return tern::TextInput::getInstance()->wantsText(); }

    // Keyboard text goes to a focused text field only; the platform's text input follows the focus.
    void syncTextInput() {
        // Acts only when the focus and SDL disagree, so text input is not started or stopped anew
        // every frame. It runs before the polling, so a field focused in one frame gets its text
        // from the next.
        if (typing() != static_cast<bool>(SDL_IsTextInputActive())) {
            if (typing()) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        }
    }

    void pollEvents() {
        syncTextInput();
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void handle(const SDL_Event& event) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        switch (event.type) {
            case SDL_QUIT:
                running_ = false;
                break;
            case SDL_WINDOWEVENT:
                window(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    touches.touchesBegan(0, toDesign(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion without the left button held is no drag, as a finger that is not down
                // cannot move.
                if (event.motion.state & SDL_BUTTON_LMASK)
                    touches.touchesMoved(0, toDesign(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    touches.touchesEnded(0, toDesign(event.button.x, event.button.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(event.key);
                break;
            case SDL_TEXTINPUT:
                tern::TextInput::getInstance()->insertText(event.text.text);
                break;
            default:
                break;
        }
    }

    void window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                resize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                app_->applicationDidEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app_->applicationWillEnterForeground();
                break;
            default:
                break;
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        // Auto-repeat is dropped so that a held key is one long touch, not a row of new ones. It
        // also means that holding backspace deletes a single character.
        if (k.repeat) return;
        switch (k.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                if (down) FrameInput::backKey();
                break;
            // Backspace has two roles: it deletes in a focused field and is the back key
            // elsewhere. Escape goes back even while typing.
            case SDLK_BACKSPACE:
                if (!down) break;
                if (typing()) {
                    tern::TextInput::getInstance()->deleteBackward();
                } else {
                    FrameInput::backKey();
                }
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                if (down && typing()) tern::TextInput::getInstance()->submit();
                break;
            case SDLK_F1:
                if (down) FrameInput::menuKey();
                break;
            case SDLK_SPACE:
            case SDLK_UP:
            case SDLK_w:
                holdHalf(kJumpKeyFinger, true, down);
                break;
            case SDLK_j:
            case SDLK_RIGHT:
            case SDLK_d:
                holdHalf(kActionKeyFinger, false, down);
                break;
            default:
                break;
        }
    }

    // Puts a finger on the jump half (or the other half) of the screen while the key is held.
    void holdHalf(int finger, bool jumpHalf, bool down) {
        // Space, w, j and d are also characters, so while a text field has the focus they must not
        // touch the game as well.
        if (typing()) return;
        tern::Point p = FrameInput::halfCentre(jumpHalf);
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        if (down) {
            touches.touchesBegan(finger, p);
        } else {
            touches.touchesEnded(finger, p);
        }
    }

    // Both are references, so the caller's options and scenes must outlive the run; runDesktop
    // meets this by keeping the run local.
    const HostOptions& options_;
    const SceneRegistry& scenes_;
    RunFigures figures_;
    Autoplay autoplay_;
    std::optional<RunStart> runStart_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<tern::SdlRenderer> renderer_;
    std::unique_ptr<tern::Application> app_;
    std::unique_ptr<LocalRankingServer> ranking_;
    InputScript script_;
    std::string error_;
    bool vsync_ = false;
    bool running_ = true;
};

}  // namespace

// The window is closed when the local run goes out of scope, after the exit code is known.
int runDesktop(const HostOptions& options, const SceneRegistry& scenes) {
    DesktopRun run(options, scenes);
    return run.run();
}
