// Renders the sample cab HUD over a simple scene through the real window path (offscreen when there is no
// display) and writes it as a PNG: a visual check of the UI's look.
//   ui_snapshot out.png [width height]
#include <cstdlib>
#include <iostream>

#include "bench/ui/SampleHud.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiService.h"

using namespace engine;

namespace {

// Gives the HUD something to sit on: a plain sky colour, one directional light and a cube
// stretched by 80 in x and z into a flat ground. The camera stands at z -12 and is pitched by 8
// degrees.
void addBackdrop(Scene& scene) {
    Object* cam = scene.createObject("Camera");
    cam->setPosition({0, 3, -12});
    cam->setEulerAngles({8, 0, 0});
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0.45f, 0.66f, 0.86f, 1};
    Object* sun = scene.createObject("Sun");
    sun->setEulerAngles({40, 30, 0});
    sun->addComponent<Light>()->type = LightType::Directional;
    auto ground = std::make_shared<Material>();
    ground->color = {0.32f, 0.52f, 0.26f, 1};
    Object* g = scene.createObject("Ground");
    g->setPosition({0, -1, 30});
    g->setLocalScale({80, 1, 80});
    g->addComponent<MeshFilter>()->mesh = Primitives::cube(1);
    g->addComponent<MeshRenderer>()->setMaterial(ground);
}

}  // namespace

// Returns 2 for wrong usage and 1 when the window cannot be opened or the picture cannot be saved,
// so a script can tell them apart.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: ui_snapshot out.png [width height]\n";
        return 2;
    }
    WindowSettings settings;
    settings.headless = true;
    // The two sizes count only as a pair: with a width but no height argc is 3, and both defaults
    // are used.
    settings.width = argc >= 4 ? std::atoi(argv[2]) : 1280;
    settings.height = argc >= 4 ? std::atoi(argv[3]) : 720;
    registerRenderTypes(TypeRegistry::instance());
    Runtime runtime;
    RenderService render;
    std::string error;
    if (!render.open(settings, error)) {
        std::cerr << "ui_snapshot: " << error << "\n";
        return 1;
    }
    {
        InputService input;
        UiService ui;
        // The lambda holds `ui` by reference, so no frame may be drawn once this block has ended.
        render.addOverlay(100, [&ui](int w, int h) { ui.drawOverlay(w, h); });
        runtime.addService(&render);
        runtime.addService(&input);
        runtime.addService(&ui);
        Scene& scene = runtime.resetScene("Snapshot");
        addBackdrop(scene);
        bench::SampleHud hud(scene);
        // Eight steps of a sixtieth advance time by about 0.13 seconds, so the picture shows the
        // HUD after its speed tween has been started and stepped.
        for (int i = 0; i < 8; ++i) runtime.frame(1.f / 60.f);
        if (!render.saveScreenshot(argv[1], error)) {
            std::cerr << "ui_snapshot: " << error << "\n";
            return 1;
        }
        std::cout << "wrote " << argv[1] << " (" << hud.widgets() << " widgets)\n";
        // The runtime outlives `input` and `ui`, so they are taken out before the block destroys
        // them, in the reverse of the order they were added.
        runtime.removeService(&ui);
        runtime.removeService(&input);
        runtime.removeService(&render);
    }
    render.close();
    return 0;
}
