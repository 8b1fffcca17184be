// A group node: an ordered list of owned children and an optional transform.
//
// The transform (column-major, model units) maps the children's coordinates into the parent's;
// it applies to the whole subtree, nested transforms multiply (parent x child). Children are
// deleted with the branch. Not thread-safe.
#pragma once

#include <memory>
#include <vector>

#include "plxNode.h"

class plxBranchNode : public plxNode {
 public:
  plxBranchNode();
  ~plxBranchNode() override;
  Kind GetKind() const override { return kBranch; }

  // Both append the child and take ownership; a null child or the branch itself is ignored
  // (false). Two names because the loader pushes body branches and adds leaves.
  bool AddChild(plxNode* child);
  bool PushChild(plxNode* child);
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  plxNode* GetChild(int index) const;
  // Deletes every child.
  void RemoveAllChildren();

  // A non-finite matrix is refused (false) and the old transform kept.
  bool SetTransform(const double* matrix16);
  void ClearTransform();
  bool HasTransform() const { return m_hasTransform; }
  // Identity when no transform is set.
  void GetTransform(double* matrix16) const;

 private:
  std::vector<std::unique_ptr<plxNode>> m_children;
  bool m_hasTransform = false;
  double m_transform[16];
};
