#include "tests/runtime/expr/fixture.h"

#include <iconv.h>

#include <stdexcept>

namespace zarn::expr::testing {
namespace {

std::string convert(const std::string& in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  size_t rc = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text not convertible: " + in);
  out.resize(out.size() - room);
  return out;
}

}  // namespace

std::string to_1250(const std::string& utf8) { return convert(utf8, "UTF-8", "CP1250"); }
std::string from_1250(const std::string& cp) { return convert(cp, "CP1250", "UTF-8"); }
int64_t jd(int y, int m, int d) { return julian_day(y, m, d); }

}  // namespace zarn::expr::testing
