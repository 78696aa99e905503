// Navigation tools and driver paradigms: families, behaviour, conversions.
#include "ztnav/ZtNvTool.h"

namespace {

// Behaviour flags, one bit per behaviour predicate.
enum Behaviour : unsigned
{
    // Each flag is a separate bit, so a tool's behaviours combine with | and are tested one at a
    // time. The fixed unsigned type makes the combined value unsigned, as BehaviourOf returns it.
    PERSPECTIVE_ONLY = 0x01,
    FIXED_FOCAL_POINT = 0x02,
    WORLD_UP_BASED = 0x04,
    MODEL_CENTERED = 0x08,
    ROTATE_ABOUT_FOCAL_POINT = 0x10,
    ROTATE_ABOUT_CAMERA = 0x20,
    COLLISION_DETECTION_ALLOWED = 0x40,
    GRAVITY_ALLOWED = 0x80
};

// Behaviour of a tool; tools not listed have none.
unsigned BehaviourOf(ZtNvTool::Tool tool)
{
    // Matches named tools one by one, not ranges. A tool can therefore belong to a family and
    // still have no behaviour, as TOOL_NAVIGATOR_APP and TOOL_VANTIX_PAN do.
    switch (tool) {
    case ZtNvTool::TOOL_NAVIGATOR_SWIVEL: return ROTATE_ABOUT_CAMERA;
    case ZtNvTool::TOOL_NAVIGATOR_EXAMINE:
        return FIXED_FOCAL_POINT | MODEL_CENTERED | ROTATE_ABOUT_FOCAL_POINT;
    case ZtNvTool::TOOL_NAVIGATOR_WALK:
        // Gives 0x01 | 0x04 | 0x20 | 0x40 | 0x80 = 0xE5.
        return PERSPECTIVE_ONLY | WORLD_UP_BASED | ROTATE_ABOUT_CAMERA |
               COLLISION_DETECTION_ALLOWED | GRAVITY_ALLOWED;
    case ZtNvTool::TOOL_NAVIGATOR_FLY:
        return PERSPECTIVE_ONLY | ROTATE_ABOUT_CAMERA | COLLISION_DETECTION_ALLOWED;
    case ZtNvTool::TOOL_NAVIGATOR_TURNTABLE:
        return FIXED_FOCAL_POINT | WORLD_UP_BASED | MODEL_CENTERED | ROTATE_ABOUT_FOCAL_POINT;
    case ZtNvTool::TOOL_NAVIGATOR_ZOOM: return FIXED_FOCAL_POINT;
    case ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL: return MODEL_CENTERED;
    case ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD: return WORLD_UP_BASED | MODEL_CENTERED;
    case ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD: return WORLD_UP_BASED | ROTATE_ABOUT_CAMERA;
    // Differs from the turntable only in lacking MODEL_CENTERED.
    case ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD:
        return FIXED_FOCAL_POINT | WORLD_UP_BASED | ROTATE_ABOUT_FOCAL_POINT;
    case ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX: return FIXED_FOCAL_POINT;
    case ZtNvTool::TOOL_VANTIX_ZOOM:
    case ZtNvTool::TOOL_VANTIX_ZOOM_WINDOW: return FIXED_FOCAL_POINT;
    case ZtNvTool::TOOL_VANTIX_ORBIT:
    case ZtNvTool::TOOL_VANTIX_ORBIT_CONSTRAINED:
        return FIXED_FOCAL_POINT | WORLD_UP_BASED | MODEL_CENTERED | ROTATE_ABOUT_FOCAL_POINT;
    case ZtNvTool::TOOL_VANTIX_ORBIT_FREE:
        return FIXED_FOCAL_POINT | MODEL_CENTERED | ROTATE_ABOUT_FOCAL_POINT;
    case ZtNvTool::TOOL_VANTIX_LOOK_AROUND: return WORLD_UP_BASED | ROTATE_ABOUT_CAMERA;
    // Unlike TOOL_NAVIGATOR_WALK this one is not PERSPECTIVE_ONLY: 0xE4 instead of 0xE5.
    case ZtNvTool::TOOL_VANTIX_WALK:
        return WORLD_UP_BASED | ROTATE_ABOUT_CAMERA | COLLISION_DETECTION_ALLOWED | GRAVITY_ALLOWED;
    // Needed because a Tool may hold any int, not just the named values.
    default: return 0;
    }
}

// Reduces the masked bit to 1 or 0. For gravity and the walk tool, 0xE5 & 0x80 is 0x80, and
// callers get 1, not 128.
int Has(ZtNvTool::Tool tool, unsigned flag) { return (BehaviourOf(tool) & flag) != 0 ? 1 : 0; }

// Closed integer interval test on the tool's numeric value, so that values
// without a member name inside a family's range count as members.
bool InRange(ZtNvTool::Tool tool, int low, int high)
{
    const int value = static_cast<int>(tool);
    return low <= value && value <= high;
}

// Both conversions use this base, which makes them inverses of each other for every navigator tool
// except 606.
const int NAVIGATOR_BASE = 600;
// An inclusive offset: 612 - 600 = 12. It has to change together with the bounds in
// IsNavigatorTool.
const unsigned NAVIGATOR_SPAN = 12;  // TOOL_NAVIGATOR_ZOOM_BOX - TOOL_NAVIGATOR_FIXED

}  // namespace

// ----------------------------------------------------------------------------
bool ZtNvTool::IsActiveXTool(Tool tool) { return InRange(tool, 2, 5); }
bool ZtNvTool::IsRedlineTool(Tool tool) { return InRange(tool, 200, 207); }
bool ZtNvTool::IsMeasureTool(Tool tool) { return InRange(tool, 300, 305); }
bool ZtNvTool::IsHelmdialTool(Tool tool) { return InRange(tool, 400, 406); }
bool ZtNvTool::IsVantixTool(Tool tool) { return InRange(tool, 500, 509); }
bool ZtNvTool::IsNavigatorTool(Tool tool) { return InRange(tool, 600, 612); }

// One interval from 400 to 612, so values in the gaps between families, such as 450, pass too,
// while redline and measure tools do not.
bool ZtNvTool::IsViewPointTool(Tool tool) { return tool == TOOL_NONE || InRange(tool, 400, 612); }

// ----------------------------------------------------------------------------
int ZtNvTool::IsToolPerspectiveOnly(Tool tool) { return Has(tool, PERSPECTIVE_ONLY); }
int ZtNvTool::IsToolFixedFocalPoint(Tool tool) { return Has(tool, FIXED_FOCAL_POINT); }
int ZtNvTool::IsToolWorldUpBased(Tool tool) { return Has(tool, WORLD_UP_BASED); }
int ZtNvTool::IsToolModelCentered(Tool tool) { return Has(tool, MODEL_CENTERED); }
int ZtNvTool::IsToolRotateAboutFocalPoint(Tool tool) { return Has(tool, ROTATE_ABOUT_FOCAL_POINT); }
int ZtNvTool::IsToolRotateAboutCamera(Tool tool) { return Has(tool, ROTATE_ABOUT_CAMERA); }
int ZtNvTool::IsToolCollisionDetectionAllowed(Tool tool)
{
    return Has(tool, COLLISION_DETECTION_ALLOWED);
}
// Holds for the two walk tools only; collision detection also includes the fly tool.
int ZtNvTool::IsToolGravityAllowed(Tool tool) { return Has(tool, GRAVITY_ALLOWED); }

// ----------------------------------------------------------------------------
ZtNvTool::Tool ZtNvTool::ToTool(DriverParadigm paradigm)
{
    // Plain addition would give 606. PARADIGM_APP also stands for every tool outside the navigator
    // range, so the original tool cannot be recovered from it.
    if (paradigm == PARADIGM_APP) return TOOL_NONE;
    // Added as unsigned numbers: a paradigm near the top of the int range
    // wraps around instead of overflowing, and still lands outside the
    // navigator range.
    const unsigned sum =
        static_cast<unsigned>(NAVIGATOR_BASE) + static_cast<unsigned>(static_cast<int>(paradigm));
    // PARADIGM_WALK (3) gives 603. Out-of-range input stays out of range: 13 gives 613, and -1
    // wraps to 599.
    return static_cast<Tool>(static_cast<int>(sum));
}

ZtNvTool::DriverParadigm ZtNvTool::ToDriverParadigm(Tool tool)
{
    // One unsigned comparison covers both ends of the navigator range.
    const unsigned offset =
        static_cast<unsigned>(static_cast<int>(tool)) - static_cast<unsigned>(NAVIGATOR_BASE);
    // 603 gives 3 and 606 gives 6, which is PARADIGM_APP itself. 599 wraps to 4294967295 and 613
    // gives 13; both exceed 12 and fall through to PARADIGM_APP.
    if (offset <= NAVIGATOR_SPAN) return static_cast<DriverParadigm>(offset);
    return PARADIGM_APP;
}
