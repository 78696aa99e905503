// A host project built against the installed library: frames a box and checks
// that the eye moved back along the view to see all of it.
#include <cstdio>

#include "ztnav/ztnav.h"

int main() {
  ZtNvCamera::Initialise();
  ZtNvCamera camera;
  camera.ViewAll(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0), 0.0);
  const double z = camera.GetPosition().z;
  ZtNvCamera::Terminate();
  std::printf("eye z after framing: %f\n", z);
  return z > 1.0 ? 0 : 1;
}
