#pragma once

// The GL entry points: libepoxy over OpenGL 3.3 core on the desktop, WebGL2 (OpenGL ES 3.0)
// in the browser. Include before any SDL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::desktop {

// The first lines of every shader, the one place where GLSL 3.30 core and GLSL ES 3.00 differ;
// the sources themselves are written in their common subset.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\n"
                                           "precision highp int;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

} // namespace platform::desktop
