/*
 * Holds the GLSL for three kinds of drawing: lit and fogged surfaces, the sky behind them, and
 * textured quads given in pixels. The surface sources are one shared body with a switch put on top
 * at run time, the interface fragment source is written branch by branch for the number of
 * textures, and the sky is fixed text. The two stages of a program meet through their varyings, so
 * both surface stages must be asked for with the same `textured` value. Attribute locations are
 * fixed in the text, and vertex layouts have to match them.
 */
#include "platform/render/Shaders.h"

namespace tb::Shaders {

// The body of both standard programs; Standard() puts the version line and the variant's switch
// in front.
const char* const kStandardVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;        // x bend, y bend, x bias, y bias
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uVertexColor;
uniform vec4 uColor;
uniform vec4 uUvTransform; // tiling xy, offset zw
uniform vec3 uFog;         // on, start, end

out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFogKeep;
#else
uniform vec3 uFogColor;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 view = uView * (model * vec4(aPosition, 1.0));
    float depth = -view.z;
    vec2 d = max(vec2(depth) - uBend.zw, vec2(0.0));
    view.xy += uBend.xy * d * d;
    gl_Position = uProjection * view;

    vec3 light = vec3(1.0);
    if (uLit > 0.5) {
        vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
        light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    vec4 vc = uVertexColor > 0.5 ? aColor : vec4(1.0);
    vColor = uColor * vc * vec4(light, 1.0);
    float keep = uFog.x > 0.5 ? clamp((uFog.z - depth) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0) : 1.0;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vFogKeep = keep;
#else
    // The same as the per-pixel mix wherever the colour is even across a triangle, as it is on
    // this flat-shaded art.
    vColor.rgb = mix(uFogColor, vColor.rgb, keep);
#endif
}
)";

// Fog is mixed in after the texture is read, so the texture does not tint the fog colour, and
// alpha stays out of the mix. The plain variant receives its fog already mixed by the vertex
// stage, which is why uFogColor is declared in a different stage for each variant.
const char* const kStandardFragmentBody = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
uniform vec3 uFogColor;
in vec2 vUv;
in float vFogKeep;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTexture, vUv);
    c.rgb = mix(uFogColor, c.rgb, vFogKeep);
    fragColor = c;
#else
    fragColor = vColor;
#endif
}
)";

std::string Standard(const char* body, bool textured) {
    // GLSL ES wants the version directive on the very first line, and the define has to come
    // before the #ifdef lines of the body, so this order is fixed.
    return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + body;
}

// The bend shifts x and y by the square of the depth beyond the bias and leaves z alone, so fog
// still uses the unbent depth. With a bias of 10 and a bend of -0.001, a point at depth 30 moves
// by -0.001 * 20 * 20 = -0.4. With fog from 20 to 60 the same point keeps (60 - 30) / 40 = 0.75 of
// its own colour.
std::string StandardVertex(bool textured) { return Standard(kStandardVertexBody, textured); }
std::string StandardFragment(bool textured) { return Standard(kStandardFragmentBody, textured); }

// Needs no vertex attributes: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which
// cover the whole screen. With z = w = 1 it lies on the far plane, so a depth test against a
// buffer cleared to 1 must let equal values pass.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;  // of the view without its position
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vDirection = (uInverseViewProjection * vec4(p, 1.0, 1.0)).xyz;
}
)";

// The direction +z gives u = 0.5, and a rotation of 90 degrees turns that into 0.25. Each cloud
// octave doubles both its coordinates and its period (32, 64, 128), so all three close up where u
// wraps from 1 to 0; changing one without the other shows a seam. More clouds lower the noise
// threshold: at uClouds = 1 the cover rises between 0.37 and 0.62.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform float uRotation;  // degrees about the up axis
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
uniform vec4 uTint;
uniform float uClouds;    // 0 none, 1 a sky full of them
uniform vec4 uCloudColor;
in vec3 vDirection;
out vec4 fragColor;

// Value noise that repeats every `period` cells across x, so the clouds close up all round.
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p, float period) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float x0 = mod(i.x, period), x1 = mod(i.x + 1.0, period);
    return mix(mix(Hash(vec2(x0, i.y)), Hash(vec2(x1, i.y)), f.x),
               mix(Hash(vec2(x0, i.y + 1.0)), Hash(vec2(x1, i.y + 1.0)), f.x), f.y);
}

void main() {
    vec3 d = normalize(vDirection);
    float u = fract(atan(d.x, d.z) / 6.2831853 + 0.5 - uRotation / 360.0);
    vec4 c;
    if (uHasTexture > 0.5) {
        float v = asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 + 0.5;
        c = texture(uTexture, vec2(u, v));
    } else if (d.y >= 0.0) {
        c = mix(uHorizonColor, uSkyColor, pow(d.y, 0.6));
        if (uClouds > 0.0) {
            // Flat banks above the horizon, squeezed towards it as a cloud layer seen from below.
            vec2 p = vec2(u * 32.0, d.y / (d.y + 0.25) * 10.0);
            float n = 0.55 * Noise(p, 32.0) + 0.3 * Noise(p * 2.0, 64.0) + 0.15 * Noise(p * 4.0, 128.0);
            float band = smoothstep(0.0, 0.08, d.y) * (1.0 - smoothstep(0.35, 0.8, d.y));
            float cover = smoothstep(0.62 - 0.25 * uClouds, 0.82 - 0.2 * uClouds, n) * band;
            c = mix(c, uCloudColor, cover * uCloudColor.a);
        }
    } else {
        c = mix(uHorizonColor, uGroundColor, pow(-d.y, 0.4));
    }
    fragColor = vec4(c.rgb * uTint.rgb, 1.0);
}
)";

// On a screen 800 wide, x = 400 becomes 0 in clip space. The slot travels as a float, so 0.5 is
// added before the cut to int, and it is flat because GLSL ES does not interpolate integers.
const char* const kInterfaceVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vSlot = int(aSlot + 0.5);
}
)";

// GLSL ES 3.00 cannot index samplers by a varying, hence the chain. Software GL runs every branch
// of it for every pixel, so each batch takes the shortest chain that holds its textures.
std::string InterfaceFragment(int slots) {
    // The count becomes a literal in the source, since an array size must be a constant; it has to
    // be at least 1.
    std::string s = R"(#version 300 es
precision mediump float;
uniform sampler2D uTextures[)" +
                    std::to_string(slots) + R"(];
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main() {
    vec4 t;
)";
    // Three slots give `if` for 0, `else if` for 1 and a bare `else` for 2.
    for (int i = 0; i + 1 < slots; ++i) {
        std::string n = std::to_string(i);
        s += "    " + std::string(i ? "else " : "") + "if (vSlot == " + n + ") t = texture(uTextures[" + n +
             "], vUv);\n";
    }
    // The last slot is not tested, so t is set whatever vSlot holds. A single slot has no `if`
    // before it and therefore cannot start with `else`.
    std::string last = std::to_string(slots - 1);
    s += slots > 1 ? "    else t = texture(uTextures[" + last + "], vUv);\n"
                   : "    t = texture(uTextures[0], vUv);\n";
    s += "    fragColor = vColor * t;\n}\n";
    return s;
}

}  // namespace tb::Shaders
