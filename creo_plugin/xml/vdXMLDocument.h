// vdXMLDocument, vdXMLNode, vdXMLNodeList: the small XML classes the plug-in reads its
// critical-thickness files with, exported from libVandrelink.so for other code built against
// the plug-in. On libxml2; texts are UTF-8 both ways.
//
// A document holds one XML tree. Nodes and lists handed out share that tree by reference
// count, so they stay valid after their document object is gone (and after it has loaded
// another file). Nodes made by CreateNode or CloneNode, or taken out with RemoveChild, belong to
// the tree until it goes, wherever they are put.
//
// Loading never reads a DTD, an external entity or anything over the network: a document with
// a document type declaration is refused. No operation throws; failures answer null, 0 or false.
//
// Ownership: every vdXMLNode, vdXMLNodeList and text an operation answers is new and the
// caller's (texts are freed with vdXMLFreeText), except the root that LoadFromFile and
// LoadFromXMLString answer, which the document owns, and the nodes operator[] answers, which
// the list owns. A wrapper of a node that is not an element (a comment, a text) holds no node.
//
// Not thread-safe: one thread uses a tree and everything made from it.
#pragma once

#define VDXML_API __attribute__((visibility("default")))

struct _xmlNode;
class vdXMLTree;
class vdXMLNodeList;

// Frees a text that GetXML answered.
VDXML_API void vdXMLFreeText(char* text);

class VDXML_API vdXMLNode {
 public:
  vdXMLNode();
  vdXMLNode(const vdXMLNode& other);
  vdXMLNode& operator=(const vdXMLNode& other);
  ~vdXMLNode();

  bool IsNull() const { return m_node == nullptr; }

  // The name, or the text of the node and its descendants; copied (with its terminator) only
  // when shorter than size. Answer the full length in bytes, 0 without a node or text.
  long GetNodeName(char* buffer, long size) const;
  long GetNodeValue(char* buffer, long size) const;
  // The same for the attribute; 0 when it is missing.
  long GetAttributeValue(const char* name, long size, char* buffer) const;
  // Sets an existing attribute (1), or answers 0 when there is none of that name.
  unsigned SetAttributeValue(const char* name, const char* value);
  // Sets the attribute, making it after the others when new.
  bool AddAttribute(const char* name, const char* value);

  // The text when it has at most 126 bytes (buffer of 127); false and an empty buffer beyond.
  bool GetNodeValueInCString(char* buffer) const;
  // The text read as a number in the C locale ("12abc" is 12). An empty text (or one of more
  // than 126 bytes) answers true and leaves the value; false when nothing could be read or the
  // number does not fit.
  bool GetNodeValueInInt(int& value) const;
  bool GetNodeValueInLong(long& value) const;
  bool GetNodeValueInDouble(double& value) const;
  // False only for the text "0"; answers true.
  bool GetNodeValueInBool(bool& value) const;

  void SetNodeValue(const char* text);
  void AppendNode(vdXMLNode* child);
  bool RemoveChild(vdXMLNode* child);

  vdXMLNodeList* GetChildNodes() const;
  // The nodes the XPath expression selects from this node, in document order (empty for an
  // expression that does not parse or selects no node set).
  vdXMLNodeList* GetNodeList(const char* xpath) const;
  // The first selected node when it is an element; null otherwise.
  vdXMLNode* SelectSingleNode(const char* xpath) const;
  // The parent element (a wrapper without a node at the top).
  vdXMLNode* GetParentNode() const;
  vdXMLNode* CloneNode() const;
  // The node's XML; null without a node.
  char* GetXML() const;

 private:
  friend class vdXMLDocument;
  friend class vdXMLNodeList;
  vdXMLNode(vdXMLTree* tree, _xmlNode* node);
  void Reset(vdXMLTree* tree, _xmlNode* node);

  vdXMLTree* m_tree = nullptr;  // shared, counted
  _xmlNode* m_node = nullptr;   // an element or null
};

class VDXML_API vdXMLNodeList {
 public:
  vdXMLNodeList();
  vdXMLNodeList(const vdXMLNodeList& other);
  vdXMLNodeList& operator=(const vdXMLNodeList& other);
  ~vdXMLNodeList();

  long GetSize() const { return m_size; }
  // The list's node; null outside 0..size-1.
  vdXMLNode* operator[](long index) const;

 private:
  friend class vdXMLNode;
  void Add(vdXMLNode* node);
  void Clear();

  vdXMLNode** m_items = nullptr;
  long m_size = 0, m_capacity = 0;
};

class VDXML_API vdXMLDocument {
 public:
  vdXMLDocument();
  vdXMLDocument(const vdXMLDocument& other);
  vdXMLDocument& operator=(const vdXMLDocument& other);
  ~vdXMLDocument();

  // The document element, owned by the document; null for an empty path, a missing file or one
  // that is not well-formed XML (the earlier tree stays).
  vdXMLNode* LoadFromFile(const char* path, int unused = 0);
  vdXMLNode* LoadFromXMLString(const char* text);
  // A new element of that name (not yet in the tree's structure).
  vdXMLNode* CreateNode(const char* name);
  // Makes the node the document element when there is none yet (nodes of another document are
  // copied in); nothing otherwise.
  void AppendNode(vdXMLNode* node);
  // The document element's XML; null without one.
  char* GetXML() const;
  // Writes the document through a temporary file in the target's folder; false on failure.
  bool Save(const char* path) const;
  vdXMLNode* GetRoot() const { return m_root; }

 private:
  void SetTree(vdXMLTree* tree);

  vdXMLNode* m_root = nullptr;
  vdXMLTree* m_tree = nullptr;  // shared, counted
};
