// A program built against libVandrelink.so that uses its exported XML classes: reads a small
// document, selects with XPath and prints what it found.
#include <cstdio>
#include <memory>

#include "xml/vdXMLDocument.h"

int main() {
  vdXMLDocument doc;
  vdXMLNode* root = doc.LoadFromXMLString(
      "<CriticalThickness><Region id=\"1\" thickness=\"1.25\"/><Region id=\"2\" thickness=\"0.5\"/></CriticalThickness>");
  if (!root) return 1;
  std::unique_ptr<vdXMLNodeList> regions(root->GetNodeList("Region"));
  char name[32] = "";
  (*regions)[0]->GetNodeName(name, sizeof name);
  std::printf("%s %ld\n", name, regions->GetSize());
  double thickness = 0.0;
  std::unique_ptr<vdXMLNode> first(root->SelectSingleNode("Region[@id='1']"));
  char value[32] = "";
  first->GetAttributeValue("thickness", sizeof value, value);
  std::printf("%s\n", value);
  (void)thickness;
  char* xml = (*regions)[1]->GetXML();
  std::printf("%s\n", xml);
  vdXMLFreeText(xml);
  return 0;
}
