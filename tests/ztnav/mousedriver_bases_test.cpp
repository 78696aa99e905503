// The delta and absolute timing bases seen through small probe drivers
// derived from them: what Begin and Drag receive, and that neither base
// asks for time events.
#include "mousedriver_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Records the press position and the displacement of every step.
class DeltaProbe : public ZtNvDeltaMouseDriver
{
public:
    struct Record
    {
        std::vector<ZtLPos2f> begun;
        std::vector<ZtLVec2f> steps;
    };

    explicit DeltaProbe(Record* record)
        : ZtNvDeltaMouseDriver(STYLE_PAN_LOCAL),
          record(record)
    {
    }
    ZtNvDriver* Clone() override { return new DeltaProbe(record); }

protected:
    void Begin(ZtNvNavDriver*, const ZtLPos2f& pos) override { record->begun.push_back(pos); }
    void Drag(ZtNvNavDriver*, const ZtLPos2f& pos) override
    {
        record->steps.push_back(pos - GetLastPos());
    }

private:
    Record* record;
};

// Records the press state seen at every step, and moves the view so that
// the current camera drifts away from the press camera.
class AbsProbe : public ZtNvAbsMouseDriver
{
public:
    struct Record
    {
        std::vector<ZtLPos2f> startPos;
        std::vector<ZtNvCamera> startCamera;
    };

    explicit AbsProbe(Record* record)
        : ZtNvAbsMouseDriver(STYLE_PAN_LOCAL),
          record(record)
    {
    }
    ZtNvDriver* Clone() override { return new AbsProbe(record); }

protected:
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f&) override
    {
        record->startPos.push_back(GetStartPos());
        record->startCamera.push_back(GetStartCamera());
        nav->PanRightLocalDist(0.5);
    }

private:
    Record* record;
};

TEST_F(MouseDriverTest, DeltaBaseGivesTheChangeSinceThePreviousMove)
{
    DeltaProbe::Record record;
    DeltaProbe prototype(&record);
    Bind(&prototype);
    Press(0.1, 0.1, 0.0);
    Move(0.2, 0.1, 0.0);
    Move(std::numeric_limits<double>::quiet_NaN(), 0.1, 0.0);  // ignored
    Move(0.4, 0.3, 0.0);
    Release(0.5, 0.5, 0.0);  // from the last move; the release is not kept
    EXPECT_EQ(0, timeRequests);
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());

    ASSERT_EQ(1u, record.begun.size());
    EXPECT_TRUE(record.begun[0] == ZtLPos2f(0.1, 0.1));
    const ZtLVec2f expected[] = {{0.1, 0.0}, {0.2, 0.2}, {0.1, 0.2}};
    ASSERT_EQ(3u, record.steps.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(expected[i].x, record.steps[i].x, 1e-15) << i;
        EXPECT_NEAR(expected[i].y, record.steps[i].y, 1e-15) << i;
    }
}

TEST_F(MouseDriverTest, AbsoluteBaseKeepsThePressStateWhileTheViewMoves)
{
    PlaceCamera(ZtLPos3f(1, 2, 3), 2.0);
    const ZtNvCamera atPress = Camera();
    AbsProbe::Record record;
    AbsProbe prototype(&record);
    Bind(&prototype);
    Press(0.3, 0.4, 0.0);
    Move(0.5, 0.5, 0.1);
    Move(0.6, 0.9, 0.2);
    Release(0.7, 0.7, 0.3);
    EXPECT_EQ(0, timeRequests);
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(2.5, 2, 3)));  // three steps moved it

    ASSERT_EQ(3u, record.startCamera.size());
    for (size_t i = 0; i < record.startCamera.size(); ++i) {
        EXPECT_TRUE(record.startCamera[i] == atPress) << i;
        EXPECT_TRUE(record.startPos[i] == ZtLPos2f(0.3, 0.4)) << i;
    }
}

}  // namespace
