#pragma once

#include <nlohmann/json.hpp>

// `dump layout`: every shown widget of the canvas, for checks that read a screen's layout (the
// gallery's). One object per layer name, each a list of widgets in drawing order:
//   {"path", "kind" ("text" | "button" | "image"), "rect" [x0, y0, x1, y1], "parent" [...],
//    "alpha", "clip" [...] or null, "text" and "fits" (texts), "interactive" (buttons)}
// Rectangles are canvas units (origin bottom left), axis-aligned bounds; "parent" is the nearest
// ancestor's rectangle; "canvas" gives the canvas size.
namespace LayoutDump {

nlohmann::json Describe();
void Register();

} // namespace LayoutDump
