// vdXmlElementData: one element of a vdXmlDoc's own ordered tree.
//
// Keeps its name, its attributes in the order they were set (setting an existing name changes
// the value in place), and its children (elements and text runs) in document order. Elements are
// shared through std::shared_ptr: the tree holds its children, holders (vdXmlNode) hold the
// element they refer to, and a removed element stays alive while a holder refers to it. The
// parent link is weak.
//
// Not thread-safe; one document belongs to one thread.
#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class vdXmlElementData : public std::enable_shared_from_this<vdXmlElementData> {
 public:
  struct Child {
    std::shared_ptr<vdXmlElementData> element;  // null for a text run
    QString text;
  };

  explicit vdXmlElementData(const QString& name) : m_name(name) {}

  const QString& Name() const { return m_name; }
  // Name without a namespace prefix ("a:b" gives "b").
  QString BaseName() const;

  const std::vector<std::pair<QString, QString>>& Attributes() const { return m_attributes; }
  void SetAttribute(const QString& name, const QString& value);
  // True and the value when the attribute exists.
  bool GetAttribute(const QString& name, QString* value) const;

  const std::vector<Child>& Children() const { return m_children; }
  std::shared_ptr<vdXmlElementData> Parent() const { return m_parent.lock(); }
  // Appends the element (detaching it from its old parent first).
  void AppendElement(const std::shared_ptr<vdXmlElementData>& child);
  void AppendText(const QString& text);
  // Removes the child element; false when it is not a child of this element.
  bool RemoveElement(const std::shared_ptr<vdXmlElementData>& child);
  // Replaces all children by one text run (none for an empty text).
  void SetText(const QString& text);
  // All descendant text joined in document order.
  QString Text() const;
  // Child elements in order.
  std::vector<std::shared_ptr<vdXmlElementData>> ChildElements() const;
  // True when the element is this one or lies below it.
  bool Contains(const vdXmlElementData* other) const;

 private:
  QString m_name;
  std::vector<std::pair<QString, QString>> m_attributes;
  std::vector<Child> m_children;
  std::weak_ptr<vdXmlElementData> m_parent;
};
