#include "shell/core/session.h"

#include <stdexcept>

namespace zarn {

std::string pathik_name(int slot) {
  if (slot < 0 || slot >= kPathSlots) throw std::out_of_range("pathik" + std::to_string(slot));
  return "pathik" + std::to_string(slot);
}

Value& ZarnSlots::operator()(int slot) {
  if (slot < 1 || slot > kZarnSlots) throw std::out_of_range("zarn(" + std::to_string(slot) + ")");
  return vars_.element(kZarn, slot);
}

const Value& ZarnSlots::operator()(int slot) const { return const_cast<ZarnSlots&>(*this)(slot); }

const Value& ZarnSlots::typed(int slot, expr::Type type) const {
  const Value& v = (*this)(slot);
  if (v.type != type) throw std::logic_error("zarn(" + std::to_string(slot) + ") is of another type");
  return v;
}

std::chrono::year_month_day ZarnSlots::date(int slot) const {
  const expr::CivilDate d = expr::civil_from_julian(typed(slot, expr::Type::kDate).stamp);
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

void ZarnSlots::put(int slot, std::size_t pos, std::string_view value) {
  Value& v = (*this)(slot);
  if (v.type != expr::Type::kCharacter) throw std::logic_error("zarn(" + std::to_string(slot) + ") is not a text");
  if (pos < 1 || pos - 1 + value.size() > v.text.size())
    throw std::out_of_range("zarn(" + std::to_string(slot) + ") has no position " + std::to_string(pos) + " for " +
                            std::to_string(value.size()) + " characters");
  v.text.replace(pos - 1, value.size(), value);
}

Session::Session() {
  vars.declare_array(kZarn, kZarnSlots);
  for (std::string_view name : {kFirmwork, kPathikico, kZarnprivc, kZarnprivd}) vars.set(name, Value::character(""));
  for (int slot = 0; slot < kPathSlots; ++slot) vars.set(pathik_name(slot), Value::character(""));
  set_xtabs({});
}

Session::Session(Session&& other) noexcept
    : vars(std::move(other.vars)),
      xtabs_(std::move(other.xtabs_)),
      disk_(std::move(other.disk_)) {}

Session& Session::operator=(Session&& other) noexcept {
  vars = std::move(other.vars);
  xtabs_ = std::move(other.xtabs_);
  disk_ = std::move(other.disk_);
  return *this;
}

Session::~Session() = default;

void Session::clear_publics() {
  Session fresh;
  vars = std::move(fresh.vars);
  xtabs_ = std::move(fresh.xtabs_);
}

std::string& Session::text(std::string_view name) {
  expr::Variable* v = vars.find(name);
  if (v == nullptr || v->is_array || v->value.type != expr::Type::kCharacter)
    throw std::logic_error("the public " + std::string(name) + " is not a text");
  return v->value.text;
}

const std::string& Session::text(std::string_view name) const { return const_cast<Session&>(*this).text(name); }

std::string& Session::pathik(int slot) { return text(pathik_name(slot)); }
const std::string& Session::pathik(int slot) const { return text(pathik_name(slot)); }

void Session::set_xtabs(std::array<std::string, kXtabs> tables) {
  xtabs_ = std::move(tables);
  vars.declare_array(kXtabsName, kXtabs);
  for (int n = 1; n <= kXtabs; ++n) vars.element(kXtabsName, n) = Value::character(xtabs_[static_cast<std::size_t>(n - 1)]);
}

runtime::disk::Disk& Session::disk() {
  if (!disk_) throw std::logic_error("the session has no drive map yet");
  return *disk_;
}

void Session::set_disk(runtime::disk::DriveMap drives) { disk_ = std::make_unique<runtime::disk::Disk>(std::move(drives)); }

Session& publics() {
  static Session session;
  return session;
}

}  // namespace zarn
