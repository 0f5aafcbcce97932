#pragma once
// The OpenGL the renderer is written against: desktop OpenGL 3.3 core through epoxy, or in the
// browser WebGL 2 (OpenGL ES 3.0). The few things ES 3.0 lacks have their fallbacks where they
// are used, behind kGlEs.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// (after gl3.h, whose types it uses)
#include <GLES2/gl2ext.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace dravio::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGlEs = true;
#else
inline constexpr bool kGlEs = false;
#endif

// Shaders set their points' size (always so in ES).
inline void setProgramPointSize(bool on) {
#ifndef __EMSCRIPTEN__
    if (on)
        glEnable(GL_PROGRAM_POINT_SIZE);
    else
        glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

// Whether the driver has an extension ("GL_EXT_texture_filter_anisotropic").
inline bool hasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    // The page's WebGL extensions are switched on with the context; their names come with "GL_".
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace dravio::gl
