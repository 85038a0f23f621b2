/*
 * Turns a pair of GLSL sources into a linked program in three stages: vertex compile, fragment
 * compile, link. The first failure ends the build, frees what was made and leaves its log in
 * `error`. A GL context must be current throughout.
 */
#include "platform/render/gl_program.h"

#include <array>

namespace kestrel {
namespace {

GLuint compile(GLenum kind, bool es, const char* source, std::string& error) {
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp "
                              "int;\nprecision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    // GL joins the strings in order, so the header comes first: #version must precede the code,
    // and a source must not carry its own.
    const char* parts[] = {header, source};
    GLuint made = glCreateShader(kind);
    glShaderSource(made, 2, parts, nullptr);
    glCompileShader(made);
    GLint ok = 0;
    glGetShaderiv(made, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> info{};
        glGetShaderInfoLog(made, GLsizei(info.size()), nullptr, info.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + info.data();
        glDeleteShader(made);
        return 0;
    }
    return made;
}

}  // namespace

bool contextIsEs() {
    const GLubyte* version = glGetString(GL_VERSION);
    // rfind from position 0 can match only at the start, making this a prefix test.
    return version &&
           std::string(reinterpret_cast<const char*>(version)).rfind("OpenGL ES", 0) == 0;
}

GLuint buildGlProgram(bool es, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, es, vertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, es, fragment, error) : 0;
    if (!fs) {
        // When the vertex stage failed, vs is 0, which glDeleteShader ignores.
        glDeleteShader(vs);
        return 0;
    }
    GLuint made = glCreateProgram();
    glAttachShader(made, vs);
    glAttachShader(made, fs);
    glLinkProgram(made);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(made, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> info{};
        glGetProgramInfoLog(made, GLsizei(info.size()), nullptr, info.data());
        error = std::string("shaders do not link: ") + info.data();
        glDeleteProgram(made);
        return 0;
    }
    return made;
}

}  // namespace kestrel
