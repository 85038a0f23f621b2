#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "gl_shaders.h is private to its module: include platform/render/renderer.h instead"
#endif
// The GL backend's shaders, written once in GLSL ES 3.00; on a desktop GL 3.3 core context only
// the #version line differs.

namespace kestrel::gl_shaders {

// Lit meshes, instanced: sun with its shadow, point lights, ambient, texture, emission, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The sun's depth pass.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Particles and glyphs: instanced quads, alpha blended, fogged like the meshes.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// The 2D layer: triangles in screen pixels (y down), vertex colour times an optional texture,
// alpha blended.
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

}  // namespace kestrel::gl_shaders
