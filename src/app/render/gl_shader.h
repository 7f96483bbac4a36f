// gl_shader.h — compiles our GLSL for desktop GL 3.3 core or GL ES 3.0 from one source.
#pragma once

#include <string>

#include "gl_loader.h"

namespace tw::render {

// The shader bodies use only what both GLSL 3.30 core and GLSL ES 3.00 accept;
// only the first lines differ.
enum class ShaderDialect { Desktop330, Es300 };

const char* shaderHeader(ShaderDialect dialect);

// Compiles and links a program; on failure returns 0 and puts the driver's log in `error`.
GLuint buildProgram(ShaderDialect dialect, const char* vertexBody, const char* fragmentBody, std::string* error);

}  // namespace tw::render
