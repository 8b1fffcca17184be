/*
 * Evaluates a path against an element tree in two phases: Parse turns the text into steps with
 * predicates, then Select runs the steps in turn, feeding each one the contexts the previous one
 * reached. Apply performs one step from one context, and Select merges what it returns without
 * repeats. The document node has no element of its own, so it travels as a Context with a null
 * element and is dropped from the final result. A path that does not parse gives an empty result
 * before any element is visited.
 */
#include "common/vdXmlPath.h"

#include <algorithm>

#include "common/vdXmlElementData.h"

namespace {

using Element = std::shared_ptr<vdXmlElementData>;

// A context is an element, or the document itself (null element, document root set).
struct Context {
  Element element;
  // Null whenever element is set; Select compares both fields to recognise a repeat.
  Element documentOf;  // for the document node: its one element
  bool IsDocument() const { return !element; }
};

struct Predicate {
  enum Kind { Position, HasAttribute, AttributeEquals, HasChild, ChildEquals } kind;
  int position = 0;
  QString name;
  QString value;
};

struct Step {
  bool anyDepth = false;
  QString test;  // name, "*", "." or ".."
  std::vector<Predicate> predicates;
};

// Needs a non-null element; one without a parent is its own topmost.
Element Topmost(Element e) {
  while (auto parent = e->Parent()) e = parent;
  return e;
}

// Both ends must carry the same quote character, and the size test keeps a lone quote from serving
// as both. On failure *out is left untouched.
bool Unquote(QString text, QString* out) {
  text = text.trimmed();
  if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') && text.back() == text.front()) {
    *out = text.mid(1, text.size() - 2);
    return true;
  }
  return false;
}

// Numbers are tried first, so "[2]" is a position and not a child named 2, and "[0]" is refused.
// For "[@id='7']" the left side "@id" gives the name id, and the unquoted right side gives the
// value 7.
bool ParsePredicate(const QString& body, Predicate* p) {
  const QString text = body.trimmed();
  bool isNumber = false;
  const int n = text.toInt(&isNumber);
  if (isNumber) {
    if (n < 1) return false;
    p->kind = Predicate::Position;
    p->position = n;
    return true;
  }
  // Only the first "=" splits, so a value may contain more of them: "[@a='b=c']" compares a with
  // "b=c".
  const qsizetype eq = text.indexOf(u'=');
  QString left = eq < 0 ? text : text.left(eq).trimmed();
  const bool attribute = left.startsWith(u'@');
  if (attribute) left = left.mid(1);
  if (left.isEmpty()) return false;
  p->name = left;
  if (eq < 0) {
    p->kind = attribute ? Predicate::HasAttribute : Predicate::HasChild;
    return true;
  }
  if (!Unquote(text.mid(eq + 1), &p->value)) return false;
  p->kind = attribute ? Predicate::AttributeEquals : Predicate::ChildEquals;
  return true;
}

// Splits the path into steps; false for anything outside the language.
bool Parse(const QString& path, bool* absolute, std::vector<Step>* steps) {
  qsizetype i = 0;
  const qsizetype n = path.size();
  bool anyDepth = false;
  *absolute = false;
  if (path.startsWith(QLatin1String("//"))) {
    *absolute = true;
    anyDepth = true;
    i = 2;
  } else if (path.startsWith(u'/')) {
    *absolute = true;
    i = 1;
  }
  // An empty relative path fails, but "/" alone parses to no steps; Select is then left with just
  // the document node and returns nothing.
  if (i >= n && !*absolute) return false;
  while (i < n) {
    Step step;
    // The flag comes from the separator in front of this step, set at the end of the previous
    // round or by a leading "//".
    step.anyDepth = anyDepth;
    qsizetype start = i;
    while (i < n && path[i] != u'/' && path[i] != u'[') ++i;
    step.test = path.mid(start, i - start).trimmed();
    while (i < n && path[i] == u'[') {
      // The predicate ends at the first "]" outside quotes.
      qsizetype j = i + 1;
      // Holds the quote character that is open, null outside quotes. In "[@n='a]b']" the first
      // bracket is passed over because the quote is still open.
      QChar quote;
      while (j < n && (path[j] != u']' || !quote.isNull())) {
        if (quote.isNull() && (path[j] == u'\'' || path[j] == u'"'))
          quote = path[j];
        else if (!quote.isNull() && path[j] == quote)
          quote = QChar();
        ++j;
      }
      // Reached for a missing "]" and also for a quote that is never closed, since the scan then
      // runs to the end.
      if (j >= n) return false;
      Predicate p{};
      if (!ParsePredicate(path.mid(i + 1, j - i - 1), &p)) return false;
      step.predicates.push_back(p);
      i = j + 1;
    }
    // Catches a predicate without a name, as in "[1]", and a third slash, as in "a///b".
    if (step.test.isEmpty()) return false;
    steps->push_back(step);
    if (i >= n) break;
    // After a predicate only another predicate or a slash may follow: "a[1]b" fails here.
    if (path[i] != u'/') return false;
    if (i + 1 < n && path[i + 1] == u'/') {
      anyDepth = true;
      i += 2;
    } else {
      anyDepth = false;
      i += 1;
    }
    if (i >= n) return false;  // a trailing "/"
  }
  return true;
}

// Case-sensitive. Child predicates use it too, so "[*]" accepts an element with any child element.
bool NameMatches(const Element& e, const QString& test) { return test == u'*' || e->Name() == test; }

// Each element is added before its own children, which gives document order. The starting element
// is not added; callers that begin at the document add its element themselves.
void Descendants(const Element& e, std::vector<Element>* out) {
  for (const auto& child : e->ChildElements()) {
    out->push_back(child);
    Descendants(child, out);
  }
}

bool PassesValue(const Element& e, const Predicate& p) {
  QString value;
  switch (p.kind) {
    case Predicate::HasAttribute:
      return e->GetAttribute(p.name, nullptr);
    case Predicate::AttributeEquals:
      return e->GetAttribute(p.name, &value) && value == p.value;
    case Predicate::HasChild:
    case Predicate::ChildEquals:
      for (const auto& child : e->ChildElements())
        if (NameMatches(child, p.name) && (p.kind == Predicate::HasChild || child->Text() == p.value))
          return true;
      return false;
    // A position depends on the place in the match list, which this function does not know; Apply
    // tests it there.
    case Predicate::Position:
      break;
  }
  return true;
}

// The elements one step reaches from one context, before "." and ".." are resolved.
std::vector<Context> Apply(const Context& c, const Step& step) {
  std::vector<Context> out;
  if (step.test == u'.' || step.test == QLatin1String("..")) {
    if (step.test == u'.') {
      out.push_back(c);
    } else if (!c.IsDocument()) {
      // Above the topmost element lies the document node, so "/a/.." ends there and selects
      // nothing, while "/a/../a" comes back down to a. Going up from the document reaches nothing.
      if (auto parent = c.element->Parent())
        out.push_back({parent, nullptr});
      else
        out.push_back({nullptr, c.element});
    }
    if (step.anyDepth) {
      // "//." and "//..": every element below the context, and the step from each.
      std::vector<Element> below;
      if (c.IsDocument()) {
        below.push_back(c.documentOf);
        Descendants(c.documentOf, &below);
      } else {
        Descendants(c.element, &below);
      }
      // Siblings share a parent, so ".." can add the same element several times here; Select drops
      // the repeats.
      for (const auto& e : below) {
        if (step.test == u'.')
          out.push_back({e, nullptr});
        else if (auto parent = e->Parent())
          out.push_back({parent, nullptr});
      }
    }
    return out;
  }
  std::vector<Element> candidates;
  if (c.IsDocument()) {
    candidates.push_back(c.documentOf);
    // The topmost element is itself a candidate, so "//a" can select it; from an element context
    // the search starts below that element.
    if (step.anyDepth) Descendants(c.documentOf, &candidates);
  } else if (step.anyDepth) {
    Descendants(c.element, &candidates);
  } else {
    candidates = c.element->ChildElements();
  }
  std::vector<Element> matches;
  for (const auto& e : candidates)
    if (NameMatches(e, step.test)) matches.push_back(e);
  // Predicates run in written order, each on what the one before kept. "b[@x][2]" is the second b
  // that has x, while "b[2][@x]" is the second b provided it has x. With any depth, all
  // descendants form a single list, so "//b[2]" yields at most one element per context.
  for (const auto& p : step.predicates) {
    std::vector<Element> kept;
    for (size_t k = 0; k < matches.size(); ++k) {
      if (p.kind == Predicate::Position ? int(k) + 1 == p.position : PassesValue(matches[k], p))
        kept.push_back(matches[k]);
    }
    matches.swap(kept);
  }
  for (const auto& e : matches) out.push_back({e, nullptr});
  return out;
}

}  // namespace

std::vector<std::shared_ptr<vdXmlElementData>> vdXmlPath::Select(
    const std::shared_ptr<vdXmlElementData>& context, const QString& path) {
  std::vector<Element> result;
  if (!context) return result;
  bool absolute = false;
  std::vector<Step> steps;
  if (!Parse(path.trimmed(), &absolute, &steps)) return result;
  std::vector<Context> current;
  // For an absolute path the context only decides which tree is searched.
  if (absolute)
    current.push_back({nullptr, Topmost(context)});
  else
    current.push_back({context, nullptr});
  for (const Step& step : steps) {
    std::vector<Context> next;
    for (const Context& c : current) {
      for (const Context& r : Apply(c, step)) {
        // Nested contexts can reach the same element: in "//a//b", a b inside two nested a
        // elements arrives twice. The first arrival keeps its place.
        const bool seen = std::any_of(next.begin(), next.end(), [&](const Context& x) {
          return x.element == r.element && x.documentOf == r.documentOf;
        });
        if (!seen) next.push_back(r);
      }
    }
    current.swap(next);
  }
  for (const Context& c : current)
    if (!c.IsDocument()) result.push_back(c.element);
  return result;
}
