#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_RENDER
#error "gl_program.h is private to its module: include platform/render/renderer.h instead"
#endif
// Compiling and linking the shaders for the current context: GLSL ES 3.00 sources get the
// #version line of the context (ES 3.00, or 330 core on desktop GL).

#include <GL/glcorearb.h>

#include <string>

namespace kestrel {

// True when the current context is OpenGL ES; false for desktop GL (or no context).
bool contextIsEs();
// The linked program; 0, with `error` naming the stage and the compiler's words, on failure.
GLuint buildGlProgram(bool es, const char* vertex, const char* fragment, std::string& error);

}  // namespace kestrel
