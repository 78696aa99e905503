// A host project built against the installed library: a navigator framed on
// a box, then one examine drag through the host events. The view must have
// been reported as changed and the eye must have moved around the box. The
// version of the package the host was configured with (ZTNAV_PACKAGE_VERSION,
// from the CMake package or ztnav.pc), of the headers and of the library
// loaded must be one.
#include <cstdio>
#include <cstring>

#include "ztnav/ztnav.h"

namespace {

void OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data) { ++*static_cast<int*>(data); }

}  // namespace

int main()
{
    std::printf("package %s, headers %s, library %s\n", ZTNAV_PACKAGE_VERSION, ZTNAV_VERSION_STRING,
                ZtNvGetVersionString());
    if (std::strcmp(ZTNAV_PACKAGE_VERSION, ZTNAV_VERSION_STRING) != 0 ||
        std::strcmp(ZtNvGetVersionString(), ZTNAV_VERSION_STRING) != 0 ||
        ZtNvGetVersion() != ZTNAV_VERSION) {
        return 1;
    }
    ZtNvNavigator::Initialise();
    int changes = 0;
    int ok = 0;
    {
        ZtNvNavigator nav;
        nav.RegisterDrivers('W', 'S', 'A', 'D');
        nav.SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
        nav.AddViewChangedCB(&OnViewChanged, &changes);
        nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav.ViewAll();
        const ZtLPos3f before = nav.GetViewPoint().GetCamera().GetPosition();

        nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
        nav.MouseDrag(0, ZtLPos2f(0.6, 0.5), 0.0);
        nav.MouseUp(0, 1, ZtLPos2f(0.6, 0.5), 0.0);
        const ZtLPos3f after = nav.GetViewPoint().GetCamera().GetPosition();

        std::printf("eye before (%f, %f, %f), after (%f, %f, %f), %d changes reported\n", before.x,
                    before.y, before.z, after.x, after.y, after.z, changes);
        ok = changes >= 2 && !(before == after);
    }
    ZtNvNavigator::Terminate();
    return ok ? 0 : 1;
}
