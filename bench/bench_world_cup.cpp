// The World Cup list scrolled every frame, as the player drags through the 200 levels: the
// game's theme over the packaged atlases and fonts, the schedule's real list, drawn into the
// null renderer. Reports draw calls and quads per frame (aim: at most 20 draw calls and 1 ms
// of CPU per frame).
#include <benchmark/benchmark.h>

#include "support/manual_loop.hpp"

#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/game/ui_world.hpp"

namespace {

using namespace game;

struct WorldCupList {
    // The profile and the registry need a loop before the screen world brings its own.
    testing_support::ManualLoop loop;
    testing_support::ScopedRegistry reg;
    std::unique_ptr<Member> profile;
    std::unique_ptr<testing_support::GameUIWorld> world;
    CWorldCup schedule;
    VWorldCup* screen = nullptr;
    platform::Painter painter;
    platform::QuadRendererNull renderer;
    float direction = -1;

    WorldCupList() {
        lib::Json config = lib::Json::parse(testing_support::readAssetText("config/config.json"));
        config["skins"] = lib::Json::parse(testing_support::readAssetText("config/skins.json"))["skins"];
        reg.game.config = config;
        profile = std::make_unique<Member>();
        G::member = profile.get();
        profile->unlockedLevel = 60;
        world = std::make_unique<testing_support::GameUIWorld>();
        G::theme = &world->theme();
        std::vector<std::shared_ptr<WorldCupItem>> shown;
        const auto& items = schedule.generateWorldCupItems();
        for (auto it = items.rbegin(); it != items.rend(); ++it) shown.push_back(std::make_shared<WorldCupItem>(*it));
        screen = world->root->addChild(std::make_unique<VWorldCup>());
        screen->resize(640, 960);
        VWorldCup::Setup s;
        s.matches = std::move(shown);
        screen->setup(std::move(s));
        world->settle();
    }

    void frame() {
        auto* list = screen->list();
        if (list->content().y() <= list->h() - list->content().h()) direction = 1;
        if (list->content().y() >= 0) direction = -1;
        list->scrollBy(0, direction * 21);
        world->tweens().advance(1.0 / 60);
        world->stage.advanceTime(1.0 / 60);
        world->stage.render(painter);
        renderer.draw(painter.list(), 640, 960);
    }
};

void BM_WorldCupListScrollFrame(benchmark::State& state) {
    WorldCupList screen;
    for (auto _ : state) screen.frame();
    state.counters["draw_calls"] = static_cast<double>(screen.renderer.drawCalls());
    state.counters["quads"] = static_cast<double>(screen.renderer.quads());
    state.counters["rows_made"] = static_cast<double>(screen.screen->list()->rendererCount());
}
BENCHMARK(BM_WorldCupListScrollFrame)->Unit(benchmark::kMicrosecond);

}
BENCHMARK_MAIN();
