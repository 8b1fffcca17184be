/*
 * Keeps one element's attributes and its ordered children, where an entry is either an element or
 * a text run. Ownership runs down through shared pointers while m_parent points back weakly, so
 * methods that add or remove an element must change the child list and the parent link together.
 * Text recurses down the tree; Contains climbs the parent links.
 */
#include "common/vdXmlElementData.h"

#include <algorithm>

QString vdXmlElementData::BaseName() const {
  const qsizetype colon = m_name.indexOf(u':');
  return colon < 0 ? m_name : m_name.mid(colon + 1);
}

void vdXmlElementData::SetAttribute(const QString& name, const QString& value) {
  for (auto& attribute : m_attributes) {
    if (attribute.first == name) {
      attribute.second = value;
      return;
    }
  }
  m_attributes.emplace_back(name, value);
}

bool vdXmlElementData::GetAttribute(const QString& name, QString* value) const {
  for (const auto& attribute : m_attributes) {
    if (attribute.first == name) {
      // A null value pointer makes this a plain test for existence.
      if (value) *value = attribute.second;
      return true;
    }
  }
  return false;
}

void vdXmlElementData::AppendElement(const std::shared_ptr<vdXmlElementData>& child) {
  if (!child) return;
  // Detaching comes first because RemoveElement resets m_parent and would wipe a link set before
  // it.
  if (auto old = child->Parent()) old->RemoveElement(child);
  child->m_parent = weak_from_this();
  m_children.push_back({child, QString()});
}

void vdXmlElementData::AppendText(const QString& text) {
  if (text.isEmpty()) return;
  if (!m_children.empty() && !m_children.back().element) {
    m_children.back().text += text;  // adjacent runs are one text node
    return;
  }
  m_children.push_back({nullptr, text});
}

bool vdXmlElementData::RemoveElement(const std::shared_ptr<vdXmlElementData>& child) {
  auto it =
      std::find_if(m_children.begin(), m_children.end(), [&](const Child& c) { return c.element == child; });
  if (it == m_children.end()) return false;
  // The link is reset before the erase, since child may refer to the very entry being erased.
  child->m_parent.reset();
  m_children.erase(it);
  return true;
}

void vdXmlElementData::SetText(const QString& text) {
  // Holders can keep these elements alive, and a link left behind would name a parent that no
  // longer lists them.
  for (auto& c : m_children)
    if (c.element) c.element->m_parent.reset();
  m_children.clear();
  AppendText(text);
}

QString vdXmlElementData::Text() const {
  QString out;
  for (const auto& c : m_children) out += c.element ? c.element->Text() : c.text;
  return out;
}

std::vector<std::shared_ptr<vdXmlElementData>> vdXmlElementData::ChildElements() const {
  std::vector<std::shared_ptr<vdXmlElementData>> out;
  for (const auto& c : m_children)
    if (c.element) out.push_back(c.element);
  return out;
}

bool vdXmlElementData::Contains(const vdXmlElementData* other) const {
  // Climbing from other visits only its ancestors, not the whole subtree; a null other gives
  // false.
  for (const vdXmlElementData* e = other; e;) {
    if (e == this) return true;
    auto parent = e->Parent();
    e = parent.get();
  }
  return false;
}
