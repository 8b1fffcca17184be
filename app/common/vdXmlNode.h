// vdXmlNode: a holder of one reference to an element of a vdXmlDoc (possibly none).
//
// Holders returned by the vdXml functions belong to the caller, who deletes them (deleting
// releases the reference); vdXmlReleaseNode only drops the reference and leaves an empty holder,
// so "release, then delete" and plain "delete" are both right. The root holder returned by
// vdXmlDoc::Load belongs to the document. A holder keeps its element alive even after the
// document is gone or the element was removed from its parent.
//
// Not thread-safe; one document belongs to one thread.
#pragma once

#include <memory>

class vdXmlElementData;

class vdXmlNode {
 public:
  vdXmlNode() = default;
  explicit vdXmlNode(std::shared_ptr<vdXmlElementData> element) : m_element(std::move(element)) {}
  virtual ~vdXmlNode() = default;

  bool IsNull() const { return !m_element; }
  void Release() { m_element.reset(); }
  const std::shared_ptr<vdXmlElementData>& Element() const { return m_element; }

 private:
  std::shared_ptr<vdXmlElementData> m_element;
};
