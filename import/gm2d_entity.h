#pragma once
// The 2-D drawing entities that the Gerber and drill readers make from a file: segment,
// arc, circle, polyline, area, rectangle and oval. Coordinates are metres, angles
// radians. Entities live only while one file is converted into a ".gbf" file.
#include <string>
#include <vector>

struct Gm2DPoint {
  double x = 0, y = 0, z = 0, w = 0;
};

class Gm2DArea;

// Type codes of the entity classes (5 and 6 have no class).
enum Gm2DType : int {
  kGm2DSegment = 1,
  kGm2DArc = 2,
  kGm2DCircle = 3,
  kGm2DPolyline = 4,
  kGm2DArea = 7,
  kGm2DRectangle = 8,
  kGm2DOval = 9,
};

class Gm2DEntity {
 public:
  Gm2DEntity() = default;
  Gm2DEntity(const Gm2DEntity&) = delete;
  Gm2DEntity& operator=(const Gm2DEntity&) = delete;
  virtual ~Gm2DEntity();

  // Every stored point p becomes (p - origin) * factor + offset; lengths are
  // multiplied by factor; angles stay.
  virtual void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) = 0;
  // Every coordinate and length multiplied by factor.
  virtual void Scale(double factor) = 0;
  // Widens min and max so that they include the entity.
  virtual void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const = 0;
  // The n-th characteristic point; false (and a zeroed point) when there is none.
  virtual bool GetVertex(int n, Gm2DPoint& out) const = 0;
  virtual int GetType() const = 0;
  // The point of the entity nearest to `given`; false when there is none.
  virtual bool NearestPoint(Gm2DPoint& out, const Gm2DPoint& given) const { return false; }
  // The crossing with the line through the other entity's vertices 0 and 1; of two
  // crossings the one nearer `reference`.
  virtual bool Intersect(const Gm2DEntity& other, Gm2DPoint& out, const Gm2DPoint& reference) const { return false; }

  bool IsType(int type) const { return GetType() == type; }
  // Resets the use counter, warning when it was in use.
  int Detach();
  // Warns when the entity is still in use.
  void WarnIfInUse() const;

  int Index = -1;  // 1-based position in the drawing's entity array
  int UseCount = 0;
  short Skip = 0;              // negative: left out by the writer and the fill
  int Aperture = 0;            // D code or tool number; 0 when none
  int Contour = 0;             // contour number of an area boundary piece
  Gm2DArea* Parent = nullptr;  // the area whose boundary holds this piece
  unsigned char Solid = 0;
  short Polarity = 1;  // 1 dark; 0 or negative clear
};

class Gm2DSegment : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DSegment; }
  bool NearestPoint(Gm2DPoint& out, const Gm2DPoint& given) const override;
  bool Intersect(const Gm2DEntity& other, Gm2DPoint& out, const Gm2DPoint& reference) const override;

  Gm2DPoint Start, End;
};

class Gm2DArc : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DArc; }
  bool NearestPoint(Gm2DPoint& out, const Gm2DPoint& given) const override;
  bool Intersect(const Gm2DEntity& other, Gm2DPoint& out, const Gm2DPoint& reference) const override;

  // StartAngle and EndAngle from Centre, Start, End and Direction: a counter-
  // clockwise arc ends above its start angle, a clockwise one below; ends that are
  // exactly one point make a full circle.
  void SetAngles();
  bool IsCounterClockwise() const { return Direction == 3; }

  int Direction = 0;  // 3 counter-clockwise, anything else clockwise (G-code 2 or 3)
  Gm2DPoint Centre, Start, End;
  double Radius = 0, StartAngle = 0, EndAngle = 0;
};

class Gm2DCircle : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DCircle; }

  Gm2DPoint Centre;
  double Radius = 0;
  int Tool = 0;  // the aperture or tool number again
  std::string Label;
};

class Gm2DPolyline : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DPolyline; }

  void AddPoint(double x, double y, double z = 0, double w = 0) { Points.push_back({x, y, z, w}); }

  std::vector<Gm2DPoint> Points;
  // The width of a drilled or routed slot: a hole drawing has no apertures to take a
  // stroke's width from. 0 in a wiring drawing, whose aperture gives it.
  double Width = 0;
};

// One filled strip of an area: from (x1, y1) to (x2, y2) along a horizontal centre
// line, `height` tall.
struct Gm2DStrip {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, height = 0;
};

class Gm2DArea : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DArea; }

  // Appends a piece (owned by the drawing, not by the area) to the boundary.
  void AddBoundary(Gm2DEntity* piece) { Boundary.push_back(piece); }
  // Empties the boundary (the pieces stay) and the strips.
  void ClearLists();
  // Decomposes the area into horizontal strips of about `stripHeight` (fill level 2
  // or more: nonzero rule with the first contour made the outline and the others
  // holes; 1 or less: even-odd rule). Strips are appended; false for an empty
  // boundary.
  bool ScanFill(double stripHeight, int fillLevel);

  std::vector<Gm2DEntity*> Boundary;
  std::vector<Gm2DStrip> Strips;
};

class Gm2DRectangle : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DRectangle; }

  Gm2DPoint Corner;  // lower left
  double Width = 0, Height = 0;
};

// An obround: when Width > Height a straight part of length Width - Height capped
// left and right by half circles of diameter Height, otherwise the same upright.
class Gm2DOval : public Gm2DEntity {
 public:
  void Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) override;
  void Scale(double factor) override;
  void ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const override;
  bool GetVertex(int n, Gm2DPoint& out) const override;
  int GetType() const override { return kGm2DOval; }

  Gm2DPoint Centre;
  double Width = 0, Height = 0;
};

// Orders n points counter-clockwise (wantCounterClockwise) or clockwise. True when
// the order was reversed, and for fewer than three points.
bool OrientPolygon(double* x, double* y, int n, bool wantCounterClockwise);
