/*
 * Flattens the node tree into an ordered list of draws. The matrices of the whole tree are placed
 * before any mesh is gathered, and gathering only records work: large unskinned meshes become
 * draws of their own, the rest become entries in buckets. Vertices are written last, when the
 * buckets are emitted, by which time the skin matrices have stopped growing and can be pointed
 * into. The members are scratch space that build resets at the start of each frame.
 */
#include "platform/scene/draw_list_builder.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/camera.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {

namespace {

// Takes the longest of the three axis columns: a scale of (1, 3, 2) gives 3, so a bounding radius
// multiplied by it is large enough for the most stretched axis.
float maxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The vertex loop's matrix product, written out so it inlines (it is most of a frame's work).
inline glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) {
    // glm indexes by column first, so m[3] is the translation. There is no divide by w: this suits
    // placement matrices, not projections.
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Red sits in the lowest byte: 0xFF0000FF becomes (1, 0, 0, 1), opaque red.
glm::vec4 unpackColour(std::uint32_t abgr) {
    return glm::vec4(float(abgr & 0xFF), float((abgr >> 8) & 0xFF), float((abgr >> 16) & 0xFF), float(abgr >> 24)) /
           255.0f;
}

}

// The returned frame is the builder's own member, so the next call overwrites it.
const RenderFrame& DrawListBuilder::build(SceneNode& root, const Camera& camera, const glm::ivec4& viewport,
                                          std::uint32_t clearColour, const SkyBox* sky) {
    m_frame.viewport = viewport;
    m_frame.clearColour = clearColour;
    // A viewport of zero height would divide by zero, so it gets a square aspect instead.
    float aspect = viewport.w > 0 ? float(viewport.z) / float(viewport.w) : 1.0f;
    m_frame.viewProjection = camera.viewProjection(aspect);
    m_frame.mirrored = Camera::kMirrorsX;
    m_eye = camera.position();
    m_frame.draws.clear();
    m_frame.batchVertices.clear();
    m_frame.batchIndices.clear();
    m_skinMatrices.clear();
    m_stats = {};
    // Buckets are emptied rather than destroyed, so their entry arrays keep their capacity.
    // Setting used to 0 is what marks them free for bucketFor.
    for (auto& layer : m_layers) {
        for (auto& bucket : layer.buckets) bucket.entries.clear();
        layer.used = 0;
        layer.statics.clear();
    }

    // Frustum planes (left, right, bottom, top, near, far) straight from the matrix.
    const glm::mat4 t = glm::transpose(m_frame.viewProjection);
    // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus row 0 is therefore
    // zero or more on the inner side of the left plane, and row 3 minus row 0 on that of the
    // right.
    m_planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length 1 the plane equation yields true distances, which inView compares
    // with a radius.
    for (auto& p : m_planes) p /= glm::length(glm::vec3(p));

    // gather reads the matrices that place stores, so this order matters: swapped, meshes would be
    // culled and drawn where they stood in the previous frame.
    place(root, glm::mat4(1.0f));
    gather(root);

    if (sky) {
        DrawCommand draw;
        draw.kind = DrawCommand::Kind::Sky;
        draw.layer = -1;
        draw.geometry = sky->geometry();
        draw.indexCount = std::uint32_t(sky->geometry()->indices.size());
        // Half the far plane keeps even the corners of the box (at sqrt(3) of it) inside.
        draw.model =
            glm::scale(glm::translate(glm::mat4(1.0f), camera.position()), glm::vec3(camera.farPlane() * 0.5f));
        draw.texture = sky->material().texture();
        // First and without depth: a whole tile it covers costs the software rasteriser less
        // than testing it against the depth of what stands in front (measured on llvmpipe).
        draw.depthTest = false;
        draw.depthWrite = false;
        // The box is seen from within, so its faces are drawn whichever way they wind.
        draw.cullBack = false;
        m_frame.draws.push_back(std::move(draw));
    }
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // Within a layer the large meshes come before the batches, and the batches follow in the
        // order their first entries were gathered.
        auto& statics = m_layers[std::size_t(layer)].statics;
        sortOpaqueRunsFrontToBack(statics);
        for (auto& draw : statics) m_frame.draws.push_back(std::move(draw));
        auto& buckets = m_layers[std::size_t(layer)].buckets;
        // Buckets from used onwards are leftovers of earlier frames.
        for (std::size_t i = 0; i < m_layers[std::size_t(layer)].used; ++i) emitBucket(layer, buckets[i]);
    }
    m_stats.batchedVertices = std::uint32_t(m_frame.batchVertices.size());
    // Counted from the finished list, so the sky is included.
    for (const auto& draw : m_frame.draws) {
        ++m_stats.drawCalls;
        m_stats.triangles += draw.indexCount / 3;
    }
    return m_frame;
}

// Visibility is not looked at here: hidden nodes get a matrix too, so a joint under one is still
// placed.
void DrawListBuilder::place(SceneNode& node, const glm::mat4& parent) {
    glm::mat4 m = parent * node.localMatrix();
    node.setDrawnMatrix(m);
    for (const auto& child : node.children()) place(*child, m);
}

// Returning before the children hides the whole subtree of an invisible node. Parents come before
// their children, and this order is the one blended entries keep.
void DrawListBuilder::gather(SceneNode& node) {
    if (!node.visible()) return;
    if (const Mesh* mesh = node.asMesh()) addMesh(*mesh);
    for (const auto& child : node.children()) gather(*child);
}

// The test errs on the side of drawing: a sphere is refused only when it lies wholly behind one
// plane, so one just outside a corner may pass. With the centre 10 away and a radius of 3, nearest
// is 7; it is 0 when the eye is inside the sphere. A refused mesh leaves nearest untouched.
bool DrawListBuilder::inView(const Mesh& mesh, float& nearest) const {
    const auto& sphere = mesh.boundingSphere();
    glm::vec3 centre = glm::vec3(mesh.drawnMatrix() * glm::vec4(sphere.centre, 1.0f));
    float radius = sphere.radius * maxScale(mesh.drawnMatrix());
    for (const auto& p : m_planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    nearest = std::max(0.0f, glm::length(centre - m_eye) - radius);
    return true;
}

void DrawListBuilder::sortOpaqueRunsFrontToBack(std::vector<DrawCommand>& draws) {
    // Nearest first, so the depth test turns away the hidden pixels before they are shaded.
    // Only runs of opaque draws move: a blended draw keeps its place among them.
    auto runStart = draws.begin();
    while (runStart != draws.end()) {
        // Opaque draws at 5 and 2, a blended one, then an opaque one at 1 become 2, 5, blended, 1.
        // Two blended draws in a row just give an empty run.
        auto runEnd = std::find_if(runStart, draws.end(), [](const DrawCommand& d) { return d.blend; });
        std::stable_sort(runStart, runEnd,
                         [](const DrawCommand& a, const DrawCommand& b) { return a.nearest < b.nearest; });
        runStart = runEnd == draws.end() ? runEnd : runEnd + 1;
    }
}

// A mesh without indices counts as neither drawn nor culled. Culling covers the mesh as a whole,
// so its sub-meshes share one distance.
void DrawListBuilder::addMesh(const Mesh& mesh) {
    const Geometry& geometry = mesh.geometry();
    if (geometry.indices.empty()) return;
    float nearest = 0;
    if (!inView(mesh, nearest)) {
        ++m_stats.meshesCulled;
        return;
    }
    ++m_stats.meshesDrawn;
    const int layer = mesh.layer();
    const bool layerBlends = layer >= kFirstBlendedLayer;
    // Takes both a skin on the mesh and joint data in the geometry; with only one of them the mesh
    // is placed as a rigid one.
    const bool skinned = mesh.skin() && geometry.skinned();
    // Skinned meshes go to a batch whatever their size, because emitEntry is where their joints
    // are applied.
    const bool batched = skinned || geometry.vertexCount() <= kBatchVertexLimit;
    std::int32_t skinOffset = -1;
    if (skinned) {
        mesh.skinMatrices(m_scratch);
        // Kept as an offset, since later meshes may make the array reallocate and a pointer would
        // dangle. The sub-meshes of this mesh share the one block.
        skinOffset = std::int32_t(m_skinMatrices.size());
        m_skinMatrices.insert(m_skinMatrices.end(), m_scratch.begin(), m_scratch.end());
    }
    for (std::size_t s = 0; s < geometry.subMeshes.size(); ++s) {
        const auto& sub = geometry.subMeshes[s];
        // This also guards emitEntry, which dereferences the smallest and largest index of the
        // sub-mesh.
        if (sub.indexCount == 0) continue;
        const Material& material = mesh.material(s);
        const bool blend = layerBlends || material.alpha() < 1.0f;
        const float alphaCut = material.alphaMask().value_or(0.0f);
        if (batched) {
            bucketFor(layer, material.texture(), material.twoSided(), blend, alphaCut)
                .entries.push_back({&mesh, std::uint32_t(s), material.packedColourAbgr(), skinOffset, nearest});
            continue;
        }
        DrawCommand draw;
        draw.kind = DrawCommand::Kind::Static;
        draw.layer = layer;
        draw.geometry = mesh.sharedGeometry();
        draw.firstIndex = sub.firstIndex;
        draw.indexCount = sub.indexCount;
        // Matrix and colour travel with this draw because its vertices stay in mesh space; batches
        // write both into their vertices.
        draw.model = mesh.drawnMatrix();
        draw.colour = unpackColour(material.packedColourAbgr());
        draw.texture = material.texture();
        draw.blend = blend;
        // A blended draw leaves the depth alone, so it does not block what is drawn behind it
        // later.
        draw.depthWrite = !blend;
        draw.cullBack = !material.twoSided();
        draw.alphaCut = alphaCut;
        draw.nearest = nearest;
        m_layers[std::size_t(layer)].statics.push_back(std::move(draw));
    }
}

// Searches the buckets in use one by one for an exact match on the four properties. The reference
// holds only until the next call, which may grow the vector.
DrawListBuilder::Bucket& DrawListBuilder::bucketFor(int layer, const std::shared_ptr<const Texture>& texture,
                                                    bool twoSided, bool blend, float alphaCut) {
    Layer& l = m_layers[std::size_t(layer)];
    for (std::size_t i = 0; i < l.used; ++i) {
        Bucket& b = l.buckets[i];
        if (b.texture == texture.get() && b.twoSided == twoSided && b.blend == blend && b.alphaCut == alphaCut)
            return b;
    }
    // Takes over a leftover bucket before adding a new one; build has already emptied its entries.
    if (l.used == l.buckets.size()) l.buckets.emplace_back();
    Bucket& b = l.buckets[l.used++];
    b.texture = texture.get();
    b.sharedTexture = texture;
    b.twoSided = twoSided;
    b.blend = blend;
    b.alphaCut = alphaCut;
    return b;
}

void DrawListBuilder::emitBucket(int layer, Bucket& bucket) {
    // An opaque batch is laid out nearest first too; a blended one keeps the tree's order.
    if (!bucket.blend)
        std::stable_sort(bucket.entries.begin(), bucket.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.nearest < b.nearest; });
    DrawCommand draw;
    draw.kind = DrawCommand::Kind::Batch;
    draw.layer = layer;
    // With 300 indices already in the array and 36 added by the entries, the draw gets firstIndex
    // 300 and indexCount 36.
    draw.firstIndex = std::uint32_t(m_frame.batchIndices.size());
    for (const Entry& entry : bucket.entries) emitEntry(entry);
    draw.indexCount = std::uint32_t(m_frame.batchIndices.size()) - draw.firstIndex;
    if (draw.indexCount == 0) return;
    draw.texture = bucket.sharedTexture;
    draw.blend = bucket.blend;
    draw.depthWrite = !bucket.blend;
    draw.cullBack = !bucket.twoSided;
    draw.alphaCut = bucket.alphaCut;
    m_frame.draws.push_back(std::move(draw));
}

void DrawListBuilder::emitEntry(const Entry& entry) {
    const Geometry& g = entry.mesh->geometry();
    const SubMesh& sub = g.subMeshes[entry.subMesh];
    const std::uint32_t* indices = g.indices.data() + sub.firstIndex;
    // Only the vertices this sub-mesh uses: a model's primitives keep theirs together.
    const auto [lo, hi] = std::minmax_element(indices, indices + sub.indexCount);
    // Indices running from 100 to 149 give 50 vertices, including any in between that no index
    // names.
    const std::uint32_t firstVertex = *lo, vertexCount = *hi - *lo + 1;

    auto& vertices = m_frame.batchVertices;
    const std::size_t vertexStart = vertices.size();
    vertices.resize(vertexStart + vertexCount);
    // Taken after the resize, which may move the array; nothing grows it again while the loop
    // writes.
    BatchVertex* out = vertices.data() + vertexStart;
    const glm::vec2* uvs = g.uvs.empty() ? nullptr : g.uvs.data();
    const glm::mat4& model = entry.mesh->drawnMatrix();
    const glm::mat4* joints = entry.skinOffset >= 0 ? &m_skinMatrices[std::size_t(entry.skinOffset)] : nullptr;
    for (std::uint32_t v = firstVertex; v < firstVertex + vertexCount; ++v, ++out) {
        const glm::vec3& p = g.positions[v];
        // A skinned vertex is placed by its joint matrices alone, without the mesh's own matrix.
        // The first weight sets the position and the others add to it, with no division by their
        // sum.
        if (joints) {
            const auto& j = g.joints[v];
            const auto& w = g.weights[v];
            // Most vertices follow one or two joints: unused weights cost nothing.
            out->position = w.x * transformPoint(joints[j.x], p);
            if (w.y != 0.0f) out->position += w.y * transformPoint(joints[j.y], p);
            if (w.z != 0.0f) out->position += w.z * transformPoint(joints[j.z], p);
            if (w.w != 0.0f) out->position += w.w * transformPoint(joints[j.w], p);
        } else {
            out->position = transformPoint(model, p);
        }
        out->uv = uvs ? uvs[v] : glm::vec2(0.0f);
        out->colourAbgr = entry.colourAbgr;
    }

    auto& batchIndices = m_frame.batchIndices;
    const std::size_t indexStart = batchIndices.size();
    batchIndices.resize(indexStart + sub.indexCount);
    // May wrap below zero on purpose, as unsigned sums wrap back: with vertexStart 20 and
    // firstVertex 100, index 105 becomes 25.
    const std::uint32_t shift = std::uint32_t(vertexStart) - firstVertex;
    std::uint32_t* to = batchIndices.data() + indexStart;
    for (std::uint32_t i = 0; i < sub.indexCount; ++i) to[i] = indices[i] + shift;
}

}
