/*
 * Feeds glb bytes to loadGlb and checks either the scene tree it builds or the error it gives. The
 * good case is one model made in memory; the failure cases cut or damage its bytes, edit its JSON,
 * or build a new document with GlbBuilder. A failed load converts to false and carries an error
 * text. The tests look for a fragment of that text, because a bare failure would not show that the
 * intended check was the one that refused the file.
 */
#include "platform/scene/gltf_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <unistd.h>

#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/skin.hpp"
#include "platform/scene/test_models.hpp"
#include "platform/scene/texture.hpp"
#include "platform/scene/timeline.hpp"

namespace platform::scene {
namespace {

TEST(GltfLoader, BuildsTheNamedTreeUnderTheRoot) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "3d/test");
    ASSERT_TRUE(loaded) << loaded.error;
    SceneNode& root = *loaded.value;
    // The root takes its name from the second argument, not from the file.
    EXPECT_EQ(root.name(), "3d/test");
    // Stops the test on a wrong count, before childAt is called with an index that may not exist.
    ASSERT_EQ(root.childCount(), 5u);
    EXPECT_EQ(root.childAt(0).name(), "Quad");
    EXPECT_EQ(root.childAt(2).name(), "player_body");
    ASSERT_NE(root.findByName("pyramid_coin"), nullptr);
    EXPECT_EQ(root.findByName("pyramid_coin")->position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(root.findByName("arm")->position(), glm::vec3(0, 10, 0));
}

TEST(GltfLoader, ReadsMaterialsTexturesAndSides) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "m");
    ASSERT_TRUE(loaded) << loaded.error;
    Mesh* quad = loaded.value->childByName("Quad")->asMesh();
    ASSERT_NE(quad, nullptr);
    const Material& grass = quad->material(0);
    EXPECT_EQ(grass.name(), "Grass");
    ASSERT_NE(grass.texture(), nullptr);
    EXPECT_EQ(grass.texture()->width(), 2);
    EXPECT_EQ(grass.texture()->pixel(1, 1), 0x00C800FFu);
    EXPECT_EQ(quad->geometry().triangleCount(), 2u);
    // Four UVs for two triangles: the shared corners stay shared. Giving each triangle its own
    // corners would make six.
    EXPECT_EQ(quad->geometry().uvs.size(), 4u);

    const Material& shadow = loaded.value->childByName("Shadow_Player")->asMesh()->material(0);
    EXPECT_FLOAT_EQ(shadow.alpha(), 0.5f);
    // The colour holds red, green and blue without the alpha, which is checked apart above.
    EXPECT_EQ(shadow.colour(), 0x000000u);
    EXPECT_TRUE(loaded.value->findByName("Plot")->asMesh()->material(0).twoSided());
    EXPECT_FALSE(grass.twoSided());
}

TEST(GltfLoader, SkinJointsAreNodesOfTheModel) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "m");
    ASSERT_TRUE(loaded) << loaded.error;
    Mesh* body = loaded.value->childByName("player_body")->asMesh();
    ASSERT_NE(body->skin(), nullptr);
    // The order is that of the skin's joint list, and boneIndex counts in it, so "arm" is 1.
    EXPECT_EQ(body->skin()->jointNames, (std::vector<std::string>{"hips", "arm"}));
    // The very same node, not a copy, so posing the tree also moves the joint that the skin uses.
    EXPECT_EQ(body->joints()[1], loaded.value->findByName("arm"));
    EXPECT_EQ(body->boneIndex("arm"), 1);
    // A name outside the skin gives -1 here and no value from boneTransform, so callers have to
    // check before they use the result.
    EXPECT_EQ(body->boneIndex("rig_Control_hips"), -1);
    EXPECT_FALSE(body->boneTransform("nope").has_value());
}

TEST(GltfLoader, SamplesTheAnimationAtSixtyFramesASecond) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "m");
    ASSERT_TRUE(loaded) << loaded.error;
    SceneNode& root = *loaded.value;
    // One second at 60 frames has both ends sampled: frames 0 to 60 make 61.
    EXPECT_EQ(root.frameCount(), 61u);
    SceneNode* hips = root.findByName("hips");
    struct Case {
        double frame;
        float y;
    } cases[] = {{0, 0}, {30, 30}, {30.9, 30}, {60, 60}, {200, 60}, {-5, 0}};
    // In this model the height equals the frame number, which shows the rounding: 30.9 falls back
    // to frame 30 with no blending towards 31. Frames outside the range are held at the ends, so
    // 200 gives 60 and -5 gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        root.poseAtFrame(c.frame);
        EXPECT_NEAR(hips->position().y, c.y, 1e-3);
    }
    // Needed again, as the loop above left the model posed at its first frame.
    root.poseAtFrame(30);
    // A point 10 above the joint, turned by 45 degrees about z, moves to x = -7.07. The joint
    // itself sits at x 0 and adds nothing.
    glm::vec3 tip = glm::vec3(root.findByName("arm")->localMatrix() * glm::vec4(0, 10, 0, 1));
    EXPECT_NEAR(tip.x, -10 * std::sin(M_PI / 4), 1e-3);  // 45 degrees halfway
}

TEST(GltfLoader, BadFilesAreErrorsNotCrashes) {
    const auto good = testing_support::testModelGlb();
    auto truncated = good;
    // The header still states the full length, so the file is shorter than it claims.
    truncated.resize(good.size() / 2);
    auto cutChunk = good;
    // Cutting 8 bytes alone would be reported as truncated like the case above. The total length
    // is therefore corrected to match, and the chunk's own length is what runs past the end.
    // Rewriting two bytes is enough while the cut leaves the higher bytes of the length as they
    // were.
    cutChunk.resize(good.size() - 8);
    cutChunk[8] = std::uint8_t(cutChunk.size());  // length field agrees; the chunk does not
    cutChunk[9] = std::uint8_t(cutChunk.size() >> 8);
    auto badVersion = good;
    // The version follows the 4 bytes of the magic.
    badVersion[4] = 1;
    auto badJson = good;
    // Byte 20 is the first of the JSON text, after the 12-byte file header and the 8-byte chunk
    // header, so the opening brace is lost.
    badJson[20] = '#';
    std::vector<std::uint8_t> garbage(300);
    // A fixed pattern whose first byte is 11, so it fails on the magic in the same way in each
    // run.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 37 + 11);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"empty", {}, "too short"},
        {"garbage", garbage, "bad magic"},
        {"truncated", truncated, "truncated"},
        {"chunk cut", cutChunk, "past the end"},
        {"version 1", badVersion, "version 1"},
        {"broken json", badJson, "m: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = loadGlb(c.bytes, "m");
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.value, nullptr);
        // For the broken JSON just the "m: " prefix is expected: the message must name the model,
        // while the wording of the parser is left open.
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

// A glb of just a JSON chunk holding `json`, padded with spaces as the format says.
std::vector<std::uint8_t> glbOfJson(std::string json) {
    while (json.size() % 4) json.push_back(' ');
    std::vector<std::uint8_t> out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    word(0x46546C67);
    word(2);
    // There is no binary chunk, so one chunk header is counted. A text of 30 characters is padded
    // to 32 and gives a total of 52.
    word(std::uint32_t(12 + 8 + json.size()));
    word(std::uint32_t(json.size()));
    word(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

// An 8 KB file nested a few thousand deep in "extras" overflowed tinygltf's recursive parser;
// the bounded reader refuses the chunk before tinygltf sees it.
TEST(GltfLoader, ADeepJsonChunkIsRefusedBeforeParsing) {
    // The brackets balance, so this is valid JSON and its depth is the only reason to refuse it.
    const std::string deep = std::string(4000, '[') + std::string(4000, ']');
    struct Case {
        const char* name;
        std::string json;
        const char* expected;
    } cases[] = {
        {"deep extras", R"({"asset":{"version":"2.0"},"nodes":[{"extras":)" + deep + "}]}", "deeper than the limit"},
        {"deep extensions", R"({"asset":{"version":"2.0","extensions":{"x":)" + deep + "}}}", "deeper than the limit"},
        {"not UTF-8", "{\"asset\":{\"version\":\"2.0\",\"generator\":\"\xFF\"}}", "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = loadGlb(glbOfJson(c.json), "m");
        EXPECT_FALSE(loaded);
        // The prefix shows that the bounded reader refused the chunk and not tinygltf after it;
        // the second check shows which rule was broken.
        EXPECT_NE(loaded.error.find("glb JSON chunk refused"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

// Damage anywhere in the file (header, JSON text, binary data) gives a model or an error,
// never a crash; the sanitizer build checks the reads.
TEST(GltfLoader, DamagedBytesNeverCrash) {
    const auto good = testing_support::testModelGlb();
    std::uint32_t state = 12345;  // a fixed sequence, so a failure repeats
    // Unsigned arithmetic wraps at 2^32, which is what makes this a generator and keeps it well
    // defined.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        auto bytes = good;
        // Damages one to four bytes, depending on the round. The new value comes from the high
        // bits, because the low bits of such a generator repeat after a short period. Since C++17
        // the right side of an assignment is evaluated first, so the value is drawn before the
        // position and the sequence is fixed.
        for (int k = 0; k < 1 + round % 4; ++k) bytes[next() % bytes.size()] = std::uint8_t(next() >> 24);
        auto loaded = loadGlb(bytes, "m");
        // Holds whether or not the damage mattered: a model comes exactly with success.
        EXPECT_EQ(loaded.ok(), loaded.value != nullptr);
        failures += !loaded.ok();
    }
    // Some rounds may hit bytes that do no harm, so the number of failures is not fixed. None at
    // all would mean the damage was not reaching the loader.
    EXPECT_GT(failures, 0);
}

// Files that parse but point outside themselves.
TEST(GltfLoader, InconsistentModelsAreErrors) {
    using testing_support::GlbBuilder;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(GlbBuilder::Json&);
        const char* expected;
    } cases[] = {
        {"index accessor past its view", [](GlbBuilder::Json& j) { j["accessors"][2]["count"] = 4000; }, "past"},
        {"missing accessor",
         [](GlbBuilder::Json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; },
         "accessor 99 missing"},
        {"node cycle", [](GlbBuilder::Json& j) { j["nodes"][2]["children"] = {1}; }, "twice"},
        {"lines", [](GlbBuilder::Json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "triangles"},
        {"external buffer",
         [](GlbBuilder::Json& j) {
             j["buffers"].push_back({{"byteLength", 4}, {"uri", "x.bin"}});
         },
         "x.bin"},
        {"joint out of skin", [](GlbBuilder::Json& j) { j["skins"][0]["joints"] = {1}; }, "joint"},
        {"image view past its buffer",
         [](GlbBuilder::Json& j) { j["bufferViews"][j["images"][0]["bufferView"].get<int>()]["byteLength"] = 60000; },
         "runs past its buffer"},
        {"image view at 2^31",
         [](GlbBuilder::Json& j) {
             // 2^31 is one more than a signed 32-bit integer can hold. Kept in an int the offset
             // would turn negative and could pass a test against the end of the buffer.
             j["bufferViews"][j["images"][0]["bufferView"].get<int>()]["byteOffset"] = 1u << 31;
         },
         "runs past its buffer"},
        {"accessor view at 2^31",
         [](GlbBuilder::Json& j) {
             // The same offset on a view reached through an accessor, so that reading vertex data
             // is covered as well as reading images.
             j["bufferViews"][j["accessors"][0]["bufferView"].get<int>()]["byteOffset"] = 1u << 31;
         },
         "runs past its buffer"},
        {"external image",
         [](GlbBuilder::Json& j) {
             // Replaces the whole entry, so the image has no bufferView left to fall back on.
             j["images"][0] = {{"uri", "grass.png"}};
         },
         "external file"},
        {"texture source out of range", [](GlbBuilder::Json& j) { j["textures"][0]["source"] = 7; }, "has no image"},
        {"texture index out of range",
         [](GlbBuilder::Json& j) { j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 5; },
         "texture that does not exist"},
        {"material index out of range", [](GlbBuilder::Json& j) { j["meshes"][0]["primitives"][0]["material"] = 40; },
         "material that does not exist"},
        {"unknown interpolation",
         [](GlbBuilder::Json& j) { j["animations"][0]["samplers"][0]["interpolation"] = "BOUNCY"; },
         "unknown interpolation"},
        {"keys past the declared end",
         [](GlbBuilder::Json& j) {
             // The key times in the binary data are unchanged; the accessor now declares that they
             // end at 0.5 while later keys exist.
             j["accessors"][j["animations"][0]["samplers"][0]["input"].get<int>()]["max"] = {0.5};
         },
         "declared end"},
        {"unknown required extension",
         [](GlbBuilder::Json& j) {
             // glTF wants a required extension to be listed as used too, so both lists name it and
             // the extension itself is the one thing wrong.
             j["extensionsUsed"] = {"KHR_draco_mesh_compression"};
             j["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         },
         "KHR_draco_mesh_compression"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuild the model's JSON with the fault, keeping its binary chunk.
        auto bytes = testing_support::testModelGlb();
        // The chunk length is stored low byte first at offset 12. The top byte is made unsigned
        // before the shift, since a value of 128 or more moved up 24 bits would not fit an int.
        std::uint32_t jsonLength = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | std::uint32_t(bytes[15]) << 24;
        auto json = GlbBuilder::Json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        c.spoil(json);
        std::string text = json.dump();
        while (text.size() % 4) text.push_back(' ');
        // Keeps the 12-byte header for now; its total length is the old one and is corrected once
        // the new size is known.
        std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + 12);
        auto word = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
        };
        word(std::uint32_t(text.size()));
        word(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        // Copies the binary chunk together with its own header. Views count from the start of the
        // buffer, so a longer or shorter JSON text does not shift them.
        out.insert(out.end(), bytes.begin() + 20 + jsonLength, bytes.end());
        std::uint32_t total = std::uint32_t(out.size());
        // Bytes 8 to 11 hold the total length. Left stale, it could fail the length check before
        // the fault under test was reached.
        for (int i = 0; i < 4; ++i) out[8 + std::size_t(i)] = std::uint8_t(total >> (8 * i));

        auto loaded = loadGlb(out, "m");
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

// Animations cost what they sample: numbers that are not numbers and timelines past what
// any character needs are refused before a frame is sampled.
TEST(GltfLoader, BadAnimationsAreRefusedBeforeSampling) {
    using testing_support::GlbBuilder;
    // Comparisons with NaN are false, so a check that key times increase can miss it unless it is
    // written with NaN in mind.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        int channels;
        std::vector<float> times;
        std::vector<float> values;
        const char* expected;
    } cases[] = {
        {"NaN key time", 1, {0, nan, 1}, {0, 0, 0, 1, 1, 1, 2, 2, 2}, "not finite"},
        {"infinite value", 1, {0, 1}, {0, 0, 0, inf, 0, 0}, "not finite"},
        {"NaN value", 1, {0, 1}, {0, nan, 0, 0, 0, 0}, "not finite"},
        {"300 channels keyed to ten minutes", 300, {0, 599}, {0, 0, 0, 1, 1, 1}, "too long to sample"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlbBuilder b;
        // A node per channel keeps the channels apart. In the last case two keys at 0 and 599
        // seconds span 35,941 frames at 60 a second, which over 300 channels is about 10.8 million
        // samples from a small file.
        for (int i = 0; i < c.channels; ++i) {
            int node = b.addNode({{"name", "n" + std::to_string(i)}});
            b.addRoot(node);
            b.addChannel(node, "translation", c.times, c.values);
        }
        auto loaded = loadGlb(b.bytes(), "m");
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

// What the JSON chunk asks for is measured before tinygltf builds a struct per entry or a
// sampler is read once per channel: a small file naming much is refused at once.
TEST(GltfLoader, ModelsAskingForTooMuchAreRefusedBeforeParsing) {
    using testing_support::GlbBuilder;
    struct Case {
        const char* name;
        std::function<void(GlbBuilder&)> build;
        const char* expected;
    } cases[] = {
        {"5,000 materials",
         [](GlbBuilder& b) {
             // Goes past addMaterial to add bare empty objects, so the file stays small and the
             // number of entries is what counts.
             for (int i = 0; i < 5000; ++i) b.json()["materials"].push_back(GlbBuilder::Json::object());
         },
         "5000 materials"},
        {"5,000 nodes",
         [](GlbBuilder& b) {
             for (int i = 0; i < 5000; ++i) b.addNode({{"name", "n"}});
         },
         "5000 nodes"},
        {"lists within their bound, too many together",
         [](GlbBuilder& b) {
             for (const char* list : {"materials", "nodes", "textures", "images", "samplers"}) {
                 // Five lists of 4,000 make 20,000 entries, over the 16,384 allowed together. The
                 // builder starts without a top-level samplers list, and the first push_back
                 // creates it.
                 for (int i = 0; i < 4000; ++i) b.json()[list].push_back(GlbBuilder::Json::object());
             }
         },
         "entries (at most 16384)"},
        {"1,025 channels",
         [](GlbBuilder& b) {
             const int node = b.addNode({{"name", "n"}});
             // One more than the limit of 1,024. The channels share a node, so the node count
             // stays out of it.
             for (int i = 0; i < 1025; ++i) b.addChannel(node, "translation", {0, 1}, {0, 0, 0, 1, 1, 1});
         },
         "more than 1024 animation channels"},
        {"1,000 channels sharing one sampler of 5,000 keys",
         [](GlbBuilder& b) {
             const int node = b.addNode({{"name", "n"}});
             std::vector<float> times(5000), values(5000 * 3);
             // Spaced one frame apart, the 5,000 keys last about 83 seconds.
             for (std::size_t i = 0; i < times.size(); ++i) times[i] = float(i) / 60;
             b.addChannel(node, "translation", times, values);
             auto& channels = b.json()["animations"][0]["channels"];
             // Copies the channel with its sampler index, giving 1,000 channels, which is within
             // the channel limit. Reading the sampler for each of them would mean 5 million keys,
             // although the file stores 5,000.
             for (int i = 0; i < 999; ++i) channels.push_back(channels[0]);
         },
         "too many keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlbBuilder b;
        c.build(b);
        auto loaded = loadGlb(b.bytes(), "m");
        EXPECT_FALSE(loaded);
        // Both texts are needed: this one places the refusal before parsing, the next one names
        // the limit.
        EXPECT_NE(loaded.error.find("glb JSON chunk refused"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

// Primitives may share an accessor; a small file repeating one many times is refused
// rather than built into millions of vertices.
TEST(GltfLoader, SharedAccessorsCannotMultiplyAMesh) {
    testing_support::GlbBuilder b;
    const std::size_t vertices = 20'001;  // one triangle strip's worth, reused below
    // All points coincide, which does not matter here: the size of the accessor is what gets
    // multiplied.
    std::vector<float> positions(vertices * 3, 1.0f);
    std::vector<std::uint16_t> indices = {0, 1, 2};
    int mesh = b.addMesh("Crowd", {{positions, {}, indices}});
    auto& primitives = b.json()["meshes"][std::size_t(mesh)]["primitives"];
    // A copy, not a reference: the loop grows this same array, and a reference into it would not
    // survive the array moving.
    const auto one = primitives[0];
    // Together with the first that is 221 primitives of 20,001 vertices, over 4.4 million, while
    // the positions are stored once.
    for (int i = 0; i < 220; ++i) primitives.push_back(one);
    b.addRoot(b.addNode({{"name", "Crowd"}, {"mesh", mesh}}));
    auto loaded = loadGlb(b.bytes(), "m");
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("too many vertices"), std::string::npos) << loaded.error;
}

TEST(GltfLoader, MissingAndWrittenFiles) {
    auto missing = loadGlbFile("/nonexistent/3d/player.glb", "3d/player");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos);

    // The process id keeps test runs that go on at the same time from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("scene_test_" + std::to_string(::getpid()) + ".glb");
    {
        auto bytes = testing_support::testModelGlb();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto loaded = loadGlbFile(path.string(), "3d/test");
    // Removed before the assertion, so a failed load does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.value->childCount(), 5u);
}

}
}
