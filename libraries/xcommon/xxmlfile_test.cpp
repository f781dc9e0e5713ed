/*
 * Pins the exact bytes XXMLFile writes, how it escapes text, and how its line-based reader steps
 * through a file. File tests share a fixture that points m_spec at f.xml in a scratch folder; they
 * write through XXMLFile or put raw bytes there, then compare the contents or read them back.
 * Writing runs from WriteFile to EndFileWrite, reading from ReadFile through repeated ReadElement
 * and EndElementRead calls.
 */
#include "xxmlfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xtestfolder.h"

namespace {

class XMLFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spec = XFileSpec((m_folder + "/f.xml").c_str());
    }

    // Binary mode keeps "\r\n" as given on platforms that translate line ends. The temporary
    // stream closes at the end of the statement, so the bytes are on disk before a test reads
    // them.
    void Put(std::string const& bytes) { std::ofstream(m_spec.Path(), std::ios::binary) << bytes; }
    std::string Contents() { return XTestReadFile(m_spec.Path()); }

    // Must stay declared above m_folder, whose initializer calls Path() on it; members are
    // initialized in declaration order.
    XTestFolder m_scratch{"xxmlfile"};
    std::string const m_folder = m_scratch.Path();
    XFileSpec m_spec;
};

std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

}  // namespace

TEST_F(XMLFileTest, WritesOneElementPerLine) {
    {
        // The inner scope destroys the writer before Contents() opens the same file.
        XXMLFile xml;
        xml.WriteFile(m_spec, XString("Root"), true);
        xml.WriteSimpleElement(XString("E"), XString("t"));
        xml.EndFileWrite(XString("Root"));
    }
    EXPECT_EQ("<?xml version=\"1.0\"?>\r\n\r\n<Root>\r\n<E>t</E>\r\n</Root>\r\n", Contents());

    {
        XXMLFile xml;
        xml.WriteFile(m_spec, XString("Settings"), false, "urn:x", "urn:x s.xsd");
        xml.WriteElementStart(XString("Item"));
        xml.WriteElementAttribute(XString("Name"), XString("A B"));
        // Passing true ends the tag with "/>", so Item gets no WriteElementEnd; false ends it with
        // ">" and Box needs one.
        xml.WriteElementDeclarationEnd(true);
        xml.WriteElementStart(XString("Box"));
        xml.WriteElementDeclarationEnd(false);
        xml.WriteElementEnd(XString("Box"));
        xml.EndFileWrite(XString("Settings"));
    }
    EXPECT_EQ(
        "<Settings xmlns=\"urn:x\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:x s.xsd\">\r\n<Item Name=\"A B\"/>\r\n<Box>\r\n</Box>\r\n</Settings>\r\n",
        Contents());
}

TEST(XMLFile, CharacterReferences) {
    EXPECT_EQ("a&lt;b &amp; &quot;c&quot;", S(XXMLFile::EncodeChars(XString("a<b & \"c\""))));
    EXPECT_EQ("a<b & \"c\"", S(XXMLFile::DecodeChars(XString("a&lt;b &amp; &quot;c&quot;"))));
    // Decoding is a single pass: "&amp;lt;" gives "&lt;", and that result is not decoded again to
    // "<".
    EXPECT_EQ("&lt;", S(XXMLFile::DecodeChars(XString("&amp;lt;"))));
    // CR and LF get their own references, so encoded text stays on one line. XML does not
    // predefine &cr; and &lf;, so other parsers will not resolve them by default.
    EXPECT_EQ("x&cr;&lf;y &apos;&gt;", S(XXMLFile::EncodeChars(XString("x\r\ny '>"))));
    XString all("&\r\n\"'<>&amp;");
    EXPECT_EQ(S(all), S(XXMLFile::DecodeChars(XXMLFile::EncodeChars(all))));

    // CRLF, a lone LF and a lone CR each become one mark, edited in place. Decoding writes CRLF
    // for every mark, so the original kind is lost: the bare LF before "c" comes back as "\r\n".
    XString lines("a\r\nb\nc");
    XXMLFile::EncodeCRLFs(lines, '^');
    EXPECT_EQ("a^b^c", S(lines));
    XString crOnly("a\rb");
    XXMLFile::EncodeCRLFs(crOnly, '^');
    EXPECT_EQ("a^b", S(crOnly));
    XXMLFile::DecodeCRLFs(lines, '^');
    EXPECT_EQ("a\r\nb\r\nc", S(lines));
}

TEST_F(XMLFileTest, ReadsTheWrittenLayout) {
    {
        XXMLFile xml;
        xml.WriteFile(m_spec, XString("Root"), true);
        xml.WriteSimpleElement(XString("Note"), XXMLFile::EncodeChars(XString("two\r\nlines <x>")));
        xml.WriteElementStart(XString("Group"));
        xml.WriteElementDeclarationEnd(false);
        xml.WriteElementStart(XString("Item"));
        xml.WriteElementAttribute(XString("Name"), XString("A B"));
        xml.WriteElementAttribute(XString("Flag"), XString("1"));
        xml.WriteElementDeclarationEnd(true);
        xml.WriteElementEnd(XString("Group"));
        xml.EndFileWrite(XString("Root"));
    }
    XXMLFile xml;
    ASSERT_TRUE(xml.ReadFile(m_spec, XString("Root")));
    XString name, value;
    ASSERT_TRUE(xml.ReadElement(name));
    EXPECT_EQ("Note", S(name));
    EXPECT_EQ("two\r\nlines <x>", S(XXMLFile::DecodeChars(xml.ReadCurrentElementContent())));
    xml.EndElementRead();
    ASSERT_TRUE(xml.ReadElement(name));
    EXPECT_EQ("Group", S(name));
    EXPECT_FALSE(xml.ReadElementAttribute(name, value));
    // Moves on to the next line, not past the whole group, so the child Item is read next. The
    // caller has to keep track of nesting.
    xml.EndElementRead();
    ASSERT_TRUE(xml.ReadElement(name));
    EXPECT_EQ("Item", S(name));
    ASSERT_TRUE(xml.ReadElementAttribute(name, value));
    EXPECT_EQ("Name", S(name));
    EXPECT_EQ("A B", S(value));
    ASSERT_TRUE(xml.ReadElementAttribute(name, value));
    EXPECT_EQ("Flag", S(name));
    EXPECT_EQ("1", S(value));
    EXPECT_FALSE(xml.ReadElementAttribute(name, value));
    xml.EndElementRead();
    EXPECT_FALSE(xml.ReadElement(name));  // only closing tags are left
    xml.EndFileRead();

    XXMLFile other;
    // A different root name makes ReadFile return false.
    EXPECT_FALSE(other.ReadFile(m_spec, XString("Rot")));
    other.EndFileRead();
}

TEST_F(XMLFileTest, ReaderEdgeCases) {
    // Two elements share the first line after the root to show that the reader takes just the
    // first element of a line.
    Put("  <Root>\r\n<Item Name=\"A\">text</Item><Second/>\r\n\r\n<Last Value=a/>\r\n");
    XXMLFile xml;
    ASSERT_TRUE(xml.ReadFile(m_spec, XString("Root")));  // indentation does not matter
    XString name, value;
    ASSERT_TRUE(xml.ReadElement(name));
    ASSERT_TRUE(xml.ReadElementAttribute(name, value));
    EXPECT_EQ("A", S(value));
    EXPECT_EQ("text", S(xml.ReadCurrentElementContent()));  // the ">" after the value was consumed
    xml.EndElementRead();                                  // skips <Second/> and the empty line
    ASSERT_TRUE(xml.ReadElement(name));
    EXPECT_EQ("Last", S(name));
    ASSERT_TRUE(xml.ReadElementAttribute(name, value));
    EXPECT_EQ("a", S(value));  // an unquoted value ends at "/"
    EXPECT_FALSE(xml.ReadElementAttribute(name, value));
}
