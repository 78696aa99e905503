// Memory exhaustion in the records: every allocation of a scenario that
// writes and reads both record kinds of a viewpoint with a long avatar name
// and copies viewpoints and viewers is refused in turn (k = 1, 2, ... until
// a run no longer reaches the k-th). No exception may leave a call; a call
// that met the refusal either gives the result it gives with memory, or
// posts an error and leaves a consistent object: a binary stream with its
// error recorded and the record read in step, an XML record whose every
// value is the written one or the one held before, a copy that holds every
// field of the source but the avatar name, which is empty in a new object
// and the old name in an assigned one.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "counting_alloc.h"
#include "failure_steps.h"
#include "posted_errors.h"
#include "records_fixtures.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using records::VP;
using ztnav_test::FailureSteps;
using ztnav_test::PostedErrors;

// Names longer than any inline buffer, so that every copy allocates.
const std::string kAvatar = std::string(200, 'a') + "\xC3\xA9";
const std::string kOtherAvatar = std::string(180, 'p');
const std::string kNewAvatar = std::string(160, 's');

VP WithAvatar(VP vp, const std::string& name)
{
    vp.EditViewer()->SetAvatar(name.c_str());
    return vp;
}

ZtNvViewer ViewerWithAvatar(ZtNvViewer viewer, const std::string& name)
{
    viewer.SetAvatar(name.c_str());
    return viewer;
}

// The viewpoint the scenario records and copies, and the one held before
// by the targets of reads and assignments: every part, other values.
VP Source() { return WithAvatar(records::MakeFullViewPoint(), kAvatar); }

VP Previous()
{
    VP vp;
    ZtNvCamera camera;
    camera.SetFar(99.0);
    vp.SetCamera(camera);
    vp.SetViewer(ViewerWithAvatar(ZtNvViewer(), kOtherAvatar));
    vp.SetFocalDistance(1.0);
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    return vp;
}

// Whether every field that `got` holds is the one `a` or `b` holds (each
// field on its own), and `got` holds no part that neither holds.
bool EachValueFromOneOf(const VP& got, const VP& a, const VP& b)
{
    bool ok = (got.GetParts() & ~(a.GetParts() | b.GetParts())) == 0;
    auto either = [&](auto field) {
        ok = ok && (field(got) == field(a) || field(got) == field(b));
    };
    if (got.HasPart(VP::PART_CAMERA)) {
        either([](const VP& v) { return v.GetCamera().GetProjection(); });
        either([](const VP& v) { return v.GetCamera().GetPosition().x; });
        either([](const VP& v) { return v.GetCamera().GetPosition().y; });
        either([](const VP& v) { return v.GetCamera().GetPosition().z; });
        for (int i = 0; i < 4; ++i)
            either([i](const VP& v) { return v.GetCamera().GetRotation().GetValue()[i]; });
        either([](const VP& v) { return v.GetCamera().GetAspectRatio(); });
        either([](const VP& v) { return v.GetCamera().GetHeightField(); });
        either([](const VP& v) { return v.GetCamera().GetNear(); });
        either([](const VP& v) { return v.GetCamera().GetFar(); });
    }
    if (got.HasPart(VP::PART_VIEWER)) {
        either([](const VP& v) { return v.GetViewer().GetRadius(); });
        either([](const VP& v) { return v.GetViewer().GetHeight(); });
        either([](const VP& v) { return v.GetViewer().GetActualHeight(); });
        either([](const VP& v) { return v.GetViewer().GetEyeHeightOffset(); });
        either([](const VP& v) { return std::string(v.GetViewer().GetAvatar().GetString()); });
        either([](const VP& v) { return v.GetViewer().GetCameraMode(); });
        either([](const VP& v) { return v.GetViewer().GetFirstToThirdAngle(); });
        either([](const VP& v) { return v.GetViewer().GetFirstToThirdDistance(); });
        either([](const VP& v) { return v.GetViewer().GetFirstToThirdParam(); });
        either([](const VP& v) { return v.GetViewer().IsFirstToThirdCorrection(); });
        either([](const VP& v) { return v.GetViewer().IsCollisionDetection(); });
        either([](const VP& v) { return v.GetViewer().IsAutoCrouch(); });
        either([](const VP& v) { return v.GetViewer().IsGravity(); });
        either([](const VP& v) { return v.GetViewer().GetGravityValue(); });
        either([](const VP& v) { return v.GetViewer().GetTerminalVelocity(); });
    }
    if (got.HasPart(VP::PART_WORLD_UP_VECTOR)) {
        either([](const VP& v) { return v.GetWorldUpVector().GetX(); });
        either([](const VP& v) { return v.GetWorldUpVector().GetY(); });
        either([](const VP& v) { return v.GetWorldUpVector().GetZ(); });
    }
    if (got.HasPart(VP::PART_FOCAL_DISTANCE))
        either([](const VP& v) { return v.GetFocalDistance(); });
    if (got.HasPart(VP::PART_LINEAR_SPEED)) either([](const VP& v) { return v.GetLinearSpeed(); });
    if (got.HasPart(VP::PART_ANGULAR_SPEED))
        either([](const VP& v) { return v.GetAngularSpeed(); });
    if (got.HasPart(VP::PART_TOOL)) either([](const VP& v) { return v.GetTool(); });
    if (got.HasPart(VP::PART_TILT_LIMITS)) {
        either([](const VP& v) {
            double low = 0.0, high = 0.0;
            v.GetTiltLimits(&low, &high);
            return std::make_pair(low, high);
        });
    }
    if (got.HasPart(VP::PART_LIGHTING)) either([](const VP& v) { return v.GetLighting(); });
    if (got.HasPart(VP::PART_RENDER_STYLE)) either([](const VP& v) { return v.GetRenderStyle(); });
    if (got.HasPart(VP::PART_PREFERRED_FOV))
        either([](const VP& v) { return v.GetPreferredFov(); });
    if (got.HasPart(VP::PART_PRIMITIVES)) either([](const VP& v) { return v.GetPrimitives(); });
    return ok;
}

std::vector<unsigned char> BytesOf(const ZtUMemoryWriteStream& s)
{
    return std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetSize());
}

// What the scenario reads, writes and copies; the targets are set up with
// memory before a failure is armed.
struct Outcomes
{
    ZtUMemoryWriteStream binaryOut{120};
    VP binaryRead = Previous();
    ZtUStream::ErrorId binaryError = ZtUStream::ERROR_NONE;
    size_t binaryPosition = 0;
    bool saved = false;
    ZtUString text;
    VP xmlRead;
    VP xmlReadHeld = Previous();
    std::optional<VP> copied;
    VP assigned = Previous();
    VP copiedFrom = Previous();
    std::optional<ZtNvViewer> viewerCopied;
    ZtNvViewer viewerAssigned = Previous().GetViewer();
    ZtNvViewer viewerRenamed = Previous().GetViewer();
};

enum StepId
{
    STEP_BINARY_WRITE,
    STEP_BINARY_READ,
    STEP_XML_WRITE,
    STEP_XML_READ,
    STEP_XML_READ_HELD,
    STEP_COPY,
    STEP_ASSIGN,
    STEP_COPY_FROM,
    STEP_VIEWER_COPY,
    STEP_VIEWER_ASSIGN,
    STEP_SET_AVATAR,
    STEP_COUNT
};

void Scenario(Outcomes* r, const VP& source, const std::vector<unsigned char>& binary,
              const std::string& document, FailureSteps* steps)
{
    steps->Run([&] { VP::WriteContents(&r->binaryOut, source); });
    steps->Run([&] {
        ZtUMemoryReadStream in(binary.data(), binary.size(), 120);
        VP::ReadContents(&in, &r->binaryRead);
        r->binaryError = in.GetError();
        r->binaryPosition = in.GetPosition();
    });
    steps->Run([&] {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        VP written = source;  // SerialiseXML is not const
        written.SerialiseXML(&out);
        r->saved = out.SaveToString(&r->text);
    });
    for (VP* target : {&r->xmlRead, &r->xmlReadHeld}) {
        steps->Run([&] {
            ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
            in.LoadFromString(document.data(), document.size());
            target->SerialiseXML(&in);
        });
    }
    steps->Run([&] { r->copied.emplace(source); });
    steps->Run([&] { r->assigned = source; });
    steps->Run([&] { r->copiedFrom.CopyFrom(source, VP::PART_VIEWER | VP::PART_TOOL); });
    steps->Run([&] { r->viewerCopied.emplace(source.GetViewer()); });
    steps->Run([&] { r->viewerAssigned = source.GetViewer(); });
    steps->Run([&] { r->viewerRenamed.SetAvatar(kNewAvatar.c_str()); });
}

TEST(RecordsMemoryExhaustion, EveryRefusedAllocationIsSurvivedAndLeavesConsistentRecords)
{
    ZtNvViewPoint::Initialise();
    // The source is copied before any failure is armed: the copies inside
    // the scenario are part of what is tested.
    const VP source = Source();
    std::vector<unsigned char> binary;
    std::string document;
    Outcomes full;
    {
        ZtUMemoryWriteStream out(120);
        VP::WriteContents(&out, source);
        binary = BytesOf(out);
        ZtUXMLDOMStream xml(ZtUXMLDOMStream::MODE_WRITE);
        VP written = source;
        written.SerialiseXML(&xml);
        ZtUString text;
        ASSERT_TRUE(xml.SaveToString(&text));
        document.assign(text.GetString(), text.GetLength());
        PostedErrors posted;
        FailureSteps steps(&posted);
        Scenario(&full, source, binary, document, &steps);
        ASSERT_EQ(steps.Count(), STEP_COUNT);
        ASSERT_EQ(posted.Count(), 0);
        ASSERT_EQ(full.binaryRead, source);
        ASSERT_EQ(full.xmlRead, source);
        ASSERT_EQ(std::string(full.text.GetString()), document);
    }
    const VP fresh;
    const VP previous = Previous();
    const ZtNvViewer renamed = ViewerWithAvatar(previous.GetViewer(), kNewAvatar);

    std::uint64_t runs = 0;
    for (std::uint64_t k = 1;; ++k) {
        Outcomes r;
        PostedErrors posted;
        FailureSteps steps(&posted);
        {
            ztalloc::Failure failure(k);
            Scenario(&r, source, binary, document, &steps);
            failure.Stop();
            if (!failure.Happened()) break;
        }
        ++runs;
        SCOPED_TRACE(testing::Message() << "allocation " << k << " refused");
        ASSERT_EQ(steps.Count(), STEP_COUNT);
        for (int i = 0; i < STEP_COUNT; ++i) {
            EXPECT_FALSE(steps[i].escaped) << "step " << i;
            if (!steps[i].refused) {
                EXPECT_EQ(steps[i].errors, 0) << "step " << i;
            }
        }
        auto same = [&](int step, bool same, bool documented) {
            EXPECT_TRUE(same || (steps[step].refused && steps[step].errors > 0 && documented))
                << "step " << step;
        };

        // Binary: the same bytes, or the error recorded; read back, the
        // same viewpoint, or the error recorded with the record consumed
        // in step and only the avatar name lost.
        same(STEP_BINARY_WRITE,
             r.binaryOut.GetError() == ZtUStream::ERROR_NONE && BytesOf(r.binaryOut) == binary,
             r.binaryOut.GetError() == ZtUStream::ERROR_BAD_VALUE);
        EXPECT_EQ(r.binaryPosition, binary.size());
        same(STEP_BINARY_READ, r.binaryError == ZtUStream::ERROR_NONE && r.binaryRead == source,
             r.binaryError == ZtUStream::ERROR_BAD_VALUE && r.binaryRead == WithAvatar(source, ""));

        // XML writing: the same text, or no text, or a text from which
        // every value read is the one written or the one held before.
        const std::string text(r.text.GetString(), r.text.GetLength());
        bool documented = !r.saved && text.empty();
        if (r.saved) {
            ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
            VP back;
            documented = in.LoadFromString(text.data(), text.size());
            back.SerialiseXML(&in);
            documented = documented && EachValueFromOneOf(back, source, fresh);
        }
        same(STEP_XML_WRITE, r.saved && text == document, documented);

        // XML reading: the viewpoint written, or every value the written
        // one or the one held before.
        same(STEP_XML_READ, r.xmlRead == source, EachValueFromOneOf(r.xmlRead, source, fresh));
        same(STEP_XML_READ_HELD, r.xmlReadHeld == full.xmlReadHeld,
             EachValueFromOneOf(r.xmlReadHeld, full.xmlReadHeld, previous));

        // Copies: the source, or every field but the avatar name, which is
        // empty in a new object and the old one in an assigned object.
        ASSERT_TRUE(r.copied && r.viewerCopied);
        same(STEP_COPY, *r.copied == source, *r.copied == WithAvatar(source, ""));
        same(STEP_ASSIGN, r.assigned == source, r.assigned == WithAvatar(source, kOtherAvatar));
        same(STEP_COPY_FROM, r.copiedFrom == full.copiedFrom,
             r.copiedFrom == WithAvatar(full.copiedFrom, kOtherAvatar));
        same(STEP_VIEWER_COPY, *r.viewerCopied == source.GetViewer(),
             *r.viewerCopied == ViewerWithAvatar(source.GetViewer(), ""));
        same(STEP_VIEWER_ASSIGN, r.viewerAssigned == source.GetViewer(),
             r.viewerAssigned == ViewerWithAvatar(source.GetViewer(), kOtherAvatar));
        same(STEP_SET_AVATAR, r.viewerRenamed == renamed, r.viewerRenamed == previous.GetViewer());
    }
    // Every step allocates, so each met a refusal in some run.
    EXPECT_GE(runs, static_cast<std::uint64_t>(STEP_COUNT));
    ZtNvViewPoint::Terminate();
}

}  // namespace
