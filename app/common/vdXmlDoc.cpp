/*
 * Turns XML bytes into a tree of shared elements and writes such a tree back as UTF-8. Parse
 * builds the tree with a stack of open elements, and LoadFromBytes installs it only when the whole
 * input has parsed, so a failed load leaves the previous document in place. ToBytes runs the
 * recursive Write from the document element, which passes texts and attribute values through
 * Escape. m_documentElement and m_root refer to the same element and are replaced together;
 * replacing them destroys the root holder handed out earlier.
 */
#include "common/vdXmlDoc.h"

#include <QFile>
#include <QXmlStreamReader>
#include <vector>

#include "common/vdXmlElementData.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdTempFolder.h"

namespace {

using Element = std::shared_ptr<vdXmlElementData>;

// Characters XML 1.0 cannot carry at all are dropped: writing them would make the file unreadable.
bool IsXmlChar(char32_t c) {
  // The gaps leave out the surrogates D800 to DFFF, the values FFFE and FFFF, and the control
  // characters below 0x20 other than tab, line feed and carriage return.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QString Escape(const QString& text, bool attribute) {
  QString out;
  out.reserve(text.size());
  // Working in UTF-32 tests a character above FFFF as one code point. Its two UTF-16 halves would
  // each fall into the surrogate gap and be dropped.
  const std::u32string chars = text.toStdU32String();
  for (char32_t c : chars) {
    if (!IsXmlChar(c)) continue;
    switch (c) {
      case U'&':
        out += QLatin1String("&amp;");
        break;
      case U'<':
        out += QLatin1String("&lt;");
        break;
      case U'>':
        // Escaping this too keeps the sequence "]]>" out of texts, where XML forbids it.
        out += QLatin1String("&gt;");
        break;
      case U'"':
        out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
        break;
      // A reader normalises line ends and, in attributes, blanks: references keep them.
      case U'\r':
        out += QLatin1String("&#13;");
        break;
      case U'\n':
        out += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
        break;
      case U'\t':
        out += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
        break;
      default:
        out += QString::fromUcs4(&c, 1);
        break;
    }
  }
  return out;
}

// inlineMode leaves out this element's own indent and closing line end, because its parent holds
// text that those blanks would become part of.
void Write(const vdXmlElementData& e, int depth, bool inlineMode, QString* out) {
  if (!inlineMode) *out += QString(depth, u'\t');
  *out += u'<' + e.Name();
  for (const auto& [name, value] : e.Attributes())
    *out += u' ' + name + QStringLiteral("=\"") + Escape(value, true) + u'"';
  const auto& children = e.Children();
  if (children.empty()) {
    *out += QStringLiteral("/>");
  } else {
    bool hasElement = false, hasText = false;
    // The conditional yields one of the two flags itself, so each child sets the flag of its own
    // kind.
    for (const auto& c : children) (c.element ? hasElement : hasText) = true;
    *out += u'>';
    // Line breaks go only between elements, where Parse drops them again on reading. An a holding
    // one empty b at depth 0 takes three lines: the start tag, a tab with the b, and the end tag.
    if (hasElement && !hasText) {
      *out += u'\n';
      for (const auto& c : children) Write(*c.element, depth + 1, false, out);
      *out += QString(depth, u'\t');
    } else {
      // Text, or text mixed with elements: written as it is, since blanks would change the text.
      for (const auto& c : children) {
        if (c.element)
          Write(*c.element, 0, true, out);
        else
          *out += Escape(c.text, false);
      }
    }
    *out += QStringLiteral("</") + e.Name() + u'>';
  }
  if (!inlineMode) *out += u'\n';
}

Element Parse(const QByteArray& bytes, QString* error) {
  QXmlStreamReader reader(bytes);
  // Names then stay as written, prefix included, and xmlns declarations arrive as ordinary
  // attributes, so Write puts them out again.
  reader.setNamespaceProcessing(false);
  Element top;
  // The open elements, innermost last; the back is the parent of whatever comes next. A text after
  // a closed child therefore goes to the element around that child.
  std::vector<Element> stack;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        auto e = std::make_shared<vdXmlElementData>(reader.qualifiedName().toString());
        for (const auto& a : reader.attributes())
          e->SetAttribute(a.qualifiedName().toString(), a.value().toString());
        if (stack.empty())
          top = e;
        else
          stack.back()->AppendElement(e);
        stack.push_back(e);
        break;
      }
      case QXmlStreamReader::EndElement:
        if (!stack.empty()) stack.pop_back();
        break;
      case QXmlStreamReader::Characters:
        // Blank runs between elements are layout, not content (the DOM drops them too).
        if (!stack.empty() && (!reader.isWhitespace() || reader.isCDATA()))
          stack.back()->AppendText(reader.text().toString());
        break;
      default:
        break;
    }
  }
  // An error late in the input leaves a partly built tree in top, so the reader's error is tested
  // as well and the partial tree is discarded.
  if (reader.hasError() || !top) {
    if (error) *error = reader.hasError() ? reader.errorString() : QStringLiteral("no document element");
    return nullptr;
  }
  return top;
}

// The raw pointer is valid only while something, such as this holder, keeps the element alive. The
// text in what names the calling function in the error.
vdXmlElementData* Need(vdXmlNode* node, const char* what) {
  if (!node || node->IsNull())
    throw vdXmlError(vdXmlError::kPointer, QString::fromLatin1(what) + QStringLiteral(": no element"));
  return node->Element().get();
}

}  // namespace

vdXmlDoc::vdXmlDoc() = default;
vdXmlDoc::~vdXmlDoc() = default;

vdXmlNode* vdXmlDoc::Load(const QString& path, int showError) {
  QFile file(path);
  vdXmlNode* root = nullptr;
  if (file.open(QIODevice::ReadOnly)) root = LoadFromBytes(file.readAll());
  // A file that cannot be opened and one that does not parse both arrive here with a null root and
  // get the same message.
  if (!root && showError == 1) vdMessageBoxId(173, vdMB_OK | vdMB_ICONERROR);
  return root;
}

vdXmlNode* vdXmlDoc::LoadFromBytes(const QByteArray& bytes, QString* error) {
  Element top = Parse(bytes, error);
  if (!top) return nullptr;
  m_documentElement = top;
  m_root = std::make_unique<vdXmlNode>(top);
  return m_root.get();
}

QByteArray vdXmlDoc::ToBytes() const {
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  if (m_documentElement) Write(*m_documentElement, 0, false, &out);
  return out.toUtf8();
}

bool vdXmlDoc::Save(const QString& path) {
  // Without an element ToBytes would give just the XML declaration; raising first keeps that from
  // replacing an existing file.
  if (!m_documentElement) throw vdXmlError(vdXmlError::kFail, QStringLiteral("the document has no element"));
  QString why;
  if (!vdWriteFileReplacing(path, ToBytes(), &why))
    throw vdXmlError(vdXmlError::kAccessDenied, QStringLiteral("cannot save %1: %2").arg(path, why));
  return true;
}

// Until it is appended, the new element lives only through the returned holder, and deleting that
// holder frees the element too.
vdXmlNode* vdXmlDoc::CreateElement(const QString& name) {
  if (name.isEmpty()) throw vdXmlError(vdXmlError::kInvalidArg, QStringLiteral("an element needs a name"));
  return new vdXmlNode(std::make_shared<vdXmlElementData>(name));
}

void vdXmlDoc::AppendChild(vdXmlNode* node) {
  if (!node || node->IsNull()) return;
  if (m_documentElement) {
    // Elements are compared, not holders, so another holder of the present document element also
    // counts as a repeat and does nothing.
    if (m_documentElement == node->Element()) return;
    throw vdXmlError(vdXmlError::kFail, QStringLiteral("the document already has an element"));
  }
  const Element& e = node->Element();
  // Without this the element would be listed in two places. The node's own reference keeps it
  // alive while the old parent lets go.
  if (auto parent = e->Parent()) parent->RemoveElement(e);
  m_documentElement = e;
  // The document makes its own holder, so the caller's node stays the caller's to delete.
  m_root = std::make_unique<vdXmlNode>(e);
}

vdXmlNode* vdXmlDoc::GetRoot() { return m_root.get(); }

// ---- element operations ---------------------------------------------------------------------

void vdXmlAppendChild(vdXmlNode* parent, vdXmlNode* child) {
  if (!child || child->IsNull()) return;
  vdXmlElementData* p = Need(parent, "vdXmlAppendChild");
  // An element cannot hold itself or one of its ancestors.
  if (child->Element()->Contains(p))
    throw vdXmlError(vdXmlError::kInvalidArg, QStringLiteral("cannot append an ancestor"));
  // This moves the element, since AppendElement detaches it from its old parent; appending a
  // present child again puts it last.
  p->AppendElement(child->Element());
}

bool vdXmlRemoveChild(vdXmlNode* parent, vdXmlNode* child) {
  // The child is tested before the parent, so a null child answers false even when the parent is
  // null as well.
  if (!child || child->IsNull()) return false;
  vdXmlElementData* p = Need(parent, "vdXmlRemoveChild");
  if (!p->RemoveElement(child->Element()))
    throw vdXmlError(vdXmlError::kInvalidArg, QStringLiteral("the node is not a child of the parent"));
  return true;
}
