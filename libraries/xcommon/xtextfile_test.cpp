/*
 * Exercises XTextFile by writing byte-exact scratch files, reading them back and comparing values,
 * positions, line counts and delimiters. Some tests check literal expectations, one rule per table
 * row. Others run two readers in lockstep over the same file, one on a short cut and one on a
 * slower route, and demand equal state after each step. In those tests both readers must get the
 * same calls in the same order, because a byte consumed by only one of them makes each later
 * comparison fail. Random inputs come from fixed seeds, so a failure repeats exactly.
 */
#include "xtextfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "xtestfolder.h"

namespace {

// Members initialize in declaration order, so m_scratch must stay above m_folder, which takes its
// path from it. The framework builds a new fixture object for each test, so the file counter
// starts at 0 every time.
class TextFileTest : public ::testing::Test {
protected:
    // Binary mode keeps "\r\n" and control bytes exactly as given, and streaming a std::string
    // writes embedded zero bytes too. The temporary stream is destroyed at the end of its
    // statement, so the file is flushed and closed before a reader opens it. The counter gives
    // each call in a test its own file name.
    XFileSpec Make(std::string const& bytes) {
        std::string path = m_folder + "/f" + std::to_string(m_count++) + ".txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return XFileSpec(path.c_str());
    }
    std::string Contents(XFileSpec const& spec) { return XTestReadFile(spec.Path()); }

    XTestFolder m_scratch{"xtextfile"};
    std::string const m_folder = m_scratch.Path();
    int m_count = 0;
};

// Uses the stored length instead of stopping at a zero byte, so values with embedded zeros compare
// in full.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

}  // namespace

TEST_F(TextFileTest, TabDelimitedWithQuotes) {
    XTextFile f('\t', XString("\""), XString("\""), XString(), 0);
    f.OpenRead(Make("a\t\"b\tc\"\td\r\nx"));
    XString v;
    char endedBy = 0;
    // Passed as the delimiter list on each call. A tab inside the quoted run is data, so the
    // second value is "b\tc" and ends at the tab after the closing quote.
    char const* tab = "\t";
    ASSERT_TRUE(f.GetNextWord(v, endedBy, 0, tab));
    EXPECT_EQ("a", S(v));
    EXPECT_EQ('\t', endedBy);
    ASSERT_TRUE(f.GetNextWord(v, endedBy, 0, tab));
    EXPECT_EQ("b\tc", S(v));
    EXPECT_EQ('\t', endedBy);
    ASSERT_TRUE(f.GetNextWord(v, endedBy, 0, tab));
    EXPECT_EQ("d", S(v));
    EXPECT_EQ('\r', endedBy);
    EXPECT_TRUE(f.IsLineEnd());
    EXPECT_FALSE(f.GetNextWord(v, endedBy, 0, tab));  // the line end stays unread
    EXPECT_FALSE(f.GetNextWord(v, endedBy, 0, tab));
    // The returned 0 does not include the line end being left, though passing it does move
    // LineCount to 1.
    EXPECT_EQ(0u, f.SkipToNextLine());
    EXPECT_EQ(1u, f.LineCount());
    ASSERT_TRUE(f.GetNextWord(v, endedBy, 0, tab));
    EXPECT_EQ("x", S(v));  // a value at the end of the file ends there
    // No delimiter follows the last value, so endedBy holds the value's own last character.
    EXPECT_EQ('x', endedBy);
    EXPECT_FALSE(f.GetNextWord(v, endedBy, 0, tab));
}

TEST_F(TextFileTest, UnknownDelimiterLatchesFromFirstValue) {
    // Delimiter 0 means not yet known. The comma that ends "ID" fixes it, and from then on a tab
    // is ordinary text, as "a\tb" on the second line shows.
    XTextFile f(0, XString("\""), XString("\""), XString(), 0);
    f.OpenRead(Make("ID,Name\r\n1, a\tb \r\n"));
    XString v;
    ASSERT_TRUE(f.GetNextColumnValue(v, 0));
    EXPECT_EQ("ID", S(v));
    EXPECT_EQ(',', f.FieldDelimiter());
    ASSERT_TRUE(f.GetNextColumnValue(v, 0));
    EXPECT_EQ("Name", S(v));
    f.SkipToNextLine();
    ASSERT_TRUE(f.GetNextColumnValue(v, 0));
    EXPECT_EQ("1", S(v));
    ASSERT_TRUE(f.GetNextColumnValue(v, 0));
    EXPECT_EQ("a\tb", S(v));  // the tab is kept, the value trimmed
}

TEST_F(TextFileTest, QuoteRules) {
    struct Case {
        // The flags combine as bits: 1 keeps one quote of each doubled pair, 2 keeps the
        // surrounding quotes, 4 keeps leading blanks. noMid lists quotes that open a run only at
        // the start of a value.
        char const* text;
        int flags;
        char const* noMid;
        char const* value;
    };
    // Literals such as "a\x01" "b" are split because a hex escape takes in all hex digits that
    // follow, so "\x01b" would be read as a single escape.
    const Case cases[] = {
        {"\"say \"\"hi\"\"\"", 0, "", "say hi"},              // doubled quotes vanish
        {"\"say \"\"hi\"\"\"", 1, "", "say \"hi\""},          // one quote of each pair kept
        {"\"\"", 1, "", ""},                                  // an empty pair
        {"\"a b\"", 2, "", "\"a b\""},                        // quotes kept
        {"x\"y z\"w", 0, "", "xy zw"},                        // a run inside a value
        {"it's here", 0, "'", "it's here"},                  // no run inside a value
        {"'a b'", 0, "'", "a b"},                             // but at its start
        {"\"open\r\nrest", 0, "", "open"},                    // a run ends at the line end
        {"a\x01" "b\xFF" "c", 0, "", "abc"},                  // control bytes dropped
        {"  lead", 0, "", "lead"},
        {"  lead", 4, "", "  lead"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        XTextFile f(' ', XString("\"'"), XString("\"'"), XString(c.noMid), 0);
        f.OpenRead(Make(c.text));
        XString v;
        char endedBy = 0;
        // None of the texts holds a tab, so each value runs to a line end or the end of the file.
        // The blank given to the constructor as delimiter plays no part, since this call names its
        // own delimiters: "a b" stays one value.
        EXPECT_TRUE(f.ReadTextChunk("\t", v, endedBy, c.flags));
        EXPECT_EQ(c.value, S(v));
    }
}

TEST_F(TextFileTest, LineEndsAndConversion) {
    struct Case {
        std::string bytes;
        int platform;
        int lineEnd;
        std::string value;
    };
    // The line end found decides whether text is converted: CR text is converted for Windows and
    // CRLF text for Mac, while LF text is left alone. 0x8E in Mac Roman and 0xE9 in Windows-1252
    // are the same accented e, and 0xB0 in Mac Roman has no Windows-1252 equivalent, so it becomes
    // '?'. The row starting with a UTF-8 byte order mark reports LF despite its CRLF, and its
    // bytes stay as they are.
    const Case cases[] = {
        {"caf\x8E\rnext\r", XTextFile::kPlatformWindows, XTextFile::kLineEndCR, "caf\xE9"},
        {"caf\x8E\rnext\r", XTextFile::kPlatformNone, XTextFile::kLineEndUnknown, "caf\x8E"},
        {"caf\xE9\r\nnext\r\n", XTextFile::kPlatformMac, XTextFile::kLineEndCRLF, "caf\x8E"},
        {"caf\xE9\r\nnext\r\n", XTextFile::kPlatformWindows, XTextFile::kLineEndCRLF, "caf\xE9"},
        {"\xEF\xBB\xBFID\r\n", XTextFile::kPlatformWindows, XTextFile::kLineEndLF, "\xEF\xBB\xBFID"},
        {"a\x8E\xB0\n", XTextFile::kPlatformMac, XTextFile::kLineEndLF, "a\x8E\xB0"},
        {"\x8E\xB0\r", XTextFile::kPlatformWindows, XTextFile::kLineEndCR, "\xE9?"},  // no counterpart
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes);
        XTextFile f('\t', XString(), XString(), XString(), c.platform);
        f.OpenRead(Make(c.bytes));
        // Asked before any value is read, so opening the file must already have settled the line
        // end.
        EXPECT_EQ(c.lineEnd, f.LineEnd());
        XString v;
        ASSERT_TRUE(f.GetNextWordByFieldDelim(v, 0));
        EXPECT_EQ(c.value, S(v));
    }
}

TEST_F(TextFileTest, LongValuesConvertWhole) {
    std::string value(3000, 'x');
    // Puts the one byte that needs converting deep inside the value, so converting only a leading
    // part of it would show up.
    value[2500] = '\x8E';
    XTextFile f('\t', XString(), XString(), XString(), XTextFile::kPlatformWindows);
    f.OpenRead(Make("head\r" + value + "\r"));
    XString v;
    ASSERT_TRUE(f.GetNextWordByFieldDelim(v, 0));
    f.SkipToNextLine();
    ASSERT_TRUE(f.GetNextWordByFieldDelim(v, 0));
    // Must be an ASSERT: the next line indexes position 2500 and needs the full length.
    ASSERT_EQ(3000u, v.Length());
    EXPECT_EQ('\xE9', *v[2500]);
}

// Column values come from the read window where they can; they must be
// exactly what the general reader gives (a value trimmed after it), with
// the same position, line count and latched delimiter, also for values
// that straddle the window's end.
TEST_F(TextFileTest, ColumnValuesMatchTheGeneralReader) {
    std::string big;
    // Rows are 18 to 21 bytes long, about 188,000 bytes in all, so row starts keep shifting. The
    // blanks around the middle value also exercise trimming.
    for (int i = 0; i < 9000; ++i) big += "S" + std::to_string(i) + ", 20250901 ,P" + std::to_string(i % 7) + "\r\n";
    std::string const inputs[] = {
        "a,b\r\nc,d\r\n",  " 'x,y',z\n",       "\"q,r\",s,\"\"\r\n", "a\x01" "b,c\r\n", ",,\r\n\r\n,",
        "  \r\n x \r\n",     "x\ty\tz\n",         "O'Brien,[a,b],<c>\r", "a,b",                  "\xFF" "a,b\n",
        "\ta\t,b\n",         "a  ,  b  \n\n\nc", big,
    };
    for (char delimiter : {'\0', ',', '\t'}) {
        for (auto const& input : inputs) {
            XString open("[<'\""), close("]>'\""), start("'");
            XTextFile fast(delimiter, open, close, start, XTextFile::kPlatformWindows);
            XTextFile general(delimiter, open, close, start, XTextFile::kPlatformWindows);
            XFileSpec spec = Make(input);
            fast.OpenRead(spec);
            general.OpenRead(spec);
            // The cap stops a reader that no longer advances from hanging the test. The largest
            // input needs about four steps a row, three values and one line end, or 36,000 in all.
            for (int step = 0; step < 100000 && !general.IsEOF(); ++step) {
                XString a, b;
                bool foundA = fast.GetNextColumnValue(a, 0);
                // Taken before the read. While the delimiter is still 0 the general reader is
                // offered both comma and tab, and the FieldDelimiter check below expects
                // ReadTextChunk to latch the one it met.
                char single[2] = {general.FieldDelimiter(), 0};
                char endedBy = 0;
                bool foundB = general.ReadTextChunk(single[0] != 0 ? single : ",\t", b, endedBy, 0);
                b.Trim();
                ASSERT_EQ(foundB, foundA) << step;
                ASSERT_EQ(S(b), S(a)) << step;
                ASSERT_EQ(general.Position(), fast.Position()) << step;
                ASSERT_EQ(general.FieldDelimiter(), fast.FieldDelimiter()) << step;
                ASSERT_EQ(general.LineCount(), fast.LineCount()) << step;
                if (!foundB) {
                    general.SkipEmptyLines();
                    fast.SkipEmptyLines();
                    // SkipEmptyLines can stop at a byte that counts as a line end but begins no
                    // line. Without reading it off, both readers would find no value there until
                    // the step cap.
                    if (!general.IsEOF() && general.IsLineEndChar(general.PeekChar())) {
                        general.ReadChar();  // a stray 0xFF
                        fast.ReadChar();
                    }
                }
            }
            // Also catches a loop that ended at the step cap instead of at the end of the file.
            EXPECT_TRUE(fast.IsEOF());
        }
    }
}

// Whole lines in one pass against the same lines read value by value as
// the importer reads them (values up to the count of columns, then any
// further values read and dropped): the same values, positions, line counts
// and delimiters. A line the one pass cannot serve gives -1 with nothing
// read or changed, and is then read value by value.
TEST_F(TextFileTest, WholeLinesMatchValueByValueReading) {
    uint32_t state = 777;
    auto next = [&state](uint32_t n) {
        // The multiplication wraps modulo 2^32, which is well defined for unsigned values. The
        // lowest bits of such a generator repeat after short periods, so they are shifted out
        // before the modulo.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    // The middle value cycles through 0 to 19 characters, so it is sometimes empty and the
    // delimiters fall at shifting offsets.
    std::string plain;
    for (int i = 0; i < 9000; ++i)  // crosses the read window's end
        plain += "S" + std::to_string(i) + "," + std::string(i % 20, 'd') + ",P" + std::to_string(i % 7) + "\r\n";
    // Lines hold fewer, exactly as many, or more values than the columns asked for. In the CR
    // text, 0xD2 and 0xD3 are Mac Roman curly quotes, which Windows-1252 has at 0x93 and 0x94, a
    // pair in the first quote set. The last entry passes its length, 13, because the embedded zero
    // byte would otherwise end the string.
    std::vector<std::string> inputs = {
        plain,
        "a,b,c\r\na,b,c,\r\na,b,c,d\r\n a , b ,c\r\na,\r\n,\r\n,,\r\na,b,c, \r\nx\r\n \r\na,b",
        "a,\"q,r\",s\r\nO'Brien,x<y,z\r\n[a],b\r\nab\x01,c\r\n\xFF,a\r\n\x93q\x94,\x80\xFE\r\n",
        "\ta\t,\tb\t\nc\t\t,d\n\t\n",
        "mac,line\rends\xA5,convert\r\xD2q\xD3,x\r",  // CR ends: Mac Roman text converted
        "a\tb\tc\r\nd\te\r\n\t\t\r\n",
        std::string("a,b\0,c\r\nd,e\r\n", 13),
    };
    char const alphabet[] = "ab ,;\t\r\n\"'[]<>\x01\xFF\x93\x94\x80xyz";
    for (int round = 0; round < 8; ++round) {
        std::string text;
        // The "- 1" leaves out the literal's terminating zero, so random text never contains one.
        for (uint32_t i = 0, length = round < 6 ? 300 : 70000; i < length; ++i) text += alphabet[next(sizeof alphabet - 1)];
        inputs.push_back(text);
    }
    // Opening and closing quotes pair up by position in the two strings. Those in start open a run
    // only at the beginning of a value, so "O'Brien" stays whole.
    struct QuoteSet {
        char const* open;
        char const* close;
        char const* start;
    };
    // The importer's quotes (the block scan) and more quotes than the block
    // scan looks for (the byte scan).
    QuoteSet const quoteSets[] = {{"[<'\"\x93", "]>'\"\x94", "'"}, {"[<'\"{(", "]>'\"})", "'"}};
    // Counts lines the one-pass call handled itself. Without it the test would still pass if that
    // call answered -1 for everything.
    uint32_t served = 0;
    for (QuoteSet const& quotes : quoteSets) {
        for (char delimiter : {',', '\t', ';'}) {
            for (uint32_t count = 1; count <= 4; ++count) {
                for (auto const& input : inputs) {
                    XFileSpec spec = Make(input);
                    XTextFile lines(delimiter, quotes.open, quotes.close, quotes.start, XTextFile::kPlatformWindows);
                    XTextFile values(delimiter, quotes.open, quotes.close, quotes.start, XTextFile::kPlatformWindows);
                    lines.OpenRead(spec);
                    values.OpenRead(spec);
                    XString got[4], copies[4], want[4];
                    XString* gotPointers[4] = {&got[0], &got[1], &got[2], &got[3]};
                    // The null entries check that a second copy is optional column by column.
                    XString* copyPointers[4] = {&copies[0], nullptr, &copies[2], nullptr};
                    for (int line = 0; line < 100000 && !values.IsEOF(); ++line) {
                        // The count is tested first, so want is never indexed past its end and no
                        // value beyond the last column is consumed here.
                        uint32_t wantCount = 0;
                        while (wantCount < count && values.GetNextColumnValue(want[wantCount], 0)) ++wantCount;
                        // Drops surplus values only when every column was filled. With count 2,
                        // "a,b,c" yields a and b, and c is read and discarded.
                        if (wantCount == count && !values.IsLineEnd()) {
                            XString extra;
                            while (values.GetNextColumnValue(extra, 0)) {}
                        }
                        // "#" occurs in none of the inputs, so a slot that still holds it was not
                        // written.
                        for (XString& s : got) s = "#";
                        uint32_t before = lines.Position();
                        int32_t gotCount = lines.GetLineColumnValues(gotPointers, copyPointers, count);
                        if (gotCount < 0) {
                            ASSERT_EQ(before, lines.Position()) << line;
                            for (XString const& s : got) ASSERT_EQ("#", S(s)) << line;
                            // Reads the refused line value by value from the unchanged position,
                            // so both readers stand at the same place for the next line.
                            gotCount = 0;
                            while (uint32_t(gotCount) < count && lines.GetNextColumnValue(got[gotCount], 0)) ++gotCount;
                            if (uint32_t(gotCount) == count && !lines.IsLineEnd()) {
                                XString extra;
                                while (lines.GetNextColumnValue(extra, 0)) {}
                            }
                        } else {
                            ++served;
                            for (int32_t i = 0; i < gotCount; ++i) {
                                if (copyPointers[i] != nullptr) {
                                    ASSERT_EQ(S(got[i]), S(copies[i])) << line;
                                }
                            }
                        }
                        ASSERT_EQ(wantCount, uint32_t(gotCount)) << line;
                        for (uint32_t i = 0; i < wantCount; ++i) ASSERT_EQ(S(want[i]), S(got[i])) << line << " " << i;
                        ASSERT_EQ(values.Position(), lines.Position()) << line;
                        ASSERT_EQ(values.FieldDelimiter(), lines.FieldDelimiter()) << line;
                        // The importer's next line: empty lines passed, a
                        // stray byte that begins no line dropped.
                        ASSERT_EQ(values.SkipEmptyLines(), lines.SkipEmptyLines()) << line;
                        ASSERT_EQ(values.LineCount(), lines.LineCount()) << line;
                        if (!values.IsEOF()) {
                            // With a signed char, 0x93 or 0xFF would be negative and pass the test
                            // for below 0x20, so a quote that begins a line would be thrown away.
                            unsigned char c = static_cast<unsigned char>(values.PeekChar());
                            // A tab is exempt because it can begin a line whose first column is
                            // empty.
                            if (c != '\t' && (c < 0x20 || c == 0xFF)) {
                                values.ReadChar();
                                lines.ReadChar();
                            }
                        }
                    }
                    EXPECT_TRUE(lines.IsEOF());
                }
            }
        }
    }
    // The plain input alone offers 9,000 lines in each of 24 combinations (2 quote sets, 3
    // delimiters, 4 counts), 216,000 in all, so 36,000 is a low floor.
    EXPECT_GT(served, 9000u * 4);
}

TEST_F(TextFileTest, LinesAndBytesReadFromTheWindowAfterOpening) {
    std::string big(70000, 'x');
    XTextFile f(0, XString(), XString(), XString(), XTextFile::kPlatformWindows);
    f.OpenRead(Make("first line\r\nsecond\r\n" + big + "\r\nlast"));
    XString line;
    f.ReadLine(line);
    EXPECT_EQ("first line", S(line));
    XString word;
    char endedBy = 0;
    // The 'c' that ends the chunk is consumed, so the ReadLine that follows starts at "ond".
    ASSERT_TRUE(f.ReadTextChunk("c", word, endedBy, 0));
    EXPECT_EQ("se", S(word));
    f.ReadLine(line);
    EXPECT_EQ("ond", S(line));
    f.SkipLine();
    // 12 is "first line" and 8 is "second", each with its CRLF, so the position must count every
    // byte passed since the start of the file.
    EXPECT_EQ(12u + 8u + 70000u + 2u, f.Position());
    EXPECT_EQ('l', f.PeekChar());
    // The last line counts although no line end closes it, and counting leaves the reader at the
    // end of the file.
    EXPECT_EQ(1u, f.CountLines());
    EXPECT_TRUE(f.IsEOF());
    // Moves to four bytes before the end, the 'l' of "last", after the end had already been
    // reached.
    f.Position(-4, 2);
    EXPECT_EQ('l', static_cast<char>(f.ReadByte()));
    f.Close();
}

// The read window and its shortcuts against plain XFile reading (a file
// opened with XFile::Open is read byte by byte through XFile): random text
// full of quotes, delimiters, line ends and control bytes, random calls.
TEST_F(TextFileTest, WindowReadingMatchesByteReading) {
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    char const alphabet[] = "ab ,;\t\r\n\"'[]<>\x01\xFF\x93\x94xyz";
    // The draw next(7) below must match the number of sets here. The empty set leaves line ends
    // and the end of the file to end a value.
    char const* const delimiterSets[] = {",", "\t", " ", ",;", " ,;\t\r\n", "\r", ""};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        uint32_t length = round < 36 ? 200 : 70000;  // the long ones cross the window's end
        for (uint32_t i = 0; i < length; ++i) text += alphabet[next(sizeof alphabet - 1)];
        XFileSpec spec = Make(text);
        XString open("[<'\"\x93"), close("]>'\"\x94"), start("'");
        // No platform is given, so no conversion takes place and both readers must return the
        // file's own bytes.
        XTextFile window(0, open, close, start, XTextFile::kPlatformNone);
        XTextFile bytes(0, open, close, start, XTextFile::kPlatformNone);
        window.OpenRead(spec);
        bytes.Open(spec, 1, true);
        for (int step = 0; step < 200000 && !bytes.IsEOF(); ++step) {
            XString a, b;
            // Out of ten draws, six read a chunk, two read a column value, one skips empty lines
            // and one skips to the next line.
            uint32_t call = next(10);
            if (call < 6) {
                char const* delimiters = delimiterSets[next(7)];
                // Covers all eight combinations of the three flag bits. Both draws are made once
                // and shared, so the two readers get identical arguments.
                int flags = static_cast<int>(next(8));
                char endedA = 0, endedB = 0;
                bool foundA = window.ReadTextChunk(delimiters, a, endedA, flags);
                bool foundB = bytes.ReadTextChunk(delimiters, b, endedB, flags);
                ASSERT_EQ(foundB, foundA) << round << " " << step;
                ASSERT_EQ(endedB, endedA) << round << " " << step;
            } else if (call < 8) {
                ASSERT_EQ(bytes.GetNextColumnValue(b, 0), window.GetNextColumnValue(a, 0)) << round << " " << step;
            } else if (call == 8) {
                ASSERT_EQ(bytes.SkipEmptyLines(), window.SkipEmptyLines());
            } else {
                ASSERT_EQ(bytes.SkipToNextLine(), window.SkipToNextLine());
            }
            // After a skip call both strings are still empty, so the position and line count
            // checks carry the weight.
            ASSERT_EQ(S(b), S(a)) << round << " " << step;
            ASSERT_EQ(bytes.Position(), window.Position()) << round << " " << step;
            ASSERT_EQ(bytes.FieldDelimiter(), window.FieldDelimiter()) << round << " " << step;
            ASSERT_EQ(bytes.LineCount() - 1, window.LineCount()) << round << " " << step;  // Open leaves 1
            if (!bytes.IsEOF() && bytes.PeekChar() == '\xFF') {
                bytes.ReadChar();  // a stray 0xFF stops the line skips; step over it
                window.ReadChar();
            }
        }
        EXPECT_TRUE(bytes.IsEOF());
        EXPECT_TRUE(window.IsEOF());
    }
}

TEST_F(TextFileTest, FixedColumnsAndLineCounting) {
    XTextFile f('\t', XString(), XString(), XString(), 0);
    f.OpenRead(Make("  ab\r\n\r\n\nxyz"));
    XString v;
    // The width counts bytes, line ends included: two blanks, "ab" and the '\r' make five. The
    // value is trimmed to "ab" and the '\n' is left unread.
    EXPECT_TRUE(f.GetNextFixedColumnValue(v, 5));
    EXPECT_EQ("ab", S(v));
    EXPECT_EQ('\n', f.PeekChar());
    // The three line ends are the leftover '\n', the "\r\n" and the last '\n'.
    EXPECT_EQ(3u, f.SkipEmptyLines());
    EXPECT_EQ(3u, f.LineCount());
    EXPECT_TRUE(f.GetNextFixedColumnValue(v, 10));  // runs past the end
    EXPECT_EQ("xyz", S(v));
}

TEST_F(TextFileTest, WritesDelimitedLines) {
    XFileSpec spec = Make("");
    XTextFile f('\t', XString(), XString(), XString(), 0);
    f.Open(spec, 2, false);
    f.PutNextWord(XString("a b"));
    // The clean form turns tab, CR and LF into one blank each, so "\r\n" leaves two blanks and the
    // value cannot break the line structure.
    f.PutNextCleanWord(XString("c\td\r\ne"));
    f.PutNewLine();
    f.PutNextWord(XString("f"));
    f.PutNewLine();
    // Closing comes before the file is read back, so that everything written is there to compare.
    f.Close();
    EXPECT_EQ("a b\tc d  e\r\nf\r\n", Contents(spec));
}

TEST(TextFile, TrimWhiteSpace) {
    // A writable array is needed because the trimming changes the text in place. The blank between
    // the letters must survive.
    char text[] = " \t a b \r\n";
    XTextFile::TrimWhiteSpace(text);
    EXPECT_STREQ("a b", text);
    char blank[] = "   ";
    XTextFile::TrimWhiteSpace(blank);
    EXPECT_STREQ("", blank);
}
