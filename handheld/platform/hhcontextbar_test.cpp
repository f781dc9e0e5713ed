// The context line: the context text while set, else the default text.

#include "hhcontextbar.h"

#include "xuitestsupport.h"

namespace {

// Checks the bar through the journal of drawn text: a mark is taken, the bar is changed or left to
// run, and the text drawn since the mark is compared. One bar serves the whole test, so its state
// carries over.
class HHContext : public XUITest {};

}  // namespace

TEST_F(HHContext, ContextTextHidesTheDefaultUntilEmptied)
{
    Item(1002, u"HHCONTEXTBAR_CLASS", 0, 0, 240, 16);
    auto* bar = new HHContextBar(top, 1002);
    bar->SetBounds(XUIRect(0, 0, 240, 16));
    bar->SetDefaultText("Quorvel Demo");
    size_t mark = JournalSize();
    WCEDriver::RunUntilIdle();
    std::vector<Drawn> drawn = DrawnText(mark);
    // The first run may draw the line more than once, so only the last drawing is checked.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, "Quorvel Demo");
    EXPECT_EQ(drawn.back().x, 0);
    EXPECT_EQ(drawn.back().y, 0);

    struct Step {
        char const* what;
        bool context;
        char const* text;
        char const* drawn;  // null: nothing drawn
    };
    // The order matters: "North" is stored unseen in the second step and appears when the third
    // empties the context.
    Step const steps[] = {
        {"context", true, "3 of 300", "3 of 300"},
        {"default under a context", false, "North", nullptr},
        {"empty context", true, "", "North"},
        {"default alone", false, "South", "South"},
    };
    for (Step const& step : steps) {
        mark = JournalSize();
        if (step.context)
            bar->SetContextText(step.text);
        else
            bar->SetDefaultText(step.text);
        // Read without running the message loop, so the setter itself must have drawn.
        drawn = DrawnText(mark);
        if (step.drawn == nullptr) {
            EXPECT_TRUE(drawn.empty()) << step.what;
        } else {
            ASSERT_EQ(drawn.size(), 1u) << step.what;
            EXPECT_EQ(drawn[0].text, step.drawn) << step.what;
        }
    }
}
