// The viewer's command line.
#ifndef ZTNAV_VIEWER_OPTIONS_H
#define ZTNAV_VIEWER_OPTIONS_H

#include <string>

#include "Host.h"
#include "ztlinear/ZtLVec3f.h"

namespace viewer {

struct Options
{
    std::string model;          // empty: the default scene
    std::string record;         // --record FILE
    std::string replay;         // --replay FILE
    std::string screenshot;     // --screenshot FILE.png
    std::string screenshotDir;  // --screenshot-dir DIR
    bool printViewpoint = false;
    bool printInfo = false;
    bool batch = false;      // no interaction: run the replay at once and exit
    bool ui = false;         // screenshots show the controls
    bool cursorZoom = true;  // --cursor-zoom on|off
    bool pickCentre = true;  // --pick-centre on|off
    // --animation-duration SECONDS (--no-animation: 0)
    double animationDuration = Host::kDefaultAnimationDuration;
    double inertia = Host::kDefaultInertia;  // --inertia SECONDS
    ZtLVec3f up = ZtLVec3f(0.0, 1.0, 0.0);
    int width = 1024;
    int height = 768;
};

// Exit status when no window can be opened, so that scripts can fall back
// to a virtual display.
const int kExitNoWindow = 3;

// Parses the command line. Returns 0 to go on, -1 when the usage was asked
// for and printed (exit successfully), otherwise the exit status after the
// reason was printed.
int ParseOptions(int argc, char** argv, Options* options);

}  // namespace viewer

#endif
