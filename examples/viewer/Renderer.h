// Draws a scene with OpenGL 3.3 core from a navigator's camera, in the
// viewpoint's render style and lighting, and answers scene distances from a
// linear depth image for the navigator's distance callback. Everything is
// drawn relative to the eye (the translation from the scene's origin to the
// eye subtracted in double precision), so that a model far from the world's
// origin is drawn as steadily as one at it.
#ifndef ZTNAV_VIEWER_RENDERER_H
#define ZTNAV_VIEWER_RENDERER_H

#include <string>
#include <vector>

#include "Frame.h"
#include "Gl.h"
#include "Scene.h"
#include "ztlinear/ZtLBox2f.h"
#include "ztnav/ZtNvCamera.h"

namespace viewer {

// The clear colour behind the scene (RGB, 0..1).
extern const float kBackground[3];

class Renderer
{
public:
    Renderer();
    ~Renderer();

    // Compiles the shaders. Needs a current GL 3.3 core context. On failure
    // returns false with a one-line reason.
    bool Init(std::string* error);
    // Frees the GL objects; the context must still be current.
    void Shutdown();

    // Uploads the scene's vertices, triangles and lines; the scene's arrays
    // may be released after.
    void SetScene(const Scene& scene);

    // Draws `frame` into the bound framebuffer over a width x height viewport.
    void Draw(const Frame& frame, int width, int height);

    // Draws `frame` into an offscreen image of width x height and returns its
    // pixels as RGB rows from top to bottom; `overlay`, when given, draws over
    // the picture into the bound framebuffer first (the controls). Returns
    // false when the GL objects cannot be made.
    typedef void (*Overlay)(int width, int height, void* data);
    bool Capture(const Frame& frame, int width, int height, std::vector<unsigned char>* rgb,
                 Overlay overlay = nullptr, void* data = nullptr);

    // The scene's distance from the eye of `camera` (world units along the
    // view direction) seen in `region` (fractions of a width x height view):
    // the mean over the pixels that show the scene, or with `nearest` the
    // least. Returns false when no pixel of the region shows the scene. The
    // depth image is rendered once per camera and view size and reused while
    // they stay the same.
    bool Distance(const ZtNvCamera& camera, int width, int height, bool nearest,
                  const ZtLBox2f& region, double* distance);

    // Samples per pixel of the window and the screenshots (where the GL
    // offers as many).
    static constexpr int kSamples = 4;

private:
    struct Target
    {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    // A framebuffer of colorFormat with depth; samples 0: not multisampled.
    bool MakeTarget(Target* target, int width, int height, GLenum colorFormat, int samples);
    void FreeTarget(Target* target);
    int Samples() const;
    void DrawScene(const Frame& frame, int width, int height);
    void DrawAvatar(const Frame& frame, const float* view, const float* projection);
    void DrawBand(const Frame& frame);
    void DrawCentre(const Frame& frame, int width, int height);

    GLuint shadeProgram_ = 0;
    GLuint lineProgram_ = 0;
    GLuint depthProgram_ = 0;
    GLuint sceneVao_ = 0, sceneVbo_ = 0, triangleEbo_ = 0;
    GLuint lineVao_ = 0, lineEbo_ = 0;
    GLuint avatarVao_ = 0, avatarVbo_ = 0;
    GLuint bandVao_ = 0, bandVbo_ = 0;
    GLsizei triangleIndices_ = 0;
    GLsizei lineIndices_ = 0;
    ZtLPos3f origin_;  // the scene's origin, where its vertices are relative to
    GLsizei avatarVertices_ = 0;
    ZtNvViewer avatarBuiltFor_;
    bool avatarBuilt_ = false;

    Target capture_;  // multisampled
    Target resolve_;  // the capture resolved, to read
    Target depth_;
    // The depth image of the last Distance call and what it was made for.
    std::vector<float> depthImage_;
    ZtNvCamera depthCamera_;
    bool depthValid_ = false;
    unsigned int sceneVersion_ = 0;
    unsigned int depthSceneVersion_ = 0;
};

}  // namespace viewer

#endif
