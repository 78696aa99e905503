#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace viewer {

const float kBackground[3] = {0.20f, 0.22f, 0.26f};

namespace {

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
uniform vec3 uEye;
uniform vec3 uViewDir;
out vec4 fragColor;
void main() {
    vec3 n = uFlat == 1 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
    vec3 toEye = uOrtho == 1 ? -uViewDir : normalize(uEye - vWorld);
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

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uView;
uniform mat4 uProjection;
void main() {
    gl_Position = uProjection * uView * vec4(aPosition, 1.0);
}
)";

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
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uProjection * uView * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uViewDir;
out float distance;
void main() {
    distance = dot(vWorld - uEye, uViewDir);
}
)";

GLuint Compile(GLenum type, const char* source, std::string* error)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        *error = std::string("shader compilation failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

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

// World to eye: the rows are the camera's right, up and back directions.
Mat4 ViewMatrix(const ZtNvCamera& camera)
{
    ZtLVec3f r = camera.RightVector();
    ZtLVec3f u = camera.UpVector();
    ZtLVec3f b = -camera.ViewDir();
    r.Normalize();
    u.Normalize();
    b.Normalize();
    const ZtLVec3f p = camera.GetPosition().GetVec();
    Mat4 v = Identity();
    const ZtLVec3f* rows[3] = {&r, &u, &b};
    for (int i = 0; i < 3; ++i) {
        v.m[0 + i] = static_cast<float>(rows[i]->x);
        v.m[4 + i] = static_cast<float>(rows[i]->y);
        v.m[8 + i] = static_cast<float>(rows[i]->z);
        v.m[12 + i] = static_cast<float>(-rows[i]->Dot(p));
    }
    return v;
}

// The camera's projection: in perspective the height field is the full
// vertical view angle, in orthographic the full view height.
Mat4 ProjectionMatrix(const ZtNvCamera& camera)
{
    const double n = camera.GetNear();
    const double f = camera.GetFar();
    const double aspect = camera.GetAspectRatio() > 0.0 ? camera.GetAspectRatio() : 1.0;
    Mat4 p;
    std::memset(p.m, 0, sizeof(p.m));
    if (camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        const double h = 0.5 * camera.GetHeightField();
        const double w = aspect * h;
        p.m[0] = static_cast<float>(1.0 / w);
        p.m[5] = static_cast<float>(1.0 / h);
        p.m[10] = static_cast<float>(-2.0 / (f - n));
        p.m[14] = static_cast<float>(-(f + n) / (f - n));
        p.m[15] = 1.0f;
    } else {
        const double t = 1.0 / std::tan(0.5 * camera.GetHeightField());
        p.m[0] = static_cast<float>(t / aspect);
        p.m[5] = static_cast<float>(t);
        p.m[10] = static_cast<float>((f + n) / (n - f));
        p.m[11] = -1.0f;
        p.m[14] = static_cast<float>(2.0 * f * n / (n - f));
    }
    return p;
}

// Eye frame to world: columns right, up, back and the eye position.
Mat4 EyeToWorld(const ZtNvCamera& camera)
{
    ZtLVec3f r = camera.RightVector();
    ZtLVec3f u = camera.UpVector();
    ZtLVec3f b = -camera.ViewDir();
    r.Normalize();
    u.Normalize();
    b.Normalize();
    const ZtLPos3f& p = camera.GetPosition();
    Mat4 m = Identity();
    const ZtLVec3f* cols[3] = {&r, &u, &b};
    for (int i = 0; i < 3; ++i) {
        m.m[4 * i + 0] = static_cast<float>(cols[i]->x);
        m.m[4 * i + 1] = static_cast<float>(cols[i]->y);
        m.m[4 * i + 2] = static_cast<float>(cols[i]->z);
    }
    m.m[12] = static_cast<float>(p.x);
    m.m[13] = static_cast<float>(p.y);
    m.m[14] = static_cast<float>(p.z);
    return m;
}

void SetMat(GLuint program, const char* name, const Mat4& m)
{
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}

void SetVec(GLuint program, const char* name, const ZtLVec3f& v)
{
    glUniform3f(glGetUniformLocation(program, name), static_cast<float>(v.x),
                static_cast<float>(v.y), static_cast<float>(v.z));
}

void SetupVertexArray(GLuint vao, GLuint vbo)
{
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

// The avatar in its eye frame: a body box from the feet to the shoulders, a
// head round the eye and a nose pointing along the view (-Z).
std::vector<Vertex> BuildAvatar(const ZtNvViewer& viewer)
{
    Scene s;
    const double r = viewer.GetRadius() > 0.0 ? viewer.GetRadius() : 0.3;
    const double top = viewer.GetEyeHeightOffset();
    const double feet = top - (viewer.GetActualHeight() > 0.0 ? viewer.GetActualHeight() : 1.8);
    const double head = std::min(r * 0.7, 0.5 * (top - feet));
    const float body[3] = {0.95f, 0.75f, 0.15f};
    const float face[3] = {0.95f, 0.85f, 0.70f};
    auto quad = [&](ZtLPos3f a, ZtLPos3f b, ZtLPos3f c, ZtLPos3f d, const float* col) {
        ZtLVec3f n = (b - a).Cross(d - a);
        n.Normalize();
        const ZtLPos3f pts[6] = {a, b, c, a, c, d};
        for (const ZtLPos3f& p : pts) {
            Vertex v = {{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)},
                        {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)},
                        {col[0], col[1], col[2]}};
            s.triangles.push_back(v);
        }
    };
    auto box = [&](double x0, double y0, double z0, double x1, double y1, double z1,
                   const float* col) {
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
    box(-r, feet, -0.6 * r, r, -head, 0.6 * r, body);
    box(-head, -head, -head, head, head, head, face);
    box(-0.25 * head, -0.25 * head, -2.0 * head, 0.25 * head, 0.25 * head, -head, body);
    return s.triangles;
}

}  // namespace

Renderer::Renderer() {}

Renderer::~Renderer() {}

bool Renderer::Init(std::string* error)
{
    shadeProgram_ = Link(kShadeVertex, kShadeFragment, error);
    if (!shadeProgram_) return false;
    lineProgram_ = Link(kLineVertex, kLineFragment, error);
    if (!lineProgram_) return false;
    depthProgram_ = Link(kDepthVertex, kDepthFragment, error);
    if (!depthProgram_) return false;

    GLuint vaos[4], vbos[4];
    glGenVertexArrays(4, vaos);
    glGenBuffers(4, vbos);
    sceneVao_ = vaos[0];
    lineVao_ = vaos[1];
    avatarVao_ = vaos[2];
    bandVao_ = vaos[3];
    sceneVbo_ = vbos[0];
    lineVbo_ = vbos[1];
    avatarVbo_ = vbos[2];
    bandVbo_ = vbos[3];
    SetupVertexArray(sceneVao_, sceneVbo_);
    SetupVertexArray(lineVao_, lineVbo_);
    SetupVertexArray(avatarVao_, avatarVbo_);
    SetupVertexArray(bandVao_, bandVbo_);
    return true;
}

void Renderer::Shutdown()
{
    FreeTarget(&capture_);
    FreeTarget(&depth_);
    const GLuint vaos[4] = {sceneVao_, lineVao_, avatarVao_, bandVao_};
    const GLuint vbos[4] = {sceneVbo_, lineVbo_, avatarVbo_, bandVbo_};
    glDeleteVertexArrays(4, vaos);
    glDeleteBuffers(4, vbos);
    glDeleteProgram(shadeProgram_);
    glDeleteProgram(lineProgram_);
    glDeleteProgram(depthProgram_);
    shadeProgram_ = lineProgram_ = depthProgram_ = 0;
}

void Renderer::SetScene(const Scene& scene)
{
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.triangles.size() * sizeof(Vertex)),
                 scene.triangles.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.lines.size() * sizeof(Vertex)),
                 scene.lines.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    triangleVertices_ = static_cast<GLsizei>(scene.triangles.size());
    lineVertices_ = static_cast<GLsizei>(scene.lines.size());
    ++sceneVersion_;
    depthValid_ = false;
}

void Renderer::Draw(const Frame& frame, int width, int height)
{
    glViewport(0, 0, width, height);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(frame, width, height);
    if (frame.drawBand) DrawBand(frame);
}

void Renderer::DrawScene(const Frame& frame, int, int)
{
    const Mat4 view = ViewMatrix(frame.camera);
    const Mat4 projection = ProjectionMatrix(frame.camera);
    const bool ortho = frame.camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    ZtLVec3f viewDir = frame.camera.ViewDir();
    viewDir.Normalize();

    // Textured is drawn as shaded: the viewer reads no textures.
    const ZtNvViewPoint::RenderStyle style = frame.style;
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
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    if (fill) {
        // Fill behind the lines so that they win the depth test.
        if (lines) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.0f, 1.0f);
        }
        if (hiddenLine) {
            // Hidden line: the faces only hide, in the background colour.
            glUseProgram(lineProgram_);
            SetMat(lineProgram_, "uView", view);
            SetMat(lineProgram_, "uProjection", projection);
            glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), kBackground[0],
                        kBackground[1], kBackground[2]);
        } else {
            glUseProgram(shadeProgram_);
            SetMat(shadeProgram_, "uModel", Identity());
            SetMat(shadeProgram_, "uView", view);
            SetMat(shadeProgram_, "uProjection", projection);
            glUniform1i(glGetUniformLocation(shadeProgram_, "uLighting"), lighting);
            glUniform1i(glGetUniformLocation(shadeProgram_, "uFlat"),
                        style == ZtNvViewPoint::RENDER_STYLE_PREVIEW ? 1 : 0);
            glUniform1i(glGetUniformLocation(shadeProgram_, "uOrtho"), ortho ? 1 : 0);
            SetVec(shadeProgram_, "uEye", frame.camera.GetPosition().GetVec());
            SetVec(shadeProgram_, "uViewDir", viewDir);
        }
        glBindVertexArray(sceneVao_);
        glDrawArrays(GL_TRIANGLES, 0, triangleVertices_);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (lines) {
        glUseProgram(lineProgram_);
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
        glDrawArrays(GL_LINES, 0, lineVertices_);
        glEnable(GL_DEPTH_TEST);
    }
    if (frame.drawAvatar) DrawAvatar(frame, view.m, projection.m);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::DrawAvatar(const Frame& frame, const float* view, const float* projection)
{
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
    SetMat(shadeProgram_, "uModel", EyeToWorld(frame.eye));
    glUniformMatrix4fv(glGetUniformLocation(shadeProgram_, "uView"), 1, GL_FALSE, view);
    glUniformMatrix4fv(glGetUniformLocation(shadeProgram_, "uProjection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(shadeProgram_, "uLighting"), 2);
    glUniform1i(glGetUniformLocation(shadeProgram_, "uFlat"), 0);
    glUniform1i(glGetUniformLocation(shadeProgram_, "uOrtho"),
                frame.camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO ? 1 : 0);
    SetVec(shadeProgram_, "uEye", frame.camera.GetPosition().GetVec());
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
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vertex band[8];
    std::memset(band, 0, sizeof(band));
    for (int i = 0; i < 4; ++i) {
        band[2 * i].position[0] = corners[i][0];
        band[2 * i].position[1] = corners[i][1];
        band[2 * i + 1].position[0] = corners[(i + 1) % 4][0];
        band[2 * i + 1].position[1] = corners[(i + 1) % 4][1];
    }
    glBindBuffer(GL_ARRAY_BUFFER, bandVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(band), band, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(lineProgram_);
    SetMat(lineProgram_, "uView", Identity());
    SetMat(lineProgram_, "uProjection", Identity());
    glUniform3f(glGetUniformLocation(lineProgram_, "uColor"), 1.0f, 0.85f, 0.2f);
    glBindVertexArray(bandVao_);
    glDrawArrays(GL_LINES, 0, 8);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}

bool Renderer::MakeTarget(Target* target, int width, int height, GLenum colorFormat)
{
    if (target->fbo && target->width == width && target->height == height) return true;
    FreeTarget(target);
    glGenFramebuffers(1, &target->fbo);
    glGenRenderbuffers(1, &target->color);
    glGenRenderbuffers(1, &target->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target->color);
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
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
    target->width = width;
    target->height = height;
    return true;
}

void Renderer::FreeTarget(Target* target)
{
    if (target->fbo) glDeleteFramebuffers(1, &target->fbo);
    if (target->color) glDeleteRenderbuffers(1, &target->color);
    if (target->depth) glDeleteRenderbuffers(1, &target->depth);
    *target = Target();
}

bool Renderer::Capture(const Frame& frame, int width, int height, std::vector<unsigned char>* rgb)
{
    if (width <= 0 || height <= 0 || !MakeTarget(&capture_, width, height, GL_RGBA8)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, capture_.fbo);
    Draw(frame, width, height);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgb->resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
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
    if (width <= 0 || height <= 0 || region.IsEmpty()) return false;
    if (!depthValid_ || !(depthCamera_ == camera) || depth_.width != width ||
        depth_.height != height || depthSceneVersion_ != sceneVersion_) {
        if (!MakeTarget(&depth_, width, height, GL_R32F)) return false;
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
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        ZtLVec3f viewDir = camera.ViewDir();
        viewDir.Normalize();
        glUseProgram(depthProgram_);
        SetMat(depthProgram_, "uView", ViewMatrix(camera));
        SetMat(depthProgram_, "uProjection", ProjectionMatrix(camera));
        SetVec(depthProgram_, "uEye", camera.GetPosition().GetVec());
        SetVec(depthProgram_, "uViewDir", viewDir);
        glBindVertexArray(sceneVao_);
        glDrawArrays(GL_TRIANGLES, 0, triangleVertices_);
        glBindVertexArray(0);
        glUseProgram(0);
        depthImage_.resize(static_cast<size_t>(width) * height);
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
        const float* row = &depthImage_[static_cast<size_t>(y) * width];
        for (int x = x0; x < x1; ++x) {
            const double d = row[x];
            if (d < -1e29) continue;
            if (count == 0 || d < least) least = d;
            sum += d;
            ++count;
        }
    }
    if (count == 0) return false;
    *distance = nearest ? least : sum / static_cast<double>(count);
    return true;
}

}  // namespace viewer
