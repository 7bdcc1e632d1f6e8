// Footballer views on the null renderer: posing from the animator, shirts shared per shirt
// and the default shirt when one cannot be loaded, apparels, ball, shadow, the stretcher.
#include "game/view/map/v_player.hpp"

#include <gtest/gtest.h>

#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_stretcher.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_node.hpp"
#include "support/game/view_world.hpp"

namespace game {
namespace {

using testing_support::ViewWorld;

// The cast is unchecked, so cls must be a kind derived from Player, such as Defender or Stretcher.
// As the map is global, a ViewWorld must exist first.
Player& placePlayer(ElementClass cls, const lib::Json& args) {
    auto* p = static_cast<Player*>(G::cmap->retrieve(cls));
    p->setup(args);
    G::cmap->add(*p);
    return *p;
}

// Valid only while the footballer model loads, since the cast is not checked.
VPlayer& viewOf(Player& p) { return *static_cast<VPlayer*>(p.view); }

// Looks at direct children and at the child's own flag. A missing child also gives false, so a
// false result alone does not prove that the mesh exists.
bool shown(const VPlayer& v, const char* name) {
    auto* child = v.pivot().childByName(name);
    return child && child->visible();
}

TEST(VPlayer, TextureNames) {
    EXPECT_EQ(VPlayer::textureName(0), "1000");
    EXPECT_EQ(VPlayer::textureName(102), "1102");
    EXPECT_EQ(VPlayer::textureName(201), "1201");
}

TEST(VPlayer, PosesAtTheAnimatorsFrame) {
    ViewWorld w;
    Player& d = placePlayer(ElementClass::Defender, {{"z", 500}});
    d.animator().playNow("run_loop", true);
    for (int i = 0; i < 20; ++i) {
        w.world.cmap->update(1.0 / 60);
        SCOPED_TRACE(i);
        // The view must pose after the animator has advanced within the same tick; the other order
        // would leave it one step behind and fail this exact comparison.
        EXPECT_DOUBLE_EQ(viewOf(d).posedFrame(), d.animator().frame());
    }
    // Shows that the animator really moved past the start of the run, since two frozen values
    // would also be equal.
    EXPECT_GT(d.animator().frame(), 722);
}

TEST(VPlayer, SameShirtIsOneSharedMaterialLoadedOnce) {
    ViewWorld w;
    Player& a = placePlayer(ElementClass::Defender, {{"skin", 101}});
    // Counted after the first defender, so its model and shirt are already included and the second
    // must add nothing.
    const int loads = w.models.fileLoads();
    Player& b = placePlayer(ElementClass::Defender, {{"skin", 101}});
    EXPECT_EQ(w.models.fileLoads(), loads);
    ASSERT_FALSE(viewOf(a).shirtMaterials().empty());
    // Compares pointers, not contents. Both players hold the same material, so changing it for one
    // would change the other.
    EXPECT_EQ(viewOf(a).shirtMaterials().front(), viewOf(b).shirtMaterials().front());
    const auto* shirt = viewOf(a).shirtMaterials().front();
    // Asking the cache for the path again returns the texture already held, which ties shirt 101
    // to picture 1101.
    EXPECT_EQ(shirt->texture(), w.models.texture("3d/player/1101.png"));
}

TEST(VPlayer, ShirtThatFailsToLoadFallsBackToTheDefaultShirt) {
    ViewWorld w;
    Player& d = placePlayer(ElementClass::Defender, {{"skin", 77}});  // no such picture
    VPlayer& v = viewOf(d);
    // The view keeps the id it was asked for, even though it draws the default picture.
    EXPECT_EQ(v.skinId(), 77);
    for (const auto* m : v.shirtMaterials()) EXPECT_EQ(m->texture(), w.models.texture("3d/player/1000.png"));
    EXPECT_TRUE(shown(v, "ennemy_body"));  // dressed and visible, never an invisible obstacle
    EXPECT_TRUE(shown(v, "Shadow_Player"));
}

TEST(VPlayer, ApparelsFromTheElementAndTheShirt) {
    ViewWorld w;
    struct Case {
        const char* name;
        lib::Json args;
        const char* visible;
        const char* hidden;
    };
    const Case cases[] = {
        {"shirt apparel", {{"skin", 2}}, "1020", "4140"},
        {"element apparel", {{"skin", 0}}, "ennemy_body", "1020"},
        {"hidden by the element", {{"skin", 0}}, "3000", "player_body"},
        {"two shirt apparels", {{"skin", 11}}, "1160", "Ball_LD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& d = placePlayer(ElementClass::Defender, c.args);
        EXPECT_TRUE(shown(viewOf(d), c.visible));
        EXPECT_FALSE(shown(viewOf(d), c.hidden));
    }
    // A shirt with a thin apparel draws the character's materials from both sides.
    Player& plain = placePlayer(ElementClass::Defender, {{"skin", 2}});
    Player& thin = placePlayer(ElementClass::Defender, {{"skin", 11}});
    // Both defenders are in the scene at once, so this also shows that the two-sided setting
    // belongs to the shirt's own material and does not spread to other shirts.
    EXPECT_FALSE(viewOf(plain).shirtMaterials().front()->twoSided());
    EXPECT_TRUE(viewOf(thin).shirtMaterials().front()->twoSided());

    Player& stretcher = placePlayer(ElementClass::Stretcher, lib::Json::object());
    // A leading minus in an element's apparel hides a mesh that is otherwise shown, as the shadow
    // is on a defender.
    EXPECT_FALSE(shown(viewOf(stretcher), "Shadow_Player"));  // "-Shadow_Player"
    EXPECT_TRUE(shown(viewOf(stretcher), "Brassard_Brancardier"));
    EXPECT_TRUE(shown(viewOf(stretcher), "Brancard"));
}

TEST(VPlayer, BallFollowsTheElement) {
    ViewWorld w;
    Player& d = placePlayer(ElementClass::Defender, {{"ball", true}});
    ASSERT_NE(viewOf(d).ball(), nullptr);
    EXPECT_TRUE(viewOf(d).ball()->visible());
    d.setHasBall(false);
    // No tick or update runs in between, so the change has to reach the view straight from
    // setHasBall.
    EXPECT_FALSE(viewOf(d).ball()->visible());
}

TEST(VPlayer, ShadowStaysOnTheGrassAndShrinksWithHeight) {
    ViewWorld w;
    Player& d = placePlayer(ElementClass::Defender, lib::Json::object());
    d.y = 100;
    // The height was written directly to the element, so the view has to be updated by hand before
    // the shadow is read.
    viewOf(d).update();
    ASSERT_NE(viewOf(d).shadow(), nullptr);
    // The shadow's position is relative to the player's node. With the node at 100, -99 puts it at
    // a height of 1, just above the grass.
    EXPECT_FLOAT_EQ(viewOf(d).shadow()->position().y, -99);
    EXPECT_FLOAT_EQ(viewOf(d).shadow()->scale().x, 0.5f);
    EXPECT_FLOAT_EQ(viewOf(d).shadow()->scale().z, 0.5f);
}

TEST(VPlayer, HiddenAndShownAgainRestoresOnlyTheDressedMeshes) {
    ViewWorld w;
    Player& d = placePlayer(ElementClass::Defender, {{"skin", 0}});
    viewOf(d).setVisible(false);
    EXPECT_FALSE(shown(viewOf(d), "ennemy_body"));
    // Unlike the plain element view, which shows every child again, the player view has to
    // remember what was dressed; otherwise all bodies and the stretcher would appear together.
    viewOf(d).setVisible(true);
    EXPECT_TRUE(shown(viewOf(d), "ennemy_body"));
    EXPECT_FALSE(shown(viewOf(d), "player_body"));
    EXPECT_FALSE(shown(viewOf(d), "Brancard"));
}

TEST(VStretcher, BothBearersArePosedInTheirOwnRanges) {
    ViewWorld w;
    Player& s = placePlayer(ElementClass::Stretcher, lib::Json::object());
    auto& back = static_cast<VStretcher&>(viewOf(s));
    for (int i = 0; i < 5; ++i) w.world.cmap->update(1.0 / 60);
    EXPECT_EQ(s.state(), "stretcher");
    // Frame 611 ends the back bearer's range and starts the front one's, so both sets of bounds
    // include it.
    EXPECT_GE(back.posedFrame(), 592);
    EXPECT_LE(back.posedFrame(), 611);
    EXPECT_GE(back.frontBearer().posedFrame(), 611);
    EXPECT_LE(back.frontBearer().posedFrame(), 629);
    EXPECT_TRUE(back.frontBearer().inScene());
}

TEST(VStretcher, TheFrontBearerWalksItsOwnRangeAtItsOwnSpeed) {
    ViewWorld w;
    Player& s = placePlayer(ElementClass::Stretcher, lib::Json::object());
    auto& back = static_cast<VStretcher&>(viewOf(s));
    // One game second is 60 frames; the front bearer walks 0.2 of a frame each, looping
    // through its 18 frames (611 to 629) whatever the back bearer does.
    struct Step {
        int ticks;
        double frame;
    };
    // The steps add up in one world. After 60 ticks the walk is 60 * 0.2 = 12 frames in, at 623.
    // After 40 more it is 20 frames in, which wraps at 18 to 2, at 613.
    for (const Step& step : {Step{60, 611 + 12}, Step{40, 611 + 2}}) {
        for (int i = 0; i < step.ticks; ++i) w.world.cmap->update(1.0 / 60);
        SCOPED_TRACE(step.ticks);
        // The tolerance allows about one frame either way.
        EXPECT_NEAR(back.frontBearer().posedFrame(), step.frame, 1.01);
    }
}

}
}

namespace game {
namespace {

TEST(VPlayer, ShotAtGoalHoldsTheNodeAndPutsTheShadowUnderTheHips) {
    testing_support::ViewWorld w;
    auto* p = static_cast<Player*>(G::cmap->retrieve(ElementClass::Defender));
    p->setup({{"z", 100}});
    G::cmap->add(*p);
    auto& v = *static_cast<VPlayer*>(p->view);
    p->animator().playNow("victory_shoot");
    for (int i = 0; i < 40; ++i) {
        w.world.cmap->update(1.0 / 60);
        // Each tick is also drawn, because the shadow's place is worked out from the matrices of
        // the last drawn frame.
        w.scene.frame(i * 1000.0 / 60);
    }
    EXPECT_TRUE(v.isStaticAnimated());
    const float z = v.pivot().position().z;
    // Moves the element but not its node: while the shot plays, the animation carries the hips and
    // the node must ignore the element's z.
    p->z += 500;
    v.update();
    EXPECT_FLOAT_EQ(v.pivot().position().z, z);  // the node stands still during the shot
    // The shadow sits where the hips were drawn, in the node's space.
    auto* body = v.pivot().childByName("player_body")->asMesh();
    // Read from right to left: the bone's origin goes through the bone's transform into the body's
    // space, then through the body's drawn matrix into the world.
    const glm::vec4 hips = body->drawnMatrix() * *body->boneTransform("rig_Control_hips") * glm::vec4(0, 0, 0, 1);
    // The inverse brings that world point back into the player node's space, where the shadow's
    // position is stored. Only x and z are compared, since the shadow's height follows the grass
    // and not the hips.
    const glm::vec4 inNode = glm::inverse(v.pivot().drawnMatrix()) * hips;
    EXPECT_NEAR(v.shadow()->position().x, inNode.x, 1e-3);
    EXPECT_NEAR(v.shadow()->position().z, inNode.z, 1e-3);
}

}
}
