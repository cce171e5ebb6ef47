#pragma once
// How much of a file from outside the readers take, in one place. Each bound lies far
// above what a real board needs and far below what would exhaust the memory or keep
// the user waiting for minutes; a file beyond one is refused or cut, and the message
// names the bound.
#include <cstddef>

// ---- project files ----------------------------------------------------------
// A project of 100,000 parts takes about 150 MB; a file four times larger is no
// project a person made.
inline constexpr std::size_t kMaxProjectFileBytes = std::size_t{600} << 20;
// Sections ([PART], [LAYER], ...): each object costs some kilobytes once loaded, so
// 300,000 stay within a gigabyte, three times the largest board measured.
inline constexpr std::size_t kMaxProjectSections = 300000;
// Key lines of the whole file: every value of 300,000 objects and loops of millions of
// vertices, read within some seconds.
inline constexpr std::size_t kMaxProjectKeyLines = 30000000;
// Holes of IDF hole artwork (IdfHoleNum): as many as drill hits a drill file may give.
inline constexpr int kMaxIdfHoles = 500000;

// ---- drill (Excellon) files ---------------------------------------------------
// Hits: a dense board has some tens of thousands; each hole becomes a shape of the
// drawing file and cells of the grid.
inline constexpr long long kMaxDrillHits = 500000;
inline constexpr long long kMaxDrillFileBytes = 64LL << 20;
// Points of routed paths and slots, arcs drawn with chords included: a routed board
// outline of many arcs holds some tens of thousands.
inline constexpr long long kMaxDrillRoutePoints = 2000000;

// ---- Gerber files -------------------------------------------------------------
// Bytes: a dense copper layer is some tens of megabytes.
inline constexpr long long kMaxGerberFileBytes = 256LL << 20;
// Command blocks that flash or draw. One block may make many entities (an area and
// an edge for every point of its aperture's shape), so this bounds the reading time,
// and the entities below bound the memory.
inline constexpr long long kMaxGerberOperations = 2000000;
// Entities (circles, polylines, areas and the edges of areas): each costs about 160
// bytes once read and a record of the drawing file, so four million stay within
// about 650 MB; a board's copper layer makes some hundred thousand.
inline constexpr long long kMaxGerberEntities = 4000000;
// Points of the shapes of one file's apertures (macros, polygons, apertures with a
// hole): 16 bytes each where they are held, so 20 million stay within about 320 MB,
// while the apertures of a board hold some tens of thousands.
inline constexpr long long kMaxGerberAperturePoints = 20000000;
// Work of laying the shapes of one file's macros and self-crossing regions over each
// other (pairs of edges compared, edges walked): about ten seconds in all.
inline constexpr long long kMaxGerberShapeWork = 200000000;
// Parameters of one aperture definition: a macro takes some ten.
inline constexpr long long kMaxApertureParameters = 10000;
// Aperture numbers (D codes) run from 10 to this.
inline constexpr int kMaxApertureNumber = 99999;

// ---- drawing (".gbf") files ----------------------------------------------------
// What a conversion of the largest Gerber or drill file taken writes, with room to
// spare; a drawing file beyond it is neither written nor read.
inline constexpr long long kMaxDrawingFileBytes = 512LL << 20;
// Lengths and coordinates, metres: the largest panel is under a metre across, so a
// value beyond this (or one that is not a number, infinite or too small to be stored
// whole) is no board's and only a damaged file holds it. Such values once made the
// triangulation and the merge run for minutes on a dozen points.
inline constexpr double kMaxDrawingLength = 10.0;
// Points of outlines a drawing file read as artwork gives (its arcs and circles drawn
// with chords included): 16 bytes each where they are held, so 20 million stay within
// about 320 MB, while a board's copper layer holds some millions.
inline constexpr long long kMaxArtworkPoints = 20000000;
// Work of merging and triangulating the shapes of an artwork (pairs of edges compared,
// points looked at by the ear tests): a board takes some units per point, a region
// combed into 40,000 teeth 90 million in all (some seconds), so this much and this
// many per point of its primitives is never reached, while a small damaged file piling
// thousands of outlines onto one another is stopped within seconds.
inline constexpr long long kArtworkWorkBase = 200000000;
inline constexpr long long kArtworkWorkPerPoint = 50;
