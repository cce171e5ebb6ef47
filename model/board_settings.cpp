/*
 * Gives the board-wide settings their starting values and carries them to and from the project's
 * [MAIN] section. One routine serves both directions: each call names a key and hands over a
 * member by reference, and the PropertyIo decides whether that member is written or filled.
 * Members without a call here, such as the heat-sink and via dialog values, keep their in-memory
 * values and are not saved.
 */
#include "model/board_settings.h"

#include "model/host.h"
#include "model/loop_keys.h"
#include "model/property_io.h"

BoardSettings::BoardSettings(const SettingDefaults& env)
    : MeshWidth(env.MeshSize),
      Syuusoku(env.Convergence),
      GridSize1(env.GridSize),
      GridSize2(5 * env.GridSize),
      Dialog_LayerDX(env.BoardDX),
      Dialog_LayerDY(env.BoardDY),
      Dialog_LayerTG(env.BoardDZ),
      Dialog_LayerTY(env.ReferenceLayerDZ),
      NewCoolName(TranslateText("$COOL2") + "1"),
      NewPartName(TranslateText("$PARTS") + "1"),
      AtmsTemp(env.AmbientTemp) {}

void BoardSettings::ReadWriteProperty(PropertyIo& io) {
  io.Section("MAIN");
  // The version tags are written as this program's and read into the file's own.
  int buildNum = kBuildNum, appType = kAppType;
  // The conditional yields a reference to one of two ints, which is why the constants were first
  // copied into locals. A read fills FileBuildNum and leaves kBuildNum as the value of the next
  // save.
  io.Int("BuildNum", io.IsWriting() ? buildNum : FileBuildNum);
  io.Int("AppType", io.IsWriting() ? appType : FileAppType);
  io.String("Title", Title);
  io.String("UserName", UserName);
  io.Int("IDFstate", IDFstate);
  io.Real("IDFsizeSX", IDFsizeSX);
  io.Real("IDFsizeSY", IDFsizeSY);
  io.Real("IDFsizeEX", IDFsizeEX);
  io.Real("IDFsizeEY", IDFsizeEY);
  // The outline spans four keys rather than one, and what reading them declared is kept apart in
  // IdfOutlineReading.
  ReadWriteLoopKeys(io, IdfOutline, {"IDF_GRP", "IDF_POL", "IDF_POLX", "IDF_POLY"}, IdfOutlineReading);
  io.Real("MeshWidth", MeshWidth);
  io.Real("Syuusoku", Syuusoku);
  io.Real("GridSize1", GridSize1);
  io.Real("GridSize2", GridSize2);
  io.Real("GridSize3", GridSize3);
  io.Real("TempMin", TempMin);
  io.Real("TempMax", TempMax);
  io.Int("GrayHalation", GrayHalation);
  io.Int("Dialog_LayerNum", Dialog_LayerNum);
  io.Real("Dialog_LayerDX", Dialog_LayerDX);
  io.Real("Dialog_LayerDY", Dialog_LayerDY);
  io.Real("Dialog_LayerTG", Dialog_LayerTG);
  io.Real("Dialog_LayerTY", Dialog_LayerTY);
  io.Int("isDoneInit", isDoneInit);
  io.Int("isAtmsSet", isAtmsSet);
  io.Int("CurLayer", CurLayer);
  io.String("NewCoolName", NewCoolName);
  io.String("NewPartName", NewPartName);
  io.String("NewPartPRDCT", NewPartPRDCT);
  io.Real("NewPartX", NewPartX);
  io.Real("NewPartY", NewPartY);
  io.Real("NewPartZ", NewPartZ);
  io.Real("NewPartW", NewPartW);
  io.Real("NewPartR", NewPartR);
  io.Int("NewPartUSEHEAT", NewPartUSEHEAT);
  io.Real("NewPartSINKVAL", NewPartSINKVAL);
  io.Int("RootDrawCheck1", RootDrawCheck1);
  io.Int("RootDrawCheck2", RootDrawCheck2);
  io.Int("RootDrawCheck3", RootDrawCheck3);
  io.Int("DrawGrid", DrawGrid);
  io.Int("DrawMesh", DrawMesh);
  io.Int("ShowMsgWindow", ShowMsgWindow);
  io.Int("ShowMsgWindow2", ShowMsgWindow2);
  io.Int("PreviewMode", PreviewMode);
  io.Int("DrawResult", DrawResult);
  io.Int("DrawColorBar", DrawColorBar);
  io.Int("DrawAlert", DrawAlert);
  io.Int("AnimeCur", AnimeCur);
  // The upper bound of 1000 ticks of 10 ms is a flight of 10 seconds.
  io.IntWithin("AnimeMax", AnimeMax, 0, kMaxAnimationTicks, "[MAIN]");
  io.Real("AtmsTemp", AtmsTemp);
  io.Int("CoolingType", CoolingType);
  io.Int("PositionType", PositionType);
  io.Int("DirectionType1", DirectionType1);
  io.Int("DirectionType2", DirectionType2);
  io.Int("DirectionType3", DirectionType3);
  io.Int("DirectionType4", DirectionType4);
  io.Real("CoolingTemp", CoolingTemp);
  io.Int("UseRadiation", UseRadiation);
  io.Real("RadiationRate", RadiationRate);
  io.Real("RadiationTemp", RadiationTemp);
  io.Int("Case_Use", Case_Use);
  io.Real("Case_DX", Case_DX);
  io.Real("Case_DY", Case_DY);
  io.Real("Case_DZ", Case_DZ);
  io.Real("Case_BD", Case_BD);
  io.Real("Case_OX", Case_OX);
  io.Real("Case_OY", Case_OY);
  io.Real("Case_OZ", Case_OZ);
  io.Real("Case_HR", Case_HR);
  io.Real("Case_RD", Case_RD);
  io.Real("Case_HA", Case_HA);
  io.Real("Case_VL", Case_VL);
  io.Real("Case_OH", Case_OH);
  io.Real("GerberAllOfsX", GerberAllOfsX);
  io.Real("GerberAllOfsY", GerberAllOfsY);
  io.Real("GerberAllOfsR", GerberAllOfsR);
  io.Real("IDFAllOfsX", IDFAllOfsX);
  io.Real("IDFAllOfsY", IDFAllOfsY);
  io.Real("HAISEN_R", HAISEN_R);
  io.Real("ZETUEN_R", ZETUEN_R);
  // A second key for the member already handled as "RadiationRate". Both are written with the same
  // value; on reading, a value stored by this later call replaces the earlier one.
  io.Real("RadiationDef", RadiationRate);
}
