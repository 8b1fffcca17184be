// Selection, attributes and texts of vdXmlNode holders.
#include <climits>

#include "common/vdUtils.h"
#include "common/vdXmlDoc.h"
#include "common/vdXmlElementData.h"
#include "common/vdXmlPath.h"
#include "core/vdPtrArray.h"

vdXmlNode* vdXmlSelectNode(vdXmlNode* node, const QString& path) {
  if (!node || node->IsNull())
    throw vdXmlError(vdXmlError::kPointer, QStringLiteral("vdXmlSelectNode: no element"));
  const auto found = vdXmlPath::Select(node->Element(), path);
  // The front is the first match; the new holder shares the element, so changes made through it
  // show in the tree.
  return found.empty() ? nullptr : new vdXmlNode(found.front());
}

vdPtrArray* vdXmlSelectNodes(vdXmlNode* node, const QString& path) {
  if (!node || node->IsNull())
    throw vdXmlError(vdXmlError::kPointer, QStringLiteral("vdXmlSelectNodes: no element"));
  // No match gives an empty list rather than null, and that list must be released as well.
  auto* list = new vdPtrArray();
  for (const auto& e : vdXmlPath::Select(node->Element(), path)) list->Add(new vdXmlNode(e));
  return list;
}

void vdXmlReleaseNodeList(vdPtrArray* list) {
  if (!list) return;
  // The cast requires that the list holds only vdXmlNode pointers, as vdXmlSelectNodes adds them.
  for (int32_t i = 0; i < list->m_count; ++i) delete static_cast<vdXmlNode*>(list->m_data[i]);
  delete list;
}

void vdXmlReleaseNode(vdXmlNode* node) {
  if (node) node->Release();
}

bool vdXmlSetAttribute(vdXmlNode* node, const QString& name, const QString& value) {
  if (!node || node->IsNull())
    throw vdXmlError(vdXmlError::kPointer, QStringLiteral("vdXmlSetAttribute: no element"));
  // Write would put out an attribute without a name, which an XML reader rejects.
  if (name.isEmpty()) throw vdXmlError(vdXmlError::kInvalidArg, QStringLiteral("an attribute needs a name"));
  node->Element()->SetAttribute(name, value);
  return true;
}

bool vdXmlGetAttribute(vdXmlNode* node, const QString& name, QString* value) {
  if (!node || node->IsNull()) return false;
  return node->Element()->GetAttribute(name, value);
}

void vdXmlSetText(vdXmlNode* node, const QString& text) {
  if (!node || node->IsNull())
    throw vdXmlError(vdXmlError::kPointer, QStringLiteral("vdXmlSetText: no element"));
  // Child elements go as well as the old text; those with a holder live on without a parent.
  node->Element()->SetText(text);
}

QString vdXmlGetText(vdXmlNode* node) {
  if (!node || node->IsNull()) return QString();
  return node->Element()->Text();
}

// Reads a leading number and ignores what follows: " -12abc" stores -12 and answers true, while
// "abc" or a lone "-" answers false and stores nothing.
bool vdXmlGetInt(vdXmlNode* node, int* value) {
  const QString text = vdXmlGetText(node);
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  if (i >= text.size()) return true;  // nothing to read: the value stays
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    ++i;
  }
  // isDigit also accepts digits of other scripts, which the limit of 127 shuts out; the arithmetic
  // below works only for '0' to '9'.
  if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > 127) return false;
  long long n = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    n = n * 10 + (text[i].unicode() - u'0');
    // The limit is one above INT_MAX so that "-2147483648" is read exactly. Without a minus sign,
    // the check after the loop lowers 2147483648 to 2147483647. Clamping at each digit keeps n
    // small however long the number is.
    if (n > static_cast<long long>(INT_MAX) + 1)
      n = static_cast<long long>(INT_MAX) + 1;  // clamp, never overflow
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  if (value) *value = static_cast<int>(n);
  return true;
}

bool vdXmlGetDouble(vdXmlNode* node, double* value) {
  const QString text = vdXmlGetText(node);
  // A blank text counts as success without a value, as in vdXmlGetInt.
  if (text.trimmed().isEmpty()) return true;
  // Parsing into a local leaves *value unchanged when no number is found.
  double parsed = 0.0;
  if (vdParseNumberPrefix(text, &parsed) == 0) return false;
  if (value) *value = parsed;
  return true;
}

QString vdXmlGetNodeName(vdXmlNode* node) {
  if (!node || node->IsNull()) return QString();
  return node->Element()->BaseName();
}
