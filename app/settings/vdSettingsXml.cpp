/*
 * Wraps the XML layer in small steps for reading, appending and replacing one named value, and
 * combines them into a load, edit and save cycle for one section. Readers go through Child, so a
 * missing element is reported as false and the caller's variable keeps its default. Node handles
 * returned here belong to the caller through NodePtr.
 */
#include "settings/vdSettingsXml.h"

#include "common/vdUtils.h"
#include "common/vdXmlDoc.h"
#include "vdMessageBox.h"

vdSettingsXml::NodePtr vdSettingsXml::Child(vdXmlNode* parent, const QString& name) {
  // A null parent counts as having no children, so readers given an absent section return false.
  if (!parent || parent->IsNull()) return nullptr;
  return NodePtr(vdXmlSelectNode(parent, name));
}

vdSettingsXml::NodePtr vdSettingsXml::AppendElement(vdXmlDoc& doc, vdXmlNode* parent,
                                                    const QString& name) {
  NodePtr node(doc.CreateElement(name));
  vdXmlAppendChild(parent, node.get());
  return node;
}

void vdSettingsXml::AppendValue(vdXmlDoc& doc, vdXmlNode* parent, const QString& name,
                                const QString& text) {
  NodePtr node(doc.CreateElement(name));
  vdXmlSetText(node.get(), text);
  vdXmlAppendChild(parent, node.get());
}

vdSettingsXml::NodePtr vdSettingsXml::TakeOrCreate(vdXmlDoc& doc, vdXmlNode* parent,
                                                   const QString& name) {
  // Reusing the first match keeps repeated updates from adding a second element of the same name.
  NodePtr node = Child(parent, name);
  if (node) return node;
  return AppendElement(doc, parent, name);
}

void vdSettingsXml::UpdateValue(vdXmlDoc& doc, vdXmlNode* parent, const QString& name,
                                const QString& text) {
  NodePtr node = TakeOrCreate(doc, parent, name);
  vdXmlSetText(node.get(), text);
}

bool vdSettingsXml::ReadInt(vdXmlNode* parent, const QString& name, int* value) {
  NodePtr node = Child(parent, name);
  if (!node) return false;
  // The result tells that the element exists, not that its text was a number.
  vdXmlGetInt(node.get(), value);
  return true;
}

bool vdSettingsXml::ReadDouble(vdXmlNode* parent, const QString& name, double* value) {
  NodePtr node = Child(parent, name);
  if (!node) return false;
  vdXmlGetDouble(node.get(), value);
  return true;
}

bool vdSettingsXml::ReadText(vdXmlNode* parent, const QString& name, QString* text) {
  NodePtr node = Child(parent, name);
  if (!node) return false;
  *text = vdXmlGetText(node.get());
  return true;
}

QString vdSettingsXml::FormatInt(int value) { return QString::number(value); }

// Width 2 pads a single digit: 5 becomes " 5", while 12 stays "12".
QString vdSettingsXml::FormatWhole(double value) { return vdFormatFixed(value, 0, 2); }

// Five decimals already make 0.25 into "0.25000", seven characters, so the width of 6 adds no
// padding.
QString vdSettingsXml::FormatLimit(double value) { return vdFormatFixed(value, 5, 6); }

bool vdSettingsXml::UpdateSectionInFile(
    const QString& path, const QString& sectionName,
    const std::function<void(vdXmlDoc&, vdXmlNode* root)>& append,
    const std::function<void(vdXmlDoc&, vdXmlNode* section)>& update) {
  vdXmlDoc doc;
  vdXmlNode* root = doc.Load(path, 1);
  if (!root) return false;
  // Some other XML file named as the settings file is never written into.
  if (vdXmlGetNodeName(root) != QLatin1String(kRootName)) {
    vdMessageBoxId(181, vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  NodePtr section = Child(root, sectionName);
  // The callbacks change only the loaded document; the file itself is first written by Save below,
  // after the root name has been checked.
  if (!section)
    append(doc, root);
  else
    update(doc, section.get());
  doc.Save(path);
  return true;
}
