/*
 * Builds, loads, edits and saves small XML documents and compares the outcome with exact bytes,
 * texts and exceptions. The writing tests assemble a tree from elements made by the document and
 * hold its output against one golden text; the reading tests share a fixture that parses kSettings
 * afresh for each test and selects nodes from its root. Created and selected nodes are heap
 * objects that a Holder deletes, while node lists go back through vdXmlReleaseNodeList. Input that
 * cannot be loaded gives null, whereas a failed save or an illegal edit raises vdXmlError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/vdXmlDoc.h"
#include "core/vdPtrArray.h"
#include "vdMessageBox.h"

namespace {

using Holder = std::unique_ptr<vdXmlNode>;

// A file that cannot be opened reads as empty, so the comparison with the golden bytes fails
// instead of the test crashing.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The element and attribute order are the callers' (not alphabetical, not hashed).
const char kGolden[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<VDAnnotationData version=\"2.5\" units=\"mm\" alpha=\"a &amp; &lt;b&gt; &quot;q&quot;&#10;\">\n"
    "\t<Region zeta=\"1\" beta=\"2\" alpha=\"3\">\n"
    "\t\t<Name>Area.1</Name>\n"
    "\t\t<Thickness>0.500000</Thickness>\n"
    "\t\t<Comment/>\n"
    "\t</Region>\n"
    "\t<Note>x &lt; y &amp;&amp; z &gt; 2 \"ok\"</Note>\n"
    "\t<Mixed>before<B>bold</B>after</Mixed>\n"
    "</VDAnnotationData>\n";

// Builds everything in kGolden but the Mixed element, which the writing test adds itself. The
// Holders delete only the node objects when they go out of scope; the elements stay in the tree,
// as the output written after this function returns shows.
void BuildGolden(vdXmlDoc& doc) {
  Holder root(doc.CreateElement(QStringLiteral("VDAnnotationData")));
  doc.AppendChild(root.get());
  vdXmlSetAttribute(root.get(), QStringLiteral("version"), QStringLiteral("2.5"));
  vdXmlSetAttribute(root.get(), QStringLiteral("units"), QStringLiteral("mm"));
  // An attribute value needs more escaping than a text: the quotes become &quot; and the line feed
  // &#10;, so that a reader gets both back unchanged.
  vdXmlSetAttribute(root.get(), QStringLiteral("alpha"), QStringLiteral("a & <b> \"q\"\n"));
  Holder region(doc.CreateElement(QStringLiteral("Region")));
  // zeta is set to 9 here and to 1 after beta and alpha, yet the golden line still has it first: a
  // second set replaces the value and keeps the attribute's place.
  vdXmlSetAttribute(region.get(), QStringLiteral("zeta"), QStringLiteral("9"));
  vdXmlSetAttribute(region.get(), QStringLiteral("beta"), QStringLiteral("2"));
  vdXmlSetAttribute(region.get(), QStringLiteral("alpha"), QStringLiteral("3"));
  vdXmlSetAttribute(region.get(), QStringLiteral("zeta"), QStringLiteral("1"));  // changed in place
  vdXmlAppendChild(root.get(), region.get());
  // The empty text given to Comment must leave the element without content, which the writer puts
  // out as the short form <Comment/>.
  for (const auto& [name, text] :
       {std::pair{"Name", "Area.1"}, std::pair{"Thickness", "0.500000"}, std::pair{"Comment", ""}}) {
    Holder e(doc.CreateElement(QString::fromUtf8(name)));
    vdXmlSetText(e.get(), QString::fromUtf8(text));
    vdXmlAppendChild(region.get(), e.get());
  }
  Holder note(doc.CreateElement(QStringLiteral("Note")));
  // In element text only the ampersand and the angle brackets are escaped; the quotes around ok
  // stay as they are, unlike in the alpha attribute.
  vdXmlSetText(note.get(), QStringLiteral("x < y && z > 2 \"ok\""));
  vdXmlAppendChild(root.get(), note.get());
}

TEST(XmlDoc, WritesTheGoldenBytes) {
  vdXmlDoc doc;
  BuildGolden(doc);
  // Mixed content comes from a second, parsed document, so this also covers appending an element
  // that belongs to another document. The writer must keep such an element on one line, since line
  // feeds or tabs put between its parts would become part of its text.
  vdXmlDoc mixedSource;
  ASSERT_NE(mixedSource.LoadFromBytes("<Mixed>before<B>bold</B>after</Mixed>"), nullptr);
  vdXmlAppendChild(doc.GetRoot(), mixedSource.GetRoot());
  EXPECT_EQ(doc.ToBytes(), QByteArray(kGolden));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("regions.xml"));
  ASSERT_TRUE(doc.Save(path));
  EXPECT_EQ(ReadAll(path), QByteArray(kGolden));
  // Hidden files are listed too, so a temporary file left behind by Save would fail the check.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("regions.xml")});
}

TEST(XmlDoc, LoadThenSaveKeepsTheBytes) {
  vdXmlDoc doc;
  ASSERT_NE(doc.LoadFromBytes(QByteArray(kGolden)), nullptr);
  EXPECT_EQ(doc.ToBytes(), QByteArray(kGolden));
  // Layout blanks of another writer are not content.
  vdXmlDoc other;
  // Single quotes, doubled spaces and the three-space indent all give way to the writer's own
  // form: double quotes, one space between attributes and one tab per level.
  ASSERT_NE(other.LoadFromBytes("<a  b='1'   c=\"2\">\n   <x>t</x>\n</a>"), nullptr);
  EXPECT_EQ(
      other.ToBytes(),
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b=\"1\" c=\"2\">\n\t<x>t</x>\n</a>\n"));
}

TEST(XmlDoc, MalformedOrMissingFilesLoadAsNull) {
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.vdopt"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The root is closed while Preferences is still open, so the text is not well-formed.
  f.write("<TarnSettings><Preferences></TarnSettings>");
  f.close();
  vdMessageRecorder messages;
  vdXmlDoc doc;
  // The second argument decides whether a failure is shown: with 0 the load fails silently, with 1
  // the same file gives one message. The missing file then brings the count to two.
  EXPECT_EQ(doc.Load(bad, 0), nullptr);
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_EQ(doc.Load(bad, 1), nullptr);
  EXPECT_EQ(messages.LastText(), QStringLiteral("Could not read the settings file."));
  EXPECT_EQ(doc.Load(dir.filePath(QStringLiteral("absent.xml")), 1), nullptr);
  EXPECT_EQ(messages.Count(), 2u);
  EXPECT_EQ(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.LoadFromBytes(""), nullptr);
  EXPECT_EQ(doc.LoadFromBytes("<a/><b/>"), nullptr);  // two document elements
}

TEST(XmlDoc, SaveFailuresRaise) {
  vdXmlDoc empty;
  // A document without a root element has nothing to write, and Save raises an exception rather
  // than producing an empty file.
  EXPECT_THROW(empty.Save(QDir::temp().filePath(QStringLiteral("never-written.xml"))), vdXmlError);
  vdXmlDoc doc;
  BuildGolden(doc);
  QTemporaryDir dir;
  try {
    // Save does not create missing folders; the failure arrives as kAccessDenied, although the
    // real cause is an absent path.
    doc.Save(dir.filePath(QStringLiteral("no/folder/x.xml")));
    FAIL() << "no exception";
  } catch (const vdXmlError& e) {
    EXPECT_EQ(e.Code(), vdXmlError::kAccessDenied);
  }
  // BuildGolden has already given the document its root, and a document takes only one, so the
  // second append must throw.
  Holder second(doc.CreateElement(QStringLiteral("Second")));
  EXPECT_THROW(doc.AppendChild(second.get()), vdXmlError);
}

// Each child of Preferences is one number-reading case: a plain number, trailing letters, no
// content, letters only, blanks only, a value beyond int, and a leading blank with an exponent.
// Text mixes direct text with a child element.
const char kSettings[] =
    "<TarnSettings version=\"2.5\">"
    "<Preferences><Method>Ray</Method><Probe>1</Probe><Count>12abc</Count><Empty/><Letters>abc</Letters>"
    "<Blank>  </Blank><Big>99999999999</Big><Value> -2.5e1x</Value></Preferences>"
    "<ColorBand><Color i=\"1\">255</Color><Color i=\"2\">65280</Color><Color "
    "i=\"3\">16711680</Color></ColorBand>"
    "<Text>one<b>two</b>three</Text>"
    "</TarnSettings>";

// m_doc keeps the parsed tree alive and m_root is a borrowed pointer into it, so the tests never
// put m_root into a Holder.
class XmlRead : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = m_doc.LoadFromBytes(kSettings);
    ASSERT_NE(m_root, nullptr);
  }
  // Takes ownership of the node returned for a path relative to the root; without a match the
  // Holder is null.
  Holder Select(const char* path) { return Holder(vdXmlSelectNode(m_root, QString::fromUtf8(path))); }
  vdXmlDoc m_doc;
  vdXmlNode* m_root = nullptr;
};

TEST_F(XmlRead, IntegersAndDoubles) {
  struct IntCase {
    const char* path;
    bool ok;
    int value;  // starts as -7
  };
  // Reading takes the leading number and ignores the rest: 12abc gives 12, and -2.5e1x gives -2
  // because an integer ends at the point. 99999999999 is held at the int maximum. Empty and blank
  // texts succeed but leave the variable alone, while letters fail and leave it alone too.
  const IntCase ints[] = {
      {"Preferences/Probe", true, 1},  {"Preferences/Count", true, 12}, {"Preferences/Letters", false, -7},
      {"Preferences/Empty", true, -7}, {"Preferences/Blank", true, -7}, {"Preferences/Big", true, 2147483647},
      {"Preferences/Value", true, -2},
  };
  for (const auto& c : ints) {
    Holder n = Select(c.path);
    ASSERT_TRUE(n) << c.path;
    // Reset for each case, so that -7 afterwards proves the call did not write to it.
    int value = -7;
    EXPECT_EQ(vdXmlGetInt(n.get(), &value), c.ok) << c.path;
    EXPECT_EQ(value, c.value) << c.path;
  }
  Holder v = Select("Preferences/Value");
  double d = 0;
  EXPECT_TRUE(vdXmlGetDouble(v.get(), &d));
  // The same text that gave -2 as an integer is read here with its fraction and exponent: -2.5
  // times 10 is -25.
  EXPECT_EQ(d, -25.0);
  Holder letters = Select("Preferences/Letters");
  d = 4;
  EXPECT_FALSE(vdXmlGetDouble(letters.get(), &d));
  EXPECT_EQ(d, 4);
}

TEST_F(XmlRead, SelectionAndTexts) {
  EXPECT_FALSE(Select("Missing"));  // null, never an empty holder
  EXPECT_FALSE(Select("Preferences/Missing"));
  EXPECT_EQ(vdXmlGetText(Select("Preferences/Method").get()), QStringLiteral("Ray"));
  // The text of an element is that of all its descendants in document order, so one, two and three
  // are joined with no separator.
  EXPECT_EQ(vdXmlGetText(Select("Text").get()), QStringLiteral("onetwothree"));
  EXPECT_EQ(vdXmlGetNodeName(Select("ColorBand").get()), QStringLiteral("ColorBand"));
  EXPECT_EQ(vdXmlGetText(nullptr), QString());
  EXPECT_EQ(vdXmlGetNodeName(nullptr), QString());

  struct PathCase {
    const char* path;
    std::vector<const char*> texts;
  };
  // Matches come in document order and positions count from 1, so Color[2] is 65280. In
  // *[Method='Ray']/Probe the filter looks at a child's text, which only Preferences satisfies.
  // The last two paths are malformed and give an empty list, neither null nor an exception.
  const PathCase paths[] = {
      {"ColorBand/Color", {"255", "65280", "16711680"}},
      {"//Color", {"255", "65280", "16711680"}},
      {"ColorBand/Color[2]", {"65280"}},
      {"ColorBand/Color[@i='3']", {"16711680"}},
      {"/TarnSettings/Preferences/Method", {"Ray"}},
      {"ColorBand/*[1]", {"255"}},
      {"Preferences/Method/../Probe", {"1"}},
      {"*[Method='Ray']/Probe", {"1"}},
      {"ColorBand/Color[5]", {}},
      {"ColorBand/", {}},
      {"ColorBand[", {}},
  };
  for (const auto& c : paths) {
    vdPtrArray* list = vdXmlSelectNodes(m_root, QString::fromUtf8(c.path));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_count, static_cast<int32_t>(c.texts.size())) << c.path;
    for (int32_t i = 0; i < list->m_count; ++i)
      EXPECT_EQ(vdXmlGetText(static_cast<vdXmlNode*>(list->m_data[i])), QString::fromUtf8(c.texts[i]))
          << c.path;
    vdXmlReleaseNodeList(list);
  }
  QString version;
  EXPECT_TRUE(vdXmlGetAttribute(m_root, QStringLiteral("version"), &version));
  EXPECT_EQ(version, QStringLiteral("2.5"));
}

TEST_F(XmlRead, EditingALoadedDocument) {
  Holder prefs = Select("Preferences");
  Holder method = Select("Preferences/Method");
  EXPECT_TRUE(vdXmlRemoveChild(prefs.get(), method.get()));
  EXPECT_FALSE(Select("Preferences/Method"));
  // The failed second removal must leave the holder usable, because the same element is read and
  // appended again below.
  EXPECT_THROW(vdXmlRemoveChild(prefs.get(), method.get()), vdXmlError);  // not a child any more
  // The removed element lives on in its holder and can be appended elsewhere.
  EXPECT_EQ(vdXmlGetText(method.get()), QStringLiteral("Ray"));
  vdXmlAppendChild(m_root, method.get());
  EXPECT_EQ(vdXmlGetText(Select("Method").get()), QStringLiteral("Ray"));
  // Method now sits under the root, so taking the root as its child would close a cycle.
  EXPECT_THROW(vdXmlAppendChild(method.get(), m_root), vdXmlError);  // an element cannot hold its ancestor

  Holder text = Select("Text");
  // Setting the text replaces the whole content, the b element included, and not just the first
  // text piece.
  vdXmlSetText(text.get(), QStringLiteral("plain"));
  EXPECT_EQ(vdXmlGetText(text.get()), QStringLiteral("plain"));
  EXPECT_TRUE(m_doc.ToBytes().contains("<Text>plain</Text>"));
}

TEST(XmlNode, EmptyHoldersAndRelease) {
  vdXmlDoc doc;
  Holder e(doc.CreateElement(QStringLiteral("E")));
  // Releasing empties the node but does not delete the C++ object, so IsNull can still be called
  // and the Holder still deletes it at the end.
  vdXmlReleaseNode(e.get());
  EXPECT_TRUE(e->IsNull());
  // Writing and selecting through an empty or null node raise an exception, whereas reading a text
  // gives an empty string and removing a null child from an empty node just returns false.
  EXPECT_THROW(vdXmlSetAttribute(e.get(), QStringLiteral("a"), QStringLiteral("b")), vdXmlError);
  EXPECT_THROW(vdXmlSetText(nullptr, QStringLiteral("t")), vdXmlError);
  EXPECT_THROW(vdXmlSelectNode(nullptr, QStringLiteral("a")), vdXmlError);
  EXPECT_EQ(vdXmlGetText(e.get()), QString());
  EXPECT_FALSE(vdXmlRemoveChild(e.get(), nullptr));
  doc.AppendChild(nullptr);  // nothing
  EXPECT_EQ(doc.GetRoot(), nullptr);
}

}  // namespace
