#pragma once
// The loops a region contour with cut-ins is made of: its outline and the holes (and
// islands in holes) the cut-ins join to it. The format makes every hole a hole, in
// whichever direction it is traversed; a fill by winding would fill one traversed the
// outline's way twice over.
#include <vector>

class Gm2DEntity;

// Whether each loop of the contour (its straight and arc pieces in order, the cut-ins
// taken out) runs the opposite way round to the outline, the largest of them: so that
// every rule of filling gives the holes the format means. True, too, for a contour
// without cut-ins. False when a loop runs the outline's way (a hole traversed like its
// outline, or an island in a hole), which only the even-odd rule fills as the format
// means.
bool CutInLoopsOppose(const std::vector<Gm2DEntity*>& pieces);
