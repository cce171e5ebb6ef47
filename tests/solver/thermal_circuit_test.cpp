// Thermal-circuit models: the command, its checks, the node rows in the solved system,
// the node results and the heat balances of a board with a modelled component.
#include <gtest/gtest.h>

#include "solver/phases.h"
#include "tests/solver/solver_test_util.h"

namespace {

// A column of two 1 mm cells: a board cell (k = 1 W/mK) whose bottom conducts to 0
// degrees, and above it the empty block of a component modelled by a junction J (10 mW)
// linked by 100 K/W to a node S on the block's bottom face. Both face conductances are
// 1e-6 m2 / 0.5 mm per (W/mK) = 2e-3 W/K, so the board cell is at 5, S at 10 and J at 11.
std::vector<std::string> CircuitBody(const std::vector<std::string>& tcmdl, const char* chip_material = "0",
                                     const char* chip_group = "conduction    0") {
  // The defaults give a model that solves. chip_material and chip_group let a caller spoil one
  // condition that the checks look at: the material number of part 2, or the boundary group over
  // chip_bottom. TCMDL stands last because the lines in tcmdl are its operands and are appended
  // right after it.
  std::vector<std::string> body = {"PROPERTY",
                                   "0",
                                   "1",
                                   "1 1 1.0 board_mat",
                                   "CXYZ",
                                   "0",
                                   "0.0 0.001",
                                   "0",
                                   "0.0 0.001",
                                   "0",
                                   "0.0 0.001 0.002",
                                   "PARTS",
                                   "1 1 1.0 board",
                                   std::string("2 ") + chip_material + " 0.0 chip",
                                   "1 1 1 1 2 2",
                                   "/",
                                   "/",
                                   "REGION",
                                   "chip_vol",
                                   "V_PRT",
                                   "2",
                                   "/",
                                   "chip_bottom",
                                   "A_MDR",
                                   "3 1 1 1 1 2 2",
                                   "/",
                                   "base",
                                   "A_MDR",
                                   "3 1 1 1 1 1 1",
                                   "/",
                                   "/",
                                   "AENT_REGION",
                                   "conduction    0",
                                   "0.0 0.0",
                                   "base",
                                   "/",
                                   chip_group,
                                   "0.0 0.0",
                                   "chip_bottom",
                                   "/",
                                   "/",
                                   "SOLV",
                                   "5 15 10000 0.0 1.0E-14",
                                   "/",
                                   "TCMDL"};
  body.insert(body.end(), tcmdl.begin(), tcmdl.end());
  return body;
}

// One model in region chip_vol with two nodes and one link. A node line holds CNOD, QNOD and TINI,
// so J generates 0.01 W and starts at 25; the fourth value on the line of S says that one region
// name follows. The last two entries are the number of links and the link itself.
const std::vector<std::string> kJunctionModel = {"1", "chip_vol",       "2",           "J", "0.0 0.01 25.0",
                                                 "S", "0.0 0.0 25.0 1", "chip_bottom", "1", "J S 100.0"};

// Cuts a block out of the list for comparison, starting at the first line that equals the text in
// full. If there is no such line the result is empty, so a comparison with expected lines fails.
std::vector<std::string> Listed(const std::vector<std::string>& list, const std::string& first, std::size_t count) {
  const auto at = std::find(list.begin(), list.end(), first);
  if (at == list.end()) return {};
  // The signed type lets count be compared with the iterator difference; with 12 lines left and 20
  // asked for, 12 are returned.
  return std::vector<std::string>(at, at + std::min<std::ptrdiff_t>(count, list.end() - at));
}

}  // namespace

TEST(ThermalCircuit, CommandIsListedWithItsNodeAndLinkTables) {
  TempDir dir;
  // The grid of 1 x 1 x 2 cells has to match the CXYZ coordinates in CircuitBody.
  const SolverRun run = RunSolver(dir, SFile(1, 1, 2, CircuitBody(kJunctionModel)));
  ASSERT_EQ(run.status, 0);
  const std::string node_rule = "          ---------------+-----------------------------------------------";
  const std::string link_rule = "          ----------------------------------------------";
  EXPECT_EQ(Listed(run.list, " +++ THERMAL CIRCUIT MODEL INFO. (TCMDL) +++", 20),
            (std::vector<std::string>{
                " +++ THERMAL CIRCUIT MODEL INFO. (TCMDL) +++",
                "    THE NUMBER OF MODELS :         1",
                "    MODEL NAME [chip_vol]",
                "          NUM_NODES (     2 )",
                node_rule,
                "            NODE_NAME    |      CNOD        QNOD        TINI",
                node_rule,
                "            J            |   0.0000E+00  1.0000E-02  2.5000E+01",
                node_rule,
                "            S            |   0.0000E+00  0.0000E+00  2.5000E+01",
                "                         |   REGION:chip_bottom",
                node_rule,
                "          NUM_LINKS (     1 )",
                link_rule,
                "            NODE_NAME1   |   NODE_NAME2   |      RL12",
                "          ---------------+----------------+-------------",
                "            J            |   S            |   1.0000E+02",
                link_rule,
                "",
                "*** INPUT FINISHED ***",
            }));
  // All of J's 0.01 W crosses the link and leaves through the face at S, hence QOUT 1.0000E-02 and
  // no QIN. S has to sit 0.01 / 2e-3 = 5 degrees above the board cell, and J 0.01 x 100 = 1 degree
  // above S.
  EXPECT_EQ(Listed(run.list, "  THERMAL CIRCUIT MODEL", 13),
            (std::vector<std::string>{
                "  THERMAL CIRCUIT MODEL",
                "    (( NODE TEMPERATURE ))",
                "    MODEL NAME [chip_vol]",
                "            NODE_NAME    |     TEMP",
                "            J            |     11.00",
                "            S            |     10.00",
                "    (( HEAT TRANSFER ))",
                "    MODEL NAME [chip_vol]",
                "            NODE_NAME    |      QIN        QOUT     | CORRESPONDING REGION",
                "            S            |  0.0000E+00  1.0000E-02  | chip_bottom",
                "            (TOTAL)      |  0.0000E+00  1.0000E-02  |",
                "",
                "  TEMPERATURE MINIMUM-MAXIMUM-AVERAGE",
            }));
}

TEST(ThermalCircuit, NodesSolveToTheNetworkValueAndEveryPartBalances) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir, SFile(1, 1, 2, CircuitBody(kJunctionModel)));
  // The phases share ctx and must run in this order: the process phase solves into ctx.VAR, which
  // the result phase needs to fill ctx.results.
  BRENIC_PCB_PROCESS(ctx);
  BRENIC_PCB_RESULT(ctx);
  ASSERT_EQ(ctx.status, 0);
  const CircuitModel& model = ctx.circuits.models.at(0);
  EXPECT_EQ(model.part, 2);
  // The cells take rows 1 and 2, so J gets row 3 and S row 4. Rows count from 1, hence the - 1
  // where one indexes VAR.
  EXPECT_EQ(model.nodes[0].row, 3);
  const double t_cell = ctx.VAR[0];
  EXPECT_NEAR(t_cell, 5.0, 1e-9);
  // Given the solved cell, the network fixes the nodes: S = cell + Q / G, J = S + Q R.
  const double t_s = t_cell + 0.01 / 2e-3;
  EXPECT_NEAR(ctx.VAR[model.nodes[1].row - 1], t_s, 1e-9);
  EXPECT_NEAR(ctx.VAR[model.nodes[0].row - 1], t_s + 0.01 * 100.0, 1e-9);
  // S, the cooler node, is the minimum of part 2, and VAR[3] is its row 4. The average is (10 +
  // 11) / 2 = 10.5, with both nodes counting alike.
  EXPECT_EQ(ctx.results.TEMP_STATS[2][0], ctx.VAR[3]);
  EXPECT_NEAR(ctx.results.TEMP_STATS[2][2], 10.5, 1e-9);

  // Walls: the block's bottom between the two parts, the board's bottom to the outside.
  const std::vector<WallNeighbour>& board = ctx.results.neighbours[1];
  const std::vector<WallNeighbour>& chip = ctx.results.neighbours[2];
  // These stop the test before the entries are indexed below.
  ASSERT_EQ(board.size(), 2u);
  ASSERT_EQ(chip.size(), 1u);
  EXPECT_EQ(board[0].part, 0);
  EXPECT_EQ(board[1].part, 2);
  EXPECT_EQ(chip[0].part, 1);
  // The two parts see the same wall from opposite sides, so what enters one must equal what leaves
  // the other.
  EXPECT_DOUBLE_EQ(board[1].in, chip[0].out);
  EXPECT_DOUBLE_EQ(board[1].out, chip[0].in);

  double generated = 0.0, leaving = 0.0;
  // For either part, the heat summed over its phenomena must go in and out in equal amounts. The
  // bound is relative to the larger sum: 1e-10 W at a flow of 0.01 W.
  for (int p = 1; p <= 2; ++p) {
    double in = 0.0, out = 0.0;
    for (const PhenomenonHeat& h : ctx.results.balance[p]) {
      in += h.in;
      out += h.out;
    }
    EXPECT_NEAR(in, out, 1e-8 * std::max(in, out)) << "part " << p;
    // J's 0.01 W is the whole of the circuit heat, so the sum over both parts must come to just
    // that.
    generated += ctx.results.balance[p][kThermalCircuitHeat].dif;
  }
  // The wall to the chip is left out: it brings 0.01 W into the board and would cancel the 0.01 W
  // that goes out through the bottom.
  for (const WallNeighbour& n : board)
    if (n.part == 0) leaving += n.out - n.in;
  EXPECT_NEAR(generated, 0.01, 1e-15);
  EXPECT_NEAR(leaving, generated, 1e-8 * generated);
}

TEST(ThermalCircuit, CommandAndCheckFailuresStopWithTheirMessages) {
  struct Case {
    const char* what;
    std::vector<std::string> body;
    int status;
    std::vector<std::string> tail;
  };
  // The first body can end at the unknown name because the run stops there with 773. A model in
  // base gets as far as the volume check, which rejects it because base is an A_MDR region. In the
  // 776 case chip_bottom lies in an adiabatic group, and NODE 2 in the message is S, the second
  // node of the model.
  const std::vector<Case> cases = {
      {"unknown model region",
       CircuitBody({"1", "nowhere"}),
       773,
       {" //FE773//..  UNDEFINED MODEL NAME (nowhere)", " STOP NO.=  773"}},
      {"link to a node of no model",
       CircuitBody({"1", "chip_vol", "1", "J", "0.0 0.01 25.0", "1", "J X 1.0"}),
       770,
       {" //FE770//..  NODE NAME (X) IS WRONG", " STOP NO.=  770"}},
      {"model in an area region",
       CircuitBody({"1", "base", "1", "J", "0 0 0", "0"}),
       405,
       {"     - CHECKING OF VOLUME REGION -", " //FE405//..  THERMAL CIRCUIT MODEL(    1) MUST BE IN A VOLUME REGION",
        " STOP NO.=  405"}},
      {"block with material",
       CircuitBody(kJunctionModel, "1"),
       774,
       {"     - CHECKING OF MATERIAL NO. -", " //FE774//..  MAT NO. MUST BE ZERO", " STOP NO.=  774"}},
      {"node region under an adiabatic group",
       CircuitBody(kJunctionModel, "0", "adiabatic    0"),
       776,
       {" //FE776//..  THERMAL CIRCUIT MODEL IS NOT CONNECTED WITH B.C.", "           MODEL:         1",
        "            NODE:         2", "          REGION:         6", " STOP NO.=  776"}},
      {"resistance of 0",
       CircuitBody({"1", "chip_vol", "2", "J", "0.0 0.01 25.0", "S", "0.0 0.0 25.0 1", "chip_bottom", "1", "J S 0.0"}),
       951,
       {" //FE951//..  THERMAL RESISTANCE MUST BE POSITIVE (J-S)", " STOP NO.=  951"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory per case, since RunSolver writes the same case.s and case.lst.
    TempDir dir;
    const SolverRun run = RunSolver(dir, SFile(1, 1, 2, c.body));
    EXPECT_EQ(run.status, c.status);
    // Compares as many last lines as the case lists, from two to five, so the list before them may
    // change freely.
    EXPECT_EQ(Tail(run.list, c.tail.size()), c.tail);
  }
}

TEST(ThermalCircuit, UnknownNodeRegionWarnsAndLeavesTheNodeUntied) {
  TempDir dir;
  const SolverRun run = RunSolver(dir, SFile(1, 1, 2,
                                             CircuitBody({"1", "chip_vol", "2", "J", "0.0 0.01 25.0", "S",
                                                          "0.0 0.0 25.0 1", "nowhere", "1", "J S 100.0"})));
  // Unlike an unknown model region, which stops with 773, an unknown node region gives a warning,
  // and the node table goes on with the region line right after it. Neither the status nor a
  // temperature is checked here.
  const std::vector<std::string> lines = Listed(run.list, " //WN079//..  UNDEFINED REGION NAME (nowhere)", 2);
  // Guards lines[1], as Listed returns nothing if the warning is absent.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "                         |   REGION:nowhere");
}
