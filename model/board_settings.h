#pragma once
// The board-wide settings of the main frame, saved as the [MAIN] section of a
// project: version tags, title, IDF outline, mesh and grid sizes, colour scale,
// board size, new-part defaults, display switches, ambient and cooling conditions,
// enclosure, artwork offsets and conductivities.
#include <string>

#include "model/loop_keys.h"
#include "model/polygon_set.h"

class PropertyIo;

// Environment values the frame's settings start from.
struct SettingDefaults {
  double MeshSize = 3.0;            // MESH_SIZE
  double Convergence = 0.001;       // SYUUSOKU
  double GridSize = 1.0;            // GRID_SIZE1
  double AmbientTemp = 20.0;        // DEFAULT_ATMS
  double BoardDX = 150.0;           // DEFAULT_ALL_DX
  double BoardDY = 100.0;           // DEFAULT_ALL_DY
  double BoardDZ = 3.35;            // DEFAULT_ALL_DZ
  double ReferenceLayerDZ = 0.035;  // DEFAULT_REF_LAYER_DZ
};

// The longest camera flight a project may ask for, in 10 ms ticks.
inline constexpr int kMaxAnimationTicks = 1000;

struct BoardSettings {
  // The build number and application type this program writes.
  static constexpr int kBuildNum = 20191108;
  static constexpr int kAppType = 41;

  BoardSettings() : BoardSettings(SettingDefaults()) {}
  explicit BoardSettings(const SettingDefaults& env);

  // The [MAIN] section.
  void ReadWriteProperty(PropertyIo& io);

  // What a read file said it was written by; never written back.
  int FileBuildNum = 0;
  int FileAppType = 0;
  std::string Title;
  std::string UserName;
  int IDFstate = 0;
  double IDFsizeSX = 0, IDFsizeSY = 0, IDFsizeEX = 0, IDFsizeEY = 0;
  PolygonSet IdfOutline;
  LoopKeyReading IdfOutlineReading;  // what reading the outline's keys declared
  double MeshWidth;
  double Syuusoku;
  double GridSize1;
  double GridSize2;
  double GridSize3 = 0.1;
  double TempMin = 20;
  double TempMax = 120;
  int GrayHalation = 0;
  int Dialog_LayerNum = 0;
  double Dialog_LayerDX;
  double Dialog_LayerDY;
  double Dialog_LayerTG;
  double Dialog_LayerTY;
  int isDoneInit = 0;
  int isAtmsSet = 0;
  int CurLayer = -1;
  std::string NewCoolName;
  std::string NewPartName;
  std::string NewPartPRDCT;
  double NewPartX = 10;
  double NewPartY = 10;
  double NewPartZ = 1;
  double NewPartW = 1;
  double NewPartR = 5;
  int NewPartUSEHEAT = 1;
  double NewPartSINKVAL = 1;
  // New-object values that live only while the program runs (never saved): what the
  // part, heat-sink and wiring dialogs hold for the next object they create.
  double NewPartRADRAT = 0.9;   // emissivity
  double NewPartSTSNTK = 0;     // contact resistance to the board, K/W
  double NewPartLIMITT = 100;   // allowable temperature
  double NewPartHOSEI = 1.0;    // convection correction factor
  double NewPartThetaJT = 1.0;  // K/W
  double NewPartThetaJB = 1.0;  // K/W
  int NewPartModeHeat = 0;      // 0 conduction, 1 thermal-circuit model
  int NewCoolType = 1;          // 1 plate, 2 plate fin, 3 to the enclosure
  double NewCoolX = 10, NewCoolY = 10;
  double NewCoolPlateZ = 1;  // height of a plate
  double NewCoolFinZ = 11;   // total height of a plate fin
  double NewCoolBaseZ = 1;   // base thickness of a plate fin
  int NewCoolDirection = 0;
  int NewCoolAutoTIM = 1;
  int NewCoolSpecifyR = 0;
  int NewCoolUseTemperature = 0;
  int NewCoolForceNatural = 0;
  double NewCoolR = 0;
  double NewCoolTemperature = 20;
  double NewCoolCap = 150;
  double NewCoolRadiation = 0.9;
  double NewCoolHosei = 1;
  double NewCoolFinD = 1;
  double NewCoolFinV = 1;
  int NewCoolFinN = 5;
  // Coverage ratio of the next wiring area or polygon, percent (the board view's
  // texts call it NewWiringRate).
  double NewHaisenRate = 100;
  // The via dialogs' values for the next via block (never saved): filled or hollow,
  // vias along X and Y, diameter (mm) and plating thickness, as a new via block has them.
  int NewBeerFilled = 0;
  int NewBeerNumX = 1;
  int NewBeerNumY = 1;
  double NewBeerR1 = 1.0;
  double NewBeerR2 = 1.0;
  int RootDrawCheck1 = 1;
  int RootDrawCheck2 = 1;
  int RootDrawCheck3 = 1;
  int DrawGrid = 1;
  int DrawMesh = 0;
  int ShowMsgWindow = 0;
  int ShowMsgWindow2 = 1;
  int PreviewMode = 0;
  int DrawResult = 0;
  int DrawColorBar = 1;
  int DrawAlert = 1;
  int AnimeCur = -1;
  int AnimeMax = 30;  // ticks of the camera flight, at most kMaxAnimationTicks
  double AtmsTemp;
  int CoolingType = 0;
  int PositionType = 0;
  int DirectionType1 = 0;
  int DirectionType2 = 0;
  int DirectionType3 = 0;
  int DirectionType4 = 0;
  double CoolingTemp = 1;  // wind velocity of forced cooling, m/s
  int UseRadiation = 1;
  double RadiationRate = 0.9;  // also the key "RadiationDef"
  double RadiationTemp = 50;
  int Case_Use = 0;
  double Case_DX = 0, Case_DY = 0, Case_DZ = 0, Case_BD = 0;
  double Case_OX = 0, Case_OY = 0, Case_OZ = 0;
  double Case_HR = 0.3;
  double Case_RD = 0.9;
  double Case_HA = 0;
  double Case_VL = 0;
  double Case_OH = 0;
  double GerberAllOfsX = 0, GerberAllOfsY = 0, GerberAllOfsR = 0;
  double IDFAllOfsX = 0, IDFAllOfsY = 0;
  double HAISEN_R = 398;
  double ZETUEN_R = 0.3;
};
