#pragma once
// The sixteen plot symbols (0 none, 1..7 open shapes, 8..14 filled shapes, 15 a cross),
// drawn around a centre point. The plot dialogs draw their symbol lists with the same routine.

#include "core/model/plot_records.h"
#include "core/plot/canvas.h"

namespace pvo::plot {

/// Draws symbol `symbolNo` (numbers above 15 wrap: 16 is 1; zero and negative numbers draw
/// nothing) in colour number `colorNo` centred on `centre`, with half-size round(3 scale) and,
/// for the filled circle, square and triangles, a white halo of round(scale) around it
/// (`plotScale` = target pixels per screen pixel). Leaves the pen and brush of the symbol set.
void DrawSymbol(Canvas& canvas, Point centre, int symbolNo, int colorNo, double plotScale);

}  // namespace pvo::plot
