// vdSettingsXml: the small XML steps the settings file's section readers and writers share.
//
// Values are the texts of their own elements; a value element is the first child of its name.
// Formats follow the file: integers "%d", whole-number doubles "%2.0f", preset limits "%6.5f",
// all in the C locale. UpdateSectionInFile is the pages' update writer: it loads the settings
// file, refuses a file that cannot be read or is no settings file (nothing is written then), lets
// the page append or update its section and saves the file at the same path.
//
// Static functions, no state. A save that fails raises vdXmlError (the settings road catches it).
// User-interface thread only.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class vdXmlDoc;
class vdXmlNode;

class vdSettingsXml {
 public:
  static constexpr const char* kRootName = "TarnSettings";
  static constexpr const char* kVersion = "2.5";

  using NodePtr = std::unique_ptr<vdXmlNode>;

  // The first child element of that name; null when there is none.
  static NodePtr Child(vdXmlNode* parent, const QString& name);
  // Appends a new element with the text.
  static void AppendValue(vdXmlDoc& doc, vdXmlNode* parent, const QString& name, const QString& text);
  // A new element appended to the parent.
  static NodePtr AppendElement(vdXmlDoc& doc, vdXmlNode* parent, const QString& name);
  // The existing first child of that name, or a new one appended at the end.
  static NodePtr TakeOrCreate(vdXmlDoc& doc, vdXmlNode* parent, const QString& name);
  static void UpdateValue(vdXmlDoc& doc, vdXmlNode* parent, const QString& name, const QString& text);

  // Readers: true when the element exists (the value changes only when its text scans).
  static bool ReadInt(vdXmlNode* parent, const QString& name, int* value);
  static bool ReadDouble(vdXmlNode* parent, const QString& name, double* value);
  static bool ReadText(vdXmlNode* parent, const QString& name, QString* text);

  static QString FormatInt(int value);
  static QString FormatWhole(double value);        // "%2.0f"
  static QString FormatLimit(double value);        // "%6.*f" with precision 5

  // The update writer. `append` writes the whole section under the root, `update` updates the
  // existing section element. False (and nothing written) when the file cannot be read
  // (string 173 shown) or its root is not the settings root (string 181 shown).
  static bool UpdateSectionInFile(const QString& path, const QString& sectionName,
                                  const std::function<void(vdXmlDoc&, vdXmlNode* root)>& append,
                                  const std::function<void(vdXmlDoc&, vdXmlNode* section)>& update);
};
