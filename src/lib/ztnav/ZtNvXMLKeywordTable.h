/// \file
/// The keyword table template of the XML records.
///
/// An enumeration travels through XML as a keyword: "persp" for a
/// perspective camera, "navigator_walk" for the walk tool, and so on. A
/// ZtNvXMLEnumTable holds the (value, keyword) rows of one enumeration and
/// transfers one attribute between a field and the stream in either
/// direction. The record serialisers build the tables they need as locals on
/// every call, from rows kept beside each record's code; the functions that
/// add the rows of the format's own tables (ZtNvXMLFillKeywords) are
/// declared with the classes whose records use them and gathered in
/// ztnav/ZtNvXMLEnumTable.h.
///
/// A table holds pointers to its keywords in fixed storage: building one,
/// copying one and every successful transfer allocate nothing.
///
/// Header only, and built on the utility kit alone, so that any record code
/// can use it.
#ifndef ZTNAV_ZTNVXMLKEYWORDTABLE_H
#define ZTNAV_ZTNVXMLKEYWORDTABLE_H

#include <cstddef>
#include <cwchar>

#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

/// An ordered list of (value, keyword) rows for the enumeration T, with the
/// failure of its last transfer.
///
/// Look-ups take the first matching row, so a value or keyword added twice
/// keeps the meaning of its first row. Keywords compare exactly (case
/// sensitive).
template <class T>
class ZtNvXMLEnumTable
{
public:
    /// Failure codes of a transfer (GetErrorCode).
    enum ErrorCode
    {
        ERROR_CODE_NONE = 0,           ///< no transfer has failed yet
        ERROR_CODE_UNRECOGNISED = 15,  ///< reading: the keyword is in no row
        ERROR_CODE_NO_KEYWORD = 16,    ///< writing: the value is in no row
        ERROR_CODE_NOT_FOUND = 17      ///< reading: the attribute is absent
    };

    /// One row, as the record code lists the rows of a table.
    struct Row
    {
        T value;                 ///< the enumeration's value
        const wchar_t* keyword;  ///< its keyword, a string that outlives the table
    };

    /// The most rows a table holds (the format's largest table has 28).
    static constexpr long kMaxRows = 64;

    ZtNvXMLEnumTable()
        : values(),
          keywords(),
          count(0),
          errorCode(ERROR_CODE_NONE)
    {
    }

    /// Appends the row (value, keyword). The table keeps the pointer, not a
    /// copy: the keyword must outlive the table (string literals do). A null
    /// keyword is taken as the empty string, which no attribute read can
    /// match. Rows beyond kMaxRows are ignored.
    void Add(T value, const wchar_t* keyword)
    {
        if (count >= kMaxRows) return;
        values[count] = value;
        keywords[count] = keyword && *keyword ? keyword : nullptr;
        ++count;
    }

    /// Appends `rows` in their order, as Add does for each.
    template <std::size_t N>
    void Add(const Row (&rows)[N])
    {
        for (const Row& row : rows) Add(row.value, row.keyword);
    }

    /// Number of rows.
    long GetCount() const { return count; }

    /// The keyword of the first row holding `value` (the empty string for a
    /// row added without keyword), or null when there is none.
    const wchar_t* FindKeyword(T value) const
    {
        for (long i = 0; i < count; ++i)
            if (values[i] == value) return keywords[i] ? keywords[i] : L"";
        return nullptr;
    }

    /// Stores into *value the value of the first row whose keyword equals
    /// `keyword` and returns 1; returns 0 and leaves *value unchanged when no
    /// row matches (or `value` is null).
    int FindValue(const wchar_t* keyword, T* value) const
    {
        if (!value || !keyword) return 0;
        for (long i = 0; i < count; ++i) {
            if (keywords[i] && std::wcscmp(keywords[i], keyword) == 0) {
                *value = values[i];
                return 1;
            }
        }
        return 0;
    }

    /// Transfers the attribute `attribute` of the stream's current element.
    ///
    /// Writing: writes the keyword of *field and returns the stream's result;
    /// a value without keyword writes nothing, records
    /// ERROR_CODE_NO_KEYWORD and returns false.
    /// Reading: a present attribute whose keyword is in the table stores its
    /// value into *field and returns true. An absent attribute
    /// (ERROR_CODE_NOT_FOUND) or an unrecognised keyword
    /// (ERROR_CODE_UNRECOGNISED) stores `readDefault` into *field and
    /// returns false.
    /// A null stream or field transfers nothing and returns false.
    bool SerialiseXML(ZtUXMLDOMStream* stream, const wchar_t* attribute, T* field, T readDefault)
    {
        if (!stream || !field) return false;
        if (stream->IsWriting()) {
            const wchar_t* keyword = FindKeyword(*field);
            if (!keyword) {
                errorCode = ERROR_CODE_NO_KEYWORD;
                errorMessage.Format(L"Enum serialisation error: (\"%s\") %d is unrecognised.",
                                    Name(attribute), static_cast<int>(*field));
                return false;
            }
            return stream->WriteString(attribute, keyword);
        }
        // The attribute's text is compared with the keywords in the stream;
        // only a failure message needs the text itself.
        int row = -1;
        if (!stream->MatchString(attribute, keywords, static_cast<int>(count), &row)) {
            *field = readDefault;
            errorCode = ERROR_CODE_NOT_FOUND;
            errorMessage.Format(L"Enum serialisation error: attribute \"%s\" was not found.",
                                Name(attribute));
            return false;
        }
        if (row >= 0) {
            *field = values[row];
            return true;
        }
        *field = readDefault;
        errorCode = ERROR_CODE_UNRECOGNISED;
        ZtUWideStringBuffer text;
        stream->SerialiseString(attribute, &text, L"");
        errorMessage.Format(L"Enum serialisation error: (\"%s\") \"%s\" is unrecognised.",
                            Name(attribute), text.GetString());
        return false;
    }

    /// The code of the last failed transfer, ERROR_CODE_NONE when none has
    /// failed. A successful transfer does not clear it.
    int GetErrorCode() const { return errorCode; }
    /// The message of the last failed transfer, empty when none has failed.
    const ZtUWideStringBuffer& GetErrorMessage() const { return errorMessage; }

private:
    static const wchar_t* Name(const wchar_t* attribute) { return attribute ? attribute : L""; }

    /// The rows, as two arrays so that the keywords can be handed to the
    /// stream as one list; a row without keyword holds null.
    T values[kMaxRows];
    /// The rows, as two arrays so that the keywords can be handed to the
    /// stream as one list; a row without keyword holds null.
    const wchar_t* keywords[kMaxRows];
    /// The rows, as two arrays so that the keywords can be handed to the
    /// stream as one list; a row without keyword holds null.
    long count;
    /// The rows, as two arrays so that the keywords can be handed to the
    /// stream as one list; a row without keyword holds null.
    ZtUWideStringBuffer errorMessage;
    /// The rows, as two arrays so that the keywords can be handed to the
    /// stream as one list; a row without keyword holds null.
    int errorCode;
};

#endif
