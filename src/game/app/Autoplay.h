#pragma once

#include <ostream>

namespace rt {
class App;
}

// The built-in bot behind --autoplay GATES: plays gates through the real screens and prints one
// line per gate ("gate ...") and a summary with simulated and wall seconds and their ratio.
int RunAutoplay(rt::App& app, int gates, std::ostream& out);
