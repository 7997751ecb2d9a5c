#include "runtime/expr/record_source.h"

#include <atomic>
#include <cctype>

namespace zarn::expr {

uint64_t RecordSource::next_layout_version() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

SingleArea::SingleArea(RecordSource& source, std::string alias) : source_(source), alias_(std::move(alias)) {
  for (char& c : alias_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

RecordSource* SingleArea::area(std::string_view upper_alias) {
  return upper_alias == alias_ ? &source_ : nullptr;
}

}  // namespace zarn::expr
