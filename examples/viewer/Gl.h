// OpenGL 3.3 core declarations. The entry points are linked directly from the
// system's GL library (which exports every core function on this platform),
// so no loader is needed.
#ifndef ZTNAV_VIEWER_GL_H
#define ZTNAV_VIEWER_GL_H

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#endif
