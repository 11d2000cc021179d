#pragma once
// The web build's OpenGL: WebGL 2 through emscripten's GL ES 3.0 header. It takes the place
// of the desktop's function loader header so the renderer's files read the same on both;
// only the GL ES 3.0 subset they keep to is declared here.
#include <GLES3/gl3.h>
