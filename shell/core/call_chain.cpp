#include "shell/core/call_chain.h"

#include <cctype>
#include <stdexcept>

namespace zarn::core {

std::string CallChain::line(int skip) const {
  std::string out;
  for (int i = depth() - 1 - skip; i >= 0; --i) {
    if (!out.empty()) out += '/';
    for (char c : names_[static_cast<std::size_t>(i)]) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

void CallChain::push(std::string_view name) { names_.emplace_back(name); }

void CallChain::pop() {
  if (names_.empty()) throw std::logic_error("the call chain has no level to leave");
  names_.pop_back();
}

CallChain& call_chain() {
  static CallChain chain;
  return chain;
}

}  // namespace zarn::core
