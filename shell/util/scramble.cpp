#include "shell/util/scramble.h"

#include <stdexcept>
#include <vector>

#include "runtime/dbf/codepage.h"

namespace zarn {

namespace {

// The printable non-blank codes of a code page, in code order, and each code's place among them
// (-1 for codes that stay as they are: controls, blanks, unassigned codes).
struct Ring {
  std::vector<unsigned char> codes;
  std::array<int, 256> place{};
};

bool printable(char32_t u) {
  return u > 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0) && u != 0xA0 && u != 0xFFFD &&
         u != 0xAD;  // soft hyphen: invisible in most fonts
}

Ring make_ring(int code_page) {
  Ring ring;
  ring.place.fill(-1);
  for (int b = 0; b < 256; ++b) {
    const char32_t u = runtime::dbf::unicode_of(static_cast<uint8_t>(b), code_page);
    if (!printable(u)) continue;
    ring.place[b] = static_cast<int>(ring.codes.size());
    ring.codes.push_back(static_cast<unsigned char>(b));
  }
  return ring;
}

const Ring& ring_of(int code_page) {
  static const Ring r1250 = make_ring(1250), r852 = make_ring(852), r895 = make_ring(895);
  switch (code_page) {
    case 852: return r852;
    case 895: return r895;
    default: return r1250;
  }
}

std::string shift(std::string text, int field, int code_page, const ScrambleShifts& shifts,
                  int direction) {
  if (field < 1 || field > kScrambleFields) throw std::out_of_range("scramble field number");
  const Ring& ring = ring_of(code_page);
  const int n = static_cast<int>(ring.codes.size());
  const auto i = static_cast<std::size_t>(field - 1);
  for (std::size_t p = 0; p < text.size(); ++p) {
    const int place = ring.place[static_cast<unsigned char>(text[p])];
    if (place < 0) continue;
    const long amount = (shifts.base[i] + static_cast<long>(shifts.step[i]) * static_cast<long>(p + 1)) % n;
    const long moved = ((place + direction * amount) % n + n) % n;
    text[p] = static_cast<char>(ring.codes[static_cast<std::size_t>(moved)]);
  }
  return text;
}

}  // namespace

std::string zahes(std::string_view text, int field, int table_code_page,
                  const ScrambleShifts& shifts) {
  return shift(runtime::dbf::from_shell(text, table_code_page), field, table_code_page, shifts, 1);
}

std::string odhes(std::string_view stored, int field, int code_page, const ScrambleShifts& shifts) {
  return runtime::dbf::to_shell(shift(std::string(stored), field, code_page, shifts, -1), code_page);
}

}  // namespace zarn
