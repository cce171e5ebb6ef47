# Rewrites an IDF 3.0 file written in millimetres into thou (1 thou = 0.0254 mm).
function t(v) { return sprintf("%.6f", v / 0.0254) }
/^\./ { sec = $1; n = 0; print; next }
{
  n++
  if (sec == ".HEADER" && n == 2) { $2 = "THOU" }
  else if (sec == ".BOARD_OUTLINE") { if (n == 1) $1 = t($1); else { $2 = t($2); $3 = t($3) } }
  else if (sec == ".PLACEMENT" && n % 2 == 0) { $1 = t($1); $2 = t($2); $3 = t($3) }
  else if (sec == ".DRILLED_HOLES") { $1 = t($1); $2 = t($2); $3 = t($3) }
  else if (sec == ".ELECTRICAL") { if (n == 1) { $3 = "THOU"; $4 = t($4) } else { $2 = t($2); $3 = t($3) } }
  print
}
