// Base of every node of a scene: branches (plxBranchNode) and leaves (plxSingleDataLeafNode).
//
// A node is owned by its parent branch, or by the scene when it is the root; deleting a branch
// deletes its subtree. Nodes hold data only: drawing is plxSceneRenderer's, picking the scene's.
// Not thread-safe; built and used on one thread.
#pragma once

class plxNode {
 public:
  enum Kind { kBranch = 1, kLeaf = 2 };

  virtual ~plxNode() = default;
  virtual Kind GetKind() const = 0;

  // Free value for the caller (for example a body index); the library never reads it.
  int GetUserData() const { return m_userData; }
  void SetUserData(int value) { m_userData = value; }

  // Hidden nodes are neither drawn nor picked, and add nothing to the scene's box.
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }

 protected:
  plxNode() = default;
  plxNode(const plxNode&) = delete;
  plxNode& operator=(const plxNode&) = delete;

 private:
  int m_userData = 0;
  bool m_visible = true;
};
