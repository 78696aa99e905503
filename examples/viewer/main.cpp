// ztnav-viewer: a desktop viewer of 3D models that drives every navigation
// tool of the library with mouse, keys and wheel. See App.h for the window
// and the loop, Host.h for how the navigator is hosted.
#include "App.h"
#include "ztnav/ZtNvNavigator.h"

int main(int argc, char** argv)
{
    viewer::Options options;
    const int parsed = viewer::ParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    // Brings up the navigator and everything it needs (driver registries,
    // dispatcher, engine, view model, kits) before the first navigator.
    ZtNvNavigator::Initialise();
    int status = 0;
    {
        viewer::App app(options);
        status = app.Run();
    }
    ZtNvNavigator::Terminate();
    return status;
}
