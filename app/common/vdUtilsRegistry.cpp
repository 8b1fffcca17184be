// Registry strings of the shared utilities, over vdRegistry.
#include <cstring>

#include "common/vdUtils.h"
#include "vdRegistry.h"

namespace {

// An empty key yields the bare name, so no path starts with a backslash; "A" and "A\" joined with
// "B" both give "A\B".
QString Join(const QString& key, const QString& name) {
  if (key.isEmpty()) return name;
  return key.endsWith(u'\\') ? key + name : key + u'\\' + name;
}

}  // namespace

int vdRegWriteString(vdRegRoot root, const QString& text, const QString& subKey, const QString& valueName) {
  if (root != vdHKEY_CURRENT_USER) return 0;
  return vdRegistry::WriteString(subKey, valueName, text) ? 1 : 0;
}

// A missing key or value leaves *text as it was, while a number clears it. Both answer false, so
// the result alone does not tell them apart.
bool vdRegReadString(vdRegRoot root, const QString& subKey, const QString& valueName, QString* text) {
  if (root != vdHKEY_CURRENT_USER || !vdRegistry::KeyExists(subKey)) return false;
  switch (vdRegistry::ValueType(subKey, valueName)) {
    case vdRegType::None:
      return false;
    case vdRegType::String:
      return vdRegistry::ReadString(subKey, valueName, text);
    case vdRegType::MultiString: {
      // Read into a text, a multi-string shows its first string, as it always has.
      QStringList list;
      vdRegistry::ReadMultiString(subKey, valueName, &list);
      if (text) *text = list.isEmpty() ? QString() : list.front();
      return true;
    }
    case vdRegType::Number:
      break;
  }
  if (text) text->clear();
  return false;
}

bool vdRegReadString(vdRegRoot root, const QString& subKey, const QString& valueName, uint32_t* size,
                     char* buffer) {
  if (!size || !buffer) return false;
  QString text;
  const bool opened = root == vdHKEY_CURRENT_USER && vdRegistry::KeyExists(subKey);
  if (!opened) return false;
  if (!vdRegReadString(root, subKey, valueName, &text)) {
    // As in the QString overload, a value that exists but gives no text empties the buffer, and a
    // missing value leaves it untouched.
    if (vdRegistry::ValueType(subKey, valueName) != vdRegType::None && *size > 0) buffer[0] = '\0';
    return false;
  }
  const QByteArray bytes = text.toUtf8();
  // The size counts UTF-8 bytes plus the terminator: "abc" needs 4, and a buffer of 3 is refused
  // rather than filled with a cut text. On failure *size keeps the caller's capacity; on success
  // it becomes the count with the terminator.
  const uint32_t needed = static_cast<uint32_t>(bytes.size()) + 1;
  if (needed > *size) {
    if (*size > 0) buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, bytes.constData(), bytes.size());
  buffer[bytes.size()] = '\0';
  *size = needed;
  return true;
}

bool vdRegDeleteTree(vdRegRoot root, const QString& subKey, const QString& name) {
  if (root != vdHKEY_CURRENT_USER || !vdRegistry::KeyExists(subKey)) return false;
  return vdRegistry::DeleteKey(Join(subKey, name));
}
