/*
 * Draws Dear ImGui's draw data with one shader program, one vertex array, one vertex and one index
 * buffer, and a font atlas texture. init has to succeed first, with a GL context and an ImGui
 * context current; until then program_ is zero and render returns at once. Each render call sets
 * its blend, scissor and projection state, then for every draw list refills the two buffers and
 * issues one draw per visible command. shutdown puts the handles back to zero, and init begins
 * with it, so init can be called again.
 */
#include "imgui_gl_renderer.h"

#include <cstddef>

namespace tw::render {
namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

}  // namespace

ImGuiGlRenderer::~ImGuiGlRenderer() { shutdown(); }

bool ImGuiGlRenderer::init(ShaderDialect dialect, std::string* error) {
    shutdown();
    // On failure every handle is still zero from the shutdown above, so render stays a no-op and
    // `error` holds the log.
    program_ = buildProgram(dialect, kVertex, kFragment, error);
    if (!program_) return false;
    projectionLocation_ = gl::GetUniformLocation(program_, "uProjection");
    textureLocation_ = gl::GetUniformLocation(program_, "uTexture");

    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and the attribute pointers, and each
    // pointer captures the array buffer bound at that moment. So vao_ is bound first and vbo_
    // before the pointer calls.
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::EnableVertexAttribArray(0);
    gl::EnableVertexAttribArray(1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colour is four packed bytes; GL_TRUE scales them, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    gl::BindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This builds the atlas if it isn't built yet, so fonts must be added before init. The pixels
    // stay owned by ImGui.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    gl::GenTextures(1, &fontTexture_);
    gl::BindTexture(GL_TEXTURE_2D, fontTexture_);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL texture name itself serves as ImGui's texture id, and render casts it back the same
    // way. Other textures shown through ImGui must be passed as GL names too.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // Without a vertex offset in the draw call (ES 3.0 has none), ImGui keeps every
    // command's vertices within 16-bit index reach by itself.
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void ImGuiGlRenderer::shutdown() {
    // The destructor also runs for an object that never had GL; with the entry point null there is
    // nothing to call.
    if (!gl::DeleteProgram) return;
    if (program_) gl::DeleteProgram(program_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
    if (fontTexture_) gl::DeleteTextures(1, &fontTexture_);
    // Zeroed handles make a second call, such as the destructor's after an explicit shutdown,
    // delete nothing.
    program_ = vao_ = vbo_ = ibo_ = fontTexture_ = 0;
}

void ImGuiGlRenderer::render(const ImDrawData* data, int framebufferWidth, int framebufferHeight) {
    if (!program_ || !data || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    const ImVec2 pos = data->DisplayPos;
    const ImVec2 size = data->DisplaySize;
    if (size.x <= 0 || size.y <= 0) return;
    // Framebuffer pixels per ImGui unit: 1600 pixels over a display 800 wide gives 2. Only the
    // clip rectangles need it, since vertices go through the projection.
    const ImVec2 scale{static_cast<float>(framebufferWidth) / size.x, static_cast<float>(framebufferHeight) / size.y};

    gl::Viewport(0, 0, framebufferWidth, framebufferHeight);
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of one, so an opaque target stays opaque: 0.5 drawn over 1.0
    // gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_SCISSOR_TEST);

    // Pixel coordinates, y down, to clip space.
    const float l = pos.x, r = pos.x + size.x, t = pos.y, b = pos.y + size.y;
    // Stored column by column, hence GL_FALSE in the upload. For an 800x600 display at the origin,
    // x 0 and 800 map to -1 and 1, and y 0 and 600 map to 1 and -1.
    const float projection[16] = {
        2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1.0f,
    };
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    gl::Uniform1i(textureLocation_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                       list->VtxBuffer.Data, GL_STREAM_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                       list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset value is a marker, not a function, so it has to be compared and never
                // called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - pos.x) * scale.x, y0 = (cmd.ClipRect.y - pos.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - pos.x) * scale.x, y1 = (cmd.ClipRect.w - pos.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom edge. With a framebuffer 600 high, a
            // clip from y 100 to 250 starts at 600 - 250 = 350 and is 150 tall.
            gl::Scissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
                        static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices, while GL wants a byte offset into the bound index buffer:
            // index 6 with 2-byte indices is byte 12.
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                             sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace tw::render
