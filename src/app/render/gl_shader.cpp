/*
 * Compiles a vertex and a fragment body under the dialect's header and links them into one
 * program; any failed step deletes what was made, puts the driver's log in `error` if given, and
 * returns 0.
 */
#include "gl_shader.h"

namespace tw::render {
namespace {

GLuint compile(GLenum stage, const char* header, const char* body, std::string* error) {
    GLuint shader = gl::CreateShader(stage);
    const char* parts[] = {header, body};
    // The header goes first because #version must precede all other code; null lengths mean both
    // strings end in NUL.
    gl::ShaderSource(shader, 2, parts, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL. With length 0 the string still holds one NUL, so
    // the message just ends after "shader: ".
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

// GLSL ES gives fragment floats and these two sampler types no default precision, so leaving them
// out would break bodies that use them unqualified.
const char* shaderHeader(ShaderDialect dialect) {
    return dialect == ShaderDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision "
                                             "highp sampler2DArray;\nprecision highp sampler2DShadow;\n"
                                           : "#version 330 core\n";
}

GLuint buildProgram(ShaderDialect dialect, const char* vertexBody, const char* fragmentBody, std::string* error) {
    const char* header = shaderHeader(dialect);
    GLuint vs = compile(GL_VERTEX_SHADER, header, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header, fragmentBody, error);
    if (!fs) {
        // Not attached to a program yet, so this frees it at once.
        gl::DeleteShader(vs);
        return 0;
    }
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    gl::DeleteShader(vs);  // flagged; freed with the program
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.c_str();
    gl::DeleteProgram(program);
    return 0;
}

}  // namespace tw::render
