// vdXmlPath: the small path language of vdXmlSelectNode / vdXmlSelectNodes.
//
// Steps joined by "/": a name, "*", "." or ".."; "//" between steps (or at the start) reaches
// any depth; a leading "/" starts at the document (whose one child is the topmost element).
// Each step may carry predicates: "[n]" (1-based position among the step's matches for one
// context), "[@name]", "[@name='value']", "[child]" and "[child='value']" (the child's text).
// That is the part of XPath the program's files need; anything else selects nothing.
//
// Stateless; reentrant.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class vdXmlElementData;

class vdXmlPath {
 public:
  // The selected elements in document order, without repeats. An expression it cannot read
  // selects nothing.
  static std::vector<std::shared_ptr<vdXmlElementData>> Select(
      const std::shared_ptr<vdXmlElementData>& context, const QString& path);
};
