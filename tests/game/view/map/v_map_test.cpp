// The run's 3D views on the null renderer: every element kind gets its view and keeps it
// through the pools, the pitch strip, floating props, and what happens when a model is
// missing.
#include "game/view/map/v_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/player_shop.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "game/view/map/v_goal.hpp"
#include "game/view/map/v_player.hpp"
#include "game/view/map/v_player_shop.hpp"
#include "game/view/map/v_props.hpp"
#include "game/view/map/v_stretcher.hpp"
#include "platform/scene/scene_node.hpp"
#include "support/game/view_world.hpp"

namespace game {
namespace {

using testing_support::ViewWorld;

// Works on the global G::cmap, so a ViewWorld must be alive. The arguments are set before the
// element is added, and the reference stays in the map's hands, not the caller's.
Element& place(ElementClass cls, const lib::Json& args = lib::Json::object()) {
    Element* e = G::cmap->retrieve(cls);
    e->setup(args);
    G::cmap->add(*e);
    return *e;
}

TEST(VMap, EveryElementKindGetsItsView) {
    ViewWorld w;
    struct Case {
        const char* name;
        ElementClass cls;
        const std::type_info& view;
    };
    const Case cases[] = {
        {"showcase", ElementClass::PlayerShop, typeid(VPlayerShop)},
        {"stretcher", ElementClass::Stretcher, typeid(VStretcher)},
        {"defender", ElementClass::Defender, typeid(VPlayer)},
        {"referee", ElementClass::Referee, typeid(VPlayer)},
        {"streaker", ElementClass::Streaker, typeid(VPlayer)},
        {"goal", ElementClass::Goal, typeid(VGoal)},
        {"obstacle", ElementClass::Obstacle, typeid(VObstacle)},
        {"bonus", ElementClass::Bonus, typeid(VBonus)},
        {"coin", ElementClass::Coin, typeid(VCoin)},
        {"plain", ElementClass::Element, typeid(VElement)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element& e = place(c.cls, {{"type", "plot"}});
        ASSERT_NE(e.view, nullptr);
        // typeid on the dereferenced pointer compares the exact runtime class, so a view that
        // merely derives from the expected one fails.
        EXPECT_EQ(typeid(*e.view), c.view);
        auto* v = dynamic_cast<VElement*>(e.view);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->inScene());
        EXPECT_EQ(v->pivot().parent(), &w.scene.root());
    }
    // Elements from earlier cases are never removed, so the list must hold one view per case by
    // now, with none dropped or doubled.
    EXPECT_EQ(w.vmap->velements().size(), std::size(cases));
}

TEST(VMap, RecycledElementKeepsItsViewAndNode) {
    ViewWorld w;
    Element& coin = place(ElementClass::Coin, {{"z", 500}});
    ElementView* view = coin.view;
    // The unchecked cast relies on the coin's model having loaded; with a missing model the view
    // is not a VElement.
    auto* v = static_cast<VElement*>(view);
    // Removing takes the node out of the scene and parks it far below the ground, but element and
    // view both stay alive, which is why v can still be read.
    G::cmap->remove(coin);
    EXPECT_FALSE(v->inScene());
    EXPECT_EQ(v->pivot().position().y, -10000);
    EXPECT_TRUE(w.vmap->velements().empty());
    // Only after this is the coin back in the pool, where the next retrieve of its class can hand
    // it out.
    G::cmap->recycle(coin);

    Element& again = place(ElementClass::Coin, {{"z", 800}});
    // The same address shows that the pool reused the coin, which makes the view comparison below
    // meaningful.
    EXPECT_EQ(&again, &coin);
    EXPECT_EQ(again.view, view);
    EXPECT_TRUE(v->inScene());
    EXPECT_FLOAT_EQ(v->pivot().position().z, 800);
}

TEST(VMap, ObstacleAndPowerUpShowOnlyTheirMesh) {
    ViewWorld w;
    struct Case {
        ElementClass cls;
        const char* type;
        const char* mesh;  // empty: nothing shown
    };
    const Case cases[] = {{ElementClass::Obstacle, "plot", "Plot"},
                          {ElementClass::Obstacle, "sign", "Panneau_Danger"},
                          {ElementClass::Obstacle, "unknown", ""},
                          {ElementClass::Bonus, "magnet", "Magnet"},
                          {ElementClass::Bonus, "invincibility", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Element& e = place(c.cls, {{"type", c.type}});
        auto& node = static_cast<VElement*>(e.view)->pivot();
        // Checking names alone would pass if nothing were visible, so the visible children are
        // counted as well.
        int shown = 0;
        for (const auto& child : node.children())
            if (child->visible()) {
                ++shown;
                EXPECT_EQ(child->name(), c.mesh);
            }
        EXPECT_EQ(shown, *c.mesh ? 1 : 0);
    }
}

TEST(VMap, VisibleSwitchesDirectChildrenOnlyOnAChange) {
    ViewWorld w;
    Element& e = place(ElementClass::Obstacle, {{"type", "plot"}});
    auto* v = static_cast<VElement*>(e.view);
    v->setVisible(true);  // already shown: the hidden props stay hidden
    EXPECT_FALSE(v->pivot().childByName("Magnet")->visible());
    v->setVisible(false);
    EXPECT_FALSE(v->pivot().childByName("Plot")->visible());
    v->setVisible(true);
    // Going from hidden to shown is a real change and switches on every direct child, including
    // the magnet this obstacle did not show before. The base view keeps no record of which meshes
    // were chosen.
    EXPECT_TRUE(v->pivot().childByName("Magnet")->visible());
}

TEST(VMap, CoinSpinsAndFloatsByTheTicksTime) {
    ViewWorld w;
    Element& coin = place(ElementClass::Coin, {{"y", 0}});
    auto* v = static_cast<VCoin*>(coin.view);
    w.context.elapsed = 0;
    v->update();
    EXPECT_FLOAT_EQ(v->pivot().position().y, 35);  // no time: no bob, still afloat
    // The starting yaw is measured and not assumed to be 0, so only the turn made by the next
    // update is checked.
    const float yaw0 = v->pivot().yawDegrees();
    w.context.elapsed = 0.25;
    v->update();
    // The coin turns 2 radians a second: 0.25 s gives 0.5 radians, about 28.65 degrees.
    EXPECT_NEAR(v->pivot().yawDegrees() - yaw0, 0.25 * 2 * 180 / std::numbers::pi, 1e-3);
    // The bob uses the same 0.5 as its phase: 35 + 5 * sin(0.5) is about 37.4.
    EXPECT_NEAR(v->pivot().position().y, 35 + 5 * std::sin(0.5), 1e-4);
}

TEST(VMap, FieldStripTilesByFarPlaneAndJumpsInWholeTiles) {
    EXPECT_EQ(VMap::tileCount(3000), 7u);
    // Seeing 2000 units further costs two more tiles.
    EXPECT_EQ(VMap::tileCount(5000), 9u);
    ViewWorld w;
    ASSERT_NE(w.vmap->field(), nullptr);
    // The child count does not grow with the number of tiles, so a longer strip adds no nodes.
    EXPECT_EQ(w.vmap->field()->childCount(), 2u);  // pitch and spectators, merged
    G::worldZ = -2000;
    // The strip's place depends on the world offset and the camera, so both are set before the
    // update that reads them.
    w.scene.camera().setZ(-190);
    w.vmap->update(0);
    EXPECT_FLOAT_EQ(w.vmap->field()->position().z, -292);
    EXPECT_NE(w.scene.skyBox(), nullptr);
}

TEST(VMap, MissingModelsAreSkippedNotFatal) {
    ViewWorld w("/nonexistent-assets");
    EXPECT_EQ(w.vmap->field(), nullptr);
    EXPECT_EQ(w.scene.skyBox(), nullptr);
    const ElementClass kinds[] = {ElementClass::Defender, ElementClass::Stretcher, ElementClass::Goal,
                                  ElementClass::Coin, ElementClass::Obstacle};
    for (ElementClass cls : kinds) {
        Element& e = place(cls);
        ASSERT_NE(e.view, nullptr);
        // The view pointer itself is not null, so code that calls the view needs no special case
        // for a missing model.
        EXPECT_EQ(dynamic_cast<VElement*>(e.view), nullptr);  // the null view
    }
    EXPECT_TRUE(w.vmap->velements().empty());
    // Read after the loop has already tried the defender's model once, so a second attempt would
    // show up as a higher count.
    const int loads = w.models.fileLoads();
    place(ElementClass::Defender);
    EXPECT_EQ(w.models.fileLoads(), loads);  // a failed model is not tried again per view
    // The check is that a whole frame runs with no field, no sky and nothing but null views.
    w.frame();
}

TEST(VMap, BusyFrameStaysWithinTheDrawBudget) {
    ViewWorld w;
    for (int i = 0; i < 12; ++i) {
        // i % 3 - 1 cycles through -1, 0 and 1, giving x of -100, 0 and 100. The coins reach from
        // z 300 to 1180, the defenders from 600 to 1920.
        place(ElementClass::Coin, {{"x", (i % 3 - 1) * 100}, {"z", 300 + i * 80}});
        place(ElementClass::Defender, {{"x", (i % 3 - 1) * 100}, {"z", 600 + i * 120}, {"skin", 100 + i % 3}});
    }
    place(ElementClass::Obstacle, {{"type", "plot"}, {"z", 400}});
    w.frame();
    // With 25 elements placed, the budget is fewer than two draws for each, even before the field
    // is counted.
    EXPECT_LE(w.renderer.lastDraws().size(), 40u);
}

}
}
