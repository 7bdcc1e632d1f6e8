// Draws a small run scene into an offscreen GLES 3 context (Mesa's software driver, no
// display needed) and checks what a player would see, by regions and colours.
#include "platform/scene/scene_renderer_gl.hpp"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/scene/geometry.hpp"
#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_test_helpers.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/test_models.hpp"
#include "platform/scene/texture.hpp"
#include "support/mesa_leak_suppressions.hpp"
#include "support/offscreen_gl.hpp"

namespace platform::scene {
namespace {

constexpr int kWidth = 160, kHeight = 240;
constexpr std::uint32_t kSkyColour = 0x87CEEB;

struct Rgb {
    int r, g, b;
};

using GlContext = testing_support::OffscreenGlContext;
const auto* const kContext = ::testing::AddGlobalTestEnvironment(new GlContext("scene test", kWidth, kHeight));

Rgb pixel(int x, int yFromTop) {
    std::uint8_t p[4] = {};
    glReadPixels(x, kHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// With ZLM_SCREENSHOTS set to a folder, each test leaves its frame there as a PNG to look at.
void saveScreenshot() {
    const char* dir = std::getenv("ZLM_SCREENSHOTS");
    if (!dir) return;
    std::vector<std::uint8_t> rgba(std::size_t(kWidth * kHeight * 4));
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    stbi_flip_vertically_on_write(1);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = std::string(dir) + "/" + test->name() + ".png";
    stbi_write_png(path.c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4);
}

::testing::AssertionResult near(Rgb got, std::uint32_t rgb, int tolerance = 8) {
    Rgb want{int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// A 40 x 60 wall standing on the ground, facing -z (toward the camera) or +z (away).
std::unique_ptr<Mesh> wall(const std::string& name, std::shared_ptr<Material> material, bool facingCamera) {
    auto g = std::make_shared<Geometry>();
    g->positions = {{-20, 0, 0}, {20, 0, 0}, {20, 60, 0}, {-20, 60, 0}};
    g->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    g->indices =
        facingCamera ? std::vector<std::uint32_t>{0, 3, 2, 0, 2, 1} : std::vector<std::uint32_t>{0, 2, 3, 0, 1, 2};
    g->subMeshes = {{0, 6}};
    return std::make_unique<Mesh>(name, g, std::vector<std::shared_ptr<Material>>{std::move(material)});
}

// The pitch: a ground grid with more vertices than a batch takes, so it is drawn from its
// uploaded geometry (as the merged pitch strip is), not copied into a batch.
std::unique_ptr<Mesh> pitch(float size, int cells) {
    auto g = std::make_shared<Geometry>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            g->positions.push_back(
                {(float(x) / float(cells) - 0.5f) * size, 0, (float(z) / float(cells) - 0.5f) * size});
            g->uvs.push_back({float(x) / float(cells), float(z) / float(cells)});
        }
    const auto row = std::uint32_t(cells + 1);
    for (std::uint32_t z = 0; z < std::uint32_t(cells); ++z)
        for (std::uint32_t x = 0; x < std::uint32_t(cells); ++x) {
            std::uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            for (std::uint32_t i : {a, c, b, a, d, c}) g->indices.push_back(i);
        }
    g->subMeshes = {{0, std::uint32_t(g->indices.size())}};
    auto grass = std::make_shared<Material>("Grass", Texture::solid(0x00A000FF));
    return std::make_unique<Mesh>("pitch", g, std::vector<std::shared_ptr<Material>>{grass});
}

struct SceneGl : ::testing::Test {
    std::unique_ptr<SceneRendererGl> renderer;
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        ASSERT_NE(GlContext::context, nullptr);
        auto made = SceneRendererGl::create();
        ASSERT_TRUE(made) << made.error;
        renderer = std::move(made.value);
        scene = std::make_unique<Scene>(*renderer);
        scene->setViewport(0, 0, kWidth, kHeight);
        scene->setClearColour(kSkyColour);
        scene->camera().setFieldOfViewDegrees(93);
        scene->camera().setFarPlane(3000);
        scene->camera().setPosition({0, 180, -190});
        scene->camera().lookAt({0, 110, 0});

        auto& ground = scene->root().addChild(pitch(4000, 64));
        ground.setPosition({0, 0, 1800});
        ASSERT_GT(ground.asMesh()->geometry().vertexCount(), DrawListBuilder::kBatchVertexLimit);
    }
    void TearDown() override {
        saveScreenshot();
        scene.reset();
        renderer.reset();  // frees its GL objects while the context is current
    }
    glm::ivec2 whereIs(glm::vec3 point) const {
        auto p = scene->camera().project(point, {kWidth, kHeight});
        EXPECT_TRUE(p.has_value());
        return p ? glm::ivec2(*p) : glm::ivec2(0);
    }
};

TEST_F(SceneGl, SkyAboveGroundBelowAndTheRunnerWhereTheCameraLooks) {
    // The runner stand-in on lane +1, 300 ahead; a wall turned away on lane -1 is culled.
    scene->root()
        .addChild(wall("runner", std::make_shared<Material>("Player", nullptr, 0xE00000), true))
        .setPosition({100, 0, 300});
    scene->root()
        .addChild(wall("away", std::make_shared<Material>("Back", nullptr, 0x0000E0), false))
        .setPosition({-100, 0, 300});
    scene->frame(0);

    EXPECT_TRUE(near(pixel(kWidth / 2, 2), kSkyColour));
    EXPECT_TRUE(near(pixel(5, kHeight - 3), 0x00A000));
    EXPECT_TRUE(near(pixel(kWidth - 5, kHeight - 3), 0x00A000));

    glm::ivec2 runner = whereIs({100, 30, 300});
    EXPECT_GT(runner.x, kWidth / 2);  // lane +1 is on the player's right
    EXPECT_TRUE(near(pixel(runner.x, runner.y), 0xE00000));
    glm::ivec2 away = whereIs({-100, 30, 300});
    EXPECT_LT(away.x, kWidth / 2);
    EXPECT_TRUE(near(pixel(away.x, away.y), 0x00A000)) << "a back face was drawn";
    EXPECT_EQ(scene->lastFrameStats().drawCalls, 2u);  // the pitch; both walls share a batch
}

TEST_F(SceneGl, EdgesAreSmoothedOnASingleSampledWindow) {
    // The test's context has no samples of its own: a slanted edge that blends into the
    // background shows the renderer's own multisampling, resolved into the window.
    ASSERT_EQ(renderer->samples(), SceneRendererGl::kDefaultSamples);
    auto& tilted = scene->root().addChild(wall("tilted", std::make_shared<Material>("Red", nullptr, 0xE00000), true));
    tilted.setPosition({0, 60, 300});
    tilted.setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    scene->frame(0);
    const glm::ivec2 centre = whereIs({0, 90, 300});
    ASSERT_TRUE(near(pixel(centre.x, centre.y), 0xE00000));
    int blended = 0;
    for (int y = centre.y - 8; y <= centre.y + 8; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = pixel(x, y);
            if (!near(p, 0xE00000, 16) && !near(p, kSkyColour, 16) && !near(p, 0x00A000, 16)) ++blended;
        }
    EXPECT_GT(blended, 8) << "the wall's slanted edges are not smoothed";
}

TEST_F(SceneGl, SkyBoxFillsTheTopAndTwoSidedShowsBothFaces) {
    // A cross whose every cell is one deep blue.
    std::vector<std::uint8_t> cross(std::size_t(64 * 48 * 4));
    for (std::size_t i = 0; i < cross.size(); i += 4)
        cross[i + 0] = 0x20, cross[i + 1] = 0x40, cross[i + 2] = 0xC0, cross[i + 3] = 255;
    auto sky = SkyBox::fromCross(std::make_shared<Texture>(64, 48, cross));
    ASSERT_TRUE(sky) << sky.error;
    scene->setSkyBox(std::move(sky.value));
    auto twoSided = std::make_shared<Material>("4140", nullptr, 0xE0E000);
    twoSided->setTwoSided(true);
    scene->root().addChild(wall("apparel", twoSided, false)).setPosition({0, 0, 300});
    scene->frame(0);

    EXPECT_TRUE(near(pixel(kWidth / 2, 2), 0x2040C0));
    EXPECT_TRUE(near(pixel(5, kHeight - 3), 0x00A000));
    glm::ivec2 at = whereIs({0, 30, 300});
    EXPECT_TRUE(near(pixel(at.x, at.y), 0xE0E000));
}

TEST_F(SceneGl, SkyBoxFacesSitWhereTheCrossPutsThem) {
    // One colour per cell: middle row left, front, right, back; top above front, bottom below.
    struct Cell {
        int column, row;
        std::uint32_t rgb;
    };
    const Cell cells[] = {{0, 1, 0xC00000}, {1, 1, 0x00C000}, {2, 1, 0x0000C0},
                          {3, 1, 0xC0C000}, {1, 0, 0x00C0C0}, {1, 2, 0xC000C0}};
    constexpr int kCell = 16;
    std::vector<std::uint8_t> cross(std::size_t(kCell * 4 * kCell * 3 * 4), 0);
    for (const Cell& c : cells)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                auto* p = &cross[(std::size_t((c.row * kCell + y) * kCell * 4 + c.column * kCell + x)) * 4];
                p[0] = std::uint8_t(c.rgb >> 16), p[1] = std::uint8_t(c.rgb >> 8), p[2] = std::uint8_t(c.rgb),
                p[3] = 255;
            }
    // Darker halves tell a face from its mirror image: the front's right half, the top's far half.
    for (int y = 0; y < kCell; ++y)
        for (int x = kCell / 2; x < kCell; ++x)
            cross[std::size_t(((kCell + y) * kCell * 4 + kCell + x) * 4 + 1)] = 0x80;
    for (int y = 0; y < kCell / 2; ++y)
        for (int x = 0; x < kCell; ++x) {
            auto* p = &cross[std::size_t((y * kCell * 4 + kCell + x) * 4)];
            p[1] = 0x80, p[2] = 0x80;
        }
    auto sky = SkyBox::fromCross(std::make_shared<Texture>(kCell * 4, kCell * 3, cross));
    ASSERT_TRUE(sky) << sky.error;
    scene->setSkyBox(std::move(sky.value));
    scene->root().childAt(0).setVisible(false);  // no pitch in the way of the bottom face
    scene->camera().setPosition({0, 0, 0});

    struct Look {
        const char* name;
        glm::vec3 direction;
        std::uint32_t centre;
    } looks[] = {{"right", {1, 0, 0}, 0x0000C0},
                 {"back", {0, 0, -1}, 0xC0C000},
                 {"left", {-1, 0, 0}, 0xC00000},
                 {"bottom", {0, -1, 0}, 0xC000C0}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        scene->camera().lookAt(look.direction);
        scene->frame(0);
        EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), look.centre));
    }
    scene->camera().lookAt({0, 0, 1});
    scene->frame(0);
    EXPECT_TRUE(near(pixel(kWidth / 4, kHeight / 2), 0x00C000));
    EXPECT_TRUE(near(pixel(kWidth * 3 / 4, kHeight / 2), 0x008000));
    // Looking straight up, the top of the screen is toward the front.
    scene->camera().lookAt({0, 1, 0});
    scene->frame(0);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 4), 0x00C0C0));
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight * 3 / 4), 0x008080));
    // Half-way between front and right: the front on the left of the screen, the right face on the right.
    scene->camera().lookAt({1, 0, 1});
    scene->frame(0);
    EXPECT_TRUE(near(pixel(10, kHeight / 2), 0x008000));
    EXPECT_TRUE(near(pixel(kWidth - 10, kHeight / 2), 0x0000C0));
}

TEST_F(SceneGl, LoadedModelDrawsItsTextureAndFollowsItsPose) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "3d/test");
    ASSERT_TRUE(loaded) << loaded.error;
    SceneNode& model = scene->root().addChild(std::move(loaded.value));
    model.setPosition({0, 1, 300});  // just above the pitch
    model.setScale(20);
    for (const char* hidden : {"Shadow_Player", "Props"}) model.childByName(hidden)->setVisible(false);

    // Frame 0: the body stands on the ground, 400 high; its picture-textured quad lies beyond.
    model.poseAtFrame(0);
    scene->frame(0);
    glm::ivec2 low = whereIs({0, 50, 300}), high = whereIs({0, 250, 300});
    EXPECT_TRUE(near(pixel(low.x, low.y), 0xFF0000));
    glm::ivec2 onQuad = whereIs({300, 1, 1300});
    EXPECT_TRUE(near(pixel(onQuad.x, onQuad.y), 0x00C800));

    // Frame 10: the hips have risen 10 (200 at this scale), the body with them.
    model.poseAtFrame(10);
    scene->frame(16);
    EXPECT_FALSE(near(pixel(low.x, low.y), 0xFF0000));
    EXPECT_TRUE(near(pixel(high.x, high.y), 0xFF0000));
}

TEST_F(SceneGl, ShadowLayerBlendsOverThePitch) {
    auto& shadow = scene->root().addChild(testing_support::squareMesh(
        "Shadow_Player", std::make_shared<Material>("Shadow", nullptr, 0x000000, 0.5f), 80));
    shadow.setPosition({0, 1, 200});
    shadow.setLayer(5);
    scene->frame(0);
    glm::ivec2 at = whereIs({0, 1, 200});
    EXPECT_TRUE(near(pixel(at.x, at.y), 0x005000, 10));
}

TEST_F(SceneGl, PutsBackTheGlStateItChanges) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    glViewport(1, 2, 30, 40);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    scene->frame(0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4], program = -1, frontFace = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(viewport[2], 30);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(frontFace, GL_CCW);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, kWidth, kHeight);
}

TEST_F(SceneGl, ReleasedGpuCopiesUploadAgain) {
    scene->frame(0);
    const std::uint64_t drawsPerFrame = scene->lastFrameStats().drawCalls;
    EXPECT_GT(drawsPerFrame, 0u);
    EXPECT_EQ(renderer->drawCalls(), drawsPerFrame) << "one GL draw per command of the frame";
    EXPECT_EQ(renderer->uploadedGeometries(), 1u);
    EXPECT_EQ(renderer->uploadedTextures(), 1u);
    renderer->releaseGpuMemory();
    EXPECT_EQ(renderer->uploadedTextures(), 0u);
    scene->frame(16);
    EXPECT_EQ(renderer->uploadedTextures(), 1u);
    EXPECT_EQ(renderer->drawCalls(), 2 * drawsPerFrame);
    EXPECT_TRUE(near(pixel(5, kHeight - 3), 0x00A000));
}

}
}
