/*
 * Holds the GLSL for four vertex and fragment pairs: lit meshes, their shadow depth, world-space
 * quads and the 2D screen layer. The sources have no #version line, so one must be put in front
 * before compiling. Attribute locations and uniform names are the contract with the code that
 * feeds them, and the `out` names of a vertex shader must match the `in` names of its fragment
 * shader. The fog function is pasted into the lit and quad fragment shaders, which therefore share
 * its uniforms.
 */
#include "platform/render/gl_shaders.h"

namespace kestrel::gl_shaders {

// The mat4 iModel fills locations 4 to 7, so iColor starts at 8. The inverse transpose keeps
// normals perpendicular under uneven scaling, but needs an invertible model matrix.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Fog shared by both colour shaders: 1 keeps the surface, 0 is all fog.
#define KESTREL_FOG_GLSL                                                                  \
    "uniform int uFogMode;\n"                                                             \
    "uniform vec3 uFogColor;\n"                                                           \
    "uniform vec3 uFogParams;\n"                                                          \
    "uniform vec3 uCameraPosition;\n"                                                     \
    "vec3 applyFog(vec3 color, vec3 world) {\n"                                           \
    "    float d = length(world - uCameraPosition);\n"                                    \
    "    float keep = 1.0;\n"                                                             \
    "    if (uFogMode == 1) keep = clamp((uFogParams.y - d) / max(uFogParams.y - "        \
    "uFogParams.x, 1e-4), 0.0, 1.0);\n"                                                   \
    "    else if (uFogMode == 2) keep = exp(-uFogParams.z * d);\n"                        \
    "    else if (uFogMode == 3) keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));\n" \
    "    return mix(uFogColor, color, keep);\n"                                           \
    "}\n"

// Points outside the shadow map count as sunlit. Inside, nine depth comparisons are averaged to
// soften the edge, and the 0.0015 offset keeps a surface from shadowing itself: with 6 of 9 lit
// and strength 0.5, about 0.83 of the sun remains. A point light's w is its range and must not be
// zero; at distance 5 of 10, fade is 0.5 and squares to 0.25. Emission is added after lighting, so
// it shows in the dark, yet fog still covers it.
const char* const kLitFragment = KESTREL_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
out vec4 fragColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uHasShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

float sunVisible() {
    if (uHasShadow == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
    return mix(1.0, lit / 9.0, uShadowStrength);
}

void main() {
    vec4 base = vColor;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0) * sunVisible();
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
    }
    fragColor = vec4(applyFog(base.rgb * light + vEmission, vWorld), base.a);
}
)";

// Uses the same locations and matrix order as the lit vertex shader; if they drifted apart, the
// stored depths would no longer match the lookups.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uShadowMatrix;
void main() {
    gl_Position = uShadowMatrix * iModel * vec4(aPosition, 1.0);
}
)";

// Empty because the depth is written without any colour output.
const char* const kShadowFragment = R"(
void main() {
}
)";

// With corners at -0.5 and 0.5, adding 0.5 gives the mix weight: the upper edge takes iUv.y and
// the lower one iUv.w. A negative iUv.x marks a round, untextured quad.
const char* const kQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec3 iRight;
layout(location = 3) in vec3 iUp;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iUv;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out float vRound;
void main() {
    vec3 world = iCenter + iRight * aCorner.x + iUp * aCorner.y;
    vCorner = aCorner;
    vUv = vec2(mix(iUv.x, iUv.z, aCorner.x + 0.5), mix(iUv.w, iUv.y, aCorner.y + 0.5));
    vColor = iColor;
    vWorld = world;
    vRound = iUv.x < 0.0 ? 1.0 : 0.0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A round quad is solid to radius 0.3 and gone at 0.5, with alpha 0.5 at 0.4. Otherwise only the
// font's alpha is used. Nearly clear pixels are discarded, so they write no depth either.
const char* const kQuadFragment = KESTREL_FOG_GLSL R"(
in vec2 vCorner;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in float vRound;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float alpha = vRound > 0.5 ? 1.0 - smoothstep(0.3, 0.5, length(vCorner))
                               : texture(uFont, vUv).a;
    alpha *= vColor.a;
    if (alpha < 0.01) discard;
    fragColor = vec4(applyFog(vColor.rgb, vWorld), alpha);
}
)";

// On an 800 by 600 screen, pixel (200, 150) becomes (-0.5, -0.5), and negating y gives (-0.5,
// 0.5), since clip space points up.
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 clip = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
}
)";

// The texture scales alpha as well as colour.
const char* const kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
out vec4 fragColor;
void main() {
    fragColor = uHasTexture == 1 ? vColor * texture(uTexture, vUv) : vColor;
}
)";

}  // namespace kestrel::gl_shaders
