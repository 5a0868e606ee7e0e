#pragma once
// The one place that includes OpenGL. The desktop build links the 3.3 core entry points
// directly; a phone build defines HOLDRUN_GLES and gets the same names from OpenGL ES 3.0.
#if defined(HOLDRUN_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
