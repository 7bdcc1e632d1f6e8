// The committed pitch, sky and footballers drawn by the GL renderer in an offscreen context:
// a runner in its shirt on the pitch, a defender in his, the sky above. Checked by regions
// and colours. With ZLM_SCREENSHOTS set to a folder, the frame is left there as a PNG.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "game/view/model_names.hpp"
#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/texture.hpp"
#include "support/offscreen_gl.hpp"

namespace platform::scene {
namespace {

namespace names = game::model_names;
constexpr int kWidth = 240, kHeight = 360;

// Each test skips itself when the GL tests are off; the context is then never made.
using GlContext = testing_support::OffscreenGlContext;
const auto* const kContext = testing_support::glTestsSkipped()
                                 ? nullptr
                                 : ::testing::AddGlobalTestEnvironment(new GlContext("models", kWidth, kHeight));

struct Rgb {
    int r, g, b;
};

Rgb pixel(glm::ivec2 at) {
    std::uint8_t p[4] = {};
    glReadPixels(at.x, kHeight - 1 - at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

std::string asset(std::string_view name) { return std::string(ZLM_ASSETS_DIR) + "/" + std::string(name); }

std::unique_ptr<SceneNode> model(std::string_view name) {
    auto loaded = loadGlbFile(asset(name) + std::string(names::kModelExtension), std::string(name));
    EXPECT_TRUE(loaded) << loaded.error;
    return std::move(loaded.value);
}

// A footballer dressed as the views dress one: a shirt on its "Player" materials and only
// the named direct children shown.
std::unique_ptr<SceneNode> footballer(const SceneNode& loaded, int shirtId, std::vector<std::string_view> shown) {
    auto copy = loaded.clone();
    auto shirt = Texture::fromFile(asset(names::shirtPicture(shirtId)));
    EXPECT_TRUE(shirt) << shirt.error;
    copy->forEachDescendant([&](SceneNode& n) {
        if (Mesh* m = n.asMesh())
            for (std::size_t i = 0; i < m->materialCount(); ++i)
                if (m->material(i).name() == names::kShirtMaterial)
                    m->setMaterial(i, m->material(i).cloneWithTexture(shirt.value));
    });
    for (const auto& child : copy->children())
        child->setVisibleRecursive(std::find(shown.begin(), shown.end(), child->name()) != shown.end());
    copy->setLayerRecursive(3);
    return copy;
}

TEST(GameModelsGl, RunnerAndDefenderInTheirShirtsOnThePitchUnderTheSky) {
    if (testing_support::glTestsSkipped()) GTEST_SKIP() << "ZLM_SKIP_GL_TESTS is set";
    ASSERT_NE(GlContext::context, nullptr);
    auto renderer = SceneRendererGl::create();
    ASSERT_TRUE(renderer) << renderer.error;
    {
        Scene scene(*renderer.value);
        scene.setViewport(0, 0, kWidth, kHeight);
        scene.setClearColour(0x87CEEB);
        scene.camera().setFieldOfViewDegrees(70);
        scene.camera().setFarPlane(3000);
        scene.camera().setPosition({0, 150, -190});
        scene.camera().lookAt({0, 60, 210});
        auto skyPicture = Texture::fromFile(asset(names::kSkyImage));
        ASSERT_TRUE(skyPicture) << skyPicture.error;
        auto sky = SkyBox::fromCross(skyPicture.value);
        ASSERT_TRUE(sky) << sky.error;
        scene.setSkyBox(std::move(sky.value));

        auto field = model(names::kFieldModel);
        ASSERT_NE(field, nullptr);
        for (int tile = -1; tile < 3; ++tile) {
            auto copy = field->clone();
            for (std::size_t i = 0; i < 2; ++i) copy->childAt(i).setZ(float(tile * names::kFieldTileLength));
            scene.root().addChild(std::move(copy));
        }
        auto player = model(names::kPlayerModel);
        ASSERT_NE(player, nullptr);
        auto& runner =
            scene.root().addChild(footballer(*player, 3, {"player_body", "3000", "Ears", "Shadow_Player", "Ball_LD"}));
        runner.setYawDegrees(180);  // the runner's heading
        runner.poseAtFrame(734);    // running
        auto& defender =
            scene.root().addChild(footballer(*player, 100, {"ennemy_body", "3000", "Ears", "Shadow_Player"}));
        defender.setPosition({-100, 0, 250});
        defender.poseAtFrame(240);  // standing, facing the runner
        scene.frame(0);

        const auto at = [&](glm::vec3 p) {
            auto s = scene.camera().project(p, {kWidth, kHeight});
            EXPECT_TRUE(s.has_value());
            return s ? glm::ivec2(*s) : glm::ivec2(0);
        };
        const Rgb top = pixel({kWidth / 2, 3});
        EXPECT_GT(top.b, top.r) << "sky at the top";
        for (int x : {4, kWidth - 5}) {
            const Rgb grass = pixel({x, kHeight - 4});
            EXPECT_GT(grass.g, grass.r + 30) << "pitch at the bottom";
            EXPECT_GT(grass.g, grass.b + 30);
        }
        // The runner's back: sky blue and white stripes, not grass.
        const Rgb back = pixel(at({0, 50, 3}));
        EXPECT_GT(back.b, 140);
        EXPECT_GE(back.b + 10, back.g);
        // The defender on lane -1 (screen-left), red shirt toward the camera.
        const glm::ivec2 chest = at({-100, 50, 245});
        EXPECT_LT(chest.x, kWidth / 2);
        const Rgb red = pixel(chest);
        EXPECT_GT(red.r, 2 * red.g) << "(" << red.r << ", " << red.g << ", " << red.b << ")";

        if (const char* dir = std::getenv("ZLM_SCREENSHOTS")) {
            std::vector<std::uint8_t> rgba(std::size_t(kWidth * kHeight * 4));
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            stbi_flip_vertically_on_write(1);
            const std::string path = std::string(dir) + "/game_models.png";
            stbi_write_png(path.c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4);
        }
    }
    renderer.value.reset();  // frees its GL objects while the context is current
}

}
}
