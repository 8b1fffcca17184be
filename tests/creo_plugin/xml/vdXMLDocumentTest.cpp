// The exported XML classes: loading (refused files keep the earlier tree), names, texts and
// attributes with their buffer rule, number readers, XPath lists, building and saving, and
// nodes that outlive their document. Also a program linked against libVandrelink.so.
#include "xml/vdXMLDocument.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <clocale>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

extern char** environ;
namespace fs = std::filesystem;

namespace {

// The tests count on this layout: the root has three children, the comment at index 0 and the
// regions at 1 and 2. The points' x values, 1 and 4, let a filter such as x > 2 pick just the
// second.
const char* kPlate =
    "<?xml version=\"1.0\"?>\n"
    "<CriticalThickness unit=\"mm\" model=\"plate\">"
    "<!-- two regions -->"
    "<Region id=\"1\" thickness=\"1.25\"><Point x=\"1\" y=\"2\" z=\"3\"/><Comment>thin rib</Comment></Region>"
    "<Region id=\"2\" thickness=\"0.5\"><Point x=\"4\" y=\"5\" z=\"6\"/></Region>"
    "</CriticalThickness>";

// A null node or a failed read gives an empty string, so a comparison fails with a message instead
// of a crash.
std::string Name(const vdXMLNode* node) {
  char buffer[64] = "";
  return node && node->GetNodeName(buffer, sizeof buffer) ? buffer : "";
}

// Takes over the text it is given: the characters are copied first, then the buffer goes back to
// the library's own release function. A null text shows as "(null)".
std::string Text(char* text) {
  std::string out = text ? text : "(null)";
  vdXMLFreeText(text);
  return out;
}

// A folder of this process's own under TMPDIR or /tmp (TEMP may name the folder of an earlier
// plug-in test, gone by now).
std::string TempFolder() {
  const char* base = std::getenv("TMPDIR");
  // The process id keeps parallel runs apart, but the tests of one process share the name, so each
  // one that uses the folder removes it at its end.
  const std::string folder = std::string(base && *base ? base : "/tmp") + "/vdxml_" + std::to_string(::getpid());
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(XmlDocumentTest, LoadingRefusesBadInputAndKeepsTheEarlierTree) {
  vdXMLDocument doc;
  EXPECT_EQ(doc.LoadFromFile(""), nullptr);
  EXPECT_EQ(doc.LoadFromFile("/no/such/file.xml"), nullptr);
  EXPECT_EQ(doc.LoadFromXMLString("<a><b></a>"), nullptr);
  vdXMLNode* root = doc.LoadFromXMLString(kPlate);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Name(root), "CriticalThickness");
  // A failed load answers null and yet changes nothing: GetRoot still gives the plate read before.
  EXPECT_EQ(doc.LoadFromXMLString("<broken"), nullptr);
  EXPECT_EQ(Name(doc.GetRoot()), "CriticalThickness");
  const std::string folder = TempFolder();
  std::ofstream(folder + "/plate.xml") << kPlate;
  ASSERT_NE(doc.LoadFromFile((folder + "/plate.xml").c_str()), nullptr);
  fs::remove_all(folder);
}

TEST(XmlDocumentTest, NoDoctypeEntityOrExternalReferenceIsEverRead) {
  const std::string folder = TempFolder();
  std::ofstream(folder + "/secret.txt") << "secret";
  vdXMLDocument doc;
  // The entity names a file that was just written, so a refusal cannot come from the file being
  // absent.
  const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + folder +
                               "/secret.txt\">]><a>&x;</a>";
  EXPECT_EQ(doc.LoadFromXMLString(external.c_str()), nullptr);
  // The expansion is just four times "lol", twelve characters, so a size limit alone would not
  // refuse it: the entity declarations have to be enough.
  const char* laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;\">]><a>&l2;</a>";
  EXPECT_EQ(doc.LoadFromXMLString(laughs), nullptr);
  // This body uses no entity at all; the reference to an outside DTD is reason enough for a
  // refusal.
  EXPECT_EQ(doc.LoadFromXMLString("<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>"), nullptr);
  fs::remove_all(folder);
}

TEST(XmlDocumentTest, TextsAndAttributesCopyOnlyWhenTheyFit) {
  vdXMLDocument doc;
  vdXMLNode* root = doc.LoadFromXMLString("<a v=\"0123456789\">text<b>more</b></a>");
  ASSERT_NE(root, nullptr);
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // The value has ten characters and needs eleven bytes with its terminator. At size 10 the call
  // still answers the length but leaves the buffer alone; at size 11 it copies. A caller therefore
  // knows the text was copied when the answer is above zero and less than the size.
  EXPECT_EQ(root->GetAttributeValue("v", 10, buffer), 10);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(root->GetAttributeValue("v", 11, buffer), 10);
  EXPECT_STREQ(buffer, "0123456789");
  EXPECT_EQ(root->GetAttributeValue("missing", 16, buffer), 0);
  // A node's value joins the text of its descendants: "text" and "more" make eight characters.
  EXPECT_EQ(root->GetNodeValue(buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "textmore");
  // A long attribute reaches the caller whole.
  const std::string comment(255, 'c');
  ASSERT_TRUE(root->AddAttribute("comment", comment.c_str()));
  char big[300];
  EXPECT_EQ(root->GetAttributeValue("comment", sizeof big, big), 255);
  EXPECT_EQ(std::string(big), comment);
  // SetAttributeValue changes an attribute that exists and answers 1; for an unknown name it
  // answers 0. New attributes go through AddAttribute.
  EXPECT_EQ(root->SetAttributeValue("nothing", "1"), 0u);
  EXPECT_EQ(root->SetAttributeValue("v", "new"), 1u);
  EXPECT_EQ(root->GetAttributeValue("v", sizeof buffer, buffer), 3);
}

TEST(XmlDocumentTest, CommentsAmongChildrenGiveWrappersWithoutANode) {
  vdXMLDocument doc;
  vdXMLNode* root = doc.LoadFromXMLString(kPlate);
  // The caller owns a returned list, hence the unique_ptr, while the root from a load belongs to
  // the document and is not deleted here.
  std::unique_ptr<vdXMLNodeList> children(root->GetChildNodes());
  ASSERT_EQ(children->GetSize(), 3);
  EXPECT_TRUE((*children)[0]->IsNull());
  char buffer[8];
  EXPECT_EQ((*children)[0]->GetNodeName(buffer, sizeof buffer), 0);
  EXPECT_EQ(Name((*children)[1]), "Region");
  // Two kinds of "nothing" have to be told apart: an index outside the list gives a null pointer,
  // but the comment at index 0 gives a real wrapper whose IsNull is true.
  EXPECT_EQ((*children)[3], nullptr);
  EXPECT_EQ((*children)[-1], nullptr);
}

TEST(XmlDocumentTest, NumberReaders) {
  struct Case {
    const char* text;
    bool intOk;
    int intValue;
    bool doubleOk;
    double doubleValue;
    bool boolValue;
  };
  // Each read starts from 7, 7.0 and true, so a 7 in a row means the value was left alone. Empty
  // text succeeds without writing. "99999999999" is too big for a 32-bit int but fine as a double;
  // "1e999" is the reverse, since the int reader stops at the "e" with 1 and the double overflows.
  // The word "false" leaves the bool true; "0" is the row that turns it false.
  const Case cases[] = {
      {"12abc", true, 12, true, 12.0, true}, {"abc", false, 7, false, 7.0, true},
      {"", true, 7, true, 7.0, true},        {"0", true, 0, true, 0.0, false},
      {"false", false, 7, false, 7.0, true}, {"99999999999", false, 7, true, 99999999999.0, true},
      {" -3.5", true, -3, true, -3.5, true}, {"1e999", true, 1, false, 7.0, true},
  };
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The string is copied at once because a later setlocale call may overwrite the one it returned.
  const std::string saved = old ? old : "C";
  // Under a comma locale, strtod would stop at the point and read " -3.5" as -3; the expected -3.5
  // shows that the reader does not follow the locale. If the locale is not installed, the call
  // changes nothing and the cases run under the current one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale when there is one
  for (const Case& c : cases) {
    vdXMLDocument doc;
    const std::string xml = std::string("<a>") + c.text + "</a>";
    vdXMLNode* root = doc.LoadFromXMLString(xml.c_str());
    ASSERT_NE(root, nullptr);
    int i = 7;
    double d = 7.0;
    bool b = true;
    EXPECT_EQ(root->GetNodeValueInInt(i), c.intOk) << c.text;
    EXPECT_EQ(i, c.intValue) << c.text;
    EXPECT_EQ(root->GetNodeValueInDouble(d), c.doubleOk) << c.text;
    EXPECT_EQ(d, c.doubleValue) << c.text;
    EXPECT_TRUE(root->GetNodeValueInBool(b));
    EXPECT_EQ(b, c.boolValue) << c.text;
  }
  // The locale belongs to the whole process, so it is put back before other tests run.
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Texts beyond 126 bytes.
  vdXMLDocument doc;
  // The string reader's limit is 126 characters plus the terminator, which fills the 127-byte
  // buffer. One character more makes it fail and empty the buffer, so no stale text remains. The
  // long reader treats such a text like an empty one: it answers true and leaves the 5 in place.
  const std::string longText = "<a>" + std::string(127, '1') + "</a>";
  vdXMLNode* root = doc.LoadFromXMLString(longText.c_str());
  char buffer[127] = "stale";
  EXPECT_FALSE(root->GetNodeValueInCString(buffer));
  EXPECT_STREQ(buffer, "");
  long l = 5;
  EXPECT_TRUE(root->GetNodeValueInLong(l));
  EXPECT_EQ(l, 5);
  vdXMLDocument ok;
  const std::string fits = "<a>" + std::string(126, '2') + "</a>";
  EXPECT_TRUE(ok.LoadFromXMLString(fits.c_str())->GetNodeValueInCString(buffer));
  EXPECT_EQ(std::string(buffer), std::string(126, '2'));
}

TEST(XmlDocumentTest, XPathSelectsInDocumentOrder) {
  vdXMLDocument doc;
  vdXMLNode* root = doc.LoadFromXMLString(kPlate);
  // A plain name is looked up from the node the call is made on, here the root.
  std::unique_ptr<vdXMLNodeList> regions(root->GetNodeList("Region"));
  ASSERT_EQ(regions->GetSize(), 2);
  char buffer[16];
  (*regions)[1]->GetAttributeValue("id", sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "2");
  // The x values are 1 and 4, so just the second region's point passes the filter; its z is 6.
  std::unique_ptr<vdXMLNodeList> points(root->GetNodeList("//Point[@x > 2]"));
  ASSERT_EQ(points->GetSize(), 1);
  (*points)[0]->GetAttributeValue("z", sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "6");
  // Selected nodes and parents are wrappers the caller owns. Freeing one does not take the node
  // out of the tree.
  std::unique_ptr<vdXMLNode> comment(root->SelectSingleNode("Region[@id='1']/Comment"));
  ASSERT_TRUE(comment);
  EXPECT_EQ(comment->GetNodeValue(buffer, sizeof buffer), 8);
  std::unique_ptr<vdXMLNode> parent(comment->GetParentNode());
  EXPECT_EQ(Name(parent.get()), "Region");
  std::unique_ptr<vdXMLNode> top(root->GetParentNode());
  // The root's parent is a wrapper without a node, unlike a selection that finds nothing, which is
  // a null pointer.
  EXPECT_TRUE(top->IsNull());
  EXPECT_EQ(root->SelectSingleNode("Nothing"), nullptr);
  EXPECT_EQ(root->SelectSingleNode("comment()"), nullptr);  // not an element
  EXPECT_EQ(root->SelectSingleNode("[[["), nullptr);       // does not parse
  // This expression is valid but yields a number and not nodes. The list call then gives an empty
  // list, so the size can be read without a null check.
  std::unique_ptr<vdXMLNodeList> none(root->GetNodeList("count(Region)"));
  EXPECT_EQ(none->GetSize(), 0);
}

TEST(XmlDocumentTest, BuiltDocumentsKeepAttributeOrderAndSaveWhole) {
  vdXMLDocument doc;
  vdXMLNode* top = doc.CreateNode("Notes");
  doc.AppendNode(top);
  // Deleting the wrapper after AppendNode leaves the element in the document, as the GetRoot check
  // shows.
  delete top;
  ASSERT_NE(doc.GetRoot(), nullptr);
  vdXMLNode* note = doc.CreateNode("Note");
  // The names z, a, m are out of alphabetical order on purpose of the check below: a writer that
  // sorted them would fail it.
  EXPECT_TRUE(note->AddAttribute("z", "1"));
  EXPECT_TRUE(note->AddAttribute("a", "2"));
  EXPECT_TRUE(note->AddAttribute("m", "3 < 4 & \"q\""));
  // A name with a space is refused, and the text compared below shows that nothing of it was
  // added.
  EXPECT_FALSE(note->AddAttribute("bad name", "x"));
  note->SetNodeValue("a & b");
  doc.GetRoot()->AppendNode(note);
  EXPECT_EQ(Text(doc.GetXML()),
            "<Notes><Note z=\"1\" a=\"2\" m=\"3 &lt; 4 &amp; &quot;q&quot;\">a &amp; b</Note></Notes>");
  // The clone is a separate element: its z becomes 9, and it is not a child of the root, which is
  // empty once the note is removed.
  std::unique_ptr<vdXMLNode> clone(note->CloneNode());
  clone->SetAttributeValue("z", "9");
  EXPECT_EQ(Text(clone->GetXML()).substr(0, 12), "<Note z=\"9\" ");
  EXPECT_TRUE(doc.GetRoot()->RemoveChild(note));
  // The second removal fails because the note is no longer a child. Its wrapper stays valid, so it
  // can be appended again below.
  EXPECT_FALSE(doc.GetRoot()->RemoveChild(note));
  EXPECT_EQ(Text(doc.GetXML()), "<Notes/>");
  doc.GetRoot()->AppendNode(note);
  delete note;
  const std::string folder = TempFolder();
  const std::string path = folder + "/notes.xml";
  ASSERT_TRUE(doc.Save(path.c_str()));
  EXPECT_FALSE(doc.Save((folder + "/missing/notes.xml").c_str()));
  // One regular file means that neither the good save nor the failed one left a helper file in the
  // folder.
  int files = 0;
  for (const auto& e : fs::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  vdXMLDocument back;
  ASSERT_NE(back.LoadFromFile(path.c_str()), nullptr);
  std::unique_ptr<vdXMLNode> read(back.GetRoot()->SelectSingleNode("Note"));
  char buffer[32];
  // Reading the attribute back shows that the escapes written on saving turn into the same
  // characters on loading.
  read->GetAttributeValue("m", sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "3 < 4 & \"q\"");
  fs::remove_all(folder);
}

TEST(XmlDocumentTest, NodesListsAndCopiesOutliveTheirDocument) {
  // These three are declared outside the inner block so that they live on when the document in it
  // is destroyed.
  std::unique_ptr<vdXMLNodeList> list;
  std::unique_ptr<vdXMLNode> region;
  vdXMLDocument copy;
  {
    vdXMLDocument doc;
    vdXMLNode* root = doc.LoadFromXMLString(kPlate);
    list.reset(root->GetNodeList("Region"));
    // The wrapper is copied out of the list, because the list owns its entries and is released
    // further down.
    region.reset(new vdXMLNode(*(*list)[0]));
    copy = doc;
    std::unique_ptr<vdXMLNode> loose(doc.CreateNode("Loose"));  // never put in: freed with the tree
    doc.LoadFromXMLString("<other/>");                           // the first tree lives on
  }
  // The copied list has to keep its entries after the first list is gone, or the name check below
  // would read freed memory.
  vdXMLNodeList listCopy(*list);
  list.reset();
  char buffer[16];
  // "1.25" has four characters. The tree is still readable although its document loaded another
  // text and was then destroyed.
  EXPECT_EQ(region->GetAttributeValue("thickness", sizeof buffer, buffer), 4);
  EXPECT_EQ(Name(listCopy[1]), "Region");
  EXPECT_EQ(Name(copy.GetRoot()), "CriticalThickness");
  // A node of another document comes in as a copy.
  vdXMLDocument other;
  other.LoadFromXMLString("<x/>");
  other.GetRoot()->AppendNode(region.get());
  EXPECT_EQ(Text(other.GetXML()).substr(0, 18), "<x><Region id=\"1\" ");
  // The source tree keeps both regions, which shows that the append copied the node and did not
  // move it.
  std::unique_ptr<vdXMLNodeList> stillThere(copy.GetRoot()->GetNodeList("Region"));
  EXPECT_EQ(stillThere->GetSize(), 2);
}

TEST(XmlDocumentTest, AProgramLinkedAgainstThePlugInUsesTheClasses) {
  // posix_spawn takes an array of non-const char pointers, so the path is held in a writable
  // array.
  char program[] = VD_XML_CLIENT_PATH;
  char* argv[] = {program, nullptr};
  const std::string folder = TempFolder();
  const std::string out = folder + "/out.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 of the child is opened on the file, so its standard output can be compared after
  // it ends.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Waiting for the exit comes before the read below; otherwise the output could still be
  // incomplete.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Region 2\n1.25\n<Region id=\"2\" thickness=\"0.5\"/>\n");
  fs::remove_all(folder);
}
