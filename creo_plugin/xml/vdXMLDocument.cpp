/*
 * Wraps libxml2 trees in reference-counted handles. A document and each of its node handles hold a
 * reference on one vdXMLTree, so a handle stays usable after the document is destroyed or loads
 * another file. A tree starts empty or comes from a parser that refuses document types; nodes are
 * created or cloned apart from it and then appended. Lists and single nodes handed out by the
 * query methods belong to the caller, while the root returned by the load methods belongs to the
 * document.
 */
#include "xml/vdXMLDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "vdTempPath.h"

// One XML tree and the nodes made for it outside its structure, freed with the last reference.
class vdXMLTree {
 public:
  // Takes over doc. The count starts at 0, so the creator must add the first reference, as SetTree
  // does.
  explicit vdXMLTree(xmlDocPtr doc) : doc(doc) {}
  ~vdXMLTree() {
    // Nodes outside the structure (made, cloned or removed) that were never put back in; the
    // roots are found before anything is freed.
    std::vector<xmlNodePtr> roots;
    // If B was appended below a loose A, both are listed but only A has no parent. Freeing A frees
    // B too, so testing B afterwards would read freed memory.
    for (xmlNodePtr n : loose)
      if (!n->parent) roots.push_back(n);
    for (xmlNodePtr n : roots) xmlFreeNode(n);
    // Last, because names of the loose nodes may lie in the document's dictionary.
    xmlFreeDoc(doc);
  }
  void AddRef() { ++refs; }
  static void Release(vdXMLTree* tree) {
    if (tree && --tree->refs == 0) delete tree;
  }
  // A node listed twice would be freed twice, hence the search first.
  void Loose(xmlNodePtr node) {
    for (xmlNodePtr n : loose)
      if (n == node) return;
    loose.push_back(node);
  }

  xmlDocPtr doc;
  // Nodes stay listed after they are appended; the destructor goes by their parent, not by their
  // presence here.
  std::vector<xmlNodePtr> loose;
  long refs = 0;
};

namespace {

xmlNodePtr ElementOrNull(xmlNodePtr node) { return node && node->type == XML_ELEMENT_NODE ? node : nullptr; }

// Answers the full length whether or not it copied, so a caller can ask with a null buffer first.
// "abc" needs a size of 4; with 3 the buffer is left untouched and the answer is still 3.
long CopyOut(const char* text, long length, char* buffer, long size) {
  if (buffer && length < size) {
    std::memcpy(buffer, text, static_cast<std::size_t>(length));
    buffer[length] = '\0';
  }
  return length;
}

// The text of the node and everything below it. libxml2 returns its own allocation, which must go
// back through xmlFree.
std::string Content(xmlNodePtr node) {
  if (!node) return std::string();
  xmlChar* text = xmlNodeGetContent(node);
  if (!text) return std::string();
  std::string out(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return out;
}

// Allocated with new[], so it must be released through vdXMLFreeText.
char* NewText(const std::string& text) {
  char* out = new char[text.size() + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

std::string Serialise(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return std::string();
  xmlNodeDump(buffer, doc, node, 0, 0);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return out;
}

// Parses with no network, no DTD loading and no entity substitution; a document type
// declaration is refused outright.
xmlDocPtr Parse(const char* text, const char* path) {
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = nullptr;
  if (path) {
    doc = xmlReadFile(path, nullptr, options);
  } else if (text) {
    const std::size_t size = std::strlen(text);
    // xmlReadMemory takes the length as an int, so a longer text is refused and not cut.
    if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    doc = xmlReadMemory(text, static_cast<int>(size), "memory.xml", nullptr, options);
  }
  if (!doc) return nullptr;
  // A document without a root element is refused too, so the load methods can wrap the root
  // without a test.
  if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

// The text as the number readers see it: empty beyond 126 bytes.
std::string ShortText(xmlNodePtr node) {
  std::string text = Content(node);
  if (text.size() > 126) text.clear();
  return text;
}

// Created once and kept for the life of the process. Under a locale with a decimal comma, plain
// strtod would read "3.5" as 3.
locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The number functions leave end at the start when they read no digits. Trailing text is accepted:
// "12abc" counts as 12.
bool HasField(const std::string& text, const char* end) { return end != text.c_str(); }

}  // namespace

void vdXMLFreeText(char* text) { delete[] text; }

// ---------------------------------------------------------------------------------------------
// vdXMLNode
// ---------------------------------------------------------------------------------------------

vdXMLNode::vdXMLNode() = default;

vdXMLNode::vdXMLNode(vdXMLTree* tree, _xmlNode* node) { Reset(tree, node); }

vdXMLNode::vdXMLNode(const vdXMLNode& other) { Reset(other.m_tree, other.m_node); }

vdXMLNode& vdXMLNode::operator=(const vdXMLNode& other) {
  if (this != &other) Reset(other.m_tree, other.m_node);
  return *this;
}

vdXMLNode::~vdXMLNode() { vdXMLTree::Release(m_tree); }

// The new reference is added before the old one is released; otherwise resetting the last handle
// to its own tree would delete that tree. Anything but an element becomes a null node.
void vdXMLNode::Reset(vdXMLTree* tree, _xmlNode* node) {
  if (tree) tree->AddRef();
  vdXMLTree::Release(m_tree);
  m_tree = tree;
  m_node = ElementOrNull(node);
}

long vdXMLNode::GetNodeName(char* buffer, long size) const {
  if (!m_node || !m_node->name) return 0;
  const char* name = reinterpret_cast<const char*>(m_node->name);
  return CopyOut(name, static_cast<long>(std::strlen(name)), buffer, size);
}

long vdXMLNode::GetNodeValue(char* buffer, long size) const {
  const std::string text = Content(m_node);
  return CopyOut(text.c_str(), static_cast<long>(text.size()), buffer, size);
}

// Size comes before buffer here, unlike in the other getters. A missing attribute and an empty one
// both answer 0.
long vdXMLNode::GetAttributeValue(const char* name, long size, char* buffer) const {
  if (!m_node || !name) return 0;
  xmlChar* value = xmlGetProp(m_node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return 0;
  const std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return CopyOut(text.c_str(), static_cast<long>(text.size()), buffer, size);
}

// Changes an existing attribute only; AddAttribute also creates one, and replaces the value if it
// exists.
unsigned vdXMLNode::SetAttributeValue(const char* name, const char* value) {
  if (!m_node || !name || !xmlHasProp(m_node, reinterpret_cast<const xmlChar*>(name))) return 0;
  return xmlSetProp(m_node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value ? value : ""))
             ? 1u
             : 0u;
}

bool vdXMLNode::AddAttribute(const char* name, const char* value) {
  // xmlSetProp does not check the name, so one that is not valid XML is stopped here.
  if (!m_node || !name || !xmlValidateNameValue(reinterpret_cast<const xmlChar*>(name))) return false;
  return xmlSetProp(m_node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value ? value : "")) !=
         nullptr;
}

// The buffer must hold 127 bytes: up to 126 of text and the terminator. Longer text gives an empty
// buffer and false.
bool vdXMLNode::GetNodeValueInCString(char* buffer) const {
  if (!buffer) return false;
  const std::string text = Content(m_node);
  if (text.size() > 126) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// Empty text, and text over 126 bytes, answers true and leaves value as it was, so callers should
// set a default first. On false value is unchanged as well.
bool vdXMLNode::GetNodeValueInInt(int& value) const {
  long v = value;
  const std::string text = ShortText(m_node);
  if (text.empty()) return true;
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(text.c_str(), &end, 10);
  // Where long has 64 bits, 3000000000 is read without ERANGE but does not fit an int, hence the
  // extra limits.
  if (!HasField(text, end) || errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  v = read;
  value = static_cast<int>(v);
  return true;
}

bool vdXMLNode::GetNodeValueInLong(long& value) const {
  const std::string text = ShortText(m_node);
  if (text.empty()) return true;
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(text.c_str(), &end, 10);
  if (!HasField(text, end) || errno == ERANGE) return false;
  value = read;
  return true;
}

bool vdXMLNode::GetNodeValueInDouble(double& value) const {
  const std::string text = ShortText(m_node);
  if (text.empty()) return true;
  if (!CLocale()) return false;
  char* end = nullptr;
  errno = 0;
  const double read = ::strtod_l(text.c_str(), &end, CLocale());
  // ERANGE catches numbers a double cannot hold, such as 1e999.
  if (!HasField(text, end) || errno == ERANGE) return false;
  value = read;
  return true;
}

bool vdXMLNode::GetNodeValueInBool(bool& value) const {
  // Only the exact text "0" is false; "false", "00" and empty text all read as true.
  value = Content(m_node) != "0";
  return true;
}

void vdXMLNode::SetNodeValue(const char* text) {
  if (!m_node) return;
  // Emptied first and then filled by xmlNodeAddContent, which takes raw text: "a & b" can be
  // passed unescaped. xmlNodeSetContent would treat the & as the start of an entity reference.
  xmlNodeSetContent(m_node, nullptr);
  if (text && *text) xmlNodeAddContent(m_node, reinterpret_cast<const xmlChar*>(text));
}

void vdXMLNode::AppendNode(vdXMLNode* child) {
  if (!m_node || !child || !child->m_node || child->m_node == m_node) return;
  // A node cannot go below itself.
  for (xmlNodePtr p = m_node; p; p = p->parent)
    if (p == child->m_node) return;
  xmlNodePtr node = child->m_node;
  if (child->m_tree != m_tree) {
    // From another tree: a copy comes in, the caller's node stays where it is.
    node = xmlDocCopyNode(child->m_node, m_tree->doc, 1);
    if (!node) return;
    m_tree->Loose(node);
    // The caller's handle now refers to the copy, so later changes through it reach this tree.
    child->Reset(m_tree, node);
  } else {
    // Unlinking first makes this a move: the node leaves its old place and never has two parents.
    xmlUnlinkNode(node);
    m_tree->Loose(node);
  }
  xmlAddChild(m_node, node);
}

// Accepts direct children only. The removed node stays usable through its handle and can be
// appended again; if it is not, the tree frees it.
bool vdXMLNode::RemoveChild(vdXMLNode* child) {
  if (!m_node || !child || !child->m_node || child->m_node->parent != m_node) return false;
  xmlUnlinkNode(child->m_node);
  m_tree->Loose(child->m_node);
  return true;
}

vdXMLNodeList* vdXMLNode::GetChildNodes() const {
  auto* list = new vdXMLNodeList;
  if (!m_node) return list;
  // Text and comments between elements get an item too, but with a null node: a space followed by
  // one element gives two items, the first of them null.
  for (xmlNodePtr c = m_node->children; c; c = c->next) list->Add(new vdXMLNode(m_tree, c));
  return list;
}

vdXMLNodeList* vdXMLNode::GetNodeList(const char* xpath) const {
  auto* list = new vdXMLNodeList;
  if (!m_node || !xpath) return list;
  xmlXPathContextPtr context = xmlXPathNewContext(m_tree->doc);
  if (!context) return list;
  // Relative paths start at this node; a path beginning with a slash still starts at the document.
  context->node = m_node;
  xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
  // An invalid expression, or one yielding a number or text, leaves the list empty; the list
  // pointer itself is never null.
  if (result && result->type == XPATH_NODESET && result->nodesetval) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) list->Add(new vdXMLNode(m_tree, result->nodesetval->nodeTab[i]));
  }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return list;
}

vdXMLNode* vdXMLNode::SelectSingleNode(const char* xpath) const {
  vdXMLNodeList* list = GetNodeList(xpath);
  vdXMLNode* out = nullptr;
  // The list deletes its items, so the first one is copied before the list goes. A first match
  // that is not an element, such as an attribute, gives nullptr.
  if (list->GetSize() > 0 && !(*list)[0]->IsNull()) out = new vdXMLNode(*(*list)[0]);
  delete list;
  return out;
}

// The root's parent is the document, which is no element, so the new handle then has a null node.
vdXMLNode* vdXMLNode::GetParentNode() const {
  return new vdXMLNode(m_tree, m_node ? m_node->parent : nullptr);
}

// A deep copy in the same tree, outside its structure until it is appended.
vdXMLNode* vdXMLNode::CloneNode() const {
  if (!m_node) return new vdXMLNode(m_tree, nullptr);
  xmlNodePtr copy = xmlDocCopyNode(m_node, m_tree->doc, 1);
  if (copy) m_tree->Loose(copy);
  return new vdXMLNode(m_tree, copy);
}

char* vdXMLNode::GetXML() const {
  if (!m_node) return nullptr;
  return NewText(Serialise(m_tree->doc, m_node));
}

// ---------------------------------------------------------------------------------------------
// vdXMLNodeList
// ---------------------------------------------------------------------------------------------

vdXMLNodeList::vdXMLNodeList() = default;

// Copies the handles, not the XML: both lists refer to the same nodes.
vdXMLNodeList::vdXMLNodeList(const vdXMLNodeList& other) {
  for (long i = 0; i < other.m_size; ++i) Add(new vdXMLNode(*other.m_items[i]));
}

vdXMLNodeList& vdXMLNodeList::operator=(const vdXMLNodeList& other) {
  if (this == &other) return *this;
  // The copy is made before anything is cleared, so a failed allocation leaves this list intact.
  vdXMLNodeList copy(other);
  Clear();
  std::swap(m_items, copy.m_items);
  std::swap(m_size, copy.m_size);
  std::swap(m_capacity, copy.m_capacity);
  return *this;
}

vdXMLNodeList::~vdXMLNodeList() { Clear(); }

void vdXMLNodeList::Clear() {
  for (long i = 0; i < m_size; ++i) delete m_items[i];
  delete[] m_items;
  m_items = nullptr;
  m_size = m_capacity = 0;
}

vdXMLNode* vdXMLNodeList::operator[](long index) const {
  return index >= 0 && index < m_size ? m_items[index] : nullptr;
}

// Takes ownership of node. Capacity goes 8, 16, 32 and so on, and only pointers move.
void vdXMLNodeList::Add(vdXMLNode* node) {
  if (m_size == m_capacity) {
    const long capacity = m_capacity ? 2 * m_capacity : 8;
    auto** items = new vdXMLNode*[static_cast<std::size_t>(capacity)];
    for (long i = 0; i < m_size; ++i) items[i] = m_items[i];
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  }
  m_items[m_size++] = node;
}

// ---------------------------------------------------------------------------------------------
// vdXMLDocument
// ---------------------------------------------------------------------------------------------

vdXMLDocument::vdXMLDocument() {
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  SetTree(new vdXMLTree(doc));
}

// Both documents share one tree, so a change made through one shows in the other.
vdXMLDocument::vdXMLDocument(const vdXMLDocument& other) {
  SetTree(other.m_tree);
  if (other.m_root) m_root = new vdXMLNode(*other.m_root);
}

vdXMLDocument& vdXMLDocument::operator=(const vdXMLDocument& other) {
  if (this == &other) return *this;
  vdXMLNode* root = other.m_root ? new vdXMLNode(*other.m_root) : nullptr;
  SetTree(other.m_tree);
  delete m_root;
  m_root = root;
  return *this;
}

vdXMLDocument::~vdXMLDocument() {
  delete m_root;
  vdXMLTree::Release(m_tree);
}

void vdXMLDocument::SetTree(vdXMLTree* tree) {
  tree->AddRef();
  vdXMLTree::Release(m_tree);
  m_tree = tree;
}

// On failure the current tree and root stay. On success the old root handle is deleted, so a
// pointer from an earlier load must not be used again; the returned one must not be deleted by the
// caller.
vdXMLNode* vdXMLDocument::LoadFromFile(const char* path, int /*unused*/) {
  if (!path || !*path) return nullptr;
  xmlDocPtr doc = Parse(nullptr, path);
  if (!doc) return nullptr;
  SetTree(new vdXMLTree(doc));
  delete m_root;
  m_root = new vdXMLNode(m_tree, xmlDocGetRootElement(doc));
  return m_root;
}

vdXMLNode* vdXMLDocument::LoadFromXMLString(const char* text) {
  if (!text || !*text) return nullptr;
  xmlDocPtr doc = Parse(text, nullptr);
  if (!doc) return nullptr;
  SetTree(new vdXMLTree(doc));
  delete m_root;
  m_root = new vdXMLNode(m_tree, xmlDocGetRootElement(doc));
  return m_root;
}

// Never answers nullptr: an invalid name gives a handle with a null node.
vdXMLNode* vdXMLDocument::CreateNode(const char* name) {
  if (!name || !xmlValidateNameValue(reinterpret_cast<const xmlChar*>(name))) return new vdXMLNode(m_tree, nullptr);
  xmlNodePtr node = xmlNewDocNode(m_tree->doc, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
  if (node) m_tree->Loose(node);
  return new vdXMLNode(m_tree, node);
}

// Sets the root only while there is none; otherwise nothing happens. Unlike in
// vdXMLNode::AppendNode, after a copy from another tree the caller's handle still refers to the
// original.
void vdXMLDocument::AppendNode(vdXMLNode* node) {
  if (!node || !node->m_node || xmlDocGetRootElement(m_tree->doc)) return;
  xmlNodePtr element = node->m_node;
  if (node->m_tree != m_tree) {
    element = xmlDocCopyNode(node->m_node, m_tree->doc, 1);
    if (!element) return;
    m_tree->Loose(element);
  } else {
    xmlUnlinkNode(element);
    m_tree->Loose(element);
  }
  xmlDocSetRootElement(m_tree->doc, element);
  delete m_root;
  m_root = new vdXMLNode(m_tree, element);
}

char* vdXMLDocument::GetXML() const {
  if (!m_root || m_root->IsNull()) return nullptr;
  return m_root->GetXML();
}

// Writes a temporary file beside the target and renames it over the target, so a failed save
// leaves the existing file as it was.
bool vdXMLDocument::Save(const char* path) const {
  if (!path || !*path) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "a.xml" has no parent path and means the current folder.
  if (folder.empty()) folder = ".";
  const std::string temp = vdCreateTempFileIn(folder, "." + std::filesystem::path(path).filename().string() + ".", ".part");
  if (temp.empty()) return false;
  const bool saved = xmlSaveFormatFileEnc(temp.c_str(), m_tree->doc, "UTF-8", 1) >= 0;
  if (!saved || std::rename(temp.c_str(), path) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
