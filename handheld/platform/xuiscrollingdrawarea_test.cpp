// The scrolling draw area: wrapping, layout with labels, pictures and the
// scroll bar, keys and taps with their notices, the field chooser, messages
// and page notices.

#include "xuiscrollingdrawarea.h"

#include <cstring>
#include <string>
#include <vector>

#include "wceuserstate.h"
#include "xuicolumn.h"
#include "xuifont.h"
#include "xuiimage.h"
#include "xuilistbox.h"
#include "xuigridtestsupport.h"

namespace {

// One record: a text (and an image) per column.
class RecordSource : public XUIDataSource {
public:
    RecordSource() : XUIDataSource("") {}
    int32_t RowCount() override { return 1; }
    // The base class fills the cells first and the record then overlays its own text and image, so
    // a column with no entry in a vector keeps what the base gave it. The row is not checked,
    // because RowCount reports a single record.
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override
    {
        XUIDataSource::GetRow(row, n, columns, cells);
        for (int32_t k = 0; k < n; ++k) {
            // The cast turns a negative column index into a huge number, so the two size checks
            // below reject it as well as one past the end.
            size_t const c = size_t(columns[k]);
            // The pointer from c_str is good only until texts changes, which is why Set follows a
            // change with Reset.
            if (c < texts.size())
                cells[k].text = texts[c].c_str();
            if (c < images.size())
                cells[k].image = images[c];
        }
    }
    // Replaces the texts and marks a reload.
    void Set(std::vector<std::string> values)
    {
        texts = std::move(values);
        Reset();
    }

    // Both vectors are indexed by column index and may differ in length. The images are borrowed
    // pointers.
    std::vector<std::string> texts;
    std::vector<XUIImage*> images;
};

constexpr int kAreaId = 1050;
constexpr int kBarId = 1051;
constexpr int kListId = 1052;
// On a label column this bit asks for the left label strip. On the picture column the same bit
// belongs to the alignment bits.
constexpr uint32_t kLabel = 0x1000000;

class XUIDrawAreas : public XUIGridTest {
protected:
    // The area over items created at (0, 0, width, height) of the dialog.
    XUIScrollingDrawArea* MakeArea(int width, int height)
    {
        // Both items must exist before the area is constructed, since it binds to them by id. The
        // width of 10 does not last: SetBounds places the bar again.
        vbar = CreateWindow(u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, width - 10, 0, 10, height, dialog,
                            reinterpret_cast<HMENU>(intptr_t(kBarId)), kInstance, nullptr);
        Item(kAreaId, u"XUISCROLLINGDRAWAREA_CLASS", 0, 0, width, height);
        auto* area = new XUIScrollingDrawArea(top, kAreaId, kBarId, 0);
        area->SetBounds(XUIRect(0, 0, width, height));
        return area;
    }
    // A 2w x 2h picture resource, which loads at w x h on this screen.
    XUIImage* MakePicture(int w, int h)
    {
        // Each call overwrites the same file and resource and reloads the one picture member, so a
        // pointer from an earlier call then shows the new picture. It stays valid as long as the
        // fixture does.
        std::string const path = HostFolder("pictures") + "/photo.png";
        EXPECT_TRUE(wce::WritePng(path, 2 * w, 2 * h, std::vector<uint32_t>(size_t(4 * w * h), 0xFF336699u)));
        WCEDriver::AddBitmapResource(700, path);
        picture.Load(700, 0, 0);
        return &picture;
    }
    // Picture column (no picture) and a label column named name.
    XUIColumn* Bind(XUIScrollingDrawArea* area, char const* name, char const* value, XUIImage* image = nullptr)
    {
        // The order of construction sets the column indices: 0 is the picture column and 1 the
        // label column, matching the entries of texts and images. The queue is run before
        // returning, so callers can read the finished lines at once. Call it once per test, as
        // each call adds two more columns to the record.
        pictureColumn = new XUIColumn(&record, 0, XUIColumn::kFrozen);
        XUIColumn* column = new XUIColumn(&record, name, 0, kLabel);
        record.texts = {"", value};
        record.images = {image, nullptr};
        area->SetDataSource(&record);
        WCEDriver::RunUntilIdle();
        return column;
    }
    // The owner's repaint after changing the record.
    static void Refresh(XUIScrollingDrawArea* area)
    {
        area->Invalidate(0);
        WCEDriver::RunUntilIdle();
    }
    // Fired commands of the keys the area left to the dialog.
    static std::vector<int> KeysPassedOn()
    {
        // Walks everything received since the last clear, so results add up over several keys: a
        // test that sends two passed-on keys sees both commands. Keys with command 0 are skipped.
        std::vector<int> out;
        for (XUIReceived const& r : Received())
            if (r.message == XUIM_KEY) {
                XUIKeyFields f{};
                // The payload is raw bytes, so it is copied into a real structure rather than read
                // through a cast pointer.
                std::memcpy(&f, r.payload.data(), sizeof f);
                if (f.firedCommand != 0)
                    out.push_back(f.firedCommand);
            }
        return out;
    }
    static bool Posted(UINT message)
    {
        for (XUIReceived const& r : Received())
            if (r.message == message)
                return true;
        return false;
    }
    static std::string LineTexts(XUIScrollingDrawArea* area, int from = 0)
    {
        // Joins the lines from index from on with bars, so "A" and "B" give "A|B". A start at or
        // past the end gives an empty string.
        std::string out;
        for (int i = from; i < area->LineCount(); ++i)
            out += std::string(i > from ? "|" : "") + area->Line(i)->text.Get();
        return out;
    }

    RecordSource record;
    XUIColumn* pictureColumn = nullptr;
    XUIImage picture;
};

}  // namespace

TEST_F(XUIDrawAreas, CellsWrapAtBreaksAndAlwaysMoveOn)
{
    XUIScrollingDrawArea* area = MakeArea(200, 100);
    XUIDataSource fields("");
    XUIColumn* label = new XUIColumn(&fields, "Name", 0, kLabel);
    XUIColumn* plain = new XUIColumn(&fields, 0, 0);  // no field: no title before the text
    int const x0 = 30;
    struct Case {
        XUIColumn* column;
        char const* text;
        int extra;  // room beyond the text's extent (or the room itself when width is set)
        int room;   // 0: the text's extent plus extra
        char const* lines;
    } const cases[] = {
        {label, "Smith, John", 0, 0, "Smith,|John"},
        {label, "Smith, John", 1, 0, "Smith, John"},
        {label, "Smith-Jones", 0, 0, "Smith-|Jones"},
        {plain, "WWW", 0, 5, "W|W|W"},  // wider than the room: one character a line
        {plain, "A\r\nB\nC", 0, 100, "A|B|C"},
    };
    for (Case const& c : cases) {
        // A non-zero room wins and extra is then ignored. The first two cases show that the end is
        // exclusive: a room of exactly the text's width wraps "Smith, John", and one pixel more
        // keeps it whole. A break at a space drops the space, while a break at a hyphen keeps the
        // hyphen.
        int const room = c.room != 0 ? c.room : area->TextWidth(c.text, -1) + c.extra;
        // WrapCell appends to the area's lines, so each case looks only at the lines from this
        // index on.
        int const first = area->LineCount();
        area->WrapCell(x0, x0 + room, c.column, c.text, XUIColors::Default);
        EXPECT_EQ(LineTexts(area, first), c.lines) << c.text << " " << room;
        for (int i = first; i < area->LineCount(); ++i) {
            XUIDrawLine const* line = area->Line(i);
            EXPECT_EQ(line->xStart, x0);
            if (c.column == label)
                EXPECT_EQ(line->xEnd, x0 + room);  // label columns reach the end
            else
                EXPECT_EQ(line->xEnd, x0 + area->TextWidth(line->text.Get(), -1));
            // The piece number restarts with each cell, while lineIndex runs on through the whole
            // area.
            EXPECT_EQ(line->piece, i - first);
            EXPECT_EQ(line->lineIndex, i);
        }
    }
    // Text lines count line ends only.
    EXPECT_EQ(area->Line(area->LineCount() - 1)->textLine, 2);
    // The last six lines are W, W, W, A, B, C, so the fourth from the end is the third piece of
    // "WWW". Wrapping raises the piece but not the text line, and notices report the text line.
    EXPECT_EQ(area->Line(area->LineCount() - 4)->textLine, 0);  // the last "W"

    // Bold from the column's flags, italics from its style word (links).
    XUIColumn* link = new XUIColumn(&fields, 0, XUIColumn::kBold);
    link->SetStyle(1);
    area->WrapCell(0, 200, link, "555-0100", XUIColors::Link);
    EXPECT_EQ(area->Line(area->LineCount() - 1)->fontStyle, uint32_t(XUIFont::kBold | XUIFont::kItalic));
    EXPECT_EQ(area->Line(area->LineCount() - 1)->colors, XUIColors::Link);
}

TEST_F(XUIDrawAreas, LaysOutLabelsPicturesAndTheScrollBar)
{
    XUIScrollingDrawArea* area = MakeArea(200, 100);
    EXPECT_EQ(area->StoredBounds(), XUIRect(0, 0, 200, 98));  // whole lines of 14
    int const v = GetSystemMetrics(SM_CXVSCROLL);
    XUIWindow* bar = XUIWindow::FromHandle(GetDlgItem(dialog, kBarId));
    ASSERT_NE(bar, nullptr);
    // 100 / 14 gives 7 whole lines, so the bar is 98 high like the area. Its width is the system's
    // scroll bar width.
    EXPECT_EQ(bar->Bounds(), XUIRect(200 - v, 0, 200, 98));

    // The mark is taken before Bind, because Bind runs the queue and so does the painting that is
    // examined below.
    size_t const mark = JournalSize();
    XUIColumn* name = Bind(area, "Name", "Smith, John");
    int const l = area->TextWidth("Name", -1) + area->TextWidth(": ", -1);
    EXPECT_EQ(area->Rows().fixed, 0);
    EXPECT_EQ(area->LabelWidth(), l);
    ASSERT_EQ(area->LineCount(), 1);
    EXPECT_EQ(area->Line(0)->xStart, l);
    EXPECT_STREQ(name->CurrentField()->DisplayTitle().Get(), "Name: ");
    std::vector<Drawn> const drawn = DrawnText(mark);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Name: ");
    EXPECT_EQ(drawn[0].x, l - area->TextWidth("Name: ", -1));  // right-aligned, ending at L
    EXPECT_EQ(drawn[1].text, "Smith, John");
    EXPECT_EQ(drawn[1].x, l);

    record.images[0] = MakePicture(60, 40);
    // The image is assigned directly, not through Set, so the reload has to be marked by hand.
    record.Reset();
    Refresh(area);
    // The frame leaves 2 pixels on each side of the picture: 60 + 4 by 40 + 4.
    EXPECT_EQ(area->PictureFrame(), XUIRect(0, 0, 64, 44));
    EXPECT_EQ(area->PictureRect(), XUIRect(2, 2, 62, 42));
    EXPECT_EQ(area->Rows().fixed, 1);
    EXPECT_EQ(area->Line(0)->xStart, 64);  // values right of the frame

    // Cleared before Set, whose Reset then covers both the image and the text.
    record.images[0] = nullptr;
    record.Set({"", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"});
    Refresh(area);
    EXPECT_EQ(area->LineCount(), 10);
    // 98 / 14 gives a page of 7. Ten lines do not fit, so the bar appears and the lines must end
    // at its left edge instead of at 200.
    EXPECT_EQ(area->Rows().page, 7);
    EXPECT_TRUE(area->Rows().barNeeded);
    EXPECT_TRUE(IsWindowVisible(bar->Handle()));
    EXPECT_EQ(area->ClientRight(), 200 - v);
    EXPECT_EQ(area->Line(9)->xEnd, 200 - v);
    EXPECT_EQ(area->Line(9)->textLine, 9);

    record.Set({"", ""});
    Refresh(area);
    // A column whose cell text is empty is left out, label included, so nothing remains to scroll
    // and the bar is hidden again.
    EXPECT_EQ(area->LineCount(), 0);
    EXPECT_EQ(area->Rows().fixed, 0);
    EXPECT_FALSE(IsWindowVisible(bar->Handle()));
}

TEST_F(XUIDrawAreas, APictureAsWideAsTheAreaStillLaysOut)
{
    XUIScrollingDrawArea* area = MakeArea(40, 100);
    Bind(area, "Name", "Smith, John", MakePicture(40, 20));
    // The frame is 40 + 4 = 44 wide in an area of 40, which leaves the values no room. Wrapping
    // must still take at least one character a line, or it would never reach the end of the text.
    EXPECT_EQ(area->PictureFrame().Width(), 44);
    EXPECT_GT(area->LineCount(), 0);  // one character a line at least
}

TEST_F(XUIDrawAreas, TapsAndKeysMoveAndActivateItems)
{
    XUIScrollingDrawArea* area = MakeArea(200, 100);
    XUIColumn* info = Bind(area, "Info", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    // Position 3 is the last page: 10 lines less a page of 7.
    area->ScrollTo(3, 0, 0);
    WCEDriver::RunUntilIdle();
    Received().clear();
    // Four pixels right of the label strip and 7 down is inside the first visible line, which at
    // position 3 is row 3.
    WCEDriver::Tap(area->LabelWidth() + 4, kDialogTop + 7);
    EXPECT_EQ(area->CurrentRow(), 3);
    EXPECT_EQ(area->CurrentColumn(), 1);
    std::vector<XUINotifyData> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].controlId, kAreaId);
    EXPECT_EQ(notices[0].row, 3);  // the cell's fourth text line
    EXPECT_EQ(notices[0].column, 1);
    EXPECT_EQ(notices[0].data, static_cast<void*>(info));
    // Scrolling keeps the current line, even out of the page.
    area->SetCurrentCell(9, 1, true);
    // The page now shows rows 0 to 6, and current row 9 lies outside it.
    EXPECT_TRUE(area->ScrollTo(0, 0, 0));
    EXPECT_EQ(area->CurrentRow(), 9);

    // Picture and "Name", line 0's value current.
    record.images[0] = MakePicture(60, 40);
    record.Set({"", "Smith, John"});
    Refresh(area);
    // The area must have the focus for the keys below to reach it.
    top->SetFocusChild(area, 0);
    // With a picture, row 0 is the picture and the first text line becomes row 1.
    area->SetCurrentCell(1, 1, true);
    Received().clear();
    // Up on the first line does not move to the picture but goes to the dialog as command 1. Left
    // is the key that reaches the picture, Down from there is passed on as command 2, and Right
    // returns to the value.
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(KeysPassedOn(), (std::vector<int>{1}));
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(area->CurrentRow(), 0);
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(KeysPassedOn(), (std::vector<int>{1, 2}));
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(area->CurrentRow(), 1);
    EXPECT_EQ(area->CurrentColumn(), 1);
    EXPECT_TRUE(Notices().empty());
    WCEDriver::Key(VK_RETURN);
    notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice carries the text line within the cell, 0, although the current row is 1 because
    // of the picture.
    EXPECT_EQ(notices[0].row, 0);
    EXPECT_EQ(notices[0].column, 1);
    EXPECT_EQ(notices[0].data, static_cast<void*>(info));

    Received().clear();
    WCEDriver::Tap(20, kDialogTop + 20);  // the picture
    notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].row, 0);
    EXPECT_EQ(notices[0].column, 0);
    EXPECT_EQ(notices[0].data, static_cast<void*>(pictureColumn));
    Received().clear();
    WCEDriver::Tap(100, kDialogTop + 30);  // below the only line
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Posted(WM_COMMAND));
}

TEST_F(XUIDrawAreas, TheBarScrollsTheLines)
{
    XUIScrollingDrawArea* area = MakeArea(200, 100);
    Bind(area, "Info", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    ASSERT_TRUE(IsWindowVisible(vbar));
    Scroll(vbar, SB_THUMBPOSITION, 3);
    EXPECT_EQ(area->Rows().position, 3);
    size_t const mark = JournalSize();
    WCEDriver::RunUntilIdle();
    std::vector<Drawn> const drawn = DrawnText(mark);
    ASSERT_FALSE(drawn.empty());
    // The label belongs to the cell's first line, which is scrolled off, so the first text drawn
    // is a value.
    EXPECT_EQ(drawn[0].text, "4");  // the first line shown
    EXPECT_EQ(drawn[0].y, 0);
    // The position is held at 10 - 7 = 3.
    Scroll(vbar, SB_THUMBPOSITION, 9);  // no further than the last page
    EXPECT_EQ(area->Rows().position, 3);
}

TEST_F(XUIDrawAreas, TheFieldChooserSwitchesTheLabelsField)
{
    Item(kListId, u"LISTBOX", 0, 0, 50, 50);
    auto* list = new XUIListBox(top, kListId);
    XUIScrollingDrawArea* area = MakeArea(240, 100);
    area->SetPopupList(list);
    pictureColumn = new XUIColumn(&record, 0, XUIColumn::kFrozen);
    // Bind is not used here, because the column needs two fields. They are indexed in order of
    // construction, and the first starts as the current one.
    XUIColumn* phone = new XUIColumn(&record, 0, kLabel);
    new XUIColumnField(phone, "Home Phone");
    new XUIColumnField(phone, "Work Phone");
    record.texts = {"", "555-0100"};
    area->SetDataSource(&record);
    size_t const mark = JournalSize();
    WCEDriver::RunUntilIdle();
    // The strip is sized for the widest title of all the fields, not the current one. A column
    // with several fields also gets 16 pixels more than a single-field label does.
    int const wider = std::max(area->TextWidth("Home Phone", -1), area->TextWidth("Work Phone", -1));
    int const labelWidth = wider + area->TextWidth(": ", -1) + 16;
    EXPECT_EQ(area->LabelWidth(), labelWidth);
    std::vector<Drawn> const drawn = DrawnText(mark);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].text, "Home Phone: ");
    EXPECT_EQ(drawn[0].x, labelWidth - area->TextWidth("Home Phone: ", -1));

    Received().clear();
    WCEDriver::Tap(5, kDialogTop + 5);  // the label
    EXPECT_TRUE(list->IsOpen());
    // The list opens with the current field selected, so Down followed by Return picks field 1.
    EXPECT_EQ(list->GetSelection(), 0);
    WCEDriver::Key(VK_DOWN);
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(phone->CurrentFieldIndex(), 1);
    std::vector<XUINotifyData> const notices = Notices();
    // Only the choice is notified, not the tap that opened the list. Column 0 stands for the label
    // part.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].row, area->CurrentRow());
    EXPECT_EQ(notices[0].column, 0);
    EXPECT_EQ(notices[0].data, static_cast<void*>(phone));

    // A reload while the chooser is open: the late choice does nothing.
    WCEDriver::Tap(5, kDialogTop + 5);
    ASSERT_TRUE(list->IsOpen());
    record.Set({"", "555-0199"});
    Received().clear();
    // Up would select field 0, so an index that is still 1 afterwards shows that the choice was
    // dropped.
    WCEDriver::Key(VK_UP);
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(phone->CurrentFieldIndex(), 1);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(XUIDrawAreas, MessagesAndPageNotices)
{
    XUIScrollingDrawArea* area = MakeArea(240, 100);
    struct Case {
        char const* text;
        uint32_t maximum;
        char const* shown;
    } const cases[] = {
        {"No photo is available for this student.", 255, "No photo is available for this student."},
        {"100% sure %s", 255, "100% sure %s"},  // taken as it is
        {"abcdef", 3, "abc"},
    };
    for (Case const& c : cases) {
        // Despite the F in its name the text is not a format, so percent signs come through
        // unchanged. Each call binds the message source again.
        area->SetMessageF(c.text, c.maximum);
        WCEDriver::RunUntilIdle();
        EXPECT_EQ(area->DataSource(), &area->MessageSource());
        EXPECT_EQ(LineTexts(area), c.shown);
        for (int i = 0; i < area->LineCount(); ++i) {
            XUIDrawLine const* line = area->Line(i);
            int const width = line->xEnd - line->xStart;
            EXPECT_EQ(line->xStart, (area->ClientRight() - width) / 2) << c.text;  // centred
        }
    }

    XUIPendingNotice() = "Grades are not available for this class.";
    area->Invalidate(XUICustomControl::kGeometryChanged);
    size_t const mark = JournalSize();
    WCEDriver::RunUntilIdle();
    // While a notice is pending the area builds no lines and paints the notice in their place.
    EXPECT_EQ(area->LineCount(), 0);
    InvalidateRect(area->Handle(), nullptr, TRUE);
    WCEDriver::RunUntilIdle();
    std::string drawn;
    // The notice may be drawn in several wrapped pieces, so they are joined and only one word is
    // looked for.
    for (Drawn const& d : DrawnText(mark))
        drawn += d.text;
    EXPECT_NE(drawn.find("Grades"), std::string::npos);
    WCEDriver::Tap(100, kDialogTop + 50);  // a release clears it
    EXPECT_STREQ(XUIPendingNotice().Get(), "");
    // The message source stayed bound under the notice, so the last message is laid out again.
    EXPECT_EQ(LineTexts(area), "abc");
}

TEST_F(XUIDrawAreas, ASourceDeletedWhileBoundLeavesNothingBehind)
{
    XUIScrollingDrawArea* area = MakeArea(200, 100);
    // This local hides the fixture's record, which cannot be used because the test deletes its
    // source.
    auto* record = new RecordSource;
    new XUIColumn(record, 0, XUIColumn::kFrozen);
    new XUIColumn(record, "Name", 0, kLabel);
    record->texts = {"", "Smith, John"};
    area->SetDataSource(record);
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(area->LineCount(), 1);
    delete record;
    // Neither the source nor the area is reset after the delete. The lines and the picture column
    // point to columns of the old source, so the area has to drop them before it draws or handles
    // the tap.
    area->Invalidate(XUICustomControl::kDrawNow);
    WCEDriver::Tap(50, kDialogTop + 5);
    EXPECT_EQ(area->DataSource(), nullptr);
    EXPECT_EQ(area->LineCount(), 0);
    EXPECT_EQ(area->PictureColumn(), nullptr);
}

TEST_F(XUIDrawAreas, TheMessagePictureFollowsItsAlignment)
{
    // 98 is exactly 7 lines, so the height is not cut and the centred frame can be worked out from
    // it.
    XUIScrollingDrawArea* area = MakeArea(240, 98);
    XUIImage* photo = MakePicture(60, 40);
    struct Case {
        uint32_t alignment;
        XUIRect frame;
    } const cases[] = {
        {0, XUIRect(0, 0, 64, 44)},
        {0x1000000 | 0x4, XUIRect(240 - 64, 0, 240, 44)},  // only the alignment bits count
        {0x8000000, XUIRect(88, 27, 152, 71)},
    };
    for (Case const& c : cases) {
        // Picture and text are kept side by side in the message source, so the message set next
        // does not remove the picture. For 0x8000000 the frame is centred both ways: (240 - 64) /
        // 2 = 88 and (98 - 44) / 2 = 27.
        area->SetImage(photo, c.alignment);
        area->SetMessageF("No notes.", 255);
        WCEDriver::RunUntilIdle();
        EXPECT_EQ(area->PictureFrame(), c.frame) << c.alignment;
        // Only bits under 0xf000000 are taken over from the alignment, so the 0x4 of the second
        // case has no effect on the column's flags.
        EXPECT_EQ(area->MessageSource().Column(0)->Flags(), XUIColumn::kFrozen | (c.alignment & 0xf000000));
        EXPECT_EQ(LineTexts(area), "No notes.");
    }
    area->SetImage(nullptr, 0);
    WCEDriver::RunUntilIdle();
    // Without an image the picture column stays in the source but no longer counts as a fixed
    // item.
    EXPECT_EQ(area->Rows().fixed, 0);
}
