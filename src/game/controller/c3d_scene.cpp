/*
 * Runs the 3D side of the menu, the warm-up before a run and the shirt previews, taking files from
 * the asset manager and placing elements through the map controller in G. Setting up the menu
 * fills m_menuPlayer, which the previews dress and without which they do nothing. The warm-up
 * chains loading, placing, dressing and a few rendered frames into one kept promise. Previewed
 * shirt ids collect in m_previewed until unloadSkins releases them.
 */
#include "game/controller/c3d_scene.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "game/controller/c_assets.hpp"
#include "game/controller/c_camera.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_run.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/player_shop.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "game/model/member.hpp"
#include "game/services/game_object.hpp"
#include "game/services/run_screens.hpp"
#include "game/view/model_names.hpp"
#include "lib/log/log.hpp"
#include "lib/promise/promise_group.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/scene/scene.hpp"

namespace game {

namespace {

lib::Logger& log3d() { return lib::Log::use("C3D"); }

constexpr double kLoadingModalDelayMs = 200;
constexpr int kWarmUpFrames = 5;

// Places one element of the warm-up set and, for a character, its looping state. Null from the
// registry's null map controller, which hands out none.
template <class T>
T* place(const lib::Json& args, const char* state = nullptr) {
    T* element = G::cmap->retrieve<T>();
    if (!element) return nullptr;
    element->setup(args);
    // For a type not derived from Player this branch is dropped at compile time, so a state passed
    // for it has no effect.
    if constexpr (std::is_base_of_v<Player, T>) {
        if (state) element->setState(state, false, true);
    }
    // Added last, so the element enters the map already set up and in its state.
    G::cmap->add(*element);
    return element;
}

}

C3DScene::C3DScene(CAssets& assets) : m_assets(assets) {}

// Dropping m_alive here is what tells a shirt load still under way that the scene control is gone.
C3DScene::~C3DScene() = default;

const platform::scene::Scene* C3DScene::scene() const { return m_assets.scene(); }

void C3DScene::initMenuScene() {
    // The base step resets the map, so it has to run before the showcase player is added.
    C3D::initMenuScene();
    G::ccamera->setMenuPosition();
    if (auto* scene = m_assets.scene()) scene->setSpeedFactor(1);
    // Null when the map controller hands out no elements, so later uses test the pointer first.
    // The angle is about -0.57 radians, or -33 degrees.
    m_menuPlayer =
        place<PlayerShop>({{"ball", true}, {"skin", G::member->selectedSkin}, {"x", -30}, {"angle", -2 * M_PI / 11}});
}

lib::Promise C3DScene::waitFrames(int frames) {
    auto* scene = m_assets.scene();
    // Without a scene no render signal would ever come, so the promise is fulfilled at once
    // instead of staying pending.
    if (!scene) return lib::Promise::resolvedWith(true);
    lib::Deferred d;
    // Shared because the listener outlives this call. Zero or a negative count becomes 1. With 5,
    // the renders leave 4, 3, 2, 1 and 0, and the fifth one resolves.
    auto left = std::make_shared<int>(std::max(1, frames));
    // The listener needs its own connection to remove itself, but that is known only once add()
    // has returned; this shared slot is filled by the assignment below.
    auto connection = std::make_shared<platform::SignalConnection>(0);
    *connection = scene->signalRender.add([scene, left, connection, d] {
        if (--*left > 0) return;
        // Disconnected before resolving, so no later frame counts below zero or resolves again.
        scene->signalRender.remove(*connection);
        d.resolve(true);
    });
    return d.promise();
}

lib::Promise C3DScene::loadRun() {
    // The promise is kept whatever its outcome, so a second call never places the warm-up set
    // again, even after a failure.
    if (m_loadRun) return *m_loadRun;
    log3d().info("loadRun start");
    log3d().time("loadRun");
    m_loadRun = m_assets.loadRunAssets().then([this](const lib::Value&) -> lib::Value {
        lib::ValueList dressed;
        if (m_menuPlayer) dressed.push_back(lib::Value(m_menuPlayer->updateView()));
        // Without a map controller that hands out elements there is nothing to warm up.
        if (!place<Obstacle>({{"type", "plot"}, {"z", 300}})) return true;
        dressed.push_back(
            lib::Value(place<Defender>({{"x", -100}, {"z", 1200}, {"skin", 100}}, "idle_loop")->updateView()));
        dressed.push_back(lib::Value(place<Defender>({{"x", -65}, {"z", 1300}, {"skin", 101}}, "wall")->updateView()));
        dressed.push_back(lib::Value(place<Defender>({{"x", -20}, {"z", 1200}, {"skin", 102}}, "wall")->updateView()));
        dressed.push_back(lib::Value(place<Referee>({{"x", 100}, {"z", 1500}}, "idle_loop")->updateView()));
        dressed.push_back(lib::Value(place<Stretcher>({{"x", -100}, {"z", 1600}})->updateView()));
        // The group waits for every updateView() promise, so the frames are counted only once the
        // characters are dressed and are drawn as they will look.
        return lib::Value(lib::PromiseGroup::when(dressed).then([this](const lib::Value&) {
            return lib::Value(waitFrames(kWarmUpFrames).then([](const lib::Value&) {
                log3d().timeEnd("loadRun");
                return lib::Value(true);
            }));
        }));
    });
    return *m_loadRun;
}

void C3DScene::previewSkin(std::uint32_t skinId) {
    if (!m_menuPlayer) return;
    // Each id is listed once, however often it is previewed, so unloadSkins releases it once.
    if (std::find(m_previewed.begin(), m_previewed.end(), skinId) == m_previewed.end()) m_previewed.push_back(skinId);
    preloadNextSkin(skinId);
    platform::EventLoop& loop = platform::EventLoop::current();
    RunScreens* ui = G::screens;
    // The modal appears only when the work takes longer than 200 ms: a shirt on after 50 ms
    // cancels the timer, while one that takes 600 ms shows the modal from 200 ms until the end.
    auto modal = std::make_shared<platform::EventLoop::TimerId>(
        loop.setTimeout(kLoadingModalDelayMs, [ui] { ui->showLoadingModal(); }));
    // The shirt's picture becomes a material first; then the showcase player puts it on.
    std::weak_ptr<bool> alive = m_alive;
    m_assets.loadShirt(skinId).always([this, alive, skinId, &loop, modal, ui] {
        auto done = [&loop, modal, ui] {
            loop.clearTimeout(*modal);
            ui->hideLoadingModal();
        };
        // The alive test must come first, as m_menuPlayer may be read only while this object
        // exists. done() captures nothing of the object, so the modal is cleared in either case.
        if (alive.expired() || !m_menuPlayer) return done();
        m_menuPlayer->setSkin(skinId).always(done);
    });
}

std::optional<std::uint32_t> C3DScene::shirtId(const lib::Json& id) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    if (id.is_number_integer()) {
        // Read as unsigned first, because a value above the signed 64-bit maximum would not
        // survive a signed read.
        if (id.is_number_unsigned()) {
            const std::uint64_t n = id.get<std::uint64_t>();
            return n <= kMax ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(n)) : std::nullopt;
        }
        // Negative numbers are refused before the cast; otherwise -1 would wrap to 4294967295.
        const std::int64_t n = id.get<std::int64_t>();
        return n >= 0 && n <= static_cast<std::int64_t>(kMax)
                   ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(n))
                   : std::nullopt;
    }
    if (!id.is_string()) return std::nullopt;
    const std::string& text = id.get_ref<const std::string&>();
    // Digits only, and no more than an unsigned 32-bit number holds.
    if (text.empty() || text.size() > 10) return std::nullopt;
    // Ten digits reach at most 9999999999, which 64 bits hold without overflow. So "4294967295"
    // passes the last check and "4294967296" is refused; leading zeros are accepted, and "007"
    // gives 7.
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n <= kMax ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(n)) : std::nullopt;
}

void C3DScene::preloadNextSkin(std::uint32_t skinId) {
    const lib::Json& config = G::game->config;
    const lib::Json* list =
        config.contains("skins") && config["skins"].contains("list") ? &config["skins"]["list"] : nullptr;
    if (!list || !list->is_array() || list->empty()) return;
    std::vector<std::uint32_t> ids;
    for (const lib::Json& id : *list) {
        // Unreadable entries are left out, so the neighbours below are the nearest readable ids.
        if (auto shirt = shirtId(id)) ids.push_back(*shirt);
        else log3d().warn("preloadNextSkin: not a shirt id, skipped:", id.dump());
    }
    if (ids.empty()) return;
    // With the list 100, 101, 102, skin 101 preloads 100 and 102, skin 100 only 101, and an id
    // outside the list preloads the first entry, 100.
    auto it = std::find(ids.begin(), ids.end(), skinId);
    if (it == ids.end()) {
        preloadSkin(ids.front());
        return;
    }
    if (it != ids.begin()) preloadSkin(*(it - 1));
    if (it + 1 != ids.end()) preloadSkin(*(it + 1));
}

// A preload is only a head start: its promise is dropped, and previewSkin loads the shirt itself.
void C3DScene::preloadSkin(std::uint32_t skinId) {
    (void)m_assets.preload(model_names::shirtPicture(int(skinId))).silent();
}

void C3DScene::unloadSkins() {
    // Read at release time, so a shirt chosen during the previews is kept.
    const std::uint32_t worn = G::member->selectedSkin;
    for (std::uint32_t id : m_previewed) {
        if (id != worn) m_assets.unloadSkin3D("3d/player/" + model_names::shirtTextureName(int(id)));
    }
    // The worn shirt leaves the list too, so a later call can release it only if it has been
    // previewed again.
    m_previewed.clear();
}

}
