// Fuzz target: arbitrary bytes and a version read as a camera, a viewer and
// a viewpoint's contents from the binary streams.
//
// Input layout: one byte chooses the stream version (byte - 10, so -10 to
// 229, around every version threshold of the records; 240 and above take a
// raw 32-bit version from the next four bytes), the rest is the data.
//
// Besides the sanitizers' checks it asserts that a record read from the
// input is stable: written at the same version and read back, it is read
// without a short read and writes the same bytes again; writing never
// changes the viewpoint written; a tool read is always one a viewpoint can
// hold at that version.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"

namespace {

[[noreturn]] void Fail(const char* what, int version)
{
    std::fprintf(stderr, "binary records, version %d: %s\n", version, what);
    std::abort();
}

bool SameBytes(const ZtUMemoryWriteStream& a, const ZtUMemoryWriteStream& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0);
}

// Reading back what a writer produced consumes it exactly; the only error
// allowed is an enumeration value out of range, which readers store as read
// and writers write unchanged.
void CheckReadBack(ZtUMemoryReadStream& in, int version, const char* what)
{
    const ZtUStream::ErrorId error = in.GetError();
    if (error != ZtUStream::ERROR_NONE && error != ZtUStream::ERROR_ENUM_RANGE) Fail(what, version);
    if (!in.IsAtEnd()) Fail(what, version);
}

void CheckTool(ZtNvTool::Tool tool, int version)
{
    const int t = static_cast<int>(tool);
    if (t < 0 || t > 612) Fail("tool read outside 0..612", version);
    if (version < 120 && t != 0 && (t < 600 || t == 606))
        Fail("tool read from a paradigm is not a navigator tool", version);
}

void FuzzCamera(const uint8_t* data, size_t size, int version)
{
    ZtUMemoryReadStream in(data, size, version);
    ZtNvCamera camera;
    camera.Read(&in);

    ZtUMemoryWriteStream first(version);
    camera.Write(&first);
    ZtUMemoryReadStream back(first);
    ZtNvCamera again;
    again.Read(&back);
    CheckReadBack(back, version, "camera record does not read back cleanly");
    ZtUMemoryWriteStream second(version);
    again.Write(&second);
    if (!SameBytes(first, second))
        Fail("camera record changed on its way through a stream", version);
}

void FuzzViewer(const uint8_t* data, size_t size, int version)
{
    ZtUMemoryReadStream in(data, size, version);
    ZtNvViewer viewer;
    viewer.Read(&in);

    ZtUMemoryWriteStream first(version);
    viewer.Write(&first);
    ZtUMemoryReadStream back(first);
    ZtNvViewer again;
    again.Read(&back);
    CheckReadBack(back, version, "viewer record does not read back cleanly");
    ZtUMemoryWriteStream second(version);
    again.Write(&second);
    if (!SameBytes(first, second))
        Fail("viewer record changed on its way through a stream", version);
}

void FuzzContents(const uint8_t* data, size_t size, int version)
{
    ZtUMemoryReadStream in(data, size, version);
    ZtNvViewPoint vp;
    ZtNvViewPoint::ReadContents(&in, &vp);
    if (vp.HasPart(ZtNvViewPoint::PART_TOOL)) CheckTool(vp.GetTool(), version);

    ZtUMemoryWriteStream first(version);
    ZtNvViewPoint::WriteContents(&first, vp);
    ZtUMemoryWriteStream repeat(version);
    ZtNvViewPoint::WriteContents(&repeat, vp);
    if (!SameBytes(first, repeat)) Fail("writing the contents changed the viewpoint", version);

    ZtUMemoryReadStream back(first);
    ZtNvViewPoint again;
    ZtNvViewPoint::ReadContents(&back, &again);
    CheckReadBack(back, version, "contents record does not read back cleanly");
    if (again.GetParts() != vp.GetParts())
        Fail("contents record changed its parts on its way through a stream", version);
    ZtUMemoryWriteStream second(version);
    ZtNvViewPoint::WriteContents(&second, again);
    if (!SameBytes(first, second))
        Fail("contents record changed on its way through a stream", version);
}

// One stream carrying all three records in a row: reading goes on after a
// bad value or a short read.
void FuzzSequence(const uint8_t* data, size_t size, int version)
{
    ZtUMemoryReadStream in(data, size, version);
    ZtNvCamera camera;
    camera.Read(&in);
    ZtNvViewer viewer;
    viewer.Read(&in);
    ZtNvViewPoint vp;
    ZtNvViewPoint::ReadContents(&in, &vp);
    vp.Read(&in, ZtNvViewPoint::PART_ALL);
    if (vp.HasPart(ZtNvViewPoint::PART_TOOL)) CheckTool(vp.GetTool(), version);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZtNvViewPoint::Initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t selector = input.Byte();
    int version = static_cast<int>(selector) - 10;
    if (selector >= 240) version = static_cast<int>(input.U32());
    const size_t used = size - input.Remaining();
    const uint8_t* body = data + used;
    const size_t bodySize = size - used;

    FuzzCamera(body, bodySize, version);
    FuzzViewer(body, bodySize, version);
    FuzzContents(body, bodySize, version);
    FuzzSequence(body, bodySize, version);
    return 0;
}
