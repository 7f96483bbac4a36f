/*
 * Defines the OpenGL function pointers, null at first, and fills them through SDL by expanding the
 * header's one list twice.
 */
#include "gl_loader.h"

#include <SDL.h>

namespace tw::gl {

#define TW_GL_DEFINE(type, name) type name = nullptr;
TW_GL_FUNCTIONS(TW_GL_DEFINE)
#undef TW_GL_DEFINE

bool load(std::string* error) {
// The name is built from the entry: ActiveTexture is looked up as "glActiveTexture". The first
// failure returns at once, leaving later entries untouched.
#define TW_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (name == nullptr) {                                            \
        if (error) *error = "missing OpenGL function gl" #name;       \
        return false;                                                 \
    }
    TW_GL_FUNCTIONS(TW_GL_LOAD)
#undef TW_GL_LOAD
    return true;
}

}  // namespace tw::gl
