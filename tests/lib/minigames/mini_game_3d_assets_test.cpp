/*
 * Drives MiniGame3DAssets against a scripted fetcher and a manual loop, so that a test decides
 * when a download is answered, fails or overtakes another. The usual path is to make a request,
 * drain the loop so that the transfer reaches the fetcher, serve the packaged file, and then look
 * at the promise, the registered materials and the slots of the clone's meshes. The last test
 * builds its own folder chain instead, to follow a versioned model from the server into storage.
 */
#include "lib/minigames/mini_game_3d_assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/loading/asset_names.hpp"
#include "lib/loading/local_folder.hpp"
#include "lib/loading/local_save_folder.hpp"
#include "lib/minigames/assets_fixture.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/storage.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/texture.hpp"
#include "support/temp_dir.hpp"

namespace {

using platform::scene::Material;
using platform::scene::Mesh;
using platform::scene::SceneNode;

// Boots on construction, so a test gets assets that are ready for requests. A test that needs
// another folder chain has to use AssetsWorld directly, because the chain is set up before the
// boot.
struct World3D : testing_support::AssetsWorld<lib::MiniGame3DAssets> {
    World3D() { boot(); }

    // Answers every unanswered transfer of `address` with the packaged file of that name.
    void serve(const std::string& name) {
        for (std::size_t i = 0; i < fetcher->calls.size(); ++i) {
            auto& call = fetcher->calls[i];
            // Calls stay in the list after they are answered, so the pending check keeps a second
            // serve of the same name from replying to an old transfer again.
            if (call->address == "http://cdn/" + name && call->deferred.promise().isPending()) {
                fetcher->reply(i, fileBytes(name));
            }
        }
        // The drain runs the work that the replies have queued, so a caller can look at its
        // promise as soon as serve returns.
        loop.drain();
    }
    // Finds the first request for the name, answered or not; after a repeated download it still
    // gives the oldest one. SIZE_MAX means that no such request was made and is not a valid index.
    std::size_t callIndex(const std::string& name) const {
        for (std::size_t i = 0; i < fetcher->calls.size(); ++i) {
            if (fetcher->calls[i]->address == "http://cdn/" + name) return i;
        }
        return SIZE_MAX;
    }
    // Loads a model to its end in one call. The drain has to come before serve, which can answer
    // only transfers that the fetcher has already listed.
    std::shared_ptr<SceneNode> loaded(const std::string& model) {
        lib::Promise p = assets->loadModel3D(model);
        loop.drain();
        serve(model + ".glb");
        return p.result().as<SceneNode>();
    }
};

// The textures that the meshes' slots named `material` show.
std::vector<const platform::scene::Texture*> texturesOf(SceneNode& model, const std::string& material) {
    // Holds one entry per matching slot, so a texture shared by several slots appears several
    // times, and a name that no slot carries gives an empty list. The pointers serve for
    // comparison and own nothing.
    std::vector<const platform::scene::Texture*> out;
    model.forEachDescendant([&](SceneNode& n) {
        if (Mesh* m = n.asMesh())
            for (std::size_t i = 0; i < m->materialCount(); ++i)
                if (m->material(i).name() == material) out.push_back(m->material(i).texture().get());
    });
    return out;
}

TEST(MiniGame3DAssets, ModelsLoadOnceAndClonesRegisterTheirMaterialsUnderTheBase) {
    World3D w;
    lib::Promise a = w.assets->loadModel3D("3d/player_shop");
    // This request comes before the loop has run, so it has to join the promise of the first one
    // instead of starting a second transfer.
    lib::Promise b = w.assets->loadModel3D("3d/player_shop");
    w.loop.drain();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(w.fetcher->countOf("http://cdn/3d/player_shop.glb"), 1u);
    EXPECT_FALSE(w.assets->hasModel3D("3d/player_shop")) << "not loaded before it is complete";
    EXPECT_EQ(w.assets->getModel3D("3d/player_shop"), nullptr);
    w.serve("3d/player_shop.glb");
    ASSERT_TRUE(a.isFulfilled());
    auto clone = w.assets->getModel3D("3d/player_shop");
    ASSERT_NE(clone, nullptr);
    // The slot's material "Player" of the model "3d/player_shop" is registered as
    // "3d/player/Player": the base here is "3d/player", not the full model name. Skins further
    // down use the same base, as in "3d/player/1003".
    EXPECT_NE(w.assets->getShader("3d/player/Player"), nullptr);
    EXPECT_EQ(w.assets->currentShader(*clone, "Player"), "3d/player/Player");
    EXPECT_EQ(w.assets->getModel3D("3d/never"), nullptr);

    // A file that fails leaves nothing: the next request downloads it again.
    lib::Promise bad = w.assets->loadModel3D("3d/goal");
    w.loop.drain();
    w.fetcher->fail(w.callIndex("3d/goal.glb"));
    w.loop.drain();
    EXPECT_EQ(bad.result().str(), "error_loading_pivot");
    (void)w.assets->loadModel3D("3d/goal");
    w.loop.drain();
    EXPECT_EQ(w.fetcher->countOf("http://cdn/3d/goal.glb"), 2u);
}

TEST(MiniGame3DAssets, AFailedVariantPictureLeavesTheModelUsable) {
    World3D w;
    // The variant "red" of the model "3d/props" is fetched as "3d/props/red.png". Only that
    // picture fails below: the promise reports the error, while the model itself stays loaded and
    // can still be cloned.
    lib::Promise p = w.assets->loadModel3D("3d/props", {{"NoSuchMaterial", {"red"}}});
    w.loop.drain();
    w.serve("3d/props.glb");
    w.fetcher->fail(w.callIndex("3d/props/red.png"));
    w.loop.drain();
    EXPECT_EQ(p.result().str(), "error_loading_pivot");
    EXPECT_TRUE(w.assets->hasModel3D("3d/props"));
    EXPECT_NE(w.assets->getModel3D("3d/props"), nullptr);
}

TEST(MiniGame3DAssets, TheLastShirtRequestWinsWhateverOrderThePicturesArriveIn) {
    World3D w;
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto clone = w.assets->getModel3D("3d/player_shop");
    // Both skins are requested for the same clone and the same material before either picture has
    // arrived, so they compete for the same slots.
    lib::Promise first = w.assets->loadSkin3D(*clone, std::string("Player"), "1003");
    lib::Promise second = w.assets->loadSkin3D(*clone, std::string("Player"), "1005");
    w.loop.drain();
    w.serve("3d/player/1005.png");
    w.serve("3d/player/1003.png");  // arrives last
    ASSERT_TRUE(first.isFulfilled());
    ASSERT_TRUE(second.isFulfilled());
    auto m1003 = first.result().as<Material>();
    auto m1005 = second.result().as<Material>();
    ASSERT_TRUE(m1003 && m1005);
    EXPECT_NE(m1003, m1005);
    // 1005 was requested last and 1003 arrived last, yet 1005 is worn, so the order of the
    // requests decides. The losing request is fulfilled all the same, with a material of its own.
    EXPECT_EQ(w.assets->currentShader(*clone, "Player"), "3d/player/1005");
    for (auto* t : texturesOf(*clone, "Player")) EXPECT_EQ(t, m1005->texture().get());

    // Asked again: answered at once with the registered material, the model untouched.
    lib::Promise again = w.assets->loadSkin3D(*clone, std::string("Player"), "1005");
    // The loop is not drained between the call and this check, so the promise must already be
    // fulfilled when loadSkin3D returns.
    EXPECT_TRUE(again.isFulfilled());
    EXPECT_EQ(w.fetcher->countOf("http://cdn/3d/player/1005.png"), 1u);

    // A parent the model lacks changes nothing.
    lib::Promise bad = w.assets->loadSkin3D(*clone, std::string("Nope"), "1004");
    w.loop.drain();
    EXPECT_EQ(bad.result().str(), "error_loading_shader_parent");
}

TEST(MiniGame3DAssets, UnloadingAShirtNeverFreesWhatACharacterStillWears) {
    World3D w;
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto clone = w.assets->getModel3D("3d/player_shop");
    lib::Promise p = w.assets->loadSkin3D(*clone, std::string("Player"), "1003");
    w.loop.drain();
    w.serve("3d/player/1003.png");
    // A weak pointer watches the material without keeping it alive, so the checks below can tell
    // when it is freed.
    std::weak_ptr<Material> skin = p.result().as<Material>();
    // Unloading takes the material out of the registry, which is why getShader finds nothing
    // afterwards. The clone's slots must go on showing its texture.
    w.assets->unloadSkin3D("3d/player/1003");
    EXPECT_EQ(w.assets->getShader("3d/player/1003"), nullptr);
    ASSERT_FALSE(skin.expired()) << "still worn";
    for (auto* t : texturesOf(*clone, "Player")) EXPECT_EQ(t, skin.lock()->texture().get());
    // Whatever may hold the material has to let go before the last check: the model is released,
    // the clone dropped and p overwritten, since a fulfilled promise keeps its result. Leaving out
    // the last step alone would keep the material alive.
    w.assets->releaseModel3D(*clone);
    clone.reset();
    p = lib::Promise::resolvedWith(true);  // the promise held the material too
    EXPECT_TRUE(skin.expired()) << "freed with its last wearer";
}

TEST(MiniGame3DAssets, AShirtArrivingForAnInstanceThatIsGoneIsOnlyRegistered) {
    World3D w;
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto clone = w.assets->getModel3D("3d/player_shop");
    lib::Promise p = w.assets->loadSkin3D(*clone, std::string("Player"), "1004");
    w.loop.drain();
    // The clone dies between the request and the arrival of its picture, although loadSkin3D was
    // given a reference to it. Completion must therefore not touch the instance; it registers the
    // material and fulfils the promise.
    clone.reset();
    w.serve("3d/player/1004.png");
    EXPECT_TRUE(p.isFulfilled());
    EXPECT_NE(w.assets->getShader("3d/player/1004"), nullptr);
}

TEST(MiniGame3DAssets, ShirtPicturesAreScaledByTheirTable) {
    World3D w;
    // The scales have to be set before the skins are loaded. "3d/player/1100" has an entry of its
    // own and is scaled by 0.25, while "3d/player/1003" has none and falls back to the default of
    // 0.5.
    w.assets->shadersScales = {{"default", 0.5}, {"3d/player/1100", 0.25}};
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto clone = w.assets->getModel3D("3d/player_shop");
    lib::Promise shop = w.assets->loadSkin3D(*clone, std::string("Player"), "1003", false);
    lib::Promise run = w.assets->loadSkin3D(*clone, std::string("Player"), "1100", false);
    w.loop.drain();
    w.serve("3d/player/1003.png");
    w.serve("3d/player/1100.png");
    // The unscaled 1003 picture gives the base width for both checks, which relies on the 1100
    // picture being equally wide. At a width of 512, for example, the results would be 256 and
    // 128.
    auto original = platform::scene::Texture::fromFile(std::string(ZLM_ASSETS_DIR) + "/3d/player/1003.png");
    ASSERT_TRUE(original);
    EXPECT_EQ(shop.result().as<Material>()->texture()->width(), original.value->width() / 2);
    EXPECT_EQ(run.result().as<Material>()->texture()->width(), original.value->width() / 4);
    EXPECT_EQ(w.assets->currentShader(*clone, "Player"), "3d/player/Player") << "apply false wears nothing new";
}

TEST(MiniGame3DAssets, LayersGoOnDirectChildrenOnly) {
    World3D w;
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto model = w.assets->getModel3D("3d/player_shop");
    w.assets->setLayer(*model, 2);
    for (const auto& c : model->children()) EXPECT_EQ(c->layer(), 2);
    // Given a list of names, the call moves only the children in that list: Shadow_Player goes to
    // layer 5, and the others keep the 2 from the call before.
    w.assets->setLayer(*model, 5, {"Shadow_Player"});
    for (const auto& c : model->children()) EXPECT_EQ(c->layer(), c->name() == "Shadow_Player" ? 5 : 2) << c->name();
}

TEST(MiniGame3DAssets, AlphaMasksGoOnMaterialsWithoutOne) {
    World3D w;
    ASSERT_NE(w.loaded("3d/player_shop"), nullptr);
    auto model = w.assets->getModel3D("3d/player_shop");
    std::vector<Material*> materials;
    model->forEachDescendant([&](SceneNode& n) {
        if (Mesh* m = n.asMesh())
            for (std::size_t i = 0; i < m->materialCount(); ++i)
                if (std::find(materials.begin(), materials.end(), &m->material(i)) == materials.end())
                    materials.push_back(&m->material(i));
    });
    // One material gets a mask of its own and at least one other must receive the default, so with
    // fewer than two the last loop would have nothing to check.
    ASSERT_GE(materials.size(), 2u);
    w.assets->addAlphaMask(*model, 0.3f, false);  // the model's own node holds no mesh
    for (Material* m : materials) EXPECT_FALSE(m->alphaMask());
    materials[0]->setAlphaMask(0.7f);
    // Without further arguments the call reaches the meshes below the node and uses 0.5, the value
    // that the last loop expects.
    w.assets->addAlphaMask(*model);
    EXPECT_EQ(materials[0]->alphaMask(), 0.7f);  // one it has already is kept
    for (std::size_t i = 1; i < materials.size(); ++i) EXPECT_EQ(materials[i]->alphaMask(), 0.5f);
}

TEST(MiniGame3DAssets, TheDisplayDrawsAfterTheSceneAndTheOrderedStopRunsOnce) {
    World3D w;
    ASSERT_NE(w.assets->scene(), nullptr);
    int sceneFrames = 0;
    bool displayAfterScene = false;
    w.assets->scene()->signalRender.add([&] { ++sceneFrames; });
    // The count starts at zero and the test drives a single frame, so a count above zero at this
    // point proves that the scene was rendered earlier in that same frame.
    w.assets->display()->signalEnterFrame.add([&](double) { displayAfterScene = sceneFrames > 0; });
    w.loop.advance(16);
    w.assets->frame(w.loop.loop.nowMs());
    EXPECT_EQ(sceneFrames, 1);
    EXPECT_TRUE(displayAfterScene);

    lib::Promise first = w.assets->stop();
    lib::Promise second = w.assets->stop();
    EXPECT_TRUE(second.isFulfilled()) << "the second stop answers at once";
    EXPECT_TRUE(first.isPending());
    EXPECT_TRUE(w.assets->scene()->stopped());
    EXPECT_EQ(w.assets->scene()->root().childCount(), 0u);
    // The scene is stopped and emptied at once, but the display stays for another 100 ms. After 99
    // ms it must still be there; one more millisecond removes it and fulfils the first promise.
    w.loop.advance(99);
    EXPECT_NE(w.assets->display(), nullptr);
    w.loop.advance(1);
    EXPECT_TRUE(first.isFulfilled());
    EXPECT_EQ(w.assets->display(), nullptr);
    // Two calls to stop have muted the game once, so the teardown was not repeated.
    EXPECT_EQ(w.mutes, 1);
    w.assets->frame(w.loop.loop.nowMs() + 16);
    EXPECT_EQ(sceneFrames, 1) << "a stopped scene draws nothing";
}

TEST(MiniGame3DAssets, ANewerModelFromTheServerDecodesThroughTheWholeChain) {
    testing_support::TempDir package{"package"};
    testing_support::TempDir storage{"storage"};
    package.write("config/versions_light.json", "{}");
    {
        testing_support::AssetsWorld<lib::MiniGame3DAssets> w;
        // Settings of the world's loop: the packaged folder and the storage folder.
        lib::setPackagedDirectory(package.path);
        platform::setStorageDirectory(storage.path);
        auto& assets = *w.assets;
        // The cache and the remote folder both name files through this function, so the download
        // and the stored copy carry the same versioned name. It keeps a reference to the assets
        // and must not be called after w is gone.
        auto named = [&assets](lib::AssetFolder&, const std::string& p) { return assets.formatUri(p); };
        lib::AssetFolderOptions remote;
        remote.url = "http://cdn/";
        remote.formatUri = named;
        remote.fetcher = w.fetcher;
        lib::AssetFolderOptions cache;
        cache.url = "assets/";
        cache.formatUri = named;
        lib::AssetFolderOptions head;
        head.url = "assets/";
        head.localVersionUrl = "config/versions_light.json";
        head.getVersion = [&assets](lib::AssetFolder&, const std::string& p) { return assets.getVersion(p); };
        w.folder = nullptr;
        assets.init(w.game);
        // From front to back the chain is the packaged folder with its version list, the save
        // folder under storage, and the remote folder. Each link owns the next one, to which a
        // request is passed on.
        assets.setupFolder(std::make_shared<lib::LocalFolder>(
            head, std::make_unique<lib::LocalSaveFolder>(cache, std::make_unique<lib::RemoteFolder>(remote))));
        (void)assets.setup();
        w.loop.drain();
        // Version 5 turns "3d/props.glb" into "3d/props_5.glb", both in the address that is
        // requested and in the file that is stored.
        assets.setVersions(lib::Json::parse(R"({"assets": {"3d": {"props.glb": 5}}})"));
        lib::Promise p = assets.loadModel3D("3d/props");
        w.loop.drain();
        ASSERT_EQ(w.fetcher->countOf("http://cdn/3d/props_5.glb"), 1u);
        // Index 0 is right only while the model is the first transfer of this world; a download
        // started by the setup would shift it.
        w.fetcher->reply(0, World3D::fileBytes("3d/props.glb"));
        // The work after the reply may need several passes of the loop. The limit of 100 makes a
        // promise that never settles fail the test instead of hanging it.
        for (int i = 0; i < 100 && p.isPending(); ++i) w.loop.drain();
        EXPECT_TRUE(p.isFulfilled()) << "decoded by the download cache, stored, handed on";
        EXPECT_TRUE(assets.hasModel3D("3d/props"));
        EXPECT_TRUE(std::filesystem::exists(storage.path / "assets/3d/props_5.glb"));
    }
}

}
