// Keyword tables for enumerations in XML view records.
//
// An enumeration travels through XML as a keyword: "persp" for a
// perspective camera, "navigator_walk" for the walk tool, and so on. A
// ZtNvXMLEnumTable holds the (value, keyword) pairs of one enumeration and
// transfers one attribute between a field and the stream in either
// direction. The record serialisers build the tables they need as locals on
// every call; the Fill... functions below add the rows of each table of the
// format, in its order.
//
// Header only: the tables are small templates used by the library's record
// code and by hosts that want the same keywords.
#ifndef ZTNAV_ZTNVXMLENUMTABLE_H
#define ZTNAV_ZTNVXMLENUMTABLE_H

#include <vector>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

// An ordered list of (value, keyword) pairs for the enumeration T, with the
// failure of its last transfer.
//
// Look-ups take the first matching entry, so a value or keyword added twice
// keeps the meaning of its first row. Keywords compare exactly (case
// sensitive).
template <class T>
class ZtNvXMLEnumTable
{
public:
    // Failure codes of a transfer (GetErrorCode).
    enum ErrorCode
    {
        ERROR_CODE_NONE = 0,           // no transfer has failed yet
        ERROR_CODE_UNRECOGNISED = 15,  // reading: the keyword is in no row
        ERROR_CODE_NO_KEYWORD = 16,    // writing: the value is in no row
        ERROR_CODE_NOT_FOUND = 17      // reading: the attribute is absent
    };

    ZtNvXMLEnumTable() : m_errorCode(ERROR_CODE_NONE) {}

    // Appends the row (value, keyword). A null keyword is taken as the
    // empty string, which no attribute read can match.
    void Add(T value, const wchar_t* keyword)
    {
        m_entries.push_back(Entry{value, ZtUWideString(keyword)});
    }

    // Number of rows.
    long GetCount() const { return static_cast<long>(m_entries.size()); }

    // The keyword of the first row holding `value`, or null when there is
    // none.
    const wchar_t* FindKeyword(T value) const
    {
        for (const Entry& entry : m_entries)
            if (entry.value == value)
                return entry.keyword.GetString();
        return nullptr;
    }

    // Stores into *value the value of the first row whose keyword equals
    // `keyword` and returns 1; returns 0 and leaves *value unchanged when no
    // row matches (or `value` is null).
    int FindValue(const wchar_t* keyword, T* value) const
    {
        if (!value)
            return 0;
        for (const Entry& entry : m_entries) {
            if (!entry.keyword.IsEmpty() && ZtUWideString::Equal(entry.keyword, keyword)) {
                *value = entry.value;
                return 1;
            }
        }
        return 0;
    }

    // Transfers the attribute `attribute` of the stream's current element.
    //
    // Writing: writes the keyword of *field and returns the stream's result;
    // a value without keyword writes nothing, records
    // ERROR_CODE_NO_KEYWORD and returns false.
    // Reading: a present attribute whose keyword is in the table stores its
    // value into *field and returns true. An absent attribute
    // (ERROR_CODE_NOT_FOUND) or an unrecognised keyword
    // (ERROR_CODE_UNRECOGNISED) stores `readDefault` into *field and
    // returns false.
    // A null stream or field transfers nothing and returns false.
    bool SerialiseXML(ZtUXMLDOMStream* stream, const wchar_t* attribute, T* field, T readDefault)
    {
        if (!stream || !field)
            return false;
        ZtUWideStringBuffer text;
        if (stream->IsWriting()) {
            const wchar_t* keyword = FindKeyword(*field);
            if (!keyword) {
                Fail(ERROR_CODE_NO_KEYWORD);
                m_errorMessage.Format(L"Enum serialisation error: (\"%s\") %d is unrecognised.",
                                      Name(attribute), static_cast<int>(*field));
                return false;
            }
            text.Assign(keyword);
            return stream->SerialiseString(attribute, &text);
        }
        if (!stream->SerialiseString(attribute, &text, L"")) {
            *field = readDefault;
            Fail(ERROR_CODE_NOT_FOUND);
            m_errorMessage.Format(L"Enum serialisation error: attribute \"%s\" was not found.",
                                  Name(attribute));
            return false;
        }
        if (FindValue(text.GetString(), field))
            return true;
        *field = readDefault;
        Fail(ERROR_CODE_UNRECOGNISED);
        m_errorMessage.Format(L"Enum serialisation error: (\"%s\") \"%s\" is unrecognised.",
                              Name(attribute), text.GetString());
        return false;
    }

    // The code of the last failed transfer, ERROR_CODE_NONE when none has
    // failed. A successful transfer does not clear it.
    int GetErrorCode() const { return m_errorCode; }
    // The message of the last failed transfer, empty when none has failed.
    const ZtUWideStringBuffer& GetErrorMessage() const { return m_errorMessage; }

private:
    struct Entry
    {
        T value;
        ZtUWideString keyword;
    };

    void Fail(ErrorCode code) { m_errorCode = code; }
    static const wchar_t* Name(const wchar_t* attribute) { return attribute ? attribute : L""; }

    std::vector<Entry> m_entries;
    ZtUWideStringBuffer m_errorMessage;
    int m_errorCode;
};

//! @name Keyword tables of the view records
//! Each adds the rows of one enumeration to `table`, in the order of the
//! format. Values not listed have no keyword.
//! @{

// Camera projection ("projection"): "persp", "ortho".
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvCamera::Projection>* table)
{
    table->Add(ZtNvCamera::PROJECTION_PERSP, L"persp");
    table->Add(ZtNvCamera::PROJECTION_ORTHO, L"ortho");
}

// Viewer camera mode ("camera_mode"): "first", "third".
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewer::CameraMode>* table)
{
    table->Add(ZtNvViewer::CAMERA_MODE_FIRST, L"first");
    table->Add(ZtNvViewer::CAMERA_MODE_THIRD, L"third");
}

// Driver paradigm ("paradigm", read only): the member names in lower case
// without the leading word.
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::DriverParadigm>* table)
{
    table->Add(ZtNvTool::PARADIGM_FIXED, L"fixed");
    table->Add(ZtNvTool::PARADIGM_SWIVEL, L"swivel");
    table->Add(ZtNvTool::PARADIGM_EXAMINE, L"examine");
    table->Add(ZtNvTool::PARADIGM_WALK, L"walk");
    table->Add(ZtNvTool::PARADIGM_FLY, L"fly");
    table->Add(ZtNvTool::PARADIGM_TURNTABLE, L"turntable");
    table->Add(ZtNvTool::PARADIGM_APP, L"app");
    table->Add(ZtNvTool::PARADIGM_ZOOM, L"zoom");
    table->Add(ZtNvTool::PARADIGM_PAN, L"pan");
    table->Add(ZtNvTool::PARADIGM_PAN_WORLD, L"pan_world");
    table->Add(ZtNvTool::PARADIGM_SWIVEL_WORLD, L"swivel_world");
    table->Add(ZtNvTool::PARADIGM_ORBIT_WORLD, L"orbit_world");
    table->Add(ZtNvTool::PARADIGM_ZOOMBOX, L"zoombox");
}

// Navigation tool ("tool"). 406, 509, 606 and the tools below 400 other
// than TOOL_NONE have no keyword.
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::Tool>* table)
{
    table->Add(ZtNvTool::TOOL_NONE, L"none");
    table->Add(ZtNvTool::TOOL_HELMDIAL_VIEW_OBJECT, L"helmdial_view_object");
    table->Add(ZtNvTool::TOOL_HELMDIAL_TOUR_BUILDING, L"helmdial_tour_building");
    table->Add(ZtNvTool::TOOL_HELMDIAL_FULL_NAVIGATION, L"helmdial_full_navigation");
    table->Add(ZtNvTool::TOOL_HELMDIAL_MINI_VIEW_OBJECT, L"helmdial_mini_view_object");
    table->Add(ZtNvTool::TOOL_HELMDIAL_MINI_TOUR_BUILDING, L"helmdial_mini_tour_building");
    table->Add(ZtNvTool::TOOL_HELMDIAL_MINI_FULL_NAVIGATION, L"helmdial_mini_full_navigation");
    table->Add(ZtNvTool::TOOL_VANTIX_PAN, L"vantix_pan");
    table->Add(ZtNvTool::TOOL_VANTIX_ZOOM, L"vantix_zoom");
    table->Add(ZtNvTool::TOOL_VANTIX_ZOOM_WINDOW, L"vantix_zoom_window");
    table->Add(ZtNvTool::TOOL_VANTIX_ORBIT, L"vantix_orbit");
    table->Add(ZtNvTool::TOOL_VANTIX_ORBIT_FREE, L"vantix_orbit_free");
    table->Add(ZtNvTool::TOOL_VANTIX_ORBIT_CONSTRAINED, L"vantix_orbit_constrained");
    table->Add(ZtNvTool::TOOL_VANTIX_LOOK_AT, L"vantix_look_at");
    table->Add(ZtNvTool::TOOL_VANTIX_LOOK_AROUND, L"vantix_look_around");
    table->Add(ZtNvTool::TOOL_VANTIX_WALK, L"vantix_walk");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_FIXED, L"navigator_fixed");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_SWIVEL, L"navigator_swivel");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, L"navigator_examine");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_WALK, L"navigator_walk");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_FLY, L"navigator_fly");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, L"navigator_turntable");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_ZOOM, L"navigator_zoom");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, L"navigator_pan_local");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, L"navigator_pan_world");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, L"navigator_swivel_world");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, L"navigator_orbit_world");
    table->Add(ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, L"navigator_zoom_box");
}

// Render style ("render").
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::RenderStyle>* table)
{
    table->Add(ZtNvViewPoint::RENDER_STYLE_TEXTURED, L"textured");
    table->Add(ZtNvViewPoint::RENDER_STYLE_PREVIEW, L"preview");
    table->Add(ZtNvViewPoint::RENDER_STYLE_SHADED, L"shaded");
    table->Add(ZtNvViewPoint::RENDER_STYLE_WIREFRAME, L"wireframe");
    table->Add(ZtNvViewPoint::RENDER_STYLE_HIDDENLINE, L"hiddenline");
}

// Lighting ("lighting").
inline void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::Lighting>* table)
{
    table->Add(ZtNvViewPoint::LIGHTING_NONE, L"none");
    table->Add(ZtNvViewPoint::LIGHTING_USER, L"user");
    table->Add(ZtNvViewPoint::LIGHTING_HEADLIGHT, L"headlight");
    table->Add(ZtNvViewPoint::LIGHTING_FULL, L"full");
}
//! @}

#endif
