#include "model/list_layout.h"

#include <cmath>

namespace results {

std::array<int, 8> ColumnWidths(int w) {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  auto part = [w](int d) { return static_cast<int>(std::nearbyint(static_cast<double>(w) / d)); };
  std::array<int, 8> c = {part(8), part(10), 0, part(12), part(6), part(20), part(16), part(16)};
  int others = 0;
  for (int x : c) others += x;
  c[2] = w - others;
  return c;
}

}  // namespace results
