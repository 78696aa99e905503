// The viewer's event logs: what a hand-written log means, how the shorthands
// expand, which lines are refused, and that every recorded event reads back
// as it was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EventLog.h"

namespace viewer {
namespace {

// Parses a log that is expected to be valid. A refusal fails the test but does not stop it, and
// the log is returned all the same, so callers assert the number of events before they index into
// them. The name "test" is what error messages start with.
EventLog MustParse(const std::string& text)
{
    EventLog log;
    std::string error;
    EXPECT_TRUE(log.Parse(text, "test", &error)) << error;
    return log;
}

// One line of each kind goes through Parse, and the fields are then checked by position. The times
// and positions are compared exactly, since parsing should give the same double as the literal in
// the test.
TEST(EventLog, ReadsEveryKindOfLine)
{
    const EventLog log = MustParse("# a comment line\n"
                                   "ztnav-events 1\n"
                                   "frames 30\n"
                                   "0.5 down 1 2 0.25 0.75   # trailing comment\n"
                                   "0.5 drag 3 0.3 0.7\n"
                                   "0.6 up 0 2 0.3 0.7\n"
                                   "0.7 keydown 2 w\n"
                                   "0.7 keyrepeat 2\n"
                                   "0.8 keyup 0 up\n"
                                   "0.9 wheel 1 0.5 0.5 0 -0.125\n"
                                   "1.0 time\n"
                                   "1.0 enddriver\n"
                                   "1.1 tool   zoom-box\n"
                                   "1.2 size 640 480\n");
    EXPECT_EQ(log.frameRate, 30.0);
    // Fourteen lines give eleven events: the comment, the header and the frames line add none.
    ASSERT_EQ(log.events.size(), 11u);
    const std::vector<Event>& e = log.events;

    EXPECT_EQ(e[0].kind, Event::MOUSE_DOWN);
    EXPECT_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[0].modifier, 1);
    // In a down line the modifier comes first and the button second, so "1 2" is modifier 1,
    // button 2.
    EXPECT_EQ(e[0].value, 2);
    EXPECT_EQ(e[0].x, 0.25);
    EXPECT_EQ(e[0].y, 0.75);
    EXPECT_EQ(e[1].kind, Event::MOUSE_DRAG);
    EXPECT_EQ(e[1].modifier, 3);
    EXPECT_EQ(e[2].kind, Event::MOUSE_UP);
    EXPECT_EQ(e[3].kind, Event::KEY_DOWN);
    EXPECT_EQ(e[3].value, 'W');  // letters are their upper-case codes
    EXPECT_EQ(e[3].modifier, 2);
    EXPECT_EQ(e[4].kind, Event::KEY_REPEAT);
    EXPECT_EQ(e[5].kind, Event::KEY_UP);
    // The word "up" is a line kind in one place and a key name in another; here it has to be read
    // as the key.
    EXPECT_EQ(e[5].value, KeyFromName("up"));
    EXPECT_EQ(e[6].kind, Event::WHEEL);
    // The wheel line's fields are modifier, x, y, value and delta, so the 0 before -0.125 is the
    // value.
    EXPECT_EQ(e[6].value, 0);
    EXPECT_EQ(e[6].delta, -0.125);
    EXPECT_EQ(e[7].kind, Event::TIME);
    EXPECT_EQ(e[8].kind, Event::END_DRIVER);
    EXPECT_EQ(e[9].kind, Event::COMMAND);
    EXPECT_EQ(e[9].command, "tool");
    // The run of spaces after "tool" separates the command from its argument and is not part of
    // either.
    EXPECT_EQ(e[9].argument, "zoom-box");
    // All that follows the command is one argument, inner space included.
    EXPECT_EQ(e[10].argument, "640 480");
}

TEST(EventLog, StrokeIsPressOneDragPerFrameAndRelease)
{
    // 0.5 s at 60 frames per second: 30 drags, the last at the end point;
    // the release follows after the hold of 0.25 s.
    const EventLog log =
        MustParse("ztnav-events 1\nframes 60\n1.0 stroke 1 2 0.2 0.4 0.8 0.1 0.5 0.25\n");
    // One press, 30 drags and one release.
    ASSERT_EQ(log.events.size(), 32u);
    const Event& down = log.events.front();
    const Event& up = log.events.back();
    EXPECT_EQ(down.kind, Event::MOUSE_DOWN);
    EXPECT_EQ(down.time, 1.0);
    EXPECT_EQ(down.value, 2);
    EXPECT_EQ(down.modifier, 1);
    EXPECT_EQ(down.x, 0.2);
    EXPECT_EQ(down.y, 0.4);
    // The press is at index 0, so index n is drag n. Drag 15 falls at 1.0 + 15/60 = 1.25 s, at x =
    // 0.2 + 0.6/2 = 0.5 and y = 0.4 - 0.3/2 = 0.25.
    const Event& middle = log.events[15];  // drag 15 of 30: half way
    EXPECT_EQ(middle.kind, Event::MOUSE_DRAG);
    // Interpolated values may be off by rounding, so they are compared to within a few units in
    // the last place; the press copies its numbers and is compared exactly.
    EXPECT_DOUBLE_EQ(middle.time, 1.25);
    EXPECT_DOUBLE_EQ(middle.x, 0.5);
    EXPECT_DOUBLE_EQ(middle.y, 0.25);
    const Event& last = log.events[30];
    EXPECT_DOUBLE_EQ(last.time, 1.5);
    EXPECT_DOUBLE_EQ(last.x, 0.8);
    EXPECT_DOUBLE_EQ(last.y, 0.1);
    EXPECT_EQ(up.kind, Event::MOUSE_UP);
    EXPECT_EQ(up.value, 2);
    // 1.0 + 0.5 for the stroke + 0.25 for the hold.
    EXPECT_DOUBLE_EQ(up.time, 1.75);
}

TEST(EventLog, ShorthandsMergeIntoTimeOrder)
{
    // The key is released after the later lines' events; lines of equal time
    // keep their order.
    const EventLog log = MustParse("ztnav-events 1\n"
                                   "1.0 hold 0 d 2.0\n"
                                   "2.0 viewall\n"
                                   "3.0 straighten\n"
                                   "3.0 removeroll\n");
    // The hold line expands to two events, the other three lines to one each.
    ASSERT_EQ(log.events.size(), 5u);
    EXPECT_EQ(log.events[0].kind, Event::KEY_DOWN);
    EXPECT_EQ(log.events[1].command, "viewall");
    // The release is due at 1.0 + 2.0 = 3.0, the same time as straighten and removeroll. It comes
    // first because its hold line stands before theirs, so the merge has to be stable.
    EXPECT_EQ(log.events[2].kind, Event::KEY_UP);
    EXPECT_EQ(log.events[2].value, 'D');
    EXPECT_EQ(log.events[2].time, 3.0);
    EXPECT_EQ(log.events[3].command, "straighten");
    EXPECT_EQ(log.events[4].command, "removeroll");
}

TEST(EventLog, RefusesBadLinesNamingTheLine)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Cases that end at the line number, such as "test:2:", leave the wording open.
        const char* where;  // expected start of the message
    };
    const Case cases[] = {
        {"no header", "0.0 viewall\n", "test:1: not an event log"},
        {"empty file", "", "test:1: not an event log"},
        {"wrong version", "ztnav-events 2\n", "test:1: not an event log"},
        {"time backwards", "ztnav-events 1\n1.0 viewall\n0.5 viewall\n",
         "test:3: time goes backwards"},
        {"negative time", "ztnav-events 1\n-1 viewall\n", "test:2:"},
        {"missing time", "ztnav-events 1\nviewall\n", "test:2:"},
        {"short drag", "ztnav-events 1\n0 drag 0 0.5\n", "test:2: drag needs"},
        {"bad number", "ztnav-events 1\n0 down 0 1 0.5 half\n", "test:2: down needs"},
        {"modifier too big", "ztnav-events 1\n0 keydown 256 W\n", "test:2: keydown needs"},
        {"unknown key", "ztnav-events 1\n0 keydown 0 F1\n", "test:2: keydown needs"},
        {"not finite", "ztnav-events 1\n0 wheel 0 0.5 0.5 0 inf\n", "test:2: wheel needs"},
        {"late frames", "ztnav-events 1\n0 viewall\nframes 60\n", "test:3: frames must come"},
        {"stroke too short", "ztnav-events 1\n0 stroke 0 1 0 0 1 1\n", "test:2: stroke needs"},
        {"negative hold", "ztnav-events 1\n0 hold 0 W -1\n", "test:2: hold needs"},
    };
    for (const Case& c : cases) {
        EventLog log;
        std::string error;
        EXPECT_FALSE(log.Parse(c.text, "test", &error)) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; anything else gives npos.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.name << ": " << error;
        EXPECT_TRUE(log.events.empty()) << c.name;
    }
}

// Events are formatted with FormatEvent, joined into a log and parsed again, and every field must
// come back equal. A recorded session can repeat its cameras exactly only if no digit is lost in
// the text.
TEST(EventLog, RecordedEventsReadBackUnchanged)
{
    // The times must not decrease from one event to the next, or Parse would refuse the log.
    std::vector<Event> events;
    auto add = [&](Event::Kind kind, double time, int mod, int value, double x, double y,
                   double delta) {
        Event e;
        e.kind = kind;
        e.time = time;
        e.modifier = mod;
        e.value = value;
        e.x = x;
        e.y = y;
        e.delta = delta;
        events.push_back(e);
    };
    // Positions that no short decimal form holds exactly.
    add(Event::MOUSE_DOWN, 0.1, 0, 1, 1.0 / 3.0, 2.0 / 3.0, 0.0);
    // 0.1 + 0.2 is 0.30000000000000004 as a double, which takes 17 significant digits to write
    // without loss.
    add(Event::MOUSE_DRAG, 0.116666667, 1, 0, 0.1 + 0.2, 0.7, 0.0);
    add(Event::MOUSE_UP, 0.2, 2, 1, 0.35, 0.71, 0.0);
    add(Event::KEY_DOWN, 0.3, 3, KeyFromName("left"), 0, 0, 0.0);
    add(Event::KEY_REPEAT, 0.35, 1, 0, 0, 0, 0.0);
    // A code given as a bare number instead of through KeyFromName has to survive the trip as
    // well.
    add(Event::KEY_UP, 0.4, 0, 4242, 0, 0, 0.0);
    add(Event::WHEEL, 0.5, 1, 7, 0.5, 0.25, -1.0 / 8.0);
    add(Event::TIME, 0.6, 0, 0, 0, 0, 0.0);
    add(Event::END_DRIVER, 0.7, 0, 0, 0, 0, 0.0);
    // The space in "Front door" checks that an argument of two words is read back whole.
    Event command = Event::Command("view-save", "Front door");
    command.time = 0.8;
    events.push_back(command);

    std::string text = "ztnav-events 1\n";
    // FormatEvent gives the line without its end, so the newline is added here.
    for (const Event& e : events) text += FormatEvent(e) + "\n";
    const EventLog log = MustParse(text);
    // Stops the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(log.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& a = events[i];
        const Event& b = log.events[i];
        SCOPED_TRACE(FormatEvent(a));
        EXPECT_EQ(b.kind, a.kind);
        // Exact comparison is intended here and for the positions below: a tolerance would hide
        // digits lost in formatting.
        EXPECT_EQ(b.time, a.time);
        EXPECT_EQ(b.modifier, a.modifier);
        EXPECT_EQ(b.value, a.value);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.delta, a.delta);
        EXPECT_EQ(b.command, a.command);
        EXPECT_EQ(b.argument, a.argument);
    }
}

}  // namespace
}  // namespace viewer
