/*
 * Draws the scene, the avatar and the screen markers with OpenGL, and reads pictures and distances
 * back from offscreen targets. Init builds the programs, vertex arrays and buffers that the rest
 * relies on, SetScene uploads one scene into them, and Draw renders a Frame into whichever
 * framebuffer is bound. Capture sends the same Draw to a multisampled target; Distance renders the
 * triangles alone and keeps the resulting image until the camera, size or scene changes. The GL
 * context must be current in these calls, and Shutdown has to run before it goes away.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace viewer {

// Used both to clear the picture and to paint the faces of the hidden-line style; the two must
// stay equal or the hiding faces would become visible.
const float kBackground[3] = {0.20f, 0.22f, 0.26f};

namespace {

// The attribute locations 0, 1 and 2 are the ones SetupVertexArray fills. Normals go through the
// upper 3 x 3 part of uModel without an inverse transpose, which holds only while uModel is a
// rotation and a translation, without scaling.
const char* kShadeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uProjection * uView * world;
}
)";
// Every position reaching the shaders is relative to the eye: uModel carries
// the vertices from their scene's (or the avatar's) origin to the eye's, a
// translation worked out in double precision on the CPU, and uView is the
// camera's rotation alone. A float pipeline given the world's coordinates
// (10^6 and more for geo-referenced models) would round the picture to
// steps of a tenth of a unit and more; relative to the eye the rounding is
// relative to the distance in view.

// Lighting 0: the colours as they are. 1: a headlight, a light at the eye
// shining along the view. 2: two fixed lights in the world (a key light from
// above and a weaker fill from the other side) plus a little headlight.
// Faces are lit from whichever side the eye sees.
const char* kShadeFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform int uLighting;
uniform int uFlat;
uniform int uOrtho;
uniform vec3 uViewDir;
out vec4 fragColor;
void main() {
    vec3 n = uFlat == 1 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
    vec3 toEye = uOrtho == 1 ? -uViewDir : normalize(-vWorld);
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 c = vColor;
    if (uLighting == 1) {
        float d = max(dot(n, toEye), 0.0);
        float s = pow(d, 40.0) * 0.2;
        c = vColor * (0.18 + 0.82 * d) + vec3(s);
    } else if (uLighting == 2) {
        vec3 key = normalize(vec3(0.45, 0.8, 0.35));
        vec3 fill = normalize(vec3(-0.6, 0.35, -0.5));
        float dk = max(dot(n, key), 0.0);
        float df = max(dot(n, fill), 0.0);
        float dh = max(dot(n, toEye), 0.0);
        float s = pow(max(dot(n, normalize(key + toEye)), 0.0), 32.0) * 0.25;
        c = vColor * (0.22 + 0.6 * dk + 0.25 * df + 0.15 * dh) + vec3(s);
    }
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Shared by the scene's lines, the hiding faces, the rubber band and the centre marker. The last
// two pass identity matrices for view and projection, so their vertices are already normalised
// device coordinates.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
void main() {
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
)";

// One colour for the whole draw call; the colours stored in the vertices are ignored.
const char* kLineFragment = R"(#version 330 core
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor, 1.0);
}
)";

// Writes the distance from the eye along the view direction of the nearest
// surface, in world units.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uProjection * uView * world;
}
)";

// Measures along the view direction, not along the ray to the pixel: a point 3 to the side and 4
// ahead gives 4, not 5. The output goes to a float colour buffer, so the value is stored in world
// units, without the uneven resolution of a depth buffer.
const char* kDepthFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec3 uViewDir;
out float distance;
void main() {
    distance = dot(vWorld, uViewDir);
}
)";

// Returns 0 on failure with the driver's log in *error; the shader object is then already deleted.
// On success the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string* error)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and read one byte short, so the text ends properly even if the driver writes
        // nothing.
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        *error = std::string("shader compilation failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and links them. Each failure path deletes what was created before it, so a
// result of 0 leaves nothing for the caller to release.
GLuint Link(const char* vertex, const char* fragment, std::string* error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion and goes away with the program,
    // so both can be given up here whether the link succeeded or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        *error = std::string("shader linking failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Column-major 4 x 4 matrices as GL takes them.
struct Mat4
{
    float m[16];
};

Mat4 Identity()
{
    Mat4 r;
    std::memset(r.m, 0, sizeof(r.m));
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// The camera's rotation: world directions to eye directions, its rows the
// camera's right, up and back directions. No translation: positions come
// relative to the eye.
Mat4 ViewMatrix(const ZtNvCamera& camera)
{
    ZtLVec3f r = camera.RightVector();
    ZtLVec3f u = camera.UpVector();
    ZtLVec3f b = -camera.ViewDir();
    // Normalised so that the matrix is a pure rotation; a longer axis would scale the picture.
    r.Normalize();
    u.Normalize();
    b.Normalize();
    Mat4 v = Identity();
    const ZtLVec3f* rows[3] = {&r, &u, &b};
    for (int i = 0; i < 3; ++i) {
        // With columns stored one after another, row i lies at i, 4 + i and 8 + i. The last column
        // keeps the identity's zeros, so the matrix does not translate.
        v.m[0 + i] = static_cast<float>(rows[i]->x);
        v.m[4 + i] = static_cast<float>(rows[i]->y);
        v.m[8 + i] = static_cast<float>(rows[i]->z);
    }
    return v;
}

// A translation by `origin - eye`, subtracted in double precision: carries
// positions relative to `origin` to positions relative to the eye.
Mat4 FromOriginToEye(const ZtLPos3f& origin, const ZtLPos3f& eye)
{
    Mat4 m = Identity();
    // Subtracting before the conversion keeps small offsets. With origin 1000000.01 and eye
    // 1000000 the result is 0.01, whereas floats near a million step by 0.0625 and would give 0.
    m.m[12] = static_cast<float>(origin.x - eye.x);
    m.m[13] = static_cast<float>(origin.y - eye.y);
    m.m[14] = static_cast<float>(origin.z - eye.z);
    return m;
}

// The camera's projection: in perspective the height field is the full
// vertical view angle, in orthographic the full view height.
Mat4 ProjectionMatrix(const ZtNvCamera& camera)
{
    // Near and far must differ, since both branches divide by their difference.
    const double n = camera.GetNear();
    const double f = camera.GetFar();
    // An aspect ratio of zero or less, as a camera without a window may have, is replaced by 1 to
    // keep the divisions below finite.
    const double aspect = camera.GetAspectRatio() > 0.0 ? camera.GetAspectRatio() : 1.0;
    Mat4 p;
    std::memset(p.m, 0, sizeof(p.m));
    if (camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        // The scale factors need half extents. A height field of 10 with aspect 2 gives h = 5 and
        // w = 10, so y is scaled by 0.2 and x by 0.1, and the edges of the view land on -1 and 1.
        const double h = 0.5 * camera.GetHeightField();
        const double w = aspect * h;
        p.m[0] = static_cast<float>(1.0 / w);
        p.m[5] = static_cast<float>(1.0 / h);
        p.m[10] = static_cast<float>(-2.0 / (f - n));
        p.m[14] = static_cast<float>(-(f + n) / (f - n));
        p.m[15] = 1.0f;
    } else {
        // The height field is an angle in radians here. At 90 degrees t is 1; with near 1 and far
        // 3, m[10] is -2 and m[14] is -3, so an eye depth of -1 gives -1 / 1 = -1 and a depth of
        // -3 gives 3 / 3 = 1.
        const double t = 1.0 / std::tan(0.5 * camera.GetHeightField());
        p.m[0] = static_cast<float>(t / aspect);
        p.m[5] = static_cast<float>(t);
        p.m[10] = static_cast<float>((f + n) / (n - f));
        // Puts the negated eye z into w, which makes the division by w shrink things with
        // distance.
        p.m[11] = -1.0f;
        p.m[14] = static_cast<float>(2.0 * f * n / (n - f));
    }
    return p;
}

// The avatar's frame (columns right, up and back of the eye camera, at its
// position) relative to the render camera's eye.
Mat4 EyeFrame(const ZtNvCamera& camera, const ZtLPos3f& renderEye)
{
    ZtLVec3f r = camera.RightVector();
    ZtLVec3f u = camera.UpVector();
    ZtLVec3f b = -camera.ViewDir();
    r.Normalize();
    u.Normalize();
    b.Normalize();
    // Starts with the translation, then the loop overwrites only the three rotation columns. This
    // is the opposite layout to ViewMatrix: the axes go into columns because the matrix leads out
    // of the avatar's frame, not into the camera's.
    Mat4 m = FromOriginToEye(camera.GetPosition(), renderEye);
    const ZtLVec3f* cols[3] = {&r, &u, &b};
    for (int i = 0; i < 3; ++i) {
        m.m[4 * i + 0] = static_cast<float>(cols[i]->x);
        m.m[4 * i + 1] = static_cast<float>(cols[i]->y);
        m.m[4 * i + 2] = static_cast<float>(cols[i]->z);
    }
    return m;
}

// The program must be the one in use, because glUniform calls act on the current program. A name
// that the linker dropped gives location -1, which GL ignores, so setting an unused uniform does
// no harm.
void SetMat(GLuint program, const char* name, const Mat4& m)
{
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}

void SetVec(GLuint program, const char* name, const ZtLVec3f& v)
{
    glUniform3f(glGetUniformLocation(program, name), static_cast<float>(v.x),
                static_cast<float>(v.y), static_cast<float>(v.z));
}

// The vertex layout: position, packed normal, colour. With an element
// buffer the array draws indexed.
void SetupVertexArray(GLuint vao, GLuint vbo, GLuint ebo)
{
    // The array must be bound first: it records the attribute pointers together with the buffer
    // bound at each call. Later glBufferData calls keep the buffer names, so this setup is needed
    // only once, even while the buffers are still empty.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    // The packed format requires a size of 4, although the shader takes three components.
    // Normalising maps the signed 10-bit fields to -1 to 1, and the colour bytes below to 0 to 1.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The element buffer binding belongs to the vertex array, so it has to happen before the array
    // is unbound.
    if (ebo) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBindVertexArray(0);
}

// The avatar in its eye frame: a body box from the feet to the shoulders, a
// head round the eye and a nose pointing along the view (-Z).
std::vector<Vertex> BuildAvatar(const ZtNvViewer& viewer)
{
    // Missing or zero sizes fall back to a radius of 0.3 and a height of 1.8. The eye is the
    // origin: with an eye offset of 0.1 and the default height the feet are at 0.1 - 1.8 = -1.7.
    const double r = viewer.GetRadius() > 0.0 ? viewer.GetRadius() : 0.3;
    const double top = viewer.GetEyeHeightOffset();
    const double feet = top - (viewer.GetActualHeight() > 0.0 ? viewer.GetActualHeight() : 1.8);
    // The head is 0.7 of the radius, here 0.21, but no more than half the height, so that a very
    // low viewer does not get a head reaching below its feet.
    const double head = std::min(r * 0.7, 0.5 * (top - feet));
    const float body[3] = {0.95f, 0.75f, 0.15f};
    const float face[3] = {0.95f, 0.85f, 0.70f};
    std::vector<Vertex> triangles;
    // Two triangles, a b c and a c d, sharing one flat normal. The normal comes from the corner
    // order, so corners are listed anticlockwise as seen from outside to make it point outwards.
    auto quad = [&](ZtLPos3f a, ZtLPos3f b, ZtLPos3f c, ZtLPos3f d, const float* col) {
        const ZtLVec3f n = (b - a).Cross(d - a);
        const ZtLPos3f pts[6] = {a, b, c, a, c, d};
        for (const ZtLPos3f& p : pts)
            triangles.push_back(MakeVertex(p, n, {col[0], col[1], col[2]}));
    };
    auto box = [&](double x0, double y0, double z0, double x1, double y1, double z1,
                   const float* col) {
        // Corners 0 to 3 go round the face at z0 and 4 to 7 round the one at z1 in the same order.
        // The six quads below are front, back, right, left, top and bottom, with +Z as the front.
        const ZtLPos3f p[8] = {ZtLPos3f(x0, y0, z0), ZtLPos3f(x1, y0, z0), ZtLPos3f(x1, y1, z0),
                               ZtLPos3f(x0, y1, z0), ZtLPos3f(x0, y0, z1), ZtLPos3f(x1, y0, z1),
                               ZtLPos3f(x1, y1, z1), ZtLPos3f(x0, y1, z1)};
        quad(p[4], p[5], p[6], p[7], col);
        quad(p[1], p[0], p[3], p[2], col);
        quad(p[5], p[1], p[2], p[6], col);
        quad(p[0], p[4], p[7], p[3], col);
        quad(p[3], p[7], p[6], p[2], col);
        quad(p[0], p[1], p[5], p[4], col);
    };
    // The body ends at -head, where the head's box begins, and the nose runs from the head's front
    // face to twice that distance. Three boxes of 36 vertices make 108 in all.
    box(-r, feet, -0.6 * r, r, -head, 0.6 * r, body);
    box(-head, -head, -head, head, head, head, face);
    box(-0.25 * head, -0.25 * head, -2.0 * head, 0.25 * head, 0.25 * head, -head, body);
    return triangles;
}

}  // namespace

Renderer::Renderer() {}

// Deletes no GL objects itself, since the context may be gone by then; that is left to Shutdown.
Renderer::~Renderer() {}

// Needs a current context that accepts GLSL 3.30. It stops at the first program that fails and
// returns false with the reason in *error; no vertex arrays or buffers exist in that case.
bool Renderer::Init(std::string* error)
{
    shadeProgram_ = Link(kShadeVertex, kShadeFragment, error);
    if (!shadeProgram_) return false;
    lineProgram_ = Link(kLineVertex, kLineFragment, error);
    if (!lineProgram_) return false;
    depthProgram_ = Link(kDepthVertex, kDepthFragment, error);
    if (!depthProgram_) return false;

    GLuint vaos[4], buffers[5];
    glGenVertexArrays(4, vaos);
    glGenBuffers(5, buffers);
    sceneVao_ = vaos[0];
    lineVao_ = vaos[1];
    avatarVao_ = vaos[2];
    bandVao_ = vaos[3];
    sceneVbo_ = buffers[0];
    triangleEbo_ = buffers[1];
    lineEbo_ = buffers[2];
    avatarVbo_ = buffers[3];
    bandVbo_ = buffers[4];
    // The triangles and the lines index the same vertices.
    SetupVertexArray(sceneVao_, sceneVbo_, triangleEbo_);
    SetupVertexArray(lineVao_, sceneVbo_, lineEbo_);
    SetupVertexArray(avatarVao_, avatarVbo_, 0);
    SetupVertexArray(bandVao_, bandVbo_, 0);
    return true;
}

// The context must still be current. Names that are 0 are ignored by the GL delete calls.
void Renderer::Shutdown()
{
    FreeTarget(&capture_);
    FreeTarget(&resolve_);
    FreeTarget(&depth_);
    const GLuint vaos[4] = {sceneVao_, lineVao_, avatarVao_, bandVao_};
    const GLuint buffers[5] = {sceneVbo_, triangleEbo_, lineEbo_, avatarVbo_, bandVbo_};
    glDeleteVertexArrays(4, vaos);
    glDeleteBuffers(5, buffers);
    glDeleteProgram(shadeProgram_);
    glDeleteProgram(lineProgram_);
    glDeleteProgram(depthProgram_);
    shadeProgram_ = lineProgram_ = depthProgram_ = 0;
}

// Replaces the previous scene. glBufferData copies the arrays, so this class keeps nothing that
// points into the Scene, only the counts and the origin.
void Renderer::SetScene(const Scene& scene)
{
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.vertices.size() * sizeof(Vertex)),
                 scene.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Element buffers are state of the bound vertex array.
    glBindVertexArray(sceneVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(scene.triangles.size() * sizeof(uint32_t)),
                 scene.triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(lineVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(scene.lines.size() * sizeof(uint32_t)), scene.lines.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    triangleIndices_ = static_cast<GLsizei>(scene.triangles.size());
    lineIndices_ = static_cast<GLsizei>(scene.lines.size());
    origin_ = scene.origin;
    // The new version and the cleared flag both force Distance to render again; without them it
    // would answer from the previous scene even though the camera had not moved.
    ++sceneVersion_;
    depthValid_ = false;
}

// Binds no framebuffer itself, which is what lets Capture reuse it. The scene comes first because
// the band and the centre marker are painted over it without a depth test.
void Renderer::Draw(const Frame& frame, int width, int height)
{
    glViewport(0, 0, width, height);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(frame, width, height);
    if (frame.drawBand) DrawBand(frame);
    if (frame.drawCentre) DrawCentre(frame, width, height);
}

void Renderer::DrawScene(const Frame& frame, int, int)
{
    // View and projection are shared by the scene and the avatar, while the model matrix is the
    // scene's alone, as the avatar has its own origin.
    const Mat4 view = ViewMatrix(frame.camera);
    const Mat4 projection = ProjectionMatrix(frame.camera);
    const Mat4 model = FromOriginToEye(origin_, frame.camera.GetPosition());
    const bool ortho = frame.camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    ZtLVec3f viewDir = frame.camera.ViewDir();
    viewDir.Normalize();

    // Textured is drawn as shaded: the viewer reads no textures.
    const ZtNvViewPoint::RenderStyle style = frame.style;
    // The styles reduce to two switches. Wireframe draws lines only, hidden line and preview draw
    // faces and lines, and the remaining styles draw faces only.
    const bool fill = style != ZtNvViewPoint::RENDER_STYLE_WIREFRAME;
    const bool lines = style == ZtNvViewPoint::RENDER_STYLE_WIREFRAME ||
                       style == ZtNvViewPoint::RENDER_STYLE_HIDDENLINE ||
                       style == ZtNvViewPoint::RENDER_STYLE_PREVIEW;
    const bool hiddenLine = style == ZtNvViewPoint::RENDER_STYLE_HIDDENLINE;
    int lighting = 1;
    switch (frame.lighting) {
    case ZtNvViewPoint::LIGHTING_NONE: lighting = 0; break;
    case ZtNvViewPoint::LIGHTING_HEADLIGHT: lighting = 1; break;
    default: lighting = 2; break;  // full, and user (the scene has no lights of its own)
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a line pass where its depth equals that of the face below it.
    glDepthFunc(GL_LEQUAL);
    // Back faces are drawn too, because the shader turns normals towards the eye; with culling,
    // open surfaces would vanish when seen from behind.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    if (fill) {
        // Fill behind the lines so that they win the depth test.
        if (lines) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the faces slightly away from the eye, in proportion to their slope plus a
            // constant step. Without it, lines lying in the faces would appear broken.
            glPolygonOffset(1.0f, 1.0f);
        }
        if (hiddenLine) {
            // Hidden line: the faces only hide, in the background colour.
            glUseProgram(lineProgram_);
            SetMat(lineProgram_, "uModel", model);
            SetMat(lineProgram_, "uView", view);
            SetMat(lineProgram_, "uProjection", projection);
            glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), kBackground[0],
                        kBackground[1], kBackground[2]);
        } else {
            glUseProgram(shadeProgram_);
            SetMat(shadeProgram_, "uModel", model);
            SetMat(shadeProgram_, "uView", view);
            SetMat(shadeProgram_, "uProjection", projection);
            glUniform1i(glGetUniformLocation(shadeProgram_, "uLighting"), lighting);
            // Preview computes one normal per face from screen derivatives and ignores the stored,
            // possibly smoothed normals.
            glUniform1i(glGetUniformLocation(shadeProgram_, "uFlat"),
                        style == ZtNvViewPoint::RENDER_STYLE_PREVIEW ? 1 : 0);
            glUniform1i(glGetUniformLocation(shadeProgram_, "uOrtho"), ortho ? 1 : 0);
            SetVec(shadeProgram_, "uViewDir", viewDir);
        }
        glBindVertexArray(sceneVao_);
        glDrawElements(GL_TRIANGLES, triangleIndices_, GL_UNSIGNED_INT, nullptr);
        // Switched off even if it was never on, so that the offset cannot leak into the avatar or
        // a later pass.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (lines) {
        glUseProgram(lineProgram_);
        SetMat(lineProgram_, "uModel", model);
        SetMat(lineProgram_, "uView", view);
        SetMat(lineProgram_, "uProjection", projection);
        if (style == ZtNvViewPoint::RENDER_STYLE_PREVIEW) {
            glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), 0.12f, 0.12f, 0.14f);
        } else {
            glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), 0.92f, 0.92f, 0.86f);
        }
        // Wireframe shows every line; the other styles hide the ones behind
        // faces.
        if (!fill) glDisable(GL_DEPTH_TEST);
        glBindVertexArray(lineVao_);
        glDrawElements(GL_LINES, lineIndices_, GL_UNSIGNED_INT, nullptr);
        // Turned on again for the avatar, which must be sorted against itself and against filled
        // faces.
        glEnable(GL_DEPTH_TEST);
    }
    if (frame.drawAvatar) DrawAvatar(frame, view.m, projection.m);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Called from the end of DrawScene with that pass's matrices and depth state. It leaves its
// program and vertex array bound; DrawScene unbinds them.
void Renderer::DrawAvatar(const Frame& frame, const float* view, const float* projection)
{
    // The mesh depends only on the viewer's dimensions, so it is rebuilt when those change and not
    // when the avatar moves; movement is entirely in uModel.
    if (!avatarBuilt_ || avatarBuiltFor_ != frame.viewer) {
        const std::vector<Vertex> avatar = BuildAvatar(frame.viewer);
        glBindBuffer(GL_ARRAY_BUFFER, avatarVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(avatar.size() * sizeof(Vertex)),
                     avatar.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        avatarVertices_ = static_cast<GLsizei>(avatar.size());
        avatarBuiltFor_ = frame.viewer;
        avatarBuilt_ = true;
    }
    ZtLVec3f viewDir = frame.camera.ViewDir();
    viewDir.Normalize();
    glUseProgram(shadeProgram_);
    // Two cameras meet here: frame.eye places the avatar, and frame.camera is the one looking at
    // it.
    SetMat(shadeProgram_, "uModel", EyeFrame(frame.eye, frame.camera.GetPosition()));
    glUniformMatrix4fv(glGetUniformLocation(shadeProgram_, "uView"), 1, GL_FALSE, view);
    glUniformMatrix4fv(glGetUniformLocation(shadeProgram_, "uProjection"), 1, GL_FALSE, projection);
    // The avatar uses the fixed lights whatever the frame's lighting is. Uniforms stay with the
    // program between draws, so each one the scene pass may have set differently has to be set
    // again.
    glUniform1i(glGetUniformLocation(shadeProgram_, "uLighting"), 2);
    glUniform1i(glGetUniformLocation(shadeProgram_, "uFlat"), 0);
    glUniform1i(glGetUniformLocation(shadeProgram_, "uOrtho"),
                frame.camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO ? 1 : 0);
    SetVec(shadeProgram_, "uViewDir", viewDir);
    glBindVertexArray(avatarVao_);
    glDrawArrays(GL_TRIANGLES, 0, avatarVertices_);
}

void Renderer::DrawBand(const Frame& frame)
{
    // The rectangle in normalised device coordinates, drawn over everything.
    const float x0 = static_cast<float>(frame.band.GetMin().x * 2.0 - 1.0);
    const float y0 = static_cast<float>(frame.band.GetMin().y * 2.0 - 1.0);
    const float x1 = static_cast<float>(frame.band.GetMax().x * 2.0 - 1.0);
    const float y1 = static_cast<float>(frame.band.GetMax().y * 2.0 - 1.0);
    // The band comes in fractions of the picture from 0 to 1, and NDC runs from -1 to 1: a left
    // edge at 0.25 becomes -0.5.
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vertex band[8];
    // Clears z as well as the normal and colour, which the line program does not read.
    std::memset(band, 0, sizeof(band));
    // Edge i runs from corner i to the next one, and the modulo closes the outline from corner 3
    // back to 0. That makes four separate segments, or 8 vertices for GL_LINES.
    for (int i = 0; i < 4; ++i) {
        band[2 * i].position[0] = corners[i][0];
        band[2 * i].position[1] = corners[i][1];
        band[2 * i + 1].position[0] = corners[(i + 1) % 4][0];
        band[2 * i + 1].position[1] = corners[(i + 1) % 4][1];
    }
    glBindBuffer(GL_ARRAY_BUFFER, bandVbo_);
    // The band and the centre marker share this buffer, so each uploads its own vertices just
    // before drawing.
    glBufferData(GL_ARRAY_BUFFER, sizeof(band), band, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(lineProgram_);
    SetMat(lineProgram_, "uModel", Identity());
    SetMat(lineProgram_, "uView", Identity());
    SetMat(lineProgram_, "uProjection", Identity());
    glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), 1.0f, 0.85f, 0.2f);
    glBindVertexArray(bandVao_);
    glDrawArrays(GL_LINES, 0, 8);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::DrawCentre(const Frame& frame, int width, int height)
{
    // A ring of kRadius pixels with a cross through it at the orbit centre,
    // in normalised device coordinates, drawn over everything: twice, a dark
    // one shifted by a pixel under the bright one, so that it shows on light
    // and dark surfaces alike.
    const double kRadius = 9.0, kCross = 14.0;
    const int kSegments = 20;
    // The size of one pixel in NDC, separately for each axis so that the ring stays round in a
    // picture that is not square. At a width of 800, sx is 0.0025.
    const double sx = 2.0 / width, sy = 2.0 / height;
    const double cx = frame.centreOnScreen.x * 2.0 - 1.0;
    const double cy = frame.centreOnScreen.y * 2.0 - 1.0;
    // Two vertices for each of the 20 ring segments plus four for the cross, 44 in all; the draw
    // calls below repeat this count.
    Vertex marker[2 * kSegments + 4];
    std::memset(marker, 0, sizeof(marker));
    auto put = [&](int i, double dx, double dy) {
        marker[i].position[0] = static_cast<float>(cx + dx * sx);
        marker[i].position[1] = static_cast<float>(cy + dy * sy);
    };
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < kSegments; ++i) {
        // Neighbouring segments compute their shared end from the same angle, and the last one
        // ends at a full turn, so the ring closes.
        const double a0 = 2.0 * kPi * i / kSegments, a1 = 2.0 * kPi * (i + 1) / kSegments;
        put(2 * i, kRadius * std::cos(a0), kRadius * std::sin(a0));
        put(2 * i + 1, kRadius * std::cos(a1), kRadius * std::sin(a1));
    }
    put(2 * kSegments, -kCross, 0.0);
    put(2 * kSegments + 1, kCross, 0.0);
    put(2 * kSegments + 2, 0.0, -kCross);
    put(2 * kSegments + 3, 0.0, kCross);
    glBindBuffer(GL_ARRAY_BUFFER, bandVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(marker), marker, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(lineProgram_);
    SetMat(lineProgram_, "uView", Identity());
    SetMat(lineProgram_, "uProjection", Identity());
    glBindVertexArray(bandVao_);
    const GLint color = glGetUniformLocation(lineProgram_, "uColor");
    Mat4 shift = Identity();
    // One pixel to the right and, as y points up in NDC, one pixel down. The dark copy has to be
    // drawn first, since without a depth test the later one covers the earlier.
    shift.m[12] = static_cast<float>(sx);
    shift.m[13] = static_cast<float>(-sy);
    SetMat(lineProgram_, "uModel", shift);
    glUniform3f(color, 0.1f, 0.1f, 0.1f);
    glDrawArrays(GL_LINES, 0, 2 * kSegments + 4);
    SetMat(lineProgram_, "uModel", Identity());
    glUniform3f(color, 1.0f, 0.45f, 0.1f);
    glDrawArrays(GL_LINES, 0, 2 * kSegments + 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}

// Makes sure the target has the given size and sample count, reusing it if it already does. The
// colour format is not compared, so a target must be used with one format only. A rebuild leaves
// framebuffer 0 bound and a reuse leaves the binding alone, so callers bind the target themselves
// afterwards.
bool Renderer::MakeTarget(Target* target, int width, int height, GLenum colorFormat, int samples)
{
    if (target->fbo && target->width == width && target->height == height &&
        target->samples == samples) {
        return true;
    }
    FreeTarget(target);
    glGenFramebuffers(1, &target->fbo);
    glGenRenderbuffers(1, &target->color);
    glGenRenderbuffers(1, &target->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target->color);
    // A sample count of 0 gives ordinary storage, so this one call serves both kinds. Colour and
    // depth must have the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        FreeTarget(target);
        return false;
    }
    // Recorded only after success, and as requested: a driver may allocate more samples than
    // asked, and comparing with its number would rebuild the target on each call.
    target->width = width;
    target->height = height;
    target->samples = samples;
    return true;
}

// Tests each name, so a target that was never built or only partly built can be passed. The reset
// at the end keeps deleted names from being used again.
void Renderer::FreeTarget(Target* target)
{
    if (target->fbo) glDeleteFramebuffers(1, &target->fbo);
    if (target->color) glDeleteRenderbuffers(1, &target->color);
    if (target->depth) glDeleteRenderbuffers(1, &target->depth);
    *target = Target();
}

// Asking for more samples than GL_MAX_SAMPLES is a GL error, so the wanted number is cut to what
// the driver offers.
int Renderer::Samples() const
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return std::min(kSamples, static_cast<int>(most));
}

bool Renderer::Capture(const Frame& frame, int width, int height, std::vector<unsigned char>* rgb,
                       Overlay overlay, void* data)
{
    // Drawn multisampled as the window is, then resolved into a plain image
    // to read.
    const int samples = Samples();
    // One sample is no multisampling and is requested as 0. Both targets need the same size
    // because a multisampled blit cannot scale.
    if (width <= 0 || height <= 0 ||
        !MakeTarget(&capture_, width, height, GL_RGBA8, samples > 1 ? samples : 0) ||
        !MakeTarget(&resolve_, width, height, GL_RGBA8, 0)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, capture_.fbo);
    Draw(frame, width, height);
    if (overlay) {
        overlay(width, height, data);
        // The overlay may have bound another framebuffer while drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, capture_.fbo);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    // The blit averages the samples of each pixel. glReadPixels cannot read a multisampled
    // framebuffer, so this step has to come first.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_.fbo);
    // Read with four channels to match the target's format; alpha is dropped in the copy below.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgb->resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first and the picture is wanted from the top, so the rows are
        // taken in reverse: with a height of 3, output row 0 comes from row 2.
        const unsigned char* src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        unsigned char* dst = &(*rgb)[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            dst[3 * x + 0] = src[4 * x + 0];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    return true;
}

bool Renderer::Distance(const ZtNvCamera& camera, int width, int height, bool nearest,
                        const ZtLBox2f& region, double* distance)
{
    // The region is given in fractions of the picture, from 0 to 1, with y counted from the
    // bottom. On false, *distance is left as it was.
    if (width <= 0 || height <= 0 || region.IsEmpty()) return false;
    // Rendering and reading back make the CPU wait for the GPU, so the image is kept for further
    // queries. Whatever the picture depends on is compared here; an input added to the depth pass
    // must be added to this test too.
    if (!depthValid_ || !(depthCamera_ == camera) || depth_.width != width ||
        depth_.height != height || depthSceneVersion_ != sceneVersion_) {
        if (!MakeTarget(&depth_, width, height, GL_R32F, 0)) return false;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, depth_.fbo);
        glViewport(0, 0, width, height);
        // A huge negative distance marks pixels where no surface was drawn
        // (an orthographic eye may see surfaces behind it, at negative
        // distances).
        glClearColor(-1e30f, -1e30f, -1e30f, -1e30f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // The depth test leaves the nearest surface in each pixel. Only triangles are drawn, so
        // lines and the avatar are never measured.
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        ZtLVec3f viewDir = camera.ViewDir();
        viewDir.Normalize();
        glUseProgram(depthProgram_);
        // The same matrices as in DrawScene, so that a pixel here shows the same surface point as
        // in a picture of this size.
        SetMat(depthProgram_, "uModel", FromOriginToEye(origin_, camera.GetPosition()));
        SetMat(depthProgram_, "uView", ViewMatrix(camera));
        SetMat(depthProgram_, "uProjection", ProjectionMatrix(camera));
        SetVec(depthProgram_, "uViewDir", viewDir);
        glBindVertexArray(sceneVao_);
        glDrawElements(GL_TRIANGLES, triangleIndices_, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glUseProgram(0);
        depthImage_.resize(static_cast<size_t>(width) * height);
        // A float is 4 bytes, so rows are packed without gaps at any width, as the indexing below
        // expects.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RED, GL_FLOAT, depthImage_.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        depthCamera_ = camera;
        depthSceneVersion_ = sceneVersion_;
        depthValid_ = true;
    }

    // The pixels the region covers; a point covers the pixel it lies in.
    auto span = [](double lo, double hi, int size, int* a, int* b) {
        *a = static_cast<int>(std::floor(lo * size));
        *b = static_cast<int>(std::ceil(hi * size));
        // In a picture 100 wide, 0.5 to 0.5 gives 50 and 50, widened here to pixel 50 alone, while
        // 0.101 to 0.125 covers pixels 10 to 12. The end is exclusive. After the clamping, a
        // region wholly outside the picture is an empty range and the loops do not run.
        if (*b <= *a) *b = *a + 1;
        *a = std::max(*a, 0);
        *b = std::min(*b, size);
    };
    int x0, x1, y0, y1;
    span(region.GetMin().x, region.GetMax().x, width, &x0, &x1);
    span(region.GetMin().y, region.GetMax().y, height, &y0, &y1);
    double sum = 0.0;
    double least = 0.0;
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        // Row 0 is the bottom of the picture, as GL delivers it, which matches the region's y
        // without a flip.
        const float* row = &depthImage_[static_cast<size_t>(y) * width];
        for (int x = x0; x < x1; ++x) {
            const double d = row[x];
            // Skips pixels that still hold the clear value. The limit lies well above -1e30, so
            // the comparison does not depend on how that number rounds to float.
            if (d < -1e29) continue;
            // The count marks the first valid pixel; testing against the initial 0 instead would
            // hide all positive distances.
            if (count == 0 || d < least) least = d;
            sum += d;
            ++count;
        }
    }
    // Only background in the region. Otherwise, pixels at 4, 6 and 11 give 4 for the nearest and 7
    // for the mean.
    if (count == 0) return false;
    *distance = nearest ? least : sum / static_cast<double>(count);
    return true;
}

}  // namespace viewer
