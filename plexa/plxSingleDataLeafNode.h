// A leaf holding one triangle data node (plxSmoothFacets) and its appearance (plxNodeProperty).
//
// The leaf owns its data node: SetData replaces (and deletes) the previous one. The user data
// of the base is set from the constructor. Not thread-safe.
#pragma once

#include <memory>

#include "plxNode.h"
#include "plxNodeProperty.h"
#include "plxSmoothFacets.h"

class plxSingleDataLeafNode : public plxNode {
 public:
  plxSingleDataLeafNode();
  plxSingleDataLeafNode(const plxNodeProperty& property, int userData);
  ~plxSingleDataLeafNode() override;
  Kind GetKind() const override { return kLeaf; }

  void SetData(plxSmoothFacets* data);
  plxSmoothFacets* GetData() const { return m_data.get(); }

  void SetProperty(const plxNodeProperty& property) { m_property = property; }
  const plxNodeProperty& GetProperty() const { return m_property; }

 private:
  plxNodeProperty m_property;
  std::unique_ptr<plxSmoothFacets> m_data;
};
