/*
 * Owns one facet set through a unique_ptr; passing null to SetData deletes the old set and leaves
 * none.
 */
#include "plxSingleDataLeafNode.h"

plxSingleDataLeafNode::plxSingleDataLeafNode() = default;

plxSingleDataLeafNode::plxSingleDataLeafNode(const plxNodeProperty& property, int userData)
    : m_property(property) {
  SetUserData(userData);
}

plxSingleDataLeafNode::~plxSingleDataLeafNode() = default;

void plxSingleDataLeafNode::SetData(plxSmoothFacets* data) { m_data.reset(data); }
