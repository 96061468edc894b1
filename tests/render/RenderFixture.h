/*
 * Gives each render test its own Runtime with a headless 160 by 120 RenderService attached and a
 * scene to fill. A test adds cameras, lights and cubes through the helpers, then calls frame(),
 * which steps the runtime and copies the finished image into pixels, width and height. at() and
 * uniform() look at that copy alone, so they need a frame() first and show nothing of changes made
 * since.
 */
#pragma once
// A headless window and a fresh scene for render tests; pixels are read back from the last frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

namespace engine::test {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    // A failed open leaves SetUp before the service is attached, and gtest then skips the test
    // body.
    void SetUp() override {
        Log::setEcho(false);
        registerRenderTypes(TypeRegistry::instance());
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.headless = true;
        std::string error;
        ASSERT_TRUE(render.open(settings, error)) << error;
        rt.addService(&render);
        scene = &rt.resetScene();
    }
    // Detach before closing, so the runtime cannot step a service whose window is gone.
    void TearDown() override {
        rt.removeService(&render);
        render.close();
    }

    // A camera at `position` looking along +Z, clearing to a solid colour.
    Camera* addCamera(const Vec3& position = {0, 0, -6}, Color background = {0, 0, 1, 1}) {
        Object* o = scene->createObject("Camera");
        o->setPosition(position);
        auto* c = o->addComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return c;
    }
    Light* addSun(const Vec3& euler = {50, 30, 0}) {
        Object* o = scene->createObject("Sun");
        o->setEulerAngles(euler);
        auto* l = o->addComponent<Light>();
        l->type = LightType::Directional;
        l->color = {1, 1, 1, 1};
        l->intensity = 1;
        return l;
    }
    MeshRenderer* addCube(const Vec3& position, std::shared_ptr<Material> material, float size = 2) {
        Object* o = scene->createObject("Cube");
        o->setPosition(position);
        o->addComponent<MeshFilter>()->mesh = Primitives::cube(size);
        auto* r = o->addComponent<MeshRenderer>();
        r->setMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<Material> material(Color c, ShaderKind shader = ShaderKind::Lit) {
        auto m = std::make_shared<Material>();
        m->color = c;
        m->shader = shader;
        return m;
    }
    // ASSERT_TRUE returns from this helper alone; the calling test runs on after a failed
    // read-back.
    void frame() {
        rt.frame(1.f / 60.f);
        ASSERT_TRUE(render.readPixels(pixels, width, height));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the frame left an OpenGL error";
    }
    // Pixel with the origin at the top left.
    Rgb at(int x, int y) const {
        // Four bytes per pixel, rows packed without padding: at width 160, at(2, 1) starts at byte
        // (160 + 2) * 4 = 648. Nothing checks the range, so x and y must lie inside the last
        // frame.
        const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Compares with the first pixel and ignores alpha; true before the first frame, when there are
    // no pixels.
    bool uniform() const {
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) return false;
        return true;
    }

    Runtime rt;
    RenderService render;
    Scene* scene = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace engine::test
