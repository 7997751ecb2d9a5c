#include "runtime/expr/date_text.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

namespace zarn::expr {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The runs of digits of a text, at most `max` of them; false on more, or on a run that is
// too long for a date part.
std::vector<std::string_view> digit_runs(std::string_view t) {
  std::vector<std::string_view> runs;
  size_t i = 0;
  while (i < t.size()) {
    if (!is_digit(t[i])) {
      ++i;
      continue;
    }
    size_t s = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    runs.push_back(t.substr(s, i - s));
  }
  return runs;
}

int to_int(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::string two(int v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int default_year_window() {
  auto now = std::chrono::system_clock::now();
  auto days = std::chrono::floor<std::chrono::days>(now);
  return static_cast<int>(std::chrono::year_month_day(days).year()) - 90;
}

int full_year(int yy, const Settings& s) {
  int century = s.year_window / 100 * 100;
  return yy >= s.year_window % 100 ? century + yy : century + 100 + yy;
}

int64_t text_to_date(std::string_view text, const Settings& s) {
  std::vector<std::string_view> runs = digit_runs(text);
  if (runs.size() != 3) return 0;
  for (auto r : runs)
    if (r.size() > 4) return 0;
  int day = to_int(runs[0]), month = to_int(runs[1]), year = to_int(runs[2]);
  if (runs[2].size() <= 2) year = full_year(year, s);
  if (!valid_civil(year, month, day)) return 0;
  return julian_day(year, month, day);
}

bool parse_date_literal(std::string_view body, const Settings& s, Value& out) {
  body = trim(body);
  bool strict = !body.empty() && body.front() == '^';
  if (strict) body.remove_prefix(1);
  // Blanks, marks and colons alone: the empty date (or date-time when a colon is present).
  bool has_digit = false;
  for (char c : body) has_digit |= is_digit(c);
  if (!has_digit) {
    for (char c : body)
      if (c != ' ' && c != '.' && c != '/' && c != '-' && c != ':' ) return false;
    if (body.find(':') != std::string_view::npos) out.set_datetime(0);
    else out.set_date(0);
    return true;
  }
  // Split the date from an optional time at the first blank or comma after the date.
  size_t cut = body.find_first_of(strict ? " ,Tt" : " ,");
  std::string_view date_part = body.substr(0, cut);
  std::string_view time_part = cut == std::string_view::npos ? std::string_view{} : trim(body.substr(cut + 1));
  std::vector<std::string_view> d = digit_runs(date_part);
  if (d.size() != 3) return false;
  int year, month, day;
  if (strict) {
    year = to_int(d[0]);
    month = to_int(d[1]);
    day = to_int(d[2]);
  } else {
    day = to_int(d[0]);
    month = to_int(d[1]);
    year = to_int(d[2]);
    if (d[2].size() <= 2) year = full_year(year, s);
  }
  for (auto r : d)
    if (r.size() > 4) return false;
  if (!valid_civil(year, month, day)) return false;
  int64_t jd = julian_day(year, month, day);
  if (time_part.empty()) {
    out.set_date(jd);
    return true;
  }
  std::vector<std::string_view> t = digit_runs(time_part);
  if (t.empty() || t.size() > 3) return false;
  int h = to_int(t[0]), mi = t.size() > 1 ? to_int(t[1]) : 0, sec = t.size() > 2 ? to_int(t[2]) : 0;
  std::string upper;
  for (char c : time_part) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool pm = upper.find("PM") != std::string::npos, am = upper.find("AM") != std::string::npos;
  if (pm || am) {
    if (h < 1 || h > 12) return false;
    h = h % 12 + (pm ? 12 : 0);
  }
  if (h > 23 || mi > 59 || sec > 59) return false;
  out.set_datetime(jd * kMsPerDay + (h * 3600LL + mi * 60 + sec) * 1000);
  return true;
}

std::string date_to_text(int64_t jd, const Settings& s) {
  std::string m(1, s.date_mark);
  if (jd == 0) return "  " + m + "  " + m + (s.century ? "    " : "  ");
  CivilDate c = civil_from_julian(jd);
  char year[8];
  std::snprintf(year, sizeof year, "%04d", c.year);
  return two(c.day) + m + two(c.month) + m + (s.century ? std::string(year) : two(c.year));
}

std::string date_to_key(int64_t jd) {
  if (jd == 0) return std::string(8, ' ');
  CivilDate c = civil_from_julian(jd);
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", c.year, c.month, c.day);
  return b;
}

std::string time_text(int64_t ms_of_day) {
  int64_t secs = ms_of_day / 1000;
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return b;
}

std::string datetime_to_text(int64_t ms, const Settings& s, int style) {
  if (ms == 0) {
    if (style == 1) return std::string(14, ' ');
    if (style == 2) return "  :  :  ";
    return date_to_text(0, s) + "   :  :  " + (s.hours24 ? "" : "   ");
  }
  int64_t jd = ms / kMsPerDay, of_day = ms % kMsPerDay;
  if (style == 1) {
    std::string t = time_text(of_day);
    return date_to_key(jd) + t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
  }
  std::string t;
  if (s.hours24) {
    t = time_text(of_day);
  } else {
    int64_t h = of_day / 3600000;
    int64_t h12 = h % 12 == 0 ? 12 : h % 12;
    t = time_text(h12 * 3600000 + of_day % 3600000) + (h < 12 ? " AM" : " PM");
  }
  if (style == 2) return t;
  return date_to_text(jd, s) + " " + t;
}

}  // namespace zarn::expr
