// The chain of procedures running now, innermost last, with their depth: what the error journal
// writes as "the programs from the caller of the failing one down to the main program".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarn::core {

class CallChain {
 public:
  int depth() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& names() const { return names_; }  // outermost first
  // "ZARNUC/NASTROJ1/VYBER" innermost first: from `skip` levels below the innermost down to the
  // outermost, upper case, joined by "/".
  std::string line(int skip = 0) const;

  void push(std::string_view name);
  void pop();

 private:
  std::vector<std::string> names_;
};

// The chain of this process.
CallChain& call_chain();

// One level of the chain for the lifetime of a call.
class ChainLevel {
 public:
  explicit ChainLevel(std::string_view name) { call_chain().push(name); }
  ~ChainLevel() { call_chain().pop(); }
  ChainLevel(const ChainLevel&) = delete;
  ChainLevel& operator=(const ChainLevel&) = delete;
};

}  // namespace zarn::core
