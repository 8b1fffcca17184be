// hvsProBatchArgs: batch mode. The host's start-up options ("+vdpart=bracket", "+vdtool=tcray",
// ...) name a part and the analysis the main program shall run on it; the part is loaded,
// tessellated through the host, written as a .vd file, and the main program started with its
// batch options in front of the file. Options that do not parse send the plug-in back to the
// interactive menu. Every message goes to standard output.
//
// A keyword counts only at the start of an option ("+vdres=50"), so a value that contains
// another keyword (a part named "vdtool=x") is never read as that keyword.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tessellation/MainDoc.h"

class hvsProBatchArgs {
 public:
  hvsProBatchArgs();

  // 1 when the batch run went its way (the host session then ends), 0 when the options did not
  // parse. A part that cannot be loaded or a failed run end the host session here.
  int Run(int argc, char** argv);
  int Parse(int argc, char** argv, char prefix);
  void BuildOptionString(std::string* out) const;
  void GetOptionString(std::string* out) const { *out = m_optionString; }
  // The same options as separate arguments, ending with "-input".
  std::vector<std::string> GetOptionArgs() const;
  int CollectAndTessellate();
  void ApplyResolution();

  MainDoc* GetDoc() { return m_doc.get(); }
  int GetResolution() const { return m_resolution; }
  int GetExcludeQuilts() const { return m_excludeQuilts; }
  const std::string& GetPartName() const { return m_partName; }

 private:
  void PrintHelp();
  static bool IsValidPoint(const std::string& text);

  std::string m_partName;
  std::string m_tool;
  std::string m_plane;
  std::string m_export;
  std::string m_points[3];
  bool m_havePoint[3] = {false, false, false};
  bool m_havePart = false;
  unsigned char m_uniform = 0;
  unsigned char m_resolutionCheck = 1;
  int m_resolution = 65;
  int m_excludeQuilts = 1;
  bool m_helpPrinted = false;
  std::string m_optionString;
  std::unique_ptr<MainDoc> m_doc;
};
