/*
 * Feeds the mesh, material and texture loaders with inputs built in code and checks the loaded
 * values or the refusal. Mesh inputs grow out of one valid triangle: its buffer is wrapped in a
 * glTF document or a binary container, and the broken variants come from replacing one piece of
 * that text, cutting bytes off or lying about a length. Textures work the same way from a small
 * encoded PNG. A refused input must give a null result and an error text saying why. Intact inputs
 * are loaded as well, so a refusal can be put down to the damage. Some tests write to the system's
 * temporary folder and remove what they wrote at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <stb_image_write.h>

#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

// Packs three bytes at a time into the low 24 bits of a word and cuts that into four 6-bit table
// indexes. Bytes missing from the last group count as zero bits, and '=' stands for the characters
// that hold none of the data. The 80-byte triangle buffer makes 26 full groups and one of two
// bytes: 108 characters, the last one '='. Empty input gives an empty string.
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

// Copies the memory of each value as it stands, so T must be trivially copyable. The bytes come
// out in the host's order, which fits glTF's little-endian layout on a little-endian host.
template <class T>
void append(std::vector<std::uint8_t>& bytes, std::initializer_list<T> values) {
    for (T v : values) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
}

// The sizes are tied to the document in triangleGltf: positions at offset 0, normals at 36,
// indices at 72, 80 bytes in total. The fourth index is padding and lies outside the 6-byte index
// view. The normal (0.6, 0, 0.8) has unit length and a non-zero x, so mirroring shows in it.
std::vector<std::uint8_t> triangleBuffer() {
    std::vector<std::uint8_t> buffer;
    append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});                 // positions, 36 bytes
    append<float>(buffer, {0.6f, 0, 0.8f, 0.6f, 0, 0.8f, 0.6f, 0, 0.8f});  // normals, 36 bytes
    append<std::uint16_t>(buffer, {0, 1, 2, 0});                         // indices + padding, 8 bytes
    return buffer;
}

// One triangle facing +Z (counter-clockwise in glTF's right-handed frame), its node moved 2 along +X. The
// buffer is embedded as a data: URI unless `uri` names a file.
std::string triangleGltf(const std::string& uri = "") {
    std::string bufferUri = uri.empty() ? "data:application/octet-stream;base64," + base64(triangleBuffer()) : uri;
    // The uri is pasted in without escaping, so it must not contain quotes or backslashes.
    // Whatever it names has to supply the 80 bytes declared here. triangleWith and glbTriangleJson
    // search this text literally, so a change of spacing or key order breaks their matches.
    return R"({
      "asset": {"version": "2.0"},
      "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
      "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
      "buffers": [{"byteLength": 80, "uri": ")" +
           bufferUri + R"("}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 36},
        {"buffer": 0, "byteOffset": 72, "byteLength": 6}
      ],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
      ]
    })";
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Only builds the path; nothing is created. The names are fixed, so two runs on one machine share
// the same files.
std::filesystem::path tempFile(const std::string& name) { return std::filesystem::temp_directory_path() / name; }

// A failed ASSERT leaves this function but not the calling test. The two counts are asserted first
// because the lines below index the arrays without further checks.
void checkTriangle(const Mesh& m) {
    ASSERT_EQ(m.vertexCount(), 3u);
    ASSERT_EQ(m.triangleCount(), 1u);
    // Mirrored in X into the engine frame, node offset included.
    EXPECT_EQ(m.positions[0], Vec3(-2, 0, 0));
    // The file has this vertex at (1, 0, 0); the node moves it to (3, 0, 0) and the mirroring
    // turns that into (-3, 0, 0).
    EXPECT_EQ(m.positions[1], Vec3(-3, 0, 0));
    EXPECT_EQ(m.positions[2], Vec3(-2, 1, 0));
    // Directions take the mirroring but not the node's translation: 0.6 becomes -0.6 and z stays
    // 0.8.
    EXPECT_NEAR(m.normals[0].x, -0.6f, 1e-5f);
    EXPECT_NEAR(m.normals[0].z, 0.8f, 1e-5f);
    // Still facing +Z: cross(b - a, c - a) points along +Z.
    Vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
    // Mirroring alone would turn the triangle round. In the file's order 0, 1, 2 the edges are
    // (-1, 0, 0) and (0, 1, 0), whose cross product has z = -1, so this holds only if the loader
    // also reverses the winding.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0);
    EXPECT_EQ(m.bounds().min, Vec3(-3, 0, 0));
}

// Loads the same document by both routes and expects the same triangle, so the file route may add
// nothing but the path.
TEST(RenderAssets, GltfTriangleWithDataUriLoadsFromMemoryAndFile) {
    std::string error;
    auto fromMemory = loadMeshBytes(bytesOf(triangleGltf()), "tri.gltf", error);
    ASSERT_TRUE(fromMemory) << error;
    checkTriangle(*fromMemory);
    // The name comes from the mesh entry in the document, not from the file name passed in.
    EXPECT_EQ(fromMemory->name(), "Tri");

    auto path = tempFile("render_assets_tri.gltf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << triangleGltf();
    // A failed load stays null through the cast, and an asset of another type becomes null, so the
    // assertion below catches both.
    auto fromFile = std::dynamic_pointer_cast<Mesh>(loadMeshFile(path.string(), error));
    ASSERT_TRUE(fromFile) << error;
    checkTriangle(*fromFile);
    EXPECT_EQ(fromFile->path(), path.string());
    std::filesystem::remove(path);
}

// The file outside the models folder holds the same valid 80 bytes as tri.bin. If it were read,
// the mesh would load, so a null result can only come from the path being turned down.
TEST(RenderAssets, GltfBuffersBesideTheFileLoadButNothingOutsideIt) {
    auto folder = tempFile("render_assets_gltf");
    std::filesystem::create_directories(folder / "models");
    auto bin = triangleBuffer();
    // Binary mode keeps the bytes from being translated on platforms that treat text files
    // differently.
    std::ofstream(folder / "models" / "tri.bin", std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), 80);
    std::ofstream(folder / "secret.bin", std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), 80);
    std::ofstream(folder / "models" / "tri.gltf") << triangleGltf("tri.bin");
    std::ofstream(folder / "models" / "up.gltf") << triangleGltf("../secret.bin");
    std::ofstream(folder / "models" / "abs.gltf") << triangleGltf((folder / "secret.bin").string());

    std::string error;
    auto mesh = std::dynamic_pointer_cast<Mesh>(loadMeshFile((folder / "models" / "tri.gltf").string(), error));
    ASSERT_TRUE(mesh) << error;
    checkTriangle(*mesh);
    // One uri climbs out with "..", the other is an absolute path. Both must be refused for where
    // they lead, which the word in the message confirms.
    for (const char* name : {"up.gltf", "abs.gltf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loadMeshFile((folder / "models" / name).string(), error), nullptr);
        EXPECT_NE(error.find("refusing"), std::string::npos) << error;
    }
    // From memory without a reader, no file at all can be reached.
    EXPECT_EQ(loadMeshBytes(bytesOf(triangleGltf((folder / "secret.bin").string())), "mem.gltf", error), nullptr);
    // With one, the caller decides where a uri leads.
    std::string asked;
    // Stands in for the file system: it notes the uri it was asked for and hands back the buffer.
    // Returning true reports success.
    GltfFileReader reader = [&](const std::string& uri, std::vector<std::uint8_t>& out, std::string&) {
        asked = uri;
        out = triangleBuffer();
        return true;
    };
    EXPECT_TRUE(loadMeshBytes(bytesOf(triangleGltf("tri.bin")), "mem.gltf", error, reader)) << error;
    // The uri reaches the reader exactly as the document spells it, with no folder put in front.
    EXPECT_EQ(asked, "tri.bin");
    std::filesystem::remove_all(folder);
}

// The triangle's document with the first `from` replaced by `to`.
std::string triangleWith(const std::string& from, const std::string& to) {
    // Only the first match is replaced, so `from` must be long enough to hit the intended entry:
    // "count": 3 alone would find the positions accessor. A text that is not found fails the test
    // here, so a case cannot pass on an unchanged document unnoticed.
    std::string doc = triangleGltf();
    std::size_t at = doc.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? doc : doc.replace(at, from.size(), to);
}

// The binary form: a 12-byte header, the JSON chunk and the BIN chunk, each padded to 4 bytes. `length`, when
// given, is written into the header instead of the true length.
std::vector<std::uint8_t> glb(std::string json, std::vector<std::uint8_t> bin, std::uint32_t length = 0) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin.push_back(0);
    // Header, JSON chunk header and padded JSON, then the BIN chunk with its own 8-byte header.
    // The triangle's 80 bytes need no padding and add 88. With an empty `bin` the whole chunk is
    // left out, not written with length zero.
    const auto total = std::uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
    std::vector<std::uint8_t> out;
    // Five words: the magic, the version, the file length, then the length and type of the JSON
    // chunk. The magic's bytes spell "glTF" in memory, which the broken mesh test looks for to
    // pick the extension.
    append<std::uint32_t>(out, {0x46546C67u, 2u, length ? length : total, std::uint32_t(json.size()), 0x4E4F534Au});
    for (char c : json) out.push_back(std::uint8_t(c));
    if (!bin.empty()) append<std::uint32_t>(out, {std::uint32_t(bin.size()), 0x004E4942u});
    for (std::uint8_t b : bin) out.push_back(b);
    return out;
}

// The triangle as a .glb: its buffer is the BIN chunk.
std::string glbTriangleJson() {
    std::string doc = triangleGltf();
    // Cuts from the comma before "uri" up to the closing brace, leaving {"byteLength": 80}. Base64
    // text has no brace, so the first one found is the end of the buffer entry. A first buffer
    // without a uri is how glTF refers to the BIN chunk.
    std::size_t uri = doc.find(", \"uri\"");
    return doc.erase(uri, doc.find('}', uri) - uri);
}

// One damaged input. The name also becomes the file name handed to the loader, so it has to be
// unique enough to recognise in the error.
struct BrokenMesh {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* fragment;  // part of the message after the file name
};

// A file claiming 2^64 / 12 + 1 positions: 12 bytes each, the end of the last one wraps round to byte 8.
constexpr const char* kWrappingCount = "1537228672809129302";

// Each case damages one thing in a mesh that otherwise loads, and must give null plus an error
// holding both the file name and the expected reason. The whole .glb at the end shows that the
// container built by glb() is itself accepted.
TEST(RenderAssets, BrokenMeshFilesAreRefusedNamingTheFile) {
    // Several numbers sit just past a limit. 9223372036854775809 indices of 2 bytes wrap to a size
    // of 2, which would seem to fit the 6-byte view. 9 indices need 18 bytes. A 60-byte view at 72
    // ends at 132 of 80. With two positions, index 2 has no vertex. 1e400 overflows a double,
    // while 1e39 overflows only a float. Scale and offset of 3e38 each fit a float, but vertex 1
    // lands at 6e38, beyond the maximum of about 3.4e38.
    const BrokenMesh cases[] = {
        {"Truncated", bytesOf(triangleGltf().substr(0, 200)), "not a readable glTF file"},
        {"WrongType", bytesOf(triangleWith("\"type\": \"SCALAR\"", "\"type\": \"VEC3\"")), "index accessor 2 is not a list of unsigned whole numbers"},
        {"FloatIndices", bytesOf(triangleWith("\"componentType\": 5123", "\"componentType\": 5126")), "index accessor 2 is not a list of unsigned whole numbers"},
        {"HugeCountWrapsSize", bytesOf(triangleWith("\"count\": 3, \"type\": \"VEC3\", \"min\"", std::string("\"count\": ") + kWrappingCount + ", \"type\": \"VEC3\", \"min\"")),
         "accessor 0: 1537228672809129302 elements from offset 0 do not fit buffer view 0"},
        {"HugeIndexCountWrapsSize", bytesOf(triangleWith("\"count\": 3, \"type\": \"SCALAR\"", "\"count\": 9223372036854775809, \"type\": \"SCALAR\"")),
         "do not fit buffer view 2"},
        {"CountPastItsView", bytesOf(triangleWith("\"count\": 3, \"type\": \"SCALAR\"", "\"count\": 9, \"type\": \"SCALAR\"")), "9 elements from offset 0 do not fit buffer view 2"},
        {"ViewPastItsBuffer", bytesOf(triangleWith("\"byteOffset\": 72, \"byteLength\": 6", "\"byteOffset\": 72, \"byteLength\": 60")), "buffer view 2 reaches past the end of buffer 0"},
        {"OutOfRangeBufferIndex", bytesOf(triangleWith("{\"buffer\": 0, \"byteOffset\": 36", "{\"buffer\": 7, \"byteOffset\": 36")), "buffer"},
        {"OutOfRangeBufferView", bytesOf(triangleWith("{\"bufferView\": 1,", "{\"bufferView\": 9,")), "accessor 1: buffer view 9 does not exist"},
        {"OutOfRangeAccessor", bytesOf(triangleWith("\"NORMAL\": 1", "\"NORMAL\": 1, \"COLOR_0\": 9")), "accessor 9 does not exist"},
        {"OutOfRangeVertexIndex", bytesOf(triangleWith("\"count\": 3, \"type\": \"VEC3\", \"min\"", "\"count\": 2, \"type\": \"VEC3\", \"min\"")),
         "index 2 is out of range (the primitive has 2 vertices)"},
        {"OutOfRangeMesh", bytesOf(triangleWith("\"mesh\": 0", "\"mesh\": 4")), "node 0: mesh 4 does not exist"},
        {"OutOfRangeScene", bytesOf(triangleWith("\"scene\": 0", "\"scene\": 3")), "scene"},
        {"NodeItsOwnChild", bytesOf(triangleWith("\"mesh\": 0,", "\"mesh\": 0, \"children\": [0],")), "node 0 is used more than once"},
        {"StrideShorterThanAnElement", bytesOf(triangleWith("\"byteOffset\": 36, \"byteLength\": 36", "\"byteOffset\": 36, \"byteLength\": 36, \"byteStride\": 4")), "is smaller than an element"},
        {"NegativeSize", bytesOf(triangleWith("\"byteLength\": 36}", "\"byteLength\": -36}")), "not a readable glTF file"},
        {"BadNumber", bytesOf(triangleWith("\"translation\": [2, 0, 0]", "\"translation\": [1e400, 0, 0]")), "not a readable glTF file"},
        {"TransformBeyondFloats", bytesOf(triangleWith("\"translation\": [2, 0, 0]", "\"scale\": [1e39, 1, 1]")), "node 0: its transform does not fit in floats"},
        {"PlacedBeyondFloats", bytesOf(triangleWith("\"translation\": [2, 0, 0]", "\"scale\": [3e38, 3e38, 3e38], \"translation\": [3e38, 0, 0]")),
         "vertex 1 lies beyond any finite position"},
        {"GlbTruncated", [] { auto b = glb(glbTriangleJson(), triangleBuffer()); b.resize(b.size() - 20); return b; }(), "not a readable glTF file"},
        {"GlbLengthBeyondTheFile", glb(glbTriangleJson(), triangleBuffer(), 0xFFFFFFF0u), "not a readable glTF file"},
        {"GlbWithoutItsBinaryChunk", glb(glbTriangleJson(), {}), "not a readable glTF file"},
    };
    for (const BrokenMesh& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is tested first so that memcmp does not read past a shorter input. The path's
        // extension then follows the content.
        const bool binary = c.bytes.size() >= 4 && std::memcmp(c.bytes.data(), "glTF", 4) == 0;
        const std::string path = std::string("meshes/") + c.name + (binary ? ".glb" : ".gltf");
        std::string error;
        EXPECT_EQ(loadMeshBytes(c.bytes, path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(loadMeshBytes(glb(glbTriangleJson(), triangleBuffer()), "meshes/Whole.glb", error)) << error;
    // A file that cannot be opened is reported in the same way, with its full path in the message.
    EXPECT_EQ(loadMeshFile("/nonexistent/mesh.glb", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/mesh.glb"), std::string::npos);
}

// A resolver backed by a map, so material tests need no texture files. It ignores the requested
// type and writes `error` only for a path it does not hold.
class FakeAssets : public AssetResolver {
public:
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::shared_ptr<Asset> load(const std::string& path, std::type_index, std::string& error) override {
        auto it = assets.find(path);
        if (it != assets.end()) return it->second;
        error = "no such asset";
        return nullptr;
    }
};

// Gives the members values that can be told apart and reads them back, then loads a sky material
// that leaves most members out.
TEST(RenderAssets, MaterialJsonSetsEveryField) {
    FakeAssets assets;
    auto tex = Texture::fromPixels(1, 1, {1, 2, 3, 4});
    assets.assets["textures/brick.png"] = tex;
    std::string error;
    auto m = loadMaterialText(R"({
        "shader": "transparent", "color": "#ff000080", "texture": "textures/brick.png",
        "textureScale": [2, 3], "textureOffset": [0.5, 0], "emissionColor": [1, 0.5, 0, 1],
        "emissionIntensity": 2, "keywords": ["_EMISSION"], "renderQueue": 3100
    })", "station.material.json", assets, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, ShaderKind::Transparent);
    EXPECT_NEAR(m->color.r, 1, 1e-5f);
    // The last two hex digits of the colour are alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(m->color.a, 128 / 255.f, 1e-3f);
    // Compares pointers: the material must hold the very object the resolver returned.
    EXPECT_EQ(m->texture, tex);
    EXPECT_EQ(m->textureScale, Vec2(2, 3));
    EXPECT_EQ(m->textureOffset, Vec2(0.5f, 0));
    EXPECT_EQ(m->emissionColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m->emissionIntensity, 2);
    EXPECT_TRUE(m->emissionEnabled());
    EXPECT_EQ(m->effectiveRenderQueue(), 3100);
    EXPECT_EQ(m->path(), "station.material.json");

    auto sky = loadMaterialText(R"({"shader": "skybox", "skyTopColor": [0, 0, 1, 1], "skyExponent": 3})", "day.material.json",
                                assets, error);
    ASSERT_TRUE(sky) << error;
    EXPECT_EQ(sky->shader, ShaderKind::Skybox);
    EXPECT_EQ(sky->skyTopColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(sky->skyExponent, 3);
    EXPECT_FALSE(sky->hasCubeMap());
}

// Each document is wrong in one way. The loader must return null and name the file as well as the
// member or the parse error.
TEST(RenderAssets, BadMaterialsNameTheFileAndTheProblem) {
    FakeAssets assets;
    // Numbers fail at different stages. 1e39 and -1e300 parse as doubles and are refused on
    // conversion to float, so the message names the member. 1e400 does not even fit a double, so
    // the parser itself stops with an overflow.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"shader": "toon"})", "unknown shader \"toon\""},
        {R"({"texture": "missing.png"})", "texture missing.png: no such asset"},
        {R"({"color": "red"})", "\"color\""},
        {R"({"textureScale": [1]})", "\"textureScale\""},
        {R"({"shader": "skybox", "cubeMap": ["a.png"]})", "six texture paths"},
        {R"({"shader": )", "malformed JSON: parse error at line 1"},
        {R"([1, 2])", "expected a JSON object"},
        // A member of the wrong kind names itself.
        {R"({"texture": 7})", "\"texture\": expected a text, got the number 7"},
        {R"({"shader": ["lit"]})", "\"shader\": expected a text, got a list of 1"},
        {R"({"keywords": "_EMISSION"})", "\"keywords\": expected a list, got the text"},
        {R"({"skyFollowsSun": 1})", "\"skyFollowsSun\": expected true or false, got the number 1"},
        {R"({"shader": "skybox", "cubeMap": ["a.png", "b.png", "c.png", "d.png", "e.png", null]})",
         "\"cubeMap\": element 5: expected a text, got null"},
        {R"({"emissionIntensity": 1e39})", "\"emissionIntensity\": the number 1e+39 is too large for a float"},
        {R"({"textureOffset": [0, -1e300]})", "\"textureOffset\": the number -1e+300 is too large for a float"},
        {R"({"renderQueue": 1e10})", "the number 10000000000.0 is out of range"},
        {R"({"color": [1, 1, 1, 1e400]})", "malformed JSON: number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(loadMaterialText(c.json, "a.material.json", assets, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("a.material.json"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(loadMaterialFile("/nonexistent/a.material.json", assets, error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(RenderAssets, PngTexturesLoadTopRowFirst) {
    auto path = tempFile("render_assets_tex.png");
    // Four different pixels, so a flipped or mirrored image would not match. The alpha of 128 in
    // the last one shows that transparency survives the load.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255,  // top row: red, green
                                   0, 0, 255, 255, 255, 255, 255, 128};
    // The last argument is the row stride: 2 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), 2, 2, 4, pixels, 8));
    std::string error;
    auto t = std::dynamic_pointer_cast<Texture>(loadTextureFile(path.string(), error));
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_TRUE(std::equal(t->pixels().begin(), t->pixels().end(), pixels));
    EXPECT_EQ(t->path(), path.string());
    std::filesystem::remove(path);

    // Three arbitrary bytes have no PNG signature; the refusal must still carry the name passed
    // in.
    EXPECT_EQ(loadTextureBytes({1, 2, 3}, "junk.png", error), nullptr);
    EXPECT_NE(error.find("junk.png"), std::string::npos);
}

// Encodes an image whose bytes are all 200 straight into memory. The writer takes a plain function
// pointer, so the lambda captures nothing and `out` travels through the context argument.
// Appending keeps the result right however many pieces the writer delivers.
std::vector<std::uint8_t> pngBytes(int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width * height * 4), 200), out;
    stbi_write_png_to_func([](void* to, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(to);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    }, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// `png` with the width and height of its header (big-endian, bytes 16 to 23) replaced.
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    // Writes the most significant byte first: 9000 is 0x2328 and becomes 00 00 23 28. `png` must
    // hold at least 24 bytes. The header's checksum is not recomputed, so the size errors expected
    // below have to appear in spite of it.
    for (int i = 0; i < 4; ++i) {
        png[std::size_t(16 + i)] = std::uint8_t(width >> (24 - 8 * i));
        png[std::size_t(20 + i)] = std::uint8_t(height >> (24 - 8 * i));
    }
    return png;
}

// A whole GIF of one pixel, which stb_image decodes.
const std::vector<std::uint8_t> kOnePixelGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Covers inputs that are not PNG at all, a PNG cut short and headers that claim impossible sizes.
// The same 4 x 4 image must load when left alone.
TEST(RenderAssets, BrokenTexturesAreRefusedNamingTheFile) {
    // Source of the damaged cases. The first 40 bytes keep the signature and the full header, so
    // the truncated case fails on missing image data. 8193 x 1 has few pixels but is one over the
    // limit, which shows that the limit applies to each side. 0x80000001 is negative when read as
    // a signed 32-bit width.
    const std::vector<std::uint8_t> png = pngBytes(4, 4);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    } cases[] = {
        {"truncated", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), "not a readable image"},
        {"not-an-image", bytesOf(R"({"shader": "lit"})"), "not a PNG file"},
        // Another format stb_image knows, under a texture's name: its decoder never sees it.
        {"gif-inside", kOnePixelGif, "not a PNG file"},
        {"huge", claimingSize(png, 9000, 9000), "9000 x 9000 px is larger than the 8192 px"},
        {"wide", claimingSize(png, 8193, 1), "8193 x 1 px is larger"},
        {"negative", claimingSize(png, 0x80000001u, 4), "not a readable image"},
        {"empty", {}, "not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("textures/") + c.name + ".png";
        std::string error;
        EXPECT_EQ(loadTextureBytes(c.bytes, path, error), nullptr);
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the path, not merely contain it.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    auto whole = loadTextureBytes(png, "textures/whole.png", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->width(), 4);
}

}  // namespace
}  // namespace engine
