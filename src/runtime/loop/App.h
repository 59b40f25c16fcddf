#pragma once

#include "runtime/core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace rt {

class Renderer;

// How the app is brought up; filled from the command line.
struct AppDef {
    bool headless = false;
    int width = 540;                        // window or headless target, pixels
    int height = 960;
    std::string title;                      // the window's
    // The window fits the display (or takes the size and place it had last time) instead of
    // width x height, and remembers them in the setting "window" when the game ends.
    bool fitDisplay = false;
    std::string assetDir;                   // finished asset folder
    uint64_t seed = 1;
    // Builds the start scene: the node carrying the start component.
    std::function<void(Scene&)> buildStartScene;
};

// The frame: input -> fixed steps -> Update -> scheduler -> LateUpdate -> deferred destroys ->
// render. Each frame covers 1/60 s of game time; a window paces to the real clock and, when it
// runs late, covers up to kMaxFramesPerFrame frames in one (the physics steps them all), so a slow
// machine plays at real speed. Headless never waits and always covers one.
class App {
public:
    explicit App(AppDef def);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    // Opens the window (unless headless); false with one line on stderr when it cannot.
    bool Open();
    // Builds the start scene. Start() of its components runs in the first frame.
    void Start();
    static constexpr int kMaxFramesPerFrame = 5;

    // One frame covering `frames` frames of game time (1..kMaxFramesPerFrame: one update, that many
    // fixed steps). Headless frames render nothing unless a screenshot asks.
    void Frame(int frames = 1);
    // Frames run since the app was made (across restarts; paused frames count, as the clock moves).
    long long FrameNumber() const { return frameNumber; }
    // Off: the window's pointer, keys, text and gamepad are not read, and losing the focus does
    // not pause (a replay feeds all of them); closing the window still works.
    void SetLiveInput(bool on) { liveInput = on; }
    // Runs frames in the window until quit; returns the exit status.
    int RunWindow();

    // The app going to the background and back (the pause hooks).
    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    // Leaves the app as the operating system would: pause, then the scene is removed.
    void Leave();
    // Leave, drop every process-wide state, and start again on the same data folder.
    void Restart();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Start-up cannot go on (a broken data file): quit with this exit status.
    void Abort(int status) { quitRequested = true; abortStatus = status; }
    int AbortStatus() const { return abortStatus; }

    // With `why`, a failure is said there instead of on stderr.
    bool Screenshot(const std::string& file, std::string* why = nullptr);
    void Resize(int width, int height);
    // The size the game lays out for from now on, as when a window's drawing size changes (a
    // window is asked to take it too); a restart goes back to the size the app was made with.
    void SetFrameSize(int width, int height);

    Scene& GetScene() { return *scene; }
    const AppDef& Def() const { return def; }
    bool HasWindow() const { return window != nullptr; }
    // The window (null headless): what it shows, for a test of the window path.
    SDL_Window* Window() const { return window; }

    // Runs after each frame (the driver and bots use it to watch the game).
    void SetFrameObserver(std::function<void()> observer) { frameObserver = std::move(observer); }
    // Hears what the window does to the game besides input (a recording): {"pause"} and
    // {"resume"} when the focus goes and comes back, {"covers", "K"} for a frame that covers K
    // frames, {"size", "WxH"} when the drawing size changes (it holds from the next frame on).
    using WindowObserver = std::function<void(const std::vector<std::string>& event)>;
    void SetWindowObserver(WindowObserver observer) { windowObserver = std::move(observer); }
    // Runs at the start of each frame, before its input is read (a replay feeds the frame there).
    void SetFrameFeeder(std::function<void()> feeder) { frameFeeder = std::move(feeder); }

    static constexpr int kMinWindowWidth = 270;   // the smallest window the screens still fit
    static constexpr int kMinWindowHeight = 480;

    // The first window: the place remembered (when it still lies on a display's usable area),
    // else the largest 9:16 portrait window that fits the first display's usable area, centred.
    // `remembered` is "X,Y,W,H"; `usable` the displays' usable areas.
    struct Placement {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    static Placement PlaceWindow(const std::string& remembered, const std::vector<Placement>& usable,
                                 int defaultWidth, int defaultHeight);

private:
    void StepFrame(int frames);
    void PollEvents();
    void WindowPause(bool pause);
    void ToggleFullscreen();
    void RememberWindow();
    void RenderToWindow();
    bool MakeWindowPicture(int w, int h);

    AppDef def;
    std::unique_ptr<Scene> scene;
    SDL_Window* window = nullptr;
    SDL_Renderer* windowTarget = nullptr;
    std::unique_ptr<Renderer> windowRenderer;
    // Without a graphics device: our software target draws into this picture of the window's
    // size, copied onto the window's own surface each frame (which often has no alpha).
    SDL_Surface* windowPicture = nullptr;
    double fixedAccumulator = 0.0;
    long long frameNumber = 0;
    bool liveInput = true;
    bool paused = false;
    bool left = false;
    bool quitRequested = false;
    int abortStatus = 0;
    std::function<void()> frameObserver;
    WindowObserver windowObserver;
    std::function<void()> frameFeeder;
};

} // namespace rt
