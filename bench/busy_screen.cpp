// Frame cost of a stage shaped like the game screen's busiest frame: a full 5 x 5 board of
// cells with mushroom pictures, their rank labels and sparkles, five merge effects playing at
// once, a fever under way (its mist, the sparkles around the board, the time left), a popup
// panel open over it all and the heads-up text; and of the same board at rest. The logic
// (one runtime tick: timelines, frame listeners) and the render (the renderer's frame) are
// timed apart and reported as shares of the 41.7 ms frame at 24 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "rt/virtual_platform.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 24;

std::shared_ptr<rt::TextField> label(const std::string& text, double size, uint32_t color, double x,
                                     double y) {
    auto field = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.color = color;
    field->setDefaultTextFormat(f);
    field->setAutoSize(rt::TextFieldAutoSize::Left);
    field->setText(text);
    field->setPosition(x, y);
    return field;
}

struct Screen {
    explicit Screen(bool busy) {
        rt::Services services = rt::makeVirtualServices();
        render::installRenderServices(services);
        runtime = std::make_unique<rt::Runtime>(services);
        library.setBitmapSource(render::packagedBitmaps());
        library.loadFolder(rt::defaultAssetDir() + "/clips");
        rt::Stage& stage = runtime->stage();

        // The screen behind the board: sky, the shelf, the heads-up panels and their text.
        auto back = std::make_shared<rt::Shape>();
        back->graphics().beginGradientFill(rt::GradientType::linear, {0xBFE6FF, 0xFFF4D8, 0x9CCB74},
                                           {1, 1, 1}, {0, 150, 255},
                                           rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
        back->graphics().drawRect(0, 0, 640, 1120);
        stage.addChild(back);
        auto hud = std::make_shared<rt::Sprite>();
        hud->graphics().beginFill(0x6B4423, 0.85);
        hud->graphics().drawRoundRect(10, 10, 620, 96, 30);
        hud->graphics().beginFill(0x6B4423, 0.85);
        hud->graphics().drawRoundRect(10, 1000, 620, 110, 30);
        stage.addChild(hud);
        hud->addChild(label("9,876,543,210 円", 34, 0xFFFFFF, 30, 30));
        hud->addChild(label("毎秒 12,345 円", 22, 0xFFE9A0, 380, 40));
        hud->addChild(label("机ランク 12", 24, 0xFFFFFF, 30, 1030));

        // The board: 5 x 5 cells, a mushroom on each with its rank and a sparkle.
        auto board = std::make_shared<rt::Sprite>();
        board->setPosition(320, 560);
        stage.addChild(board);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 5; ++col) {
                const double x = (col - row) * 54.0, y = (col + row - 4) * 38.0;
                if (auto cell = library.create("Cell")) {
                    cell->setPosition(x, y);
                    board->addChild(cell);
                }
                auto piece = std::make_shared<rt::Sprite>();
                piece->setPosition(x, y - 30);
                const int kind = 1 + (row * 5 + col) * 3 % 99;
                auto picture =
                    std::make_shared<rt::Bitmap>(library.bitmap("kinoko_" + std::to_string(kind)), true);
                picture->setScale(0.55);
                picture->setPosition(-picture->width() / 2, -picture->height() / 2);
                piece->addChild(picture);
                auto rank = std::make_shared<rt::Bitmap>(
                    library.bitmap("kinokoRank_" + std::to_string(1 + kind % 10)), true);
                rank->setPosition(-20, 18);
                piece->addChild(rank);
                board->addChild(piece);
                pieces.push_back(piece);
                if ((row + col) % 2 == 0) playLoop(piece, "FxTwinklePink", 14, -28, busy);
            }
        }

        // Five chained merges, the fever and its sparkles, the time left.
        for (int i = 0; i < 5; ++i) playLoop(board, "KinokoMergeMC", (i - 2) * 54.0, (i - 2) * 38.0, busy);
        if (busy) {
            playLoop(board, "ComboMC", 0, -200, busy);
            for (int i = 0; i < 24; ++i) {
                const double t = i * 2 * M_PI / 24;
                playLoop(board, "FeverEf", 290 * std::cos(t), 210 * std::sin(t), busy);
            }
            if (auto mist = library.create("Kiri")) {
                mist->setPosition(320, 560);
                stage.addChild(mist);
                mist->gotoAndStop(43);  // the fever under way: the mist up, its puffs drifting
            }
            playLoop(stage.runtime()->stagePtr(), "FeverNokoriMC", 320, 150, busy);
        }

        // A popup panel over the board, with its text and a button.
        auto popup = std::make_shared<rt::Sprite>();
        popup->setPosition(70, 300);
        popup->graphics().beginFill(0x000000, 0.35);
        popup->graphics().drawRect(-70, -300, 640, 1120);
        popup->graphics().beginFill(0xFFF8E8);
        popup->graphics().lineStyle(6, 0x8A5A2B);
        popup->graphics().drawRoundRect(0, 0, 500, 420, 48);
        popup->addChild(label("フィーバー！", 40, 0xE0457B, 130, 30));
        popup->addChild(label("きのこが どんどん 生えてくる！\n合体で ボーナス 2倍", 24, 0x553311, 40, 120));
        auto button = std::make_shared<rt::Sprite>();
        button->graphics().beginGradientFill(rt::GradientType::linear, {0x8FD14F, 0x4E9A28}, {1, 1}, {0, 255},
                                             rt::GradientStyle::createGradientBox(240, 80, M_PI / 2));
        button->graphics().drawRoundRect(0, 0, 240, 80, 40);
        button->setPosition(130, 300);
        button->addChild(label("OK", 34, 0xFFFFFF, 96, 18));
        popup->addChild(button);
        stage.addChild(popup);

        if (!busy) stopAll(stage);  // at rest: nothing on the board moves
        runtime->step(1);
    }

    static void stopAll(rt::DisplayObject& obj) {
        if (auto* clip = obj.asMovieClip()) clip->stop();
        if (auto* c = obj.asContainer())
            for (const auto& child : c->children()) stopAll(*child);
    }

    // A clip that plays over and over (effects restart as new merges come).
    void playLoop(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const std::string& name,
                  double x, double y, bool play) {
        auto clip = library.create(name);
        if (!clip) return;
        clip->setPosition(x, y);
        parent->addChild(clip);
        if (!play) return;
        rt::MovieClip* raw = clip.get();
        clip->addFrameScript(clip->totalFrames(), [raw] { raw->gotoAndPlay(1); });
        clip->gotoAndPlay(1 + int(effects.size() * 7) % clip->totalFrames());
        effects.push_back(clip);
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::Library library;
    std::vector<std::shared_ptr<rt::Sprite>> pieces;
    std::vector<std::shared_ptr<rt::MovieClip>> effects;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One frame after another: the tick, then the render, each timed.
void frames(benchmark::State& state, bool busy, int warmUp) {
    Screen screen(busy);
    render::StageRenderer renderer;
    rt::Stage& stage = screen.runtime->stage();
    for (int i = 0; i < warmUp; ++i) {  // the caches filled, the effects under way
        screen.runtime->step(1);
        renderer.renderFrame(stage, 640, 1120);
    }
    double logic = 0, render = 0, redrawn = 0;
    const uint64_t rasterised = renderer.rasterizations();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        screen.runtime->step(1);
        logic += seconds(start);
        start = std::chrono::steady_clock::now();
        const rt::BitmapData& f = renderer.renderFrame(stage, 640, 1120);
        render += seconds(start);
        redrawn += renderer.lastRedrawnShare();
        benchmark::DoNotOptimize(f.pixels().data());
    }
    const double n = double(state.iterations());
    state.counters["logic_frame_ratio"] = logic / n / kFrameSeconds;
    state.counters["render_frame_ratio"] = render / n / kFrameSeconds;
    state.counters["frame_ratio"] = (logic + render) / n / kFrameSeconds;
    state.counters["redrawn_share"] = redrawn / n;
    state.counters["effects"] = double(screen.effects.size());
    state.counters["rasterised_per_frame"] =
        double(renderer.rasterizations() - rasterised) / std::max(1.0, n);
}

// After two seconds of the fever, and after twenty (its effects have come round several
// times: what they drew is laid down again instead of drawn anew).
void BM_BusiestFrame(benchmark::State& state) {
    frames(state, true, int(state.range(0)));
}
BENCHMARK(BM_BusiestFrame)->Arg(48)->Arg(480)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    frames(state, false, 48);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
