/*
 * Keeps children as owning pointers in the order they were added, and a matrix beside a flag that
 * tells a set transform from the default identity.
 */
#include "plxBranchNode.h"

#include "plxMatrix.h"

plxBranchNode::plxBranchNode() { plxMatrix::Identity(m_transform); }

plxBranchNode::~plxBranchNode() = default;

bool plxBranchNode::AddChild(plxNode* child) {
  // A refused pointer is not stored, so its ownership does not change.
  if (!child || child == this) return false;
  m_children.emplace_back(child);
  return true;
}

bool plxBranchNode::PushChild(plxNode* child) { return AddChild(child); }

plxNode* plxBranchNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

void plxBranchNode::RemoveAllChildren() { m_children.clear(); }

bool plxBranchNode::SetTransform(const double* matrix16) {
  // The null test must come first because IsFinite reads through the pointer.
  if (!matrix16 || !plxMatrix::IsFinite(matrix16)) return false;
  plxMatrix::Copy(matrix16, m_transform);
  m_hasTransform = true;
  return true;
}

void plxBranchNode::ClearTransform() {
  plxMatrix::Identity(m_transform);
  m_hasTransform = false;
}

void plxBranchNode::GetTransform(double* matrix16) const { plxMatrix::Copy(m_transform, matrix16); }
