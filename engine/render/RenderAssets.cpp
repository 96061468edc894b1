/*
 * Turns files and in-memory bytes into materials, meshes and animator controllers, reporting
 * failure as a null result with a reason in `error`. Material JSON is read member by member, and
 * exceptions raised on the way are caught at the loading function. A glTF document is parsed by
 * tinygltf with all file access routed through a caller's reader; buildMesh() then walks the
 * scene's nodes and bakes each primitive, placed by its node, into one Mesh. Accessors are checked
 * against their buffers before any element is read. A mesh that fails halfway is discarded, so the
 * helpers need not undo what they appended.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include "engine/core/Serialization.h"

namespace engine {
namespace {

// Binary mode keeps the bytes as they are on disk, without line-end conversion.
bool readText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The size test comes first because the subtraction would wrap for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// ---- materials ----

// The member `key` read the way scene files read a field of type T; `fallback` when it is missing. A member
// of the wrong kind, or a number it cannot hold, names the member.
template <class T>
T member(const Json& j, const char* key, T fallback) {
    // `fallback` is a copy, so it doubles as the target of the read and the caller's default stays
    // untouched.
    if (!j.contains(key)) return fallback;
    ReadContext ctx;
    try {
        FieldCodec<T>::read(fallback, j.at(key), ctx);
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"") + key + "\": " + e.what());
    }
    return fallback;
}

// Names match exactly, including case; a missing member means lit, while an unknown name is an
// error, not a default.
ShaderKind readShader(const Json& j) {
    std::string name = member<std::string>(j, "shader", "lit");
    if (name == "lit") return ShaderKind::Lit;
    if (name == "unlit") return ShaderKind::Unlit;
    if (name == "transparent") return ShaderKind::Transparent;
    if (name == "skybox") return ShaderKind::Skybox;
    throw FieldError("\"shader\": unknown shader \"" + name + "\" (lit, unlit, transparent, skybox)");
}

// Throws instead of returning null, so a material is refused when a texture it names cannot be
// had. If the resolver gives no reason, the message says the asset is not a texture.
std::shared_ptr<Texture> resolveTexture(AssetResolver& assets, const std::string& path) {
    std::string error;
    auto asset = assets.load(path, typeid(Texture), error);
    auto texture = std::dynamic_pointer_cast<Texture>(asset);
    if (!texture) throw FieldError("texture " + path + ": " + (error.empty() ? "not a texture" : error));
    return texture;
}

// Passes each field's present value as the fallback, so members the document leaves out keep the
// defaults of Material. It may throw with `m` partly filled; loadMaterialText() then drops the
// material.
void readMaterial(Material& m, const Json& j, AssetResolver& assets) {
    if (!j.is_object()) throw FieldError("expected a JSON object");
    m.shader = readShader(j);
    m.color = member(j, "color", m.color);
    // An explicit null counts as no texture, the same as leaving the member out.
    if (j.contains("texture") && !j.at("texture").is_null())
        m.texture = resolveTexture(assets, member<std::string>(j, "texture", ""));
    m.textureScale = member(j, "textureScale", m.textureScale);
    m.textureOffset = member(j, "textureOffset", m.textureOffset);
    m.emissionColor = member(j, "emissionColor", m.emissionColor);
    m.emissionIntensity = member(j, "emissionIntensity", m.emissionIntensity);
    m.renderQueue = member(j, "renderQueue", m.renderQueue);
    for (const std::string& k : member<std::vector<std::string>>(j, "keywords", {})) m.enableKeyword(k);
    m.skyTopColor = member(j, "skyTopColor", m.skyTopColor);
    m.skyHorizonColor = member(j, "skyHorizonColor", m.skyHorizonColor);
    m.skyBottomColor = member(j, "skyBottomColor", m.skyBottomColor);
    m.skyExponent = member(j, "skyExponent", m.skyExponent);
    m.skyStars = member(j, "skyStars", m.skyStars);
    m.skyFollowsSun = member(j, "skyFollowsSun", m.skyFollowsSun);
    m.skyNightTopColor = member(j, "skyNightTopColor", m.skyNightTopColor);
    m.skyNightHorizonColor = member(j, "skyNightHorizonColor", m.skyNightHorizonColor);
    m.skyNightBottomColor = member(j, "skyNightBottomColor", m.skyNightBottomColor);
    m.skyDuskColor = member(j, "skyDuskColor", m.skyDuskColor);
    if (j.contains("cubeMap")) {
        const auto faces = member<std::vector<std::string>>(j, "cubeMap", {});
        // Six faces or an error: a shorter list would leave null entries in cubeFaces.
        if (faces.size() != 6) throw FieldError("\"cubeMap\": expected six texture paths (+X, -X, +Y, -Y, +Z, -Z)");
        for (std::size_t i = 0; i < 6; ++i) m.cubeFaces[i] = resolveTexture(assets, faces[i]);
    }
}

// ---- glTF ----
// Every count, index, offset and stride of the document is checked before it is used, in arithmetic that
// cannot wrap: a mesh file may come from a bundle off the network or be written by hand.

// A model far beyond anything the game draws; more is a broken or hostile file, refused before it is built.
constexpr std::size_t kMaxMeshVertices = std::size_t(1) << 24;
// Three indices for each of 1 << 24 triangles, 50331648 in all. Like the vertex limit, it is
// tested for each accessor and again for the sum of all primitives in the mesh.
constexpr std::size_t kMaxMeshIndices = std::size_t(3) << 24;
// Bounds the recursion of appendNode(). Scene roots have depth 0, so a node at depth 64 still
// passes and one at 65 is refused.
constexpr int kMaxNodeDepth = 64;

// sum = a + b, product = a * b; false when the result would not fit.
bool add(std::size_t a, std::size_t b, std::size_t& sum) { return !__builtin_add_overflow(a, b, &sum); }
// The builtins return true on overflow, hence the negation. The result is written even then,
// wrapped, so it must not be used after a false.
bool multiply(std::size_t a, std::size_t b, std::size_t& product) { return !__builtin_mul_overflow(a, b, &product); }

// Where an accessor's elements lie: the first one's bytes, the distance between them, how many.
struct AccessorSpan {
    // Points into the model's own buffer and holds only while that model is alive and unchanged.
    const unsigned char* first = nullptr;
    // In bytes; larger than the element when attributes are interleaved.
    std::size_t stride = 0;
    std::size_t count = 0;
};

// Checks that every element of accessor `index` (`elementBytes` each) lies inside its buffer view and the view
// inside its buffer.
bool locateAccessor(const tinygltf::Model& model, int index, std::size_t elementBytes, AccessorSpan& span,
                    std::string& error) {
    // The checks follow the chain from accessor to buffer view to buffer, testing each index
    // before it is used. `span` is written only on success.
    const std::string name = "accessor " + std::to_string(index);
    if (index < 0 || std::size_t(index) >= model.accessors.size()) {
        error = name + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
    // tinygltf leaves an absent index at -1.
    if (a.bufferView < 0) {
        error = name + " has no buffer view (sparse accessors are not supported)";
        return false;
    }
    if (std::size_t(a.bufferView) >= model.bufferViews.size()) {
        error = name + ": buffer view " + std::to_string(a.bufferView) + " does not exist";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[std::size_t(a.bufferView)];
    const std::string viewName = "buffer view " + std::to_string(a.bufferView);
    if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size()) {
        error = viewName + ": buffer " + std::to_string(view.buffer) + " does not exist";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[std::size_t(view.buffer)].data;
    // Once the view is known to lie inside the buffer, the accessor only has to be checked against
    // the view.
    std::size_t viewEnd = 0;
    if (!add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > data.size()) {
        error = viewName + " reaches past the end of buffer " + std::to_string(view.buffer);
        return false;
    }
    // A stride of 0 in the document means that the elements are tightly packed.
    const std::size_t stride = view.byteStride ? view.byteStride : elementBytes;
    if (stride < elementBytes) {
        error = viewName + ": its stride " + std::to_string(view.byteStride) + " is smaller than an element of " + name;
        return false;
    }
    // Finds where the last element ends, which needs no padding after it. Three elements of 12
    // bytes with stride 16 from offset 4 need 2 * 16 + 4 + 12 = 48 bytes, not 52. An empty
    // accessor is left out because count - 1 would wrap.
    std::size_t end = 0;
    if (a.count > 0 && (!multiply(a.count - 1, stride, end) || !add(end, a.byteOffset, end) ||
                        !add(end, elementBytes, end) || end > view.byteLength)) {
        error = name + ": " + std::to_string(a.count) + " elements from offset " + std::to_string(a.byteOffset) +
                " do not fit " + viewName;
        return false;
    }
    // An empty accessor may start exactly at the view's end, which keeps the pointer made below at
    // most one past the buffer's data.
    if (a.count == 0 && a.byteOffset > view.byteLength) {
        error = name + " starts past the end of " + viewName;
        return false;
    }
    span = {data.data() + view.byteOffset + a.byteOffset, stride, a.count};
    return true;
}

// Reads `comps` floats per element of an accessor, converting normalised integers to 0..1. Values that are
// not finite numbers are refused: nothing downstream (bounds, physics) can use them.
bool readAccessor(const tinygltf::Model& model, int index, int comps, std::vector<float>& out, std::string& error) {
    // Tested here as well as in locateAccessor(), because the element type is needed first to work
    // out the element size.
    if (index < 0 || std::size_t(index) >= model.accessors.size()) {
        error = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
    const std::string name = "accessor " + std::to_string(index);
    // Both helpers give -1 for a type they do not know, which the test below refuses. More
    // components than asked for are accepted, and the extra ones are skipped.
    int have = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    bool known = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                 a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    if (have < comps || size <= 0 || !known) {
        error = name + " has the wrong type for this attribute";
        return false;
    }
    AccessorSpan span;
    // The element size counts all components in the file, not just `comps`: a four-float element
    // spans 16 bytes even when three are read.
    if (!locateAccessor(model, index, std::size_t(have) * std::size_t(size), span, error)) return false;
    // Tested before the output is sized, so an oversized accessor is refused without allocating
    // for it.
    if (span.count > kMaxMeshVertices) {
        error = name + " has " + std::to_string(span.count) + " elements, more than a mesh may have";
        return false;
    }
    out.resize(span.count * std::size_t(comps));
    for (std::size_t i = 0; i < span.count; ++i) {
        const unsigned char* p = span.first + i * span.stride;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* e = p + c * size;
            float v = 0;
            switch (a.componentType) {
                // Copied with memcpy because the document's offsets need not be aligned for a
                // float.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, e, 4); break;
                // A normalised 255 becomes 1; without the flag it stays 255.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = float(*e) / (a.normalized ? 255.f : 1.f); break;
                // `known` has let only three types through, so what remains here is an unsigned
                // short.
                default: {
                    std::uint16_t s;
                    std::memcpy(&s, e, 2);
                    v = float(s) / (a.normalized ? 65535.f : 1.f);
                    break;
                }
            }
            if (!std::isfinite(v)) {
                error = name + ": element " + std::to_string(i) + " is not a finite number";
                return false;
            }
            // The output has no gaps whatever the stride was: with three components, component 1
            // of element 2 lands in slot 7.
            out[i * std::size_t(comps) + std::size_t(c)] = v;
        }
    }
    return true;
}

// Widens all index types to 32 bits. The values are not compared with a vertex count here;
// appendPrimitive() does that, since it knows the count.
bool readIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out, std::string& error) {
    const std::string name = "index accessor " + std::to_string(index);
    if (index < 0 || std::size_t(index) >= model.accessors.size()) {
        error = name + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
    // Signed and float component types give 0 and are refused below.
    int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
               : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
               : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                           : 0;
    if (size == 0 || a.type != TINYGLTF_TYPE_SCALAR) {
        error = name + " is not a list of unsigned whole numbers";
        return false;
    }
    AccessorSpan span;
    if (!locateAccessor(model, index, std::size_t(size), span, error)) return false;
    if (span.count > kMaxMeshIndices) {
        error = name + " has " + std::to_string(span.count) + " indices, more than a mesh may have";
        return false;
    }
    out.resize(span.count);
    for (std::size_t i = 0; i < span.count; ++i) {
        const unsigned char* e = span.first + i * span.stride;
        std::uint32_t v = 0;
        if (size == 1) v = *e;
        if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, e, 2);
            v = s;
        }
        if (size == 4) std::memcpy(&v, e, 4);
        out[i] = v;
    }
    return true;
}

// A glm::mat4 is 16 floats in a row, so one loop covers it.
bool finite(const Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(glm::value_ptr(m)[i])) return false;
    return true;
}

// The node's own transform; false when one of its numbers does not fit in a float.
bool nodeMatrix(const tinygltf::Node& n, Mat4& out) {
    // Tested as doubles, before the conversion to float. The negated comparison also refuses NaN,
    // for which every ordered comparison is false.
    for (const std::vector<double>* list : {&n.matrix, &n.translation, &n.rotation, &n.scale})
        for (double v : *list)
            if (!(std::abs(v) <= double(FLT_MAX))) return false;
    // A full matrix takes precedence over separate translation, rotation and scale. glTF lists it
    // column by column, the way glm stores it, so it is copied straight across.
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) glm::value_ptr(out)[i] = float(n.matrix[std::size_t(i)]);
        return true;
    }
    Vec3 t = n.translation.size() == 3 ? Vec3(n.translation[0], n.translation[1], n.translation[2]) : Vec3(0);
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first; hence element
    // 3 leads.
    Quat r = n.rotation.size() == 4 ? Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]),
                                           float(n.rotation[2]))
                                    : Quat(1, 0, 0, 0);
    Vec3 s = n.scale.size() == 3 ? Vec3(n.scale[0], n.scale[1], n.scale[2]) : Vec3(1);
    out = math::trs(t, r, s);
    return true;
}

// Appends one primitive with `transform` baked into its vertices. Attributes and indices are read
// and checked before the mesh is touched, but a vertex that is not finite can still fail it
// halfway; the caller must then give up the mesh.
bool appendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Mat4& transform, Mesh& mesh,
                     std::string& error) {
    // A mode of -1 means the document named none, for which glTF prescribes triangles. Other
    // modes, strips and fans included, are skipped without an error.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // lines and points are not drawn
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) {
        error = "primitive without POSITION";
        return false;
    }
    std::vector<float> p, n, uv, col;
    if (!readAccessor(model, pos->second, 3, p, error)) return false;
    // POSITION sets the vertex count that the other attributes and the indices are held against.
    std::size_t count = p.size() / 3;
    if (mesh.positions.size() + count > kMaxMeshVertices) {
        error = "more than " + std::to_string(kMaxMeshVertices) + " vertices in all";
        return false;
    }
    // Returns true for a missing attribute and leaves `out` empty, which later code reads as not
    // given. An accessor that cannot be read still fails the primitive.
    auto optional = [&](const char* name, int comps, std::vector<float>& out) {
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end()) return true;
        if (!readAccessor(model, it->second, comps, out, error)) return false;
        if (out.size() / std::size_t(comps) != count) out.clear();  // mismatched attribute: ignore it
        return true;
    };
    if (!optional("NORMAL", 3, n) || !optional("TEXCOORD_0", 2, uv)) return false;
    auto colour = prim.attributes.find("COLOR_0");
    // Colours may have three or four components, and the type must be known before reading.
    // Anything but three asks for four, and readAccessor() refuses an accessor that has fewer.
    int colourComps = 4;
    if (colour != prim.attributes.end() && colour->second >= 0 && std::size_t(colour->second) < model.accessors.size())
        colourComps = tinygltf::GetNumComponentsInType(std::uint32_t(model.accessors[std::size_t(colour->second)].type));
    if (!optional("COLOR_0", colourComps == 3 ? 3 : 4, col)) return false;

    std::vector<std::uint32_t> local;
    if (prim.indices >= 0) {
        if (!readIndices(model, prim.indices, local, error)) return false;
    } else {
        // Without an index list the vertices form triangles in the order they are stored.
        for (std::uint32_t i = 0; i < count; ++i) local.push_back(i);
    }
    if (mesh.indices.size() + local.size() > kMaxMeshIndices) {
        error = "more than " + std::to_string(kMaxMeshIndices) + " indices in all";
        return false;
    }
    // Must come before `base` is added: an index past this primitive's vertices could otherwise
    // land on those of another primitive in the merged mesh.
    for (std::uint32_t i : local)
        if (i >= count) {
            error = "index " + std::to_string(i) + " is out of range (the primitive has " + std::to_string(count) + " vertices)";
            return false;
        }

    // The mirror in X turns glTF's right-handed frame into the engine's left-handed one.
    const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    // The mirror is applied after the node's transform: with an identity node, (1, 2, 3) ends up
    // at (-1, 2, 3).
    Mat4 m = mirror * transform;
    // Built from the mirrored matrix so that normals flip along with positions; the inverse
    // transpose keeps them perpendicular under uneven scale.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // Indices in the file count from the primitive's own first vertex. With 100 vertices already
    // in the mesh, local index 2 becomes 102.
    auto base = std::uint32_t(mesh.positions.size());
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 at = Vec3(m * Vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1));
        // Finite coordinates and a finite matrix can still multiply to infinity.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
            error = "vertex " + std::to_string(i) + " lies beyond any finite position once placed by its node";
            return false;
        }
        mesh.positions.push_back(at);
        // Missing normals get a placeholder, so that the array stays parallel to positions until
        // recalculateNormals() runs at the end.
        mesh.normals.push_back(n.empty() ? Vec3(0, 1, 0)
                                         : glm::normalize(normalMatrix * Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2])));
        mesh.uvs.push_back(uv.empty() ? Vec2(0) : Vec2(uv[i * 2], uv[i * 2 + 1]));
    }
    // Colours stay parallel to positions: primitives without them are white.
    if (!col.empty() || !mesh.colors.empty()) mesh.colors.resize(base, Vec4(1));
    // The resize above has filled the list up to `base`, so each push lands on its own vertex.
    // After 100 uncoloured vertices, a coloured primitive of 50 first gets 100 whites in front and
    // then adds 50, giving 150.
    for (std::size_t i = 0; i < count && !col.empty(); ++i) {
        std::size_t c = std::size_t(colourComps == 3 ? 3 : 4);
        mesh.colors.push_back(Vec4(col[i * c], col[i * c + 1], col[i * c + 2], c == 4 ? col[i * c + 3] : 1.f));
    }
    // Covers the opposite case, a primitive without colours that follows a coloured one.
    if (!mesh.colors.empty()) mesh.colors.resize(mesh.positions.size(), Vec4(1));
    // The mirror also flips the winding; swap two corners to keep faces outward.
    for (std::size_t t = 0; t + 2 < local.size(); t += 3)
        mesh.indices.insert(mesh.indices.end(), {base + local[t], base + local[t + 2], base + local[t + 1]});
    if (n.empty()) mesh.recalculateNormals();
    return true;
}

// Nodes form trees: each is drawn once, under its one parent. `visited` refuses a node met twice, which
// would otherwise let a small file repeat a mesh exponentially often.
bool appendNode(const tinygltf::Model& model, int index, const Mat4& parent, Mesh& mesh, std::vector<bool>& visited,
                std::string& error, int depth) {
    // Adds the node's primitives and then its children's, depth first. `visited` must have one
    // element for each node of the model, and `depth` is 0 for a scene's root.
    const std::string name = "node " + std::to_string(index);
    if (index < 0 || std::size_t(index) >= model.nodes.size()) {
        error = name + " does not exist";
        return false;
    }
    if (visited[std::size_t(index)]) {
        error = name + " is used more than once (nodes must form trees)";
        return false;
    }
    if (depth > kMaxNodeDepth) {
        error = name + " lies more than " + std::to_string(kMaxNodeDepth) + " levels deep";
        return false;
    }
    // Marked before the children are visited, so a cycle is refused when it comes back to this
    // node.
    visited[std::size_t(index)] = true;
    const tinygltf::Node& node = model.nodes[std::size_t(index)];
    Mat4 own(1);
    // A failed nodeMatrix() yields NaN on purpose: the one finite() test then catches both numbers
    // too large for a float and a product with the parent that overflows.
    Mat4 world = nodeMatrix(node, own) ? parent * own : Mat4(NAN);
    if (!finite(world)) {
        error = name + ": its transform does not fit in floats";
        return false;
    }
    // A node without a mesh has -1 here; it still passes its transform on to its children.
    if (node.mesh >= 0) {
        if (std::size_t(node.mesh) >= model.meshes.size()) {
            error = name + ": mesh " + std::to_string(node.mesh) + " does not exist";
            return false;
        }
        for (const tinygltf::Primitive& prim : model.meshes[std::size_t(node.mesh)].primitives)
            if (!appendPrimitive(model, prim, world, mesh, error)) return false;
    }
    for (int child : node.children)
        if (!appendNode(model, child, world, mesh, visited, error, depth + 1)) return false;
    return true;
}

// Images are not needed for meshes; skip decoding them.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Reports success with the image left empty; false would make tinygltf fail the whole
    // document.
    return true;
}

// Merges all triangles that the chosen scene reaches into one mesh. On failure it returns null and
// puts the path before the reason that the helpers left in `error`.
std::shared_ptr<Mesh> buildMesh(const tinygltf::Model& model, const std::string& path, std::string& error) {
    auto mesh = std::make_shared<Mesh>();
    bool ok = true;
    if (!model.scenes.empty()) {
        // Without a default scene the first one is taken; the nodes of other scenes are not
        // visited.
        int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        // Shared by all roots of the scene, so a node reached from two roots is refused as well.
        std::vector<bool> visited(model.nodes.size(), false);
        if (std::size_t(sceneIndex) >= model.scenes.size()) {
            ok = false;
            error = "the default scene " + std::to_string(sceneIndex) + " does not exist";
        }
        // `ok` is tested first, which keeps a scene index out of range from being used in the rest
        // of the condition.
        for (std::size_t i = 0; ok && i < model.scenes[std::size_t(sceneIndex)].nodes.size(); ++i)
            ok = appendNode(model, model.scenes[std::size_t(sceneIndex)].nodes[i], Mat4(1), *mesh, visited, error, 0);
    } else {
        // A document without scenes places nothing, so its meshes are taken as they stand. After
        // the first failure `ok &&` skips the remaining primitives, and the first reason is kept.
        for (const tinygltf::Mesh& m : model.meshes)
            for (const tinygltf::Primitive& prim : m.primitives) ok = ok && appendPrimitive(model, prim, Mat4(1), *mesh, error);
    }
    if (!ok) {
        error = path + ": " + error;
        return nullptr;
    }
    // Reached, for example, when the document holds nothing but lines and points, which
    // appendPrimitive() passes over without an error.
    if (mesh->indices.empty()) {
        error = path + ": no triangles";
        return nullptr;
    }
    mesh->setPath(path);
    // Several meshes may have been merged; the first one in the document gives the name.
    mesh->setName(model.meshes.empty() ? path : model.meshes.front().name);
    // Comes after the last write, since appendPrimitive() fills the mesh's arrays directly.
    mesh->markChanged();
    return mesh;
}

std::string gltfMessage(const std::string& path, const std::string& err) {
    return path + ": not a readable glTF file" + (err.empty() ? "" : ": " + err);
}

}  // namespace

std::shared_ptr<Material> loadMaterialText(const std::string& text, const std::string& path, AssetResolver& assets,
                                           std::string& error) {
    auto m = std::make_shared<Material>();
    // A std::exception thrown while parsing or reading becomes a null return with the path before
    // its message, and the partly read material goes away with `m`.
    try {
        readMaterial(*m, parseDocument(text), assets);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    m->setPath(path);
    return m;
}

std::shared_ptr<Asset> loadMaterialFile(const std::string& path, AssetResolver& assets, std::string& error) {
    std::string text;
    if (!readText(path, text, error)) return nullptr;
    return loadMaterialText(text, path, assets, error);
}

std::shared_ptr<Asset> loadTextureFile(const std::string& path, std::string& error) {
    return Texture::loadFile(path, error);
}

std::shared_ptr<Texture> loadTextureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                          std::string& error) {
    return Texture::decode(bytes, path, error);
}

// Reads the whole file and lets the document refer only to files given by a path relative to its
// own folder.
std::shared_ptr<Asset> loadMeshFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    auto besideTheFile = [folder](const std::string& uri, std::vector<std::uint8_t>& out, std::string& why) {
        std::filesystem::path p(uri);
        // Joining an absolute path to `folder` would replace the folder, and a \"..\" part would
        // climb out of it. So \"parts/body.bin\" is read, while \"../body.bin\" is refused.
        if (p.is_absolute() || std::find(p.begin(), p.end(), "..") != p.end()) {
            why = "refusing to read " + uri + " outside the model's folder";
            return false;
        }
        std::ifstream f(folder / p, std::ios::binary);
        if (!f) {
            why = "cannot open " + uri;
            return false;
        }
        out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        return true;
    };
    auto mesh = loadMeshBytes(bytes, path, error, besideTheFile);
    if (mesh) mesh->setPath(path);
    return mesh;
}

std::shared_ptr<Mesh> loadMeshBytes(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                    std::string& error, const GltfFileReader& readFile) {
    // `path` is not opened here; it picks the format and names the mesh in messages. With an empty
    // `readFile`, a document works only if its buffers are embedded.
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    // Every file access goes through `readFile`, so a document can never read anything else on the disk.
    struct Access {
        // Points at the caller's reader, which outlives this object because both are used only
        // within this call.
        const GltfFileReader* read;
        // The existence callback has no way to pass on a reason, so it is kept here and added to
        // the message after a failed load.
        std::string lastError;
        // tinygltf joins the uri to an empty base folder as "./uri"; the reader gets the uri itself.
        // tinygltf asks whether a file exists before reading it; keep what the first read found.
        std::map<std::string, std::vector<std::uint8_t>> found;
        bool operator()(std::string name, std::vector<std::uint8_t>& out, std::string& why) {
            // rfind with position 0 tests for a prefix: \"./body.bin\" becomes \"body.bin\". It
            // runs before the lookup, so both spellings share one entry in `found`.
            if (name.rfind("./", 0) == 0) name.erase(0, 2);
            if (auto it = found.find(name); it != found.end()) {
                out = it->second;
                return true;
            }
            // Returns without touching `why` when there is no reader, so the caller's preset text
            // remains.
            if (!*read || !(*read)(name, out, why)) return false;
            found[name] = out;
            return true;
        }
    } access{&readFile, {}, {}};
    tinygltf::FsCallbacks fs{};
    // The callbacks reach `access` through this raw pointer, so it has to live until the load
    // below has finished.
    fs.user_data = &access;
    // Existence is tested by reading the file; the bytes are dropped here but stay in `found` for
    // ReadWholeFile.
    fs.FileExists = [](const std::string& name, void* user) {
        auto* a = static_cast<Access*>(user);
        std::vector<std::uint8_t> ignored;
        return (*a)(name, ignored, a->lastError);
    };
    // Returned unchanged, so no variables or home folders are expanded in a uri.
    fs.ExpandFilePath = [](const std::string& name, void*) { return name; };
    fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err, const std::string& name, void* user) {
        auto* a = static_cast<Access*>(user);
        // Stands when no reader was given; a reader that fails can put its own reason here.
        std::string why = "external files are not allowed here";
        bool ok = (*a)(name, *out, why);
        if (!ok && err) *err += why;
        return ok;
    };
    fs.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "writing is not allowed";
        return false;
    };
    // Has to come before the load, which would otherwise use tinygltf's own file functions.
    loader.SetFsCallbacks(fs);
    tinygltf::Model model;
    std::string err, warn;
    // The ending of `path` alone decides between binary and JSON, and its case matters; the bytes
    // are not inspected.
    bool ok = endsWith(path, ".glb")
                  ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()), "")
                  : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                               unsigned(bytes.size()), "");
    if (!ok) {
        // Adds the reader's reason unless tinygltf's message already contains it.
        if (!access.lastError.empty() && err.find(access.lastError) == std::string::npos) err += " (" + access.lastError + ")";
        error = gltfMessage(path, err);
        return nullptr;
    }
    return buildMesh(model, path, error);
}

// Two kinds of failure meet here: parseDocument() throws a FieldError, while
// AnimatorController::parse() returns null and fills `error`. Both end as a null result with the
// path in front of the reason.
std::shared_ptr<AnimatorController> loadAnimatorControllerText(const std::string& text, const std::string& path,
                                                               std::string& error) {
    Json doc;
    try {
        doc = parseDocument(text);
    } catch (const FieldError& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    auto c = AnimatorController::parse(doc, error);
    if (!c) {
        error = path + ": " + error;
        return nullptr;
    }
    c->setPath(path);
    return c;
}

// The message from readText() already names the path, so it is passed on as it is.
std::shared_ptr<Asset> loadAnimatorControllerFile(const std::string& path, std::string& error) {
    std::string text;
    if (!readText(path, text, error)) return nullptr;
    return loadAnimatorControllerText(text, path, error);
}

}  // namespace engine
