#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <stb_image_write.h>

#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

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

template <class T>
void append(std::vector<std::uint8_t>& bytes, std::initializer_list<T> values) {
    for (T v : values) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
}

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

std::filesystem::path tempFile(const std::string& name) { return std::filesystem::temp_directory_path() / name; }

void checkTriangle(const Mesh& m) {
    ASSERT_EQ(m.vertexCount(), 3u);
    ASSERT_EQ(m.triangleCount(), 1u);
    // Mirrored in X into the engine frame, node offset included.
    EXPECT_EQ(m.positions[0], Vec3(-2, 0, 0));
    EXPECT_EQ(m.positions[1], Vec3(-3, 0, 0));
    EXPECT_EQ(m.positions[2], Vec3(-2, 1, 0));
    EXPECT_NEAR(m.normals[0].x, -0.6f, 1e-5f);
    EXPECT_NEAR(m.normals[0].z, 0.8f, 1e-5f);
    // Still facing +Z: cross(b - a, c - a) points along +Z.
    Vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).z, 0);
    EXPECT_EQ(m.bounds().min, Vec3(-3, 0, 0));
}

TEST(RenderAssets, GltfTriangleWithDataUriLoadsFromMemoryAndFile) {
    std::string error;
    auto fromMemory = loadMeshBytes(bytesOf(triangleGltf()), "tri.gltf", error);
    ASSERT_TRUE(fromMemory) << error;
    checkTriangle(*fromMemory);
    EXPECT_EQ(fromMemory->name(), "Tri");

    auto path = tempFile("render_assets_tri.gltf");
    std::ofstream(path) << triangleGltf();
    auto fromFile = std::dynamic_pointer_cast<Mesh>(loadMeshFile(path.string(), error));
    ASSERT_TRUE(fromFile) << error;
    checkTriangle(*fromFile);
    EXPECT_EQ(fromFile->path(), path.string());
    std::filesystem::remove(path);
}

TEST(RenderAssets, GltfBuffersBesideTheFileLoadButNothingOutsideIt) {
    auto folder = tempFile("render_assets_gltf");
    std::filesystem::create_directories(folder / "models");
    auto bin = triangleBuffer();
    std::ofstream(folder / "models" / "tri.bin", std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), 80);
    std::ofstream(folder / "secret.bin", std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), 80);
    std::ofstream(folder / "models" / "tri.gltf") << triangleGltf("tri.bin");
    std::ofstream(folder / "models" / "up.gltf") << triangleGltf("../secret.bin");
    std::ofstream(folder / "models" / "abs.gltf") << triangleGltf((folder / "secret.bin").string());

    std::string error;
    auto mesh = std::dynamic_pointer_cast<Mesh>(loadMeshFile((folder / "models" / "tri.gltf").string(), error));
    ASSERT_TRUE(mesh) << error;
    checkTriangle(*mesh);
    for (const char* name : {"up.gltf", "abs.gltf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loadMeshFile((folder / "models" / name).string(), error), nullptr);
        EXPECT_NE(error.find("refusing"), std::string::npos) << error;
    }
    // From memory without a reader, no file at all can be reached.
    EXPECT_EQ(loadMeshBytes(bytesOf(triangleGltf((folder / "secret.bin").string())), "mem.gltf", error), nullptr);
    // With one, the caller decides where a uri leads.
    std::string asked;
    GltfFileReader reader = [&](const std::string& uri, std::vector<std::uint8_t>& out, std::string&) {
        asked = uri;
        out = triangleBuffer();
        return true;
    };
    EXPECT_TRUE(loadMeshBytes(bytesOf(triangleGltf("tri.bin")), "mem.gltf", error, reader)) << error;
    EXPECT_EQ(asked, "tri.bin");
    std::filesystem::remove_all(folder);
}

TEST(RenderAssets, BrokenGltfFilesReportTheirPath) {
    std::string truncated = triangleGltf().substr(0, 200);
    std::string outOfRange = triangleGltf();
    outOfRange.replace(outOfRange.find("\"count\": 3, \"type\": \"SCALAR\""), 28, "\"count\": 9, \"type\": \"SCALAR\"");
    for (const std::string& doc : {truncated, outOfRange}) {
        std::string error;
        EXPECT_EQ(loadMeshBytes(bytesOf(doc), "broken.gltf", error), nullptr);
        EXPECT_NE(error.find("broken.gltf"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(loadMeshFile("/nonexistent/mesh.glb", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/mesh.glb"), std::string::npos);
}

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
    EXPECT_NEAR(m->color.a, 128 / 255.f, 1e-3f);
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

TEST(RenderAssets, BadMaterialsNameTheFileAndTheProblem) {
    FakeAssets assets;
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"shader": "toon"})", "unknown shader \"toon\""},
        {R"({"texture": "missing.png"})", "texture missing.png: no such asset"},
        {R"({"color": "red"})", "\"color\""},
        {R"({"textureScale": [1]})", "\"textureScale\""},
        {R"({"shader": "skybox", "cubeMap": ["a.png"]})", "six texture paths"},
        {R"({"shader": )", "a.material.json"},
        {R"([1, 2])", "expected a JSON object"},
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
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255,  // top row: red, green
                                   0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), 2, 2, 4, pixels, 8));
    std::string error;
    auto t = std::dynamic_pointer_cast<Texture>(loadTextureFile(path.string(), error));
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_TRUE(std::equal(t->pixels().begin(), t->pixels().end(), pixels));
    EXPECT_EQ(t->path(), path.string());
    std::filesystem::remove(path);

    EXPECT_EQ(loadTextureBytes({1, 2, 3}, "junk.png", error), nullptr);
    EXPECT_NE(error.find("junk.png"), std::string::npos);
}

}  // namespace
}  // namespace engine
