// A console host: frames a scene box with a camera and prints the camera
// before and after. It shows the smallest use of the library: a camera, a box
// and one fitting call, with no window and no events.
#include <cstdio>

#include "ztnav/ZtNvCamera.h"

namespace {

void PrintCamera(const char* title, const ZtNvCamera& camera)
{
    const ZtLPos3f& p = camera.GetPosition();
    const ZtLVec3f d = camera.ViewDir();
    const ZtLVec3f u = camera.UpVector();
    std::printf("%s\n", title);
    std::printf("  projection  %s\n", camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO
                                          ? "orthographic"
                                          : "perspective");
    std::printf("  position    (%.4f, %.4f, %.4f)\n", p.x, p.y, p.z);
    std::printf("  view dir    (%.4f, %.4f, %.4f)\n", d.x, d.y, d.z);
    std::printf("  up          (%.4f, %.4f, %.4f)\n", u.x, u.y, u.z);
    std::printf("  height      %.6f\n", camera.GetHeightField());
    std::printf("  near, far   %.6f, %.6f\n", camera.GetNear(), camera.GetFar());
}

}  // namespace

int main()
{
    ZtNvCamera::Initialise();

    // A scene of 20 x 10 x 6 units, off the origin.
    const ZtLBox3f scene(-5.0, 0.0, -3.0, 15.0, 10.0, 3.0);

    ZtNvCamera camera;
    camera.SetAspectRatio(16.0 / 9.0);
    camera.PointAt(ZtLPos3f(5.0, 5.0, 0.0));
    PrintCamera("camera before framing:", camera);

    camera.ViewAll(scene, 0.0);
    camera.AdjustClipPlanes(scene, ZtNvCamera::ADJUST_AUTO, 0.0, ZtNvCamera::ADJUST_AUTO, 0.0,
                            0.001);
    PrintCamera("camera after ViewAll and AdjustClipPlanes:", camera);

    const ZtLBox2f screen = camera.ProjectToScreen(scene, 0.0);
    std::printf("scene on screen: x %.4f..%.4f, y %.4f..%.4f (fractions of the view)\n",
                screen.GetMin().x, screen.GetMax().x, screen.GetMin().y, screen.GetMax().y);

    ZtNvCamera::Terminate();
    return 0;
}
