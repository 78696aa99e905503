/// \file
/// Navigation tools and driver paradigms.
///
/// A viewpoint records the navigation tool that was in use; the input
/// dispatcher keeps one binding table per driver paradigm. ZtNvTool declares
/// both enumerations, the arithmetic mapping between them and static
/// predicates that sort tools into families (by numeric range) and by
/// navigation behaviour.
#ifndef ZTNAV_ZTNVTOOL_H
#define ZTNAV_ZTNVTOOL_H

#include "ztnav/ZtNvExport.h"
/// Navigation tools and driver paradigms.  A viewpoint records the navigation
/// tool that was in use; the input dispatcher keeps one binding table per
/// driver paradigm. ZtNvTool declares both enumerations, the arithmetic
/// mapping between them and static predicates that sort tools into families
/// (by numeric range) and by navigation behaviour.
class ZTNAV_EXPORT ZtNvTool
{
public:
    /// Navigation tools. The underlying type is a fixed 32-bit int, so any
    /// value read from outside is a well-defined Tool. Families are closed
    /// integer ranges: a value inside a range without a member name still
    /// belongs to that family (606, for instance, is a navigator tool). The
    /// value 1 and the gaps between the ranges belong to no family.
    enum Tool : int
    {
        TOOL_NONE = 0,

        /// ActiveX tools, 2..5.
        TOOL_ACTIVEX_0 = 2,
        TOOL_ACTIVEX_1 = 3,
        TOOL_ACTIVEX_2 = 4,
        TOOL_ACTIVEX_3 = 5,

        /// Redline tools, 200..207.
        TOOL_REDLINE_0 = 200,
        TOOL_REDLINE_1 = 201,
        TOOL_REDLINE_2 = 202,
        TOOL_REDLINE_3 = 203,
        TOOL_REDLINE_4 = 204,
        TOOL_REDLINE_5 = 205,
        TOOL_REDLINE_6 = 206,
        TOOL_REDLINE_7 = 207,

        /// Measure tools, 300..305.
        TOOL_MEASURE_0 = 300,
        TOOL_MEASURE_1 = 301,
        TOOL_MEASURE_2 = 302,
        TOOL_MEASURE_3 = 303,
        TOOL_MEASURE_4 = 304,
        TOOL_MEASURE_5 = 305,

        /// Tools of the on-screen navigation wheel, 400..406.
        TOOL_HELMDIAL_VIEW_OBJECT = 400,
        TOOL_HELMDIAL_TOUR_BUILDING = 401,
        TOOL_HELMDIAL_FULL_NAVIGATION = 402,
        TOOL_HELMDIAL_MINI_VIEW_OBJECT = 403,
        TOOL_HELMDIAL_MINI_TOUR_BUILDING = 404,
        TOOL_HELMDIAL_MINI_FULL_NAVIGATION = 405,
        TOOL_HELMDIAL_6 = 406,

        /// Camera-assist tools, 500..509.
        TOOL_VANTIX_PAN = 500,
        TOOL_VANTIX_ZOOM = 501,
        TOOL_VANTIX_ZOOM_WINDOW = 502,
        TOOL_VANTIX_ORBIT = 503,
        TOOL_VANTIX_ORBIT_FREE = 504,
        TOOL_VANTIX_ORBIT_CONSTRAINED = 505,
        TOOL_VANTIX_LOOK_AT = 506,
        TOOL_VANTIX_LOOK_AROUND = 507,
        TOOL_VANTIX_WALK = 508,
        TOOL_VANTIX_9 = 509,

        /// Navigator tools, 600..612: 600 plus the driver paradigm.
        TOOL_NAVIGATOR_FIXED = 600,
        TOOL_NAVIGATOR_SWIVEL = 601,
        TOOL_NAVIGATOR_EXAMINE = 602,
        TOOL_NAVIGATOR_WALK = 603,
        TOOL_NAVIGATOR_FLY = 604,
        TOOL_NAVIGATOR_TURNTABLE = 605,
        TOOL_NAVIGATOR_APP = 606,  ///< in the navigator range; ToTool never yields it
        TOOL_NAVIGATOR_ZOOM = 607,
        TOOL_NAVIGATOR_PAN_LOCAL = 608,
        TOOL_NAVIGATOR_PAN_WORLD = 609,
        TOOL_NAVIGATOR_SWIVEL_WORLD = 610,
        TOOL_NAVIGATOR_ORBIT_WORLD = 611,
        TOOL_NAVIGATOR_ZOOM_BOX = 612
    };

    /// Driver paradigms: the key of the dispatcher's binding tables. Each
    /// navigator tool is 600 plus its paradigm; PARADIGM_APP is the paradigm
    /// of every tool outside the navigator range (the bindings the
    /// application defines for itself).
    enum DriverParadigm : int
    {
        PARADIGM_FIXED = 0,
        PARADIGM_SWIVEL = 1,
        PARADIGM_EXAMINE = 2,
        PARADIGM_WALK = 3,
        PARADIGM_FLY = 4,
        PARADIGM_TURNTABLE = 5,
        PARADIGM_APP = 6,
        PARADIGM_ZOOM = 7,
        PARADIGM_PAN = 8,
        PARADIGM_PAN_WORLD = 9,
        PARADIGM_SWIVEL_WORLD = 10,
        PARADIGM_ORBIT_WORLD = 11,
        PARADIGM_ZOOMBOX = 12
    };

    /// Trivial; the class holds no data.
    ZtNvTool& operator=(const ZtNvTool&) = default;

    //! @name Families (closed ranges of values)
    /** @{ */
    static bool IsActiveXTool(Tool tool);    ///< 2 <= tool <= 5
    static bool IsRedlineTool(Tool tool);    ///< 200 <= tool <= 207
    static bool IsMeasureTool(Tool tool);    ///< 300 <= tool <= 305
    static bool IsHelmdialTool(Tool tool);   ///< 400 <= tool <= 406
    static bool IsVantixTool(Tool tool);     ///< 500 <= tool <= 509
    static bool IsNavigatorTool(Tool tool);  ///< 600 <= tool <= 612
    /// A tool a viewpoint may hold: TOOL_NONE, or 400 <= tool <= 612.
    static bool IsViewPointTool(Tool tool);
    /** @} */

    //! @name Navigation behaviour (1 or 0; 0 for every tool without behaviour)
    /** @{ */
    /// Only meaningful with a perspective camera (walk, fly).
    static int IsToolPerspectiveOnly(Tool tool);
    /// The focal point stays where it is while the tool works.
    static int IsToolFixedFocalPoint(Tool tool);
    /// Motions are relative to the world's up direction.
    static int IsToolWorldUpBased(Tool tool);
    /// The tool works around the model rather than from the eye.
    static int IsToolModelCentered(Tool tool);
    /// Rotations pivot about the focal point.
    static int IsToolRotateAboutFocalPoint(Tool tool);
    /// Rotations pivot about the eye.
    static int IsToolRotateAboutCamera(Tool tool);
    /// Collision detection may act while the tool works.
    static int IsToolCollisionDetectionAllowed(Tool tool);
    /// Gravity may act while the tool works.
    static int IsToolGravityAllowed(Tool tool);
    /** @} */

    //! @name Conversions (arithmetic, not table look-ups)
    /** @{ */
    /// TOOL_NONE for PARADIGM_APP, otherwise 600 + paradigm. A paradigm value
    /// outside 0..12 therefore yields a value outside the navigator range.
    static Tool ToTool(DriverParadigm paradigm);
    /// tool - 600 for a navigator tool (600..612), otherwise PARADIGM_APP.
    static DriverParadigm ToDriverParadigm(Tool tool);
    /** @} */

private:
    ZtNvTool();  ///< not instantiable: every operation is static
};

#endif
