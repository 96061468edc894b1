/*
 * Packs one mesh into a GLB byte vector in memory; nothing is written to disk here. Vertex data is
 * first flattened into float arrays with X negated, then laid end to end in one binary block whose
 * recorded offsets feed the JSON description. The JSON depends on the block's final size, so the
 * block is finished and padded first, and the header with both chunks comes last.
 */
#include "tools/scenegen/GlbWriter.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace railcab::world {
namespace {

// `count` is in elements, not bytes. Bytes go out in the host's order, so the little-endian GLB
// format relies on a little-endian host.
template <class T>
void append(std::vector<std::uint8_t>& out, const T* data, size_t count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

// GLB chunks must end on a 4-byte boundary: 5 bytes gain 3 more, 8 gain none.
void pad(std::vector<std::uint8_t>& out, std::uint8_t with) {
    while (out.size() % 4) out.push_back(with);
}

void word(std::vector<std::uint8_t>& out, std::uint32_t v) { append(out, &v, 1); }

}  // namespace

std::vector<std::uint8_t> glbBytes(const engine::Mesh& mesh) {
    using nlohmann::json;
    size_t n = mesh.positions.size();
    std::vector<float> pos, nor, col, uv;
    // Uvs are all or nothing, whereas a missing normal or colour gets a default per vertex,
    // keeping those arrays at `n` entries.
    const bool withUvs = mesh.uvs.size() == n && n > 0;
    glm::vec3 lo(0), hi(0);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 p = mesh.positions[i];
        p.x = -p.x;
        // Starting from the first mirrored point keeps the origin out of the bounds: x of 2 and 5
        // gives -5 to -2, not -5 to 0.
        if (i == 0) lo = hi = p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        pos.insert(pos.end(), {p.x, p.y, p.z});
        glm::vec3 q = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        nor.insert(nor.end(), {-q.x, q.y, q.z});
        glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1);
        col.insert(col.end(), {c.r, c.g, c.b, c.a});
        if (withUvs) uv.insert(uv.end(), {mesh.uvs[i].x, mesh.uvs[i].y});
    }
    std::vector<std::uint32_t> idx = mesh.indices;
    // Mirroring turns triangles inside out; swapping two corners, 0 1 2 to 0 2 1, restores their
    // facing.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);

    // Every element is 4 bytes wide, so no gaps are needed between arrays. Three vertices and
    // three indices put normals at 36, colours at 72, indices at 120 and uvs at 132.
    std::vector<std::uint8_t> bin;
    size_t posAt = bin.size();
    append(bin, pos.data(), pos.size());
    size_t norAt = bin.size();
    append(bin, nor.data(), nor.size());
    size_t colAt = bin.size();
    append(bin, col.data(), col.size());
    size_t idxAt = bin.size();
    append(bin, idx.data(), idx.size());
    size_t uvAt = bin.size();
    append(bin, uv.data(), uv.size());
    pad(bin, 0);

    json views = json::array({
        {{"buffer", 0}, {"byteOffset", posAt}, {"byteLength", pos.size() * 4}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", norAt}, {"byteLength", nor.size() * 4}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", colAt}, {"byteLength", col.size() * 4}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", idxAt}, {"byteLength", idx.size() * 4}, {"target", 34963}},
    });
    json accessors = json::array({
        {{"bufferView", 0}, {"componentType", 5126}, {"count", n}, {"type", "VEC3"},
         {"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}},
        {{"bufferView", 1}, {"componentType", 5126}, {"count", n}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", n}, {"type", "VEC4"}},
        {{"bufferView", 3}, {"componentType", 5125}, {"count", idx.size()}, {"type", "SCALAR"}},
    });
    json attributes = {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}};
    // Uvs come last, so leaving them out renumbers no other view or accessor.
    if (withUvs) {
        views.push_back({{"buffer", 0}, {"byteOffset", uvAt}, {"byteLength", uv.size() * 4}, {"target", 34962}});
        accessors.push_back({{"bufferView", 4}, {"componentType", 5126}, {"count", n}, {"type", "VEC2"}});
        attributes["TEXCOORD_0"] = 4;
    }
    json doc = {
        {"asset", {{"version", "2.0"}, {"generator", "railcab-scenegen"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0}}}})},
        {"nodes", json::array({{{"mesh", 0}}})},
        {"meshes", json::array({{{"primitives",
                                  json::array({{{"attributes", attributes},
                                                {"indices", 3}, {"mode", 4}}})}}})},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers", json::array({{{"byteLength", bin.size()}}})},
    };
    std::string text = doc.dump();
    std::vector<std::uint8_t> chunk(text.begin(), text.end());
    // Spaces keep the padded text valid JSON; zero bytes would not.
    pad(chunk, ' ');

    std::vector<std::uint8_t> out;
    word(out, 0x46546C67);  // "glTF"
    word(out, 2);
    word(out, static_cast<std::uint32_t>(12 + 8 + chunk.size() + 8 + bin.size()));
    word(out, static_cast<std::uint32_t>(chunk.size()));
    word(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), chunk.begin(), chunk.end());
    word(out, static_cast<std::uint32_t>(bin.size()));
    word(out, 0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

}  // namespace railcab::world
