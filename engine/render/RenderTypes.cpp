/*
 * Describes the render components to a TypeRegistry, so that they can be reached by name. Enum
 * value names are registered first, then each component type with its fields as member pointers
 * and its operations as method pointers. The strings are independent of the C++ identifiers, so
 * renaming a member leaves its registered name unchanged.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Serialization.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void registerRenderTypes(TypeRegistry& r) {
    // The numbers are written by hand, so a change to the order or values of an enum has to be
    // repeated here.
    r.enumeration<LightType>("Light.Type", {{"Directional", 0}, {"Point", 1}, {"Spot", 2}});
    r.enumeration<CameraClearFlags>("Camera.ClearFlags",
                                    {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}});
    r.enumeration<AmbientMode>("RenderSettings.AmbientMode", {{"Flat", 0}, {"Gradient", 1}});
    // The renderer also relies on these values: it passes the mode plus one to the shaders, so
    // Exponential (1) arrives as 2 and 0 is left to mean no fog.
    r.enumeration<FogMode>("RenderSettings.FogMode", {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}});

    r.type<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("viewportRect", &Camera::viewportRect);

    // The renderer skips a point or spot light whose range is zero or less, and clamps spotAngle
    // to 1..179 degrees when it uses it, so the stored values may lie outside those limits.
    r.type<Light>("Light")
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("castShadows", &Light::castShadows)
        .field("haloSize", &Light::haloSize)
        .field("emissionSource", &Light::emissionSource);

    r.type<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);

    r.type<MeshRenderer>("MeshRenderer")
        .field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);

    // Besides its settings the type exposes three methods as operations; the live particles
    // themselves are not registered as a field.
    r.type<ParticleSystem>("ParticleSystem")
        .field("burstCount", &ParticleSystem::burstCount)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("additive", &ParticleSystem::additive)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);

    // "Play" is also an operation of ParticleSystem; the two do not clash because each is added to
    // its own type's entry.
    r.type<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger)
        .op("Play", &Animator::play);

    // Every public data member of RenderSettings is listed, so a new setting needs a line here as
    // well to be registered. An empty skybox or sun is a valid value and selects the renderer's
    // fallback.
    r.type<RenderSettings>("RenderSettings")
        .field("ambientMode", &RenderSettings::ambientMode)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("ambientEquatorColor", &RenderSettings::ambientEquatorColor)
        .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("fog", &RenderSettings::fog)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogColorFromSky", &RenderSettings::fogColorFromSky)
        .field("skybox", &RenderSettings::skybox)
        .field("sun", &RenderSettings::sun);
}

}  // namespace engine
