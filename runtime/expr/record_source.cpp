#include "runtime/expr/record_source.h"

#include <cctype>

namespace zarn::expr {

SingleArea::SingleArea(RecordSource& source, std::string alias) : source_(source), alias_(std::move(alias)) {
  for (char& c : alias_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

RecordSource* SingleArea::area(std::string_view upper_alias) {
  return upper_alias == alias_ ? &source_ : nullptr;
}

}  // namespace zarn::expr
