/*
 * Turns the viewer's command line into an Options record in one pass from left to right. Each
 * argument is matched against the known option names; options with a value take the following
 * argument through a small shared helper, and the text is checked before it is stored. What is
 * left over is either an unknown option or the model's name. A bad argument ends the parse at once
 * with a message on standard error, and a last check after the loop looks at combinations, which
 * cannot be judged until everything has been read.
 */
#include "Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace viewer {

namespace {

// Goes to standard output when asked for with --help and to standard error after an unknown
// option. The defaults quoted here are plain text, so a change to a default in Options or Host has
// to be repeated by hand.
const char* kUsage = "usage: ztnav-viewer [options] [MODEL]\n"
                     "\n"
                     "Opens MODEL (any format the model importer reads: OBJ, STL, PLY, glTF,\n"
                     "FBX, COLLADA, 3DS, ...) or, without one, the built-in default scene. A\n"
                     "model that cannot be read ends a --batch run (status 1); a window opens\n"
                     "the default scene instead and says why.\n"
                     "\n"
                     "  --record FILE        write every event given to the navigator to FILE\n"
                     "  --replay FILE        play the events of FILE back on the replay's clock\n"
                     "  --batch              no interaction: hidden window, replay at once, exit\n"
                     "  --screenshot FILE    write the picture to FILE (PNG) after the replay\n"
                     "  --screenshot-dir DIR where the replay's screenshot lines write their PNGs\n"
                     "  --ui                 screenshots show the controls too (tool bar, panels,\n"
                     "                       status line)\n"
                     "  --print-viewpoint    write the final viewpoint as XML to standard output\n"
                     "  --info               print the scene's name, triangle count and box\n"
                     "  --cursor-zoom on|off the wheel and the mouse dolly zoom to the point\n"
                     "                       under the cursor (default on), or along the view\n"
                     "  --pick-centre on|off the orbits turn about the point picked at the press\n"
                     "                       (default on), or about the focal point\n"
                     "  --animation-duration SECONDS\n"
                     "                       how long View all, a restored viewpoint and the\n"
                     "                       standard views (keys 0 to 7) take to get there\n"
                     "                       (default 0.5)\n"
                     "  --no-animation       they jump there at once (--animation-duration 0)\n"
                     "  --inertia SECONDS    half-life of the spin after a flick, of a pan\n"
                     "                       released while moving and of a wheel step's ease\n"
                     "                       (default 0.25); 0: a flick spins on until stopped\n"
                     "  --up x|y|z           the model's up axis (default y)\n"
                     "  --size WxH           window size (default 1024x768)\n"
                     "  --help               this text\n"
                     "\n"
                     "Exit status: 0 done, 1 failed (the model or a file could not be read or\n"
                     "written, or the replay stopped at an error), 2 wrong usage or log, 3 no\n"
                     "window could be opened (no display).\n";

}  // namespace

// Fields are written as the arguments are read, so after a failure the record is partly filled. A
// repeated option overrides the earlier one.
int ParseOptions(int argc, char** argv, Options* o)
{
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the current option's value and moves the loop's own index
        // past it, so that it is not parsed again as an option. The value is taken as it stands,
        // even with a leading dash: "--inertia -1" reaches the range check below and is refused
        // there.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ztnav-viewer: %s needs a value\n", a.c_str());
                return false;
            }
            *out = argv[++i];
            return true;
        };
        // Ends the parse immediately, so arguments after --help are not checked.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (a == "--record") {
            if (!value(&o->record)) return 2;
        } else if (a == "--replay") {
            if (!value(&o->replay)) return 2;
        } else if (a == "--screenshot") {
            if (!value(&o->screenshot)) return 2;
        } else if (a == "--screenshot-dir") {
            if (!value(&o->screenshotDir)) return 2;
        } else if (a == "--print-viewpoint") {
            o->printViewpoint = true;
        } else if (a == "--info") {
            o->printInfo = true;
        } else if (a == "--ui") {
            o->ui = true;
        } else if (a == "--batch") {
            o->batch = true;
        } else if (a == "--cursor-zoom" || a == "--pick-centre") {
            std::string onOff;
            if (!value(&onOff)) return 2;
            // Only the exact lower-case words pass; anything else would otherwise count silently
            // as off.
            if (onOff != "on" && onOff != "off") {
                std::fprintf(stderr, "ztnav-viewer: %s takes on or off\n", a.c_str());
                return 2;
            }
            (a == "--cursor-zoom" ? o->cursorZoom : o->pickCentre) = onOff == "on";
        } else if (a == "--animation-duration" || a == "--inertia") {
            std::string text;
            if (!value(&text)) return 2;
            char* end = nullptr;
            // The whole text must be a number: "0.5s" leaves end at the "s" and is refused. An
            // empty text converts nothing and leaves end at its terminator, hence its own test,
            // and "inf" and "nan" convert well but fail isfinite.
            const double seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != 0 || !std::isfinite(seconds) || seconds < 0.0) {
                std::fprintf(stderr, "ztnav-viewer: %s takes seconds, 0 or more\n", a.c_str());
                return 2;
            }
            (a == "--inertia" ? o->inertia : o->animationDuration) = seconds;
        } else if (a == "--no-animation") {
            // Shares its field with --animation-duration, so the later of the two on the command
            // line wins.
            o->animationDuration = 0.0;
        } else if (a == "--up") {
            std::string axis;
            if (!value(&axis)) return 2;
            if (axis == "x") {
                o->up = ZtLVec3f(1.0, 0.0, 0.0);
            } else if (axis == "y") {
                o->up = ZtLVec3f(0.0, 1.0, 0.0);
            } else if (axis == "z") {
                o->up = ZtLVec3f(0.0, 0.0, 1.0);
            } else {
                std::fprintf(stderr, "ztnav-viewer: --up takes x, y or z\n");
                return 2;
            }
        } else if (a == "--size") {
            std::string size;
            if (!value(&size)) return 2;
            int w = 0, h = 0;
            char rest = 0;
            // The trailing %c catches leftovers: "1024x768" converts two fields, "1024x768p" three
            // and "1024" only one, and just the count of two is accepted. Both sides must then lie
            // within 16 to 8192.
            if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                std::fprintf(stderr, "ztnav-viewer: --size takes WIDTHxHEIGHT, e.g. 1024x768\n");
                return 2;
            }
            o->width = w;
            o->height = h;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "ztnav-viewer: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        } else if (o->model.empty()) {
            // A second name is refused rather than replacing the first.
            o->model = a;
        } else {
            std::fprintf(stderr, "ztnav-viewer: one model at a time\n");
            return 2;
        }
    }
    // Checked after the loop so that the order of the options does not matter. --record and --ui
    // do not count as work: "--batch --ui" alone returns 2.
    if (o->batch && o->replay.empty() && o->screenshot.empty() && !o->printViewpoint &&
        !o->printInfo) {
        std::fprintf(stderr, "ztnav-viewer: --batch does nothing without --replay, --screenshot, "
                             "--print-viewpoint or --info\n");
        return 2;
    }
    return 0;
}

}  // namespace viewer
