/*
 * Compiles two shaders and links them into one program, reporting failure as text instead of a GL
 * name. Each step runs only if the one before succeeded, and a failing step releases what was
 * already made. A GL context must be current on the calling thread.
 */
#include "platform/gl/gl_program.hpp"

#include <algorithm>

namespace platform::gl {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminator in the length and reports 0 when there is no log; one byte at least
    // keeps the buffer valid. Returning through c_str() drops the terminator.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.c_str();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.c_str();
}

std::variant<GLuint, std::string> compile(GLenum type, const char* source, const std::string& what) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The log belongs to the shader, so it is read before the delete.
    std::string log = shaderLog(shader);
    glDeleteShader(shader);
    return what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
           " shader (GLSL ES 3.00) failed to compile: " + log;
}

}

std::variant<GLuint, std::string> buildProgram(const char* vertexSource, const char* fragmentSource,
                                               const std::string& what) {
    auto vs = compile(GL_VERTEX_SHADER, vertexSource, what);
    if (auto* error = std::get_if<std::string>(&vs)) return *error;
    auto fs = compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    if (auto* error = std::get_if<std::string>(&fs)) {
        glDeleteShader(std::get<GLuint>(vs));
        return *error;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, std::get<GLuint>(vs));
    glAttachShader(program, std::get<GLuint>(fs));
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it when the
    // program goes.
    glDeleteShader(std::get<GLuint>(vs));
    glDeleteShader(std::get<GLuint>(fs));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    std::string log = programLog(program);
    glDeleteProgram(program);
    return what + " shader program (GLSL ES 3.00) failed to link: " + log;
}

}
