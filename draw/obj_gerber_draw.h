#pragma once
// Drawing imported artwork in the board view (OpenGL 1.x fixed pipeline; linked only
// by the window program). The view calls DrawArtwork (model/layer_artwork.h) for
// every artwork, pass 1 (outlines) and then pass 0 (filled), with the inverse of its
// model-view matrix; InstallArtworkDrawing routes those calls here.
class CObjGerber;
class Document;

// Makes DrawArtwork draw CObjGerber objects, and lets destroyed artwork free its
// display lists (the board view's OpenGL context must then be current). Call once
// at start-up.
void InstallArtworkDrawing();

// Draws one artwork: mode 0 the filled shapes with an outline halo of LineWidth
// pixels, mode 1 the outline edges; which of them shows depends on the display state
// of `doc` (results, 3-D preview, current layer, fill mode). `camera` is the inverse
// of the view's model-view matrix, column-major. Builds or rebuilds the artwork's
// display lists first when its geometry changed.
void DrawGerberArtwork(const Document& doc, const CObjGerber& artwork, int mode, const double camera[16]);
