// The critical-thickness import, run as the menu command inside the host stand-in on a plate
// part: notes with their names, texts, references and places, the summary note, the locked
// parameters, taken names listed once, and files or regions the import refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "vdCreoTestParts.h"
#include "vdPluginFixture.h"

using namespace vdcreotest;

namespace {

// The file the critical-regions export writes for a Creo plate (two regions, the summary, PLM).
const char* kPlateXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<VDAnnotationData>\n"
    " <VDAnnotationDetails Title=\"Area.1\" CoordX=\"10.00\" CoordY=\"10.00\" CoordZ=\"10.00\" NormX=\"0.00\" "
    "NormY=\"0.00\" NormZ=\"1.00\" Thickness=\"1.25\" Units=\"mm\" Comment=\"thin rib\"/>\n"
    " <VDAnnotationDetails Title=\"Area.2\" CoordX=\"90.00\" CoordY=\"40.00\" CoordZ=\"10.10\" NormX=\"0.00\" "
    "NormY=\"0.00\" NormZ=\"1.00\" Thickness=\"0.50\" Units=\"mm\" Comment=\"\"/>\n"
    " <VDAnnotationSummary Title=\"summary\" T_min=\"0.50\" T_max=\"10.00\" T_avg=\"5.00\" Units=\"mm\"/>\n"
    " <PLM VD_User=\"alice\" VD_Time=\"Friday, December 18, 2026 10:00:00\"/>\n"
    "</VDAnnotationData>\n";

// Puts a box of 100 x 50 x 10 from the origin into the host before the plug-in starts, so the
// import finds a part to work on. The expected places below follow from this box: its middle is
// (50, 25, 5) and its top face lies at z 10. A changed size changes the positions the tests
// compare.
class ImportTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    WriteBoxStep(m_parts + "/plate.step", 100.0, 50.0, 10.0);
    LoadPart(m_parts + "/plate.step");
    StartPlugin();
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Binary mode keeps the bytes as given, and a name used again
  // replaces the earlier file.
  std::string WriteXml(const std::string& name, const std::string& text) {
    const std::string path = m_parts + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The script is handed over before the command runs, because the command takes its file from it.
  // The line break after the path lets moreScript start on a line of its own; its lines answer
  // later dialogs and bring their own line breaks.
  int Import(const std::string& path, const std::string& moreScript = "") {
    Script("file " + path + "\n" + moreScript);
    return Host().RunCommand("vda_an_Import");
  }
  // Deleted notes stay in the host's record with a flag, so they are filtered out here. The answer
  // is a copy in record order, which the tests index.
  std::vector<creohost::NoteRecord> Notes() {
    std::vector<creohost::NoteRecord> out;
    for (const auto& n : Host().Record().notes)
      if (!n.deleted) out.push_back(n);
    return out;
  }
  // Searches the message dialogs recorded so far, so a warning from an earlier import counts too
  // unless the record is cleared first. Title, text and the single button must match exactly.
  bool Warned() {
    for (const auto& d : Host().Record().messageDialogs)
      if (d.title == "Warning" && d.text == "Currupt XML File" && d.buttons == std::vector<int>{6}) return true;
    return false;
  }
};

}  // namespace

TEST_F(ImportTest, RegionsBecomeNotesTheSummaryANoteAndPlmLockedParameters) {
  EXPECT_EQ(Import(WriteXml("plate.xml", kPlateXml)), 1);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 3u);
  // The note's name loses the dot of the title Area.1, while the list of taken names in the next
  // test shows the title with it.
  EXPECT_EQ(notes[0].name, "Area1");
  EXPECT_EQ(notes[0].lines, std::vector<std::string>{"1.25 mm (thin rib)"});
  EXPECT_TRUE(notes[0].placed && notes[0].displayed && notes[0].shown);
  EXPECT_NE(notes[0].referenceSurface, 0);
  // Below the middle of the outline on x and y: moved down there; z at the top: moved up.
  EXPECT_DOUBLE_EQ(notes[0].position[0], 9.85);
  EXPECT_DOUBLE_EQ(notes[0].position[1], 9.85);
  // The box's middle is (50, 25, 5) and the shift is 0.15, so the point (10, 10, 10) gives 10 -
  // 0.15 = 9.85 on x and y and 10 + 0.15 = 10.15 on z.
  EXPECT_DOUBLE_EQ(notes[0].position[2], 10.15);
  // The second point lies 0.1 above the part: projected onto the top face.
  EXPECT_EQ(notes[1].name, "Area2");
  // An empty comment leaves out the brackets as well.
  EXPECT_EQ(notes[1].lines, std::vector<std::string>{"0.50 mm"});
  EXPECT_EQ(notes[1].referenceSurface, notes[0].referenceSurface);
  // The z of 10.10 first drops to the face at 10 and then gains the shift of 0.15. Without the
  // projection it would end at 10.25.
  EXPECT_NEAR(notes[1].position[2], 10.15, 1e-9);
  EXPECT_EQ(notes[2].name, "summary");
  EXPECT_EQ(notes[2].lines, std::vector<std::string>{"T_min = 0.50 mm,T_max = 10.00 mm,T_avg = 5.00 mm"});
  EXPECT_EQ(notes[2].referenceSurface, 0);
  EXPECT_DOUBLE_EQ(notes[2].position[0], 0.7);
  EXPECT_DOUBLE_EQ(notes[2].position[1], -0.3);
  const auto& params = Host().Record().parameters;
  // VD_ANALYSIS comes from the import itself; the other two carry the names and values of the PLM
  // attributes.
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].name, "VD_ANALYSIS");
  EXPECT_EQ(params[0].type, PROHOST_PARAM_BOOLEAN);
  EXPECT_EQ(params[0].integer, 1);
  EXPECT_EQ(params[1].name, "VD_User");
  EXPECT_EQ(params[1].text, "alice");
  EXPECT_EQ(params[2].name, "VD_Time");
  EXPECT_EQ(params[2].text, "Friday, December 18, 2026 10:00:00");
  for (const auto& p : params) {
    EXPECT_EQ(p.lock, 2);
    EXPECT_EQ(p.ownerType, PROHOST_ITEM_PART);
  }
  // Attachments made while placing the notes must be released by the end of the import, or this
  // count stays above zero.
  EXPECT_EQ(Host().Record().attachmentsLive, 0);
  EXPECT_FALSE(Warned());
  bool activated = false;
  for (const std::string& e : Host().Record().events) activated = activated || e == "activate window 1";
  EXPECT_TRUE(activated);
}

TEST_F(ImportTest, ASecondImportListsEveryTitleAndDropsTheSummarySilently) {
  const std::string path = WriteXml("plate.xml", kPlateXml);
  Import(path);
  // Both region titles are taken now, so the import opens its list dialog and the script has to
  // close it.
  Import(path, "dialog DuplicateAnnoListDlg press PB_OK\n");
  // The count stays at the three notes of the first import: neither the taken regions nor the
  // summary add one.
  EXPECT_EQ(Notes().size(), 3u);
  EXPECT_EQ(Host().Record().closedDialogs["DuplicateAnnoListDlg"]["TA_text"], "Area.1\nArea.2\n");
  EXPECT_FALSE(Warned());
  EXPECT_TRUE(Host().Record().scriptErrors.empty());
}

TEST_F(ImportTest, ANonFiniteCoordinateWarnsKeepsEarlierNotesAndLeavesNoStaleTitles) {
  const std::string good = WriteXml("plate.xml", kPlateXml);
  Import(good);
  // Area.1 is taken now; the NaN region then ends the import.
  const std::string bad = WriteXml("bad.xml",
                                   "<VDAnnotationData>"
                                   "<VDAnnotationDetails Title=\"Area.1\" CoordX=\"1\" CoordY=\"1\" CoordZ=\"10\" "
                                   "Thickness=\"1\" Units=\"mm\" Comment=\"\"/>"
                                   "<VDAnnotationDetails Title=\"Area.9\" CoordX=\"nan\" CoordY=\"1\" CoordZ=\"1\" "
                                   "Thickness=\"1\" Units=\"mm\" Comment=\"\"/>"
                                   "</VDAnnotationData>");
  Import(bad);
  EXPECT_TRUE(Warned());
  // Area.1 is skipped as taken and Area.9 never becomes a note, so the three notes of the good
  // file remain.
  EXPECT_EQ(Notes().size(), 3u);
  // The next import lists only its own taken title.
  const std::string one = WriteXml("one.xml",
                                   "<VDAnnotationData><VDAnnotationDetails Title=\"Area.2\" CoordX=\"90\" "
                                   "CoordY=\"40\" CoordZ=\"10\" Thickness=\"1\" Units=\"mm\"/></VDAnnotationData>");
  Import(one, "dialog DuplicateAnnoListDlg press PB_OK\n");
  // If the title met by the failed import were still held, this list would read Area.1 and Area.2.
  EXPECT_EQ(Host().Record().closedDialogs["DuplicateAnnoListDlg"]["TA_text"], "Area.2\n");
  EXPECT_EQ(Host().Record().attachmentsLive, 0);
}

TEST_F(ImportTest, DamagedFilesWarnAndChangeNothing) {
  const std::string text = kPlateXml;
  // The cuts leave an empty file, a third of the text, and a text whose last closing tag breaks
  // off. In the last case both regions and the PLM element are complete, yet nothing may appear in
  // the part, so the document has to be read to its end before the first change is made.
  for (const std::size_t cut : {std::size_t{0}, text.size() / 3, text.size() - 5}) {
    // The warning of the previous round would otherwise let this round pass without one of its
    // own.
    Host().Record().messageDialogs.clear();
    Import(WriteXml("cut.xml", text.substr(0, cut)));
    EXPECT_TRUE(Warned()) << cut;
    EXPECT_TRUE(Notes().empty()) << cut;
    EXPECT_TRUE(Host().Record().parameters.empty()) << cut;
  }
  Host().Record().messageDialogs.clear();
  Import(m_parts + "/missing.xml");
  EXPECT_TRUE(Warned());
}

TEST_F(ImportTest, LongCommentsReachTheNoteAndPlmAttributesAreOptional) {
  const std::string comment(255, 'c');
  // The root element has another name and an unknown element stands between the region and PLM;
  // neither may stop the import.
  Import(WriteXml("long.xml", "<Anything><VDAnnotationDetails Title=\"Long\" CoordX=\"50\" CoordY=\"25\" CoordZ=\"0\" "
                              "Thickness=\"2.00\" Units=\"mm\" Comment=\"" +
                                  comment +
                                  "\"/><Other/><PLM VD_Time=\"now\"/></Anything>"));
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].lines, std::vector<std::string>{"2.00 mm (" + comment + ")"});
  // Exactly in the middle on x and y: not moved there; at the bottom: moved down.
  EXPECT_DOUBLE_EQ(notes[0].position[0], 50.0);
  EXPECT_DOUBLE_EQ(notes[0].position[1], 25.0);
  // The bottom face at z 0 lies below the middle at 5, so the shift goes down: 0 - 0.15 = -0.15.
  EXPECT_DOUBLE_EQ(notes[0].position[2], -0.15);
  const auto& params = Host().Record().parameters;
  // The absent VD_User adds no empty parameter.
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].name, "VD_ANALYSIS");
  EXPECT_EQ(params[1].name, "VD_Time");
}

TEST_F(ImportTest, AFileWithDetailsOnlyAndAPointFarOffThePart) {
  Import(WriteXml("catia.xml",
                  "<VDAnnotationData>"
                  "<VDAnnotationDetails Title=\"Far\" CoordX=\"500\" CoordY=\"500\" CoordZ=\"500\" Thickness=\"1\" "
                  "Units=\"mm\"/>"
                  "<VDAnnotationDetails Title=\"Near\" CoordX=\"0\" CoordY=\"0\" CoordZ=\"5\" Thickness=\"1\" "
                  "Units=\"mm\"/>"
                  "<PLM/></VDAnnotationData>"));
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);  // the far point projects nowhere: that region is skipped
  EXPECT_EQ(notes[0].name, "Near");
  // An empty PLM element still leads to VD_ANALYSIS, and to nothing else.
  ASSERT_EQ(Host().Record().parameters.size(), 1u);
  // A point that projects nowhere costs just its own region, unlike the NaN coordinate above,
  // which ends the import with the warning.
  EXPECT_FALSE(Warned());
}
