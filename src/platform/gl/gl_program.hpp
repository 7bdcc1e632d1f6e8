#pragma once
#include <epoxy/gl.h>

#include <string>
#include <variant>

namespace platform::gl {

// Builds a GLSL ES 3.00 program from a vertex and a fragment shader. Either the linked program
// (the caller owns it and deletes it) or a sentence naming `what` ("2D", "3D scene"), the stage
// that failed and the driver's compile or link log. The shaders are deleted either way.
std::variant<GLuint, std::string> buildProgram(const char* vertexSource, const char* fragmentSource,
                                               const std::string& what);

}
