/*
 * Gathers glTF JSON and one growing byte buffer, and bytes() joins the two into a glb. The add
 * calls that create an entry answer its index, and later calls take such indices, so a part is
 * added before whatever refers to it: materials before meshes, meshes before nodes, nodes before
 * roots, skins and channels. Indices are written as given, and json() opens the document for
 * editing, so a test can also build a model that contradicts itself.
 */
#pragma once
// Builds small glTF binaries in memory for the scene tests: the JSON by hand and one binary
// buffer, so no modelling tool is needed to make a test model.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <nlohmann/json.hpp>

namespace testing_support {

class GlbBuilder {
public:
    using Json = nlohmann::json;

    GlbBuilder() {
        m_json["asset"] = {{"version", "2.0"}};
        for (const char* key :
             {"nodes", "meshes", "materials", "accessors", "bufferViews", "images", "textures", "skins", "animations"})
            m_json[key] = Json::array();
        // Scene 0 exists from the start with no nodes; addRoot fills it. The explicit Json::array
        // keeps the outer list an array, as nlohmann turns a braced list of string-keyed pairs
        // into an object.
        m_json["scenes"] = Json::array({{{"nodes", Json::array()}}});
        m_json["scene"] = 0;
    }

    int addView(const void* data, std::size_t size) {
        while (m_bin.size() % 4) m_bin.push_back(0);
        // Taken after the padding, so a view starts on a multiple of 4. If 6 bytes of indices come
        // first, the next view starts at 8, while byteLength of the first stays 6.
        std::size_t offset = m_bin.size();
        m_bin.resize(offset + size);
        std::memcpy(m_bin.data() + offset, data, size);
        return push("bufferViews", {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
    }
    // perElement has to agree with type, as neither is derived from the other. The count is in
    // elements: 12 floats as VEC3 give a count of 4.
    int addFloats(const std::vector<float>& v, const char* type, int perElement) {
        return push("accessors", {{"bufferView", addView(v.data(), v.size() * 4)},
                                  {"componentType", 5126},
                                  {"count", v.size() / std::size_t(perElement)},
                                  {"type", type}});
    }
    int addIndices(const std::vector<std::uint16_t>& v) {
        return push("accessors", {{"bufferView", addView(v.data(), v.size() * 2)},
                                  {"componentType", 5123},
                                  {"count", v.size()},
                                  {"type", "SCALAR"}});
    }
    // Four joint numbers belong to a vertex, so 8 bytes describe 2 vertices.
    int addJoints(const std::vector<std::uint8_t>& v) {
        return push("accessors", {{"bufferView", addView(v.data(), v.size())},
                                  {"componentType", 5121},
                                  {"count", v.size() / 4},
                                  {"type", "VEC4"}});
    }
    // A PNG texture; answers the texture index.
    int addTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
        std::vector<std::uint8_t> png;
        // stb hands the encoded bytes to the callback, which appends them to the vector passed as
        // context. Rows are width * 4 bytes with no gaps, so rgba must hold width * height * 4
        // bytes.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                auto* out = static_cast<std::vector<std::uint8_t>*>(context);
                out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
            },
            &png, width, height, 4, rgba.data(), width * 4);
        int image = push("images", {{"bufferView", addView(png.data(), png.size())}, {"mimeType", "image/png"}});
        return push("textures", {{"source", image}});
    }
    int addMaterial(const std::string& name, std::vector<double> rgba, int texture = -1, bool doubleSided = false) {
        Json pbr = {{"baseColorFactor", rgba}};
        // A negative index leaves the entry out, and the material has its plain colour alone.
        if (texture >= 0) pbr["baseColorTexture"] = {{"index", texture}};
        return push("materials", {{"name", name}, {"pbrMetallicRoughness", pbr}, {"doubleSided", doubleSided}});
    }
    // The lists are flat: three floats per vertex in positions, two in uvs, four entries in joints
    // and in weights. Empty uvs or joints leave their attributes out, and weights are read only
    // when joints has content.
    struct Primitive {
        std::vector<float> positions;
        std::vector<float> uvs;
        std::vector<std::uint16_t> indices;
        int material = -1;
        std::vector<std::uint8_t> joints;
        std::vector<float> weights;
    };
    // The order in which accessors are made matters to tests that pick one by number. In a new
    // builder, a primitive with uvs and no joints gets positions as 0, uvs as 1 and indices as 2.
    int addMesh(const std::string& name, const std::vector<Primitive>& primitives) {
        Json list = Json::array();
        for (const auto& p : primitives) {
            Json attributes = {{"POSITION", addFloats(p.positions, "VEC3", 3)}};
            if (!p.uvs.empty()) attributes["TEXCOORD_0"] = addFloats(p.uvs, "VEC2", 2);
            if (!p.joints.empty()) {
                attributes["JOINTS_0"] = addJoints(p.joints);
                attributes["WEIGHTS_0"] = addFloats(p.weights, "VEC4", 4);
            }
            Json prim = {{"attributes", attributes}, {"indices", addIndices(p.indices)}};
            if (p.material >= 0) prim["material"] = p.material;
            list.push_back(prim);
        }
        return push("meshes", {{"name", name}, {"primitives", list}});
    }
    int addNode(Json node) { return push("nodes", std::move(node)); }
    void addRoot(int node) { m_json["scenes"][0]["nodes"].push_back(node); }
    // The children entry need not exist yet: push_back on a null value turns it into an array.
    void addChild(int parent, int child) { m_json["nodes"][std::size_t(parent)]["children"].push_back(child); }
    // Takes 16 floats per joint, in the order of the joints list.
    int addSkin(const std::vector<int>& joints, const std::vector<float>& inverseBinds) {
        return push("skins", {{"joints", joints}, {"inverseBindMatrices", addFloats(inverseBinds, "MAT4", 16)}});
    }
    // One channel per call, each with its own sampler, all in animation 0.
    void addChannel(int node, const char* path, const std::vector<float>& times, const std::vector<float>& values,
                    const char* interpolation = "LINEAR") {
        // Made with the first channel, so a model without channels keeps an empty list, which
        // bytes() drops.
        if (m_json["animations"].empty())
            m_json["animations"].push_back({{"name", "all"}, {"channels", Json::array()}, {"samplers", Json::array()}});
        // The reference stays good through the addFloats calls below, because they add to
        // accessors and bufferViews and leave the animations list alone.
        auto& a = m_json["animations"][0];
        const char* type = std::string(path) == "rotation" ? "VEC4" : "VEC3";
        // Rotations are quaternions of four numbers; other paths are written as three.
        int width = std::string(path) == "rotation" ? 4 : 3;
        a["samplers"].push_back({{"input", addFloats(times, "SCALAR", 1)},
                                 {"output", addFloats(values, type, width)},
                                 {"interpolation", interpolation}});
        // The sampler was pushed just above, so its index is the new size less one.
        a["channels"].push_back({{"sampler", a["samplers"].size() - 1}, {"target", {{"node", node}, {"path", path}}}});
    }

    Json& json() { return m_json; }

    // Works on copies of the document and the buffer, so the builder can be extended and written
    // again afterwards.
    std::vector<std::uint8_t> bytes() const {
        Json doc = m_json;
        // These lists are removed when empty; nodes, meshes, accessors and bufferViews stay even
        // without entries.
        for (const char* key : {"images", "textures", "skins", "animations", "materials"})
            if (doc[key].empty()) doc.erase(key);
        std::vector<std::uint8_t> bin = m_bin;
        while (bin.size() % 4) bin.push_back(0);
        // Set after the padding, so the declared length equals the length of the binary chunk. It
        // must also come before dump() to be part of the text.
        doc["buffers"] = Json::array({{{"byteLength", bin.size()}}});
        std::string text = doc.dump();
        while (text.size() % 4) text.push_back(' ');
        std::vector<std::uint8_t> out;
        // Writes the low byte first, as glb requires, whatever the byte order of the machine.
        auto word = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
        };
        word(0x46546C67);
        word(2);
        // The file header takes 12 bytes and each of the two chunk headers 8. With 100 bytes of
        // text and 40 of binary data the total is 168.
        word(std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        word(std::uint32_t(text.size()));
        word(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        word(std::uint32_t(bin.size()));
        word(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }

private:
    // The value is complete before this runs, so accessors and views made inside an argument
    // already have their indices.
    int push(const char* key, Json value) {
        m_json[key].push_back(std::move(value));
        return int(m_json[key].size() - 1);
    }

    Json m_json;
    // The single buffer that the views point into; offsets stay valid because bytes are only
    // appended.
    std::vector<std::uint8_t> m_bin;
};

}
