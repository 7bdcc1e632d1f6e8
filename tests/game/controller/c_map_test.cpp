/*
 * Takes map elements through retrieve, setup, add, update and remove, and checks what the map
 * controller leaves in its pools, on the map and in the views. A removed element goes to the pool
 * of its class, so a later retrieve can hand back the same object with its old view, and the tests
 * run setup on it again before using it. One test builds its own controller and view list to count
 * calls; the others use the one held by the world fixture. The probe element removes through
 * G::cmap, so that pointer has to name the controller under test while updates run.
 */
#include "game/controller/c_map.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "game/model/powerup.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;

struct CountingView : ElementView {
    int setups = 0;
    int updates = 0;
    void setup(Element&) override { ++setups; }
    void update() override { ++updates; }
};

// Holds plain pointers and accepts duplicates, so a size of 1 after two adds shows that the
// controller passed the view on once.
struct ListView : MapView {
    std::vector<ElementView*> views;
    void add(ElementView& v) override { views.push_back(&v); }
    void remove(ElementView& v) override { std::erase(views, &v); }
    void removeAll() override { views.clear(); }
};

// An element that counts its updates and can remove itself or another during the pass.
struct Probe : Element {
    int updates = 0;
    Element* removeOnUpdate = nullptr;
    void update(double) override {
        ++updates;
        if (removeOnUpdate) {
            // The target is copied and the field cleared before the removal, so the request is
            // made once even if this probe is updated again.
            Element* e = removeOnUpdate;
            removeOnUpdate = nullptr;
            G::cmap->remove(*e);
        }
    }
};

struct CMapTest : ::testing::Test {
    testing_support::RunWorld world;
    CMap& cmap() { return *world.cmap; }
};

TEST_F(CMapTest, RetrieveUsesOnePoolPerExactClass) {
    auto* defender = cmap().retrieve<Defender>();
    auto* referee = cmap().retrieve<Referee>();
    defender->setup(lib::Json::object());
    referee->setup(lib::Json::object());
    cmap().add(*defender);
    cmap().add(*referee);
    cmap().remove(*defender);
    cmap().remove(*referee);
    EXPECT_EQ(cmap().poolSize(ElementClass::Defender), 1u);
    EXPECT_EQ(cmap().poolSize(ElementClass::Referee), 1u);
    // Player stays at 0: neither removal is counted under that class as well.
    EXPECT_EQ(cmap().poolSize(ElementClass::Player), 0u);
    // A referee is never handed out for a defender, nor the other way round.
    EXPECT_EQ(cmap().retrieve<Referee>(), referee);
    EXPECT_EQ(cmap().retrieve<Defender>(), defender);
}

TEST_F(CMapTest, PooledElementKeepsItsViewAndItsSkinIsDrawnAfresh) {
    auto* d = cmap().retrieve<Defender>();
    d->setup(lib::Json::object());
    cmap().add(*d);
    ElementView* view = d->view;
    ASSERT_NE(view, nullptr);
    cmap().remove(*d);
    auto* again = cmap().retrieve<Defender>();
    ASSERT_EQ(again, d);
    // The first setup named no skin, so finding 101 later shows that a recycled element takes its
    // skin from the new setup.
    again->setup(lib::Json{{"skin", 101}});
    cmap().add(*again);
    EXPECT_EQ(again->view, view);
    EXPECT_EQ(again->skin, 101u);
}

TEST_F(CMapTest, RefereeKeepsItsShirtAndApparelsForLife) {
    auto* r = cmap().retrieve<Referee>();
    r->setup(lib::Json::object());
    cmap().add(*r);
    cmap().remove(*r);
    r = cmap().retrieve<Referee>();
    r->setup(lib::Json::object());
    EXPECT_EQ(r->skin, 200u);
    // Comparing the whole list also catches a second setup that would append the same two names
    // again.
    EXPECT_EQ(r->apparels, (std::vector<std::string>{"Sifflet", "Carton_Rouge"}));
}

TEST_F(CMapTest, AddingTwiceListsOnceAndSetsTheViewUpAgain) {
    // Shared because the factory lambda keeps its own copy of the pointer. The views are listed by
    // raw pointer, since ownership leaves the factory with the returned unique_ptr.
    auto views = std::make_shared<std::vector<CountingView*>>();
    ListView mapView;
    Map map;
    CMap cmap(map, mapView, [views](const Element&) {
        auto v = std::make_unique<CountingView>();
        views->push_back(v.get());
        return v;
    });
    G::cmap = &cmap;
    Coin* coin = cmap.retrieve<Coin>();
    coin->setup(lib::Json::object());
    cmap.add(*coin);
    cmap.add(*coin);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(mapView.views.size(), 1u);
    ASSERT_EQ(views->size(), 1u);
    // One view and two setups: the second add reuses the view but still runs its setup.
    EXPECT_EQ((*views)[0]->setups, 2);
    // The local controller ends with this scope, so the pointer goes back to the world's
    // controller first.
    G::cmap = world.cmap.get();
}

TEST_F(CMapTest, SelfRemovalDuringThePassUpdatesEveryOtherElementOnce) {
    Probe a, b, c;
    cmap().add(a);
    cmap().add(b);
    cmap().add(c);
    // Zeroed after the adds, so that only the pass below is counted.
    a.updates = b.updates = c.updates = 0;
    // With the list a, b, c, removing b at index 1 moves c from index 2 to 1. A pass that then
    // stepped on to index 2 would miss c.
    b.removeOnUpdate = &b;  // removes itself mid-pass
    cmap().update(1.0 / 60);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(c.updates, 1);  // not skipped by the list closing up
    EXPECT_EQ(world.map.elements(), (std::vector<Element*>{&a, &c}));
}

TEST_F(CMapTest, RemovingAnotherElementDuringThePassDoesNotUpdateIt) {
    Probe a, b;
    cmap().add(a);
    cmap().add(b);
    a.updates = b.updates = 0;
    // a was added first, so b is taken off before its own turn comes.
    a.removeOnUpdate = &b;
    cmap().update(1.0 / 60);
    EXPECT_EQ(b.updates, 0);
    EXPECT_EQ(world.map.size(), 1u);
}

TEST_F(CMapTest, RemovingTwiceIsRefusedAndThePoolHoldsTheElementOnce) {
    Coin* coin = cmap().retrieve<Coin>();
    coin->setup(lib::Json::object());
    cmap().add(*coin);
    cmap().remove(*coin);
    cmap().remove(*coin);
    EXPECT_EQ(cmap().poolSize(ElementClass::Coin), 1u);
    // If the pool held the coin twice, both calls would return the same pointer and two users
    // would share one object.
    Coin* first = cmap().retrieve<Coin>();
    Coin* second = cmap().retrieve<Coin>();
    EXPECT_EQ(first, coin);
    EXPECT_NE(second, coin);
}

TEST_F(CMapTest, CaughtCoinFliesAwayAndLeavesTheMapByItself) {
    Coin* coin = cmap().retrieve<Coin>();
    coin->setup(lib::Json{{"z", 500}});
    cmap().add(*coin);
    coin->caught = true;
    int frames = 0;
    // The limit of 600 frames is ten seconds of game time; it turns a coin that never leaves into
    // a failed check instead of an endless loop.
    while (cmap().isOnMap(*coin) && frames < 600) {
        cmap().update(1.0 / 60);
        ++frames;
    }
    EXPECT_LT(frames, 600);
    // The coin can still be read after leaving the map because removal puts it in the pool and
    // does not destroy it.
    EXPECT_GT(coin->y, Coin::kFlyAwayHeight);
    EXPECT_EQ(cmap().poolSize(ElementClass::Coin), 1u);
}

TEST_F(CMapTest, ResetRecyclesEverythingAndClearsTheRunner) {
    auto* runner = cmap().retrieve<MainPlayer>();
    runner->setup(lib::Json::object());
    G::mainplayer = runner;
    cmap().add(*runner);
    auto* s = cmap().retrieve<Streaker>();
    s->setup(lib::Json{{"x", 100}, {"z", 900}});
    cmap().add(*s);
    // Gives the offset a value other than 0, without which the check after the reset would prove
    // nothing.
    runner->z = 300;
    cmap().update(1.0 / 60);
    EXPECT_LT(G::worldZ, 0);
    cmap().reset();
    EXPECT_EQ(G::runner(), nullptr);
    EXPECT_EQ(G::worldZ, 0);
    EXPECT_EQ(world.map.size(), 0u);
    EXPECT_EQ(cmap().poolSize(ElementClass::MainPlayer), 1u);
    EXPECT_EQ(cmap().poolSize(ElementClass::Streaker), 1u);
    // A pass with no runner must run without one and leave the offset at 0.
    cmap().update(1.0 / 60);
    EXPECT_EQ(G::worldZ, 0);
}

TEST_F(CMapTest, WorldOffsetIsMinusTheRunnersZ) {
    auto* runner = cmap().retrieve<MainPlayer>();
    runner->setup(lib::Json{{"speed", 400}});
    G::mainplayer = runner;
    cmap().add(*runner);
    for (int i = 0; i < 30; ++i) cmap().update(1.0 / 60);
    EXPECT_GT(runner->z, 0);
    // Equality holds only if the offset is taken after the runner has moved in the same pass.
    // Taken before, it would trail by one step, about 6.7 at speed 400 and 60 frames a second.
    EXPECT_DOUBLE_EQ(G::worldZ, -runner->z);
}

TEST_F(CMapTest, ViewKindByClass) {
    // Four classes share the Player view, while PlayerShop has a kind of its own.
    struct Case {
        ElementClass cls;
        ViewKind kind;
    } cases[] = {
        {ElementClass::PlayerShop, ViewKind::PlayerShop},
        {ElementClass::Stretcher, ViewKind::Stretcher},
        {ElementClass::MainPlayer, ViewKind::Player},
        {ElementClass::Defender, ViewKind::Player},
        {ElementClass::Referee, ViewKind::Player},
        {ElementClass::Streaker, ViewKind::Player},
        {ElementClass::Goal, ViewKind::Goal},
        {ElementClass::Obstacle, ViewKind::Obstacle},
        {ElementClass::Bonus, ViewKind::Bonus},
        {ElementClass::Coin, ViewKind::Coin},
        {ElementClass::Element, ViewKind::Element},
    };
    for (const auto& c : cases) {
        // The cases share one check, so the class number in the trace tells which of them failed.
        SCOPED_TRACE(static_cast<int>(c.cls));
        EXPECT_EQ(viewKindFor(*cmap().retrieve(c.cls)), c.kind);
    }
}

TEST_F(CMapTest, AddingACharacterStartsItsFirstAnimation) {
    auto* d = cmap().retrieve<Defender>();
    d->setup(lib::Json{{"type", "injured"}});
    cmap().add(*d);
    // No frame has run, so the state must already be in place when add returns.
    EXPECT_EQ(d->state(), "wounded");
}

}
