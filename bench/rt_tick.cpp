// Logic cost of one runtime tick on a busy screen: about 1,000 display objects, 200 of
// them playing timeline clips (with frame scripts), frame listeners and a pointer held
// down (roll checks every tick). No rendering.
#include <benchmark/benchmark.h>

#include <memory>

#include "rt/clock.h"
#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/sprite.h"

namespace {

// Builds a screen of nested sprites, clips and shapes, then measures two things on it: a whole
// runtime step, and a single search for the object under a point. The constructor also presses the
// pointer and runs one step, so the first tick's work stays out of the timings. Scripts and
// listeners hold a pointer to this struct, so it must stay at one address while the runtime lives.
struct BusyScreen {
    explicit BusyScreen(int frameListeners) {
        rt::Services s;
        s.clock = std::make_shared<rt::VirtualClock>(0);
        runtime = std::make_unique<rt::Runtime>(s);
        rt::Stage& stage = runtime->stage();
        auto screen = std::make_shared<rt::Sprite>();
        screen->graphics().beginFill(0xFFFFFF);
        screen->graphics().drawRect(0, 0, 640, 1120);
        stage.addChild(screen);
        for (int g = 0; g < 20; ++g) {
            auto group = std::make_shared<rt::Sprite>();
            group->setPosition(30.0 * g, 50.0 * g);
            screen->addChild(group);
            for (int c = 0; c < 10; ++c) {
                auto clip = std::make_shared<rt::MovieClip>();
                clip->setTotalFrames(24);
                rt::MovieClip* raw = clip.get();
                // The script holds a raw pointer because the clip keeps its own scripts: a shared
                // pointer here would be a cycle that never frees the clip. Jumping to frame 2
                // makes the clip loop over 2 to 24.
                clip->addFrameScript(24, [raw] { raw->gotoAndPlay(2); });
                clip->addFrameScript(12, [this] { ++scriptRuns; });
                clip->setPosition(20.0 * c, 10);
                clip->setRotation(5.0 * c);
                for (int k = 0; k < 4; ++k) {
                    auto sh = std::make_shared<rt::Shape>();
                    sh->graphics().beginFill(0x336699);
                    sh->graphics().drawCircle(0, 0, 8 + k);
                    sh->setPosition(k * 3.0, k * 2.0);
                    clip->addChild(sh);
                }
                // Staggers the clips of a group so that they do not all reach a script frame in
                // the same tick: c = 0, 1, 2, 3 start at 1, 8, 15, 22.
                clip->gotoAndPlay(1 + (c * 7) % 24);
                group->addChild(clip);
            }
        }
        for (int i = 0; i < frameListeners; ++i) {
            auto l = std::make_shared<rt::Sprite>();
            l->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { ++frameRuns; });
            // The listeners are never added to the stage, so this vector is what keeps them alive.
            listeners.push_back(l);
        }
        runtime->pointerDown(320, 560);
        runtime->step(1);
    }
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::shared_ptr<rt::Sprite>> listeners;
    long scriptRuns = 0;
    long frameRuns = 0;
};

void BM_TickBusyScreen(benchmark::State& state) {
    BusyScreen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.runtime->step(1);
    }
    benchmark::DoNotOptimize(screen.scriptRuns);
    // One screen, 20 groups, 200 clips and 800 shapes. The number is written by hand and must
    // follow any change to the loops in BusyScreen.
    state.counters["objects"] = 1021;
    state.counters["clips"] = 200;
}
BENCHMARK(BM_TickBusyScreen)->Arg(0)->Arg(100);

void BM_PointerTargetSearch(benchmark::State& state) {
    BusyScreen screen(0);
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::findPointerTarget(screen.runtime->stage(), x, 560));
        // Walks along the row in steps of 7, up to 644, then starts again at 0, so the searches
        // hit different objects.
        x = x >= 640 ? 0 : x + 7;
    }
}
BENCHMARK(BM_PointerTargetSearch);

}  // namespace

BENCHMARK_MAIN();
