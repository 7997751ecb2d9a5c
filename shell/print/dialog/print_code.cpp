#include "shell/print/dialog/print_code.h"

#include <cmath>
#include <cstdint>

namespace zarn::print {

namespace {
constexpr int64_t kPlaces = 100'000'000;  // eight decimal places
constexpr int64_t kVariant = 10'000;      // four of them per variant number
}  // namespace

PrintCode decode_print_code(double code) {
  const int64_t scaled = std::llround(std::fabs(code) * static_cast<double>(kPlaces));
  const int64_t places = scaled % kPlaces;
  return {.type = static_cast<int>(scaled / kPlaces),
          .konkret1 = static_cast<int>(places / kVariant),
          .konkret2 = static_cast<int>(places % kVariant),
          .all_records = code < 0};
}

}  // namespace zarn::print
