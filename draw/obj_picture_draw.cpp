/*
 * Draws a picture object as a tinted, textured rectangle with an outline, plus a second outline
 * when it is selected. The layer and view state decide first whether anything shows. The texture
 * is then fetched from the object, which keeps it between frames and has it rebuilt when its
 * pixels change. Textures are created and deleted during drawing, so the OpenGL context must be
 * current.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include "model/document.h"
#include "model/layer.h"
#include "model/obj_picture.h"
#include "draw/part_obj_draw.h"

namespace {

// (Re)makes the picture's texture from its pixels; 0 when it has none.
unsigned PictureTexture(const CPartObj_HaisenPhoto& o) {
  // A kept texture is reused until PixelsChanged is set. While the texture is 0, each drawing goes
  // through the checks below again.
  if (o.Texture && !o.PixelsChanged) return o.Texture;
  if (o.Texture) glDeleteTextures(1, &o.Texture);
  o.Texture = 0;
  o.PixelsChanged = false;
  const std::size_t bytes = static_cast<std::size_t>(o.ImageWidth) * o.ImageHeight * 4;
  // A negative size could wrap `bytes` to a misleading value, so the signs are tested as well as
  // the buffer length. A 100 by 50 image needs 20000 bytes; a shorter buffer gives 0 instead of a
  // read past its end.
  if (o.ImageWidth <= 0 || o.ImageHeight <= 0 || o.Pixels.size() < bytes) return 0;
  glGenTextures(1, &o.Texture);
  glBindTexture(GL_TEXTURE_2D, o.Texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, o.ImageWidth, o.ImageHeight, GL_RGBA, GL_UNSIGNED_BYTE, o.Pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return o.Texture;
}

}  // namespace

void DrawPictureObject(const CPartObj& object, const ObjectDrawState& state, bool highlighted) {
  const auto& o = static_cast<const CPartObj_HaisenPhoto&>(object);
  if (!o.OwnerLayer || !o.OwnerLayer->isDrawOthers) return;
  const bool onLayer = o.OnLayer(state.curLayer);
  if (state.plain2D && state.fillDisplay && !onLayer) return;
  if (!o.isDraw || state.result) return;
  const double x0 = o.PositionX, y0 = o.PositionY, x1 = x0 + o.WidthX, y1 = y0 + o.WidthY;
  const double z = o.PositionZ + o.ZOFS;
  // In the transparent 2-D view a picture off the current layer keeps only its outline; the filled
  // view has already returned above.
  const bool image = !o.IsPreview && !(state.plain2D && !state.fillDisplay && !onLayer);
  if (image) {
    const unsigned texture = PictureTexture(o);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With texture 0 the rectangle is still drawn, in its plain colour.
    if (texture) glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
    if (highlighted) {
      // Highlighting moves each channel a fifth of the way to white: 0.5 becomes 0.6.
      glColor4d(1 - (1 - o.ColorR) * 0.8, 1 - (1 - o.ColorG) * 0.8, 1 - (1 - o.ColorB) * 0.8, 1);
    } else {
      glColor4d(o.ColorR, o.ColorG, o.ColorB, 1);
    }
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0), glVertex3d(x0, y0, z);
    glTexCoord2d(1, 0), glVertex3d(x1, y0, z);
    glTexCoord2d(1, 1), glVertex3d(x1, y1, z);
    glTexCoord2d(0, 1), glVertex3d(x0, y1, z);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2 && !o.isSelect) continue;
    if (state.fillDisplay) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (pass == 1) {
      glLineWidth(static_cast<float>(o.LineWidth));
      highlighted ? glColor3d(o.ColorHLR, o.ColorHLG, o.ColorHLB) : glColor3d(o.ColorALR, o.ColorALG, o.ColorALB);
    } else {
      glLineWidth(static_cast<float>(highlighted ? o.LineWidthSel + 1 : o.LineWidthSel));
      highlighted ? glColor3d(0.5, 0.8, 1) : glColor3d(0, 0.5, 1);
    }
    DrawFlatRect(GL_LINE_LOOP, x0, y0, x1, y1, z);
  }
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}
