// vdXmlDoc: the program's XML document (settings file, critical-thickness export).
//
// Reading parses the file (QXmlStreamReader) into the document's own ordered tree; writing keeps
// the element and attribute order the callers give and always produces the same bytes for the
// same tree:
//   <?xml version="1.0" encoding="UTF-8"?>\n, then one element per line, indented by one tab per
//   level; an element with only text is written on one line "<a>text</a>", an empty one "<a/>",
//   an element with text and child elements is written on one line without added blanks.
// The file is written to a temporary file beside the target and renamed over it when complete.
//
// Texts are UTF-8 on disk. Element references are handed out as vdXmlNode holders owned by the
// caller (see vdXmlNode.h); lists of them in a vdPtrArray.
//
// Failures of the DOM kind (missing document or node, a file that cannot be saved, a second
// document element) raise vdXmlError; loading a missing or malformed file does not, it answers
// null (with string 173 in a message box when asked).
//
// Not thread-safe; one document belongs to one thread. Documents may live side by side.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "common/vdXmlError.h"
#include "common/vdXmlNode.h"

class vdPtrArray;
class vdXmlElementData;

class vdXmlDoc {
 public:
  vdXmlDoc();
  ~vdXmlDoc();
  vdXmlDoc(const vdXmlDoc&) = delete;
  vdXmlDoc& operator=(const vdXmlDoc&) = delete;

  // Loads the file and answers the root holder (owned by the document), or null when the file is
  // missing or not well-formed; with showError 1 string 173 is then shown.
  vdXmlNode* Load(const QString& path, int showError);
  // The same from bytes; *error receives the parser's text on failure.
  vdXmlNode* LoadFromBytes(const QByteArray& bytes, QString* error = nullptr);
  // Saves the whole document; true. A document without an element or a file that cannot be
  // written raises vdXmlError.
  bool Save(const QString& path);
  // The bytes Save writes.
  QByteArray ToBytes() const;

  // A new holder with a new element not yet in the tree; owned by the caller.
  vdXmlNode* CreateElement(const QString& name);
  // Appends the node to the document: the first becomes the document element, a second raises
  // vdXmlError. Nothing for a null or empty holder.
  void AppendChild(vdXmlNode* node);
  // The root holder (after Load or once an element was appended); null before. Owned by the document.
  vdXmlNode* GetRoot();

 private:
  std::shared_ptr<vdXmlElementData> m_documentElement;
  std::unique_ptr<vdXmlNode> m_root;
};

// Appends the child's element to the parent's element; nothing for a null child. A null parent
// raises vdXmlError.
void vdXmlAppendChild(vdXmlNode* parent, vdXmlNode* child);
// Removes the child's element from the parent; true when a child was given. A child that is not
// the parent's child raises vdXmlError.
bool vdXmlRemoveChild(vdXmlNode* parent, vdXmlNode* child);
// The first element the path selects below the holder's element, as a new holder; null when
// nothing is selected. Paths: names, "*", ".", "..", steps joined by "/", "//" for any depth,
// a leading "/" from the document element's parent, and predicates "[n]" (1-based) and
// "[@name='value']". A null holder raises vdXmlError.
vdXmlNode* vdXmlSelectNode(vdXmlNode* node, const QString& path);
// A new list (capacity 10) of new holders, one per selected element, in document order.
vdPtrArray* vdXmlSelectNodes(vdXmlNode* node, const QString& path);
// Deletes every holder of the list and the list.
void vdXmlReleaseNodeList(vdPtrArray* list);
// Drops the holder's reference (the holder stays, empty; the caller still deletes it).
void vdXmlReleaseNode(vdXmlNode* node);
// Sets the attribute (kept in the order first set); true. An empty holder raises vdXmlError.
bool vdXmlSetAttribute(vdXmlNode* node, const QString& name, const QString& value);
// The attribute's value; false (and *value unchanged) when the element has no such attribute
// or the holder is null or empty.
bool vdXmlGetAttribute(vdXmlNode* node, const QString& name, QString* value);
// Replaces the element's content by the text. An empty holder raises vdXmlError.
void vdXmlSetText(vdXmlNode* node, const QString& text);
// All descendant text joined; empty for a null or empty holder.
QString vdXmlGetText(vdXmlNode* node);
// Reads the text as "%d": true unless the text does not start with a number (an empty or blank
// text answers true and leaves the value unchanged). Values beyond the int range are clamped.
bool vdXmlGetInt(vdXmlNode* node, int* value);
// The same as "%lf" (C locale).
bool vdXmlGetDouble(vdXmlNode* node, double* value);
// The element's name without a namespace prefix; empty for a null or empty holder.
QString vdXmlGetNodeName(vdXmlNode* node);
