#pragma once
// Thermal-circuit models: lumped networks of nodes and resistances that stand for a
// component inside a volume region whose cells carry no material. Each node is one more
// unknown of the linear system, numbered after the cells; a node tied to an area region
// exchanges heat with the solid cells beyond the faces of that region.
#include <string>
#include <vector>

struct CircuitNode {
  std::string name;   // NODE_NAME: the first 12 characters, blank-padded
  int row = 0;        // NODE_ROW: the node's unknown, from 1
  double CNOD = 0.0;  // heat capacity; listed only
  double QNOD = 0.0;  // heat generated at the node (W)
  double TINI = 0.0;  // initial temperature; listed only
  int region = 0;     // NODE_REGION: the area region the node is tied to, 0 for none
  int group = 0;      // NODE_GROUP: the AENT_REGION group that holds that region
};

struct CircuitLink {
  int node1 = 0, node2 = 0;  // positions of the two nodes in their model, from 1
  double RL12 = 0.0;         // thermal resistance (K/W)
};

struct CircuitModel {
  int region = 0;  // MODEL_REGION: the volume region the model replaces
  int part = 0;    // MODEL_PART: the part number of that region's cells
  std::vector<CircuitNode> nodes;
  std::vector<CircuitLink> links;
};

struct ThermalCircuits {
  std::vector<CircuitModel> models;  // in input order; NTCMDL is their number
  int node_count = 0;                // unknowns after the cells

  int ModelCount() const { return static_cast<int>(models.size()); }
};
