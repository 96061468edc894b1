/*
 * Holds the GLSL text of the surface, shadow, sky and particle programs and glues the pieces into
 * sources a driver can compile. The shadow and particle shaders are complete, with their own
 * #version line. The surface and sky stages are bodies without one, and compile only after
 * surfaceSource or skySource has put the version, constants and shared functions in front. Colours
 * are worked out in linear space and raised to 1/2.2 as the last step, so light, fog and emission
 * have to be added before that. The two stages of a program share in/out names, so a change to one
 * side's outputs needs the same change in the other's inputs.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace engine::shaders {

// Light and fog of a surface point, shared by the per-pixel and the per-vertex programs.
const char* const kSurfaceLighting = R"(
#define MAX_LIGHTS 16
uniform vec3 u_sunDirection;   // the way the sunlight travels
uniform vec3 u_sunColor;       // linear * intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform int u_lightCount;
uniform vec4 u_lightPosition[MAX_LIGHTS];   // xyz, w = range
uniform vec4 u_lightColor[MAX_LIGHTS];      // rgb * intensity, w = 0 point, 1 spot, 2 directional
uniform vec4 u_lightDirection[MAX_LIGHTS];  // xyz = spot axis (the way a directional light travels), w = cos(half angle)
uniform vec3 u_cameraPosition;
uniform vec4 u_fog;            // x = mode (0 off, 1 linear, 2 exp, 3 exp2), y = start, z = end, w = density

vec3 ambient(vec3 n) {
    float up = n.y;
    vec3 upper = mix(u_ambientEquator, u_ambientSky, clamp(up, 0.0, 1.0));
    vec3 lower = mix(u_ambientEquator, u_ambientGround, clamp(-up, 0.0, 1.0));
    return up >= 0.0 ? upper : lower;
}

float fogAmount(float dist) {
    int mode = int(u_fog.x + 0.5);
    if (mode == 1) return clamp((dist - u_fog.y) / max(u_fog.z - u_fog.y, 0.001), 0.0, 1.0);
    if (mode == 2) return 1.0 - exp(-u_fog.w * dist);
    if (mode == 3) { float d = u_fog.w * dist; return 1.0 - exp(-d * d); }
    return 0.0;
}

// The light falling on a surface with normal n at `world`; `sunShadow` 0..1 of the sun gets through.
vec3 lightAt(vec3 n, vec3 world, float sunShadow) {
    vec3 light = ambient(n);
    float sun = max(dot(n, -u_sunDirection), 0.0);
    light += u_sunColor * sun * sunShadow;
    for (int i = 0; i < u_lightCount; ++i) {
        if (u_lightColor[i].w > 1.5) {
            light += u_lightColor[i].rgb * max(dot(n, -u_lightDirection[i].xyz), 0.0);
            continue;
        }
        vec3 toLight = u_lightPosition[i].xyz - world;
        float dist = length(toLight);
        float range = u_lightPosition[i].w;
        if (dist >= range) continue;
        vec3 l = toLight / max(dist, 1e-4);
        float x = dist / range;
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        float att = window * window / (1.0 + 25.0 * x * x);
        if (u_lightColor[i].w > 0.5) {
            float cosAngle = dot(-l, u_lightDirection[i].xyz);
            float outer = u_lightDirection[i].w;
            att *= smoothstep(outer, mix(outer, 1.0, 0.25), cosAngle);
        }
        light += u_lightColor[i].rgb * max(dot(n, l), 0.0) * att;
    }
    return light;
}
)";

// With VERTEX_LIGHTING (the low quality level) light and fog are worked out per vertex, and an untextured
// surface gets its whole final colour there: a software renderer then spends next to nothing per pixel.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;         // per instance, locations 4..7
layout(location = 8) in mat3 a_normalMatrix;  // per instance, locations 8..10
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
out vec2 v_uv;
out vec4 v_color;
#ifdef VERTEX_LIGHTING
uniform int u_lit;
uniform int u_textured;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_fogColor;
out vec3 v_light;
out float v_fog;
out vec4 v_final;  // sRGB, untextured surfaces only
#else
uniform mat4 u_shadowMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_shadow;
#endif
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
#ifdef VERTEX_LIGHTING
    v_light = u_lit != 0 ? lightAt(normalize(a_normalMatrix * a_normal), world.xyz, 1.0) : vec3(1.0);
    v_fog = fogAmount(length(world.xyz - u_cameraPosition));
    vec4 base = u_color * a_color;
    vec3 colour = mix(base.rgb * v_light + u_emission, u_fogColor, v_fog);
    v_final = u_textured != 0 ? vec4(0.0) : vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), base.a);
#else
    v_world = world.xyz;
    v_normal = a_normalMatrix * a_normal;
    v_shadow = u_shadowMatrix * world;
#endif
}
)";

const char* const kSurfaceFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform vec4 u_color;          // linear
uniform sampler2D u_texture;
uniform int u_textured;        // 0: u_texture is the white texel, not sampled
uniform vec3 u_emission;       // linear, zero when the keyword is off
uniform int u_lit;
uniform vec3 u_fogColor;
#ifdef VERTEX_LIGHTING
in vec3 v_light;
in float v_fog;
in vec4 v_final;
#else
in vec3 v_world;
in vec3 v_normal;
in vec4 v_shadow;
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;

float shadowFactor(vec3 n) {
    if (u_shadows == 0) return 1.0;
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, u_sunDirection)));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z - bias));
    return lit / 9.0;
}
#endif

void main() {
#ifdef VERTEX_LIGHTING
    if (u_textured == 0) {
        o_color = v_final;
        return;
    }
#endif
    vec4 base = u_color * v_color;
    if (u_textured != 0) base *= texture(u_texture, v_uv);
    vec3 colour = base.rgb;
#ifdef VERTEX_LIGHTING
    colour *= v_light;
    float f = v_fog;
#else
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        colour *= lightAt(n, v_world, shadowFactor(n));
    }
    float f = fogAmount(length(v_world - u_cameraPosition));
#endif
    colour += u_emission;
    colour = mix(colour, u_fogColor, f);
    o_color = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), base.a);
}
)";

// Attribute locations 0 and 4 match those of kSurfaceVertex, so vertex arrays and instance data
// laid out for the surface program also fit here. The mat4 takes locations 4 to 7; changing a
// location in one shader means changing it in the other.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;  // per instance
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * a_model * vec4(a_position, 1.0); }
)";

// Nothing is written but the depth that rasterising produces by itself. No texture or alpha is
// looked at, so a caster throws the shadow of its whole triangles, even where its texture is
// transparent.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// What both sky programs share: the smooth part of a sky (gradient, the sun's haze, the dusk glow), which the
// dome computes per vertex, and the sharp part (sun and moon discs, stars), always computed per pixel but only
// where it can show, so that most sky pixels skip it.
const char* const kSkyShared = R"(
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_exponent;
uniform vec3 u_glow;           // dusk light at the horizon towards the sun
uniform float u_stars;         // 0..1
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_moonDirection;  // a second directional light, drawn as a sharp disc
uniform vec3 u_moonColor;
uniform int u_fogOn;
uniform vec3 u_fogColor;

// A hash of a grid cell (PCG-style), for the star field.
uint cellHash(ivec3 c) {
    uvec3 v = uvec3(c) * 1664525u + 1013904223u;
    v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
    v ^= v >> 16u;
    v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
    return v.x ^ v.y ^ v.z;
}

// Stars: one in about sixty cells of a grid round the sky, each a small soft point of its own brightness.
float starField(vec3 dir) {
    vec3 p = dir * 240.0;
    ivec3 cell = ivec3(floor(p));
    uint h = cellHash(cell);
    if ((h & 63u) != 0u) return 0.0;
    vec3 centre = vec3(cell) + 0.25 + 0.5 * vec3(float((h >> 8u) & 255u), float((h >> 16u) & 255u),
                                                 float((h >> 24u) & 255u)) / 255.0;
    float d = length(p - centre);
    float brightness = 0.25 + 0.75 * float((h >> 6u) & 3u) / 3.0;
    return brightness * (1.0 - smoothstep(0.05, 0.32, d));
}

vec3 skyGradient(vec3 dir) {
    float y = dir.y;
    float up = 1.0 - pow(1.0 - clamp(y, 0.0, 1.0), u_exponent);
    float down = 1.0 - pow(1.0 - clamp(-y, 0.0, 1.0), u_exponent);
    vec3 colour = y >= 0.0 ? mix(u_horizon, u_top, up) : mix(u_horizon, u_bottom, down);
    colour += u_sunColor * (pow(max(dot(dir, -u_sunDirection), 0.0), 12.0) * 0.08);
    // Dusk: a warm band low over the horizon, strongest towards the sun.
    vec2 towardsSun = normalize(-u_sunDirection.xz + vec2(1e-5));
    float facing = max(dot(normalize(dir.xz + vec2(1e-5)), towardsSun), 0.0);
    float f2 = facing * facing;
    return colour + u_glow * (0.06 + 0.94 * f2 * f2) * (1.0 - smoothstep(0.0, 0.3, abs(y)));
}

// Below 0.99 the sun disc adds under a thousandth; the moon's disc ends at 0.9997.
vec3 skyDetail(vec3 dir) {
    vec3 colour = vec3(0.0);
    float s = dot(dir, -u_sunDirection);
    if (s > 0.99) colour += u_sunColor * (pow(s, 900.0) * 4.0);
    if (u_stars > 0.0 && dir.y > 0.0) colour += vec3(u_stars * starField(dir) * smoothstep(0.0, 0.15, dir.y));
    float m = dot(dir, -u_moonDirection);
    float moonLight = max(max(u_moonColor.r, u_moonColor.g), u_moonColor.b);
    if (moonLight > 0.0 && m > 0.999) colour += (u_moonColor / moonLight) * 0.9 * smoothstep(0.99955, 0.9997, m);
    return colour;
}

// How much of the fog colour the sky takes: all at the horizon, none from 0.12 up or down.
float skyFog(vec3 dir) { return u_fogOn != 0 ? 1.0 - smoothstep(0.0, 0.12, abs(dir.y)) : 0.0; }

vec3 encodeSrgb(vec3 colour) { return pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)); }
)";

// Needs a draw of exactly three vertices and reads no attributes. Ids 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), a triangle whose overhang is clipped away, leaving the whole screen without a
// diagonal seam. Depth comes out as exactly 1.0, so the depth test has to accept equality with a
// buffer cleared to 1.0, or no sky appears.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn after the opaque surfaces, only where none is
}
)";

// Finds the view ray of a pixel by taking its near and far points back through the inverse matrix,
// dividing each by w and subtracting. A cube map replaces gradient, discs and stars altogether,
// but still gets the horizon fog and the encoding, so its samples are treated as linear. At a
// dir.y of 0.06 the fog share is one half, and from 0.12 up or down the sky is clear.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_inverseViewProj;  // of the camera's rotation only
uniform int u_cube;
uniform samplerCube u_cubeMap;

void main() {
    vec4 a = u_inverseViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 colour = u_cube != 0 ? texture(u_cubeMap, dir).rgb : skyGradient(dir) + skyDetail(dir);
    o_color = vec4(encodeSrgb(mix(colour, u_fogColor, skyFog(dir))), 1.0);
}
)";

// The dome: rings of a unit sphere round the camera, closest together at the horizon where the fog band and
// the dusk glow change fastest, drawn from gl_VertexID alone (no vertex buffer).
const char* const kSkyDomeVertex = R"(
const float kRingHeight[kRings] = float[](-1.0, -0.5, -0.2, -0.12, -0.07, -0.035, -0.012, 0.0, 0.012, 0.035,
                                          0.07, 0.12, 0.2, 0.33, 0.5, 0.75, 1.0);
const ivec2 kCorner[6] = ivec2[](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
uniform mat4 u_viewProj;  // of the camera's rotation only
out vec3 v_dir;
out vec3 v_colour;  // sRGB: the smooth sky with its fog
out float v_clear;  // the share of the sharp part that shows through the fog
void main() {
    int quad = gl_VertexID / 6;
    ivec2 corner = kCorner[gl_VertexID % 6];
    float y = kRingHeight[quad / kSegments + corner.y];
    float angle = float(quad % kSegments + corner.x) * (6.2831853 / float(kSegments));
    float across = sqrt(max(1.0 - y * y, 0.0));
    vec3 dir = vec3(across * cos(angle), y, across * sin(angle));
    float fog = skyFog(dir);
    v_dir = dir;
    v_colour = encodeSrgb(mix(skyGradient(dir), u_fogColor, fog));
    v_clear = 1.0 - fog;
    gl_Position = (u_viewProj * vec4(dir, 1.0)).xyww;  // at the far plane, like the screen-filling sky
}
)";

// The direction is normalised again because interpolation across a flat triangle shortens it, and
// the narrow limits in skyDetail, such as 0.9997 for the moon, would then be missed. skyDetail
// returns exactly zero when none of its tests pass, so comparing with zero is a reliable shortcut.
// Otherwise the interpolated colour goes back to linear before the detail is added: 0.5 decodes to
// about 0.22, a detail of 0.2 makes 0.42, and that encodes to about 0.67. Adding to the encoded
// value would give a different brightness.
const char* const kSkyDomeFragment = R"(
in vec3 v_dir;
in vec3 v_colour;
in float v_clear;
out vec4 o_color;
void main() {
    vec3 detail = skyDetail(normalize(v_dir));
    if (detail == vec3(0.0)) {
        o_color = vec4(v_colour, 1.0);
        return;
    }
    o_color = vec4(encodeSrgb(pow(v_colour, vec3(2.2)) + detail * v_clear), 1.0);
}
)";

// There is no model matrix, so a_position must already be in world space, with each particle's
// corners spread out before upload. a_corner is passed on only so that its interpolated length
// tells the fragment stage how far a pixel lies from the particle's centre; a length of 1 is the
// rim.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Draws a soft round spot: opacity is full out to radius 0.4 and gone at 1, so a particle of alpha
// 0.8 has 0.4 left at radius 0.7. Nearly invisible pixels are discarded. Additive particles fade
// to black in fog instead of to the fog colour, since adding the fog colour would brighten the
// background. u_additive changes only the colour, so it has to agree with the blend function set
// for the draw.
const char* const kParticleFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
uniform vec3 u_cameraPosition;
uniform vec4 u_fog;
uniform vec3 u_fogColor;
uniform int u_additive;
void main() {
    float r = length(v_corner);
    float alpha = v_color.a * (1.0 - smoothstep(0.4, 1.0, r));
    if (alpha <= 0.002) discard;
    float dist = length(v_world - u_cameraPosition);
    float f = int(u_fog.x + 0.5) == 1 ? clamp((dist - u_fog.y) / max(u_fog.z - u_fog.y, 0.001), 0.0, 1.0)
                                      : (u_fog.x > 0.5 ? 1.0 - exp(-u_fog.w * dist) : 0.0);
    vec3 colour = u_additive != 0 ? v_color.rgb * (1.0 - f) : mix(v_color.rgb, u_fogColor, f);
    o_color = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), alpha);
}
)";

// Builds one stage of a surface program. Both stages of a program must be built with the same
// vertexLighting value, because the flag decides which varyings pass between them and a mismatch
// leaves fragment inputs that no vertex output feeds.
std::string surfaceSource(const char* stage, bool vertexLighting) {
    // GLSL allows only comments and white space before #version, so it has to be the first text
    // added.
    std::string source = "#version 330 core\n";
    // The define must come before the stage text, whose #ifdef blocks test it as they are read.
    if (vertexLighting) source += "#define VERTEX_LIGHTING\n";
    // True for exactly one stage of each program: the vertex stage when lighting per vertex (true
    // == true), the fragment stage when lighting per pixel (false == false). The comparison is of
    // pointers, not text, so `stage` must be kSurfaceVertex or kSurfaceFragment itself; a copy of
    // the vertex source would be taken for the fragment stage.
    const bool lightsHere = vertexLighting == (stage == kSurfaceVertex);
    // Goes before the stage because GLSL functions must be declared before use. It also declares
    // u_cameraPosition and u_sunDirection, which the lighting stage uses directly, so those must
    // not be declared again there.
    if (lightsHere) source += kSurfaceLighting;
    return source + stage;
}

// Builds either stage of both sky programs. kSkyDomeRings has to equal the 17 heights listed in
// kRingHeight, or the dome's vertex shader does not compile. The dome takes six vertices per quad
// and has one band fewer than rings, so its draw needs 6 * kSegments * (kRings - 1) vertices,
// which is 96 per segment with 17 rings; more would index past the last height.
std::string skySource(const char* stage) {
    // The counts are written in as constants, not set as uniforms, because kRings sizes an array
    // and GLSL needs a constant expression there. Taking them from the C++ constants lets the
    // shader and the vertex count of the draw follow the same numbers.
    return "#version 330 core\nconst int kSegments = " + std::to_string(kSkyDomeSegments) +
           ";\nconst int kRings = " + std::to_string(kSkyDomeRings) + ";\n" + kSkyShared + stage;
}

}  // namespace engine::shaders
