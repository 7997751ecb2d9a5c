#include "runtime/dbf/check.h"

#include <algorithm>
#include <map>

#include "runtime/dbf/header_repair.h"
#include "runtime/dbf/memo.h"
#include "runtime/dbf/table.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

namespace {

bool valid_number_text(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return true;
  if (s[i] == '-' || s[i] == '+') ++i;
  bool digit = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') digit = true;
    else if (s[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

std::string field_problem(const Table& t, int index) {
  const Field& f = t.field(index);
  std::string_view b = t.bytes(index);
  switch (f.type) {
    case 'N':
    case 'F':
      return valid_number_text(b) ? "" : "not a number: \"" + std::string(b) + "\"";
    case 'D': {
      if (b.find_first_not_of(' ') == std::string_view::npos) return "";
      bool digits = std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
      int y = digits ? std::stoi(std::string(b.substr(0, 4))) : 0;
      int m = digits ? std::stoi(std::string(b.substr(4, 2))) : 0;
      int d = digits ? std::stoi(std::string(b.substr(6, 2))) : 0;
      return digits && valid_civil_date(y, m, d) ? "" : "not a date: \"" + std::string(b) + "\"";
    }
    case 'L':
      return std::string_view("TtFfYyNn? ").find(b[0]) != std::string_view::npos
                 ? ""
                 : "not a logical: " + std::to_string(static_cast<unsigned char>(b[0]));
    case 'T': {
      if (t.is_blank(index)) return "";
      const auto* p = layout::ubytes(b.data());
      int32_t day = static_cast<int32_t>(layout::get_le32(p));
      uint32_t ms = layout::get_le32(p + 4);
      return day > 0 && day <= 5373484 && ms < 86400000 ? "" : "not a datetime";
    }
    default:
      return "";
  }
}

}  // namespace

std::vector<std::string> check_table(const std::string& path) {
  std::vector<std::string> problems;
  std::unique_ptr<Table> t;
  try {
    t = Table::open(path, OpenOptions{false, true});
  } catch (const RuntimeError& e) {
    problems.push_back(e.what());
    if (e.number() == error::kTableCorrupted) {
      // Name the state, so that whoever reads this knows what the header repair would do.
      try {
        if (std::string state = header_state(path).describe(); !state.empty())
          problems.push_back("header repair: " + state);
      } catch (const RuntimeError&) {
      }
    }
    return problems;
  }
  // Memo extents, to find memos that overlap or lie beyond the next free block.
  std::map<uint32_t, std::pair<uint32_t, std::string>> extents;
  const MemoFile* memo = t->memo_file();
  try {
    for (t->go_top(); !t->eof(); t->skip()) {
      std::string where = "record " + std::to_string(t->recno());
      char flag = t->record_bytes()[0];
      if (flag != ' ' && flag != '*') problems.push_back(where + ": deletion flag " + std::to_string(uint8_t(flag)));
      for (int i = 0; i < t->field_count(); ++i) {
        const Field& f = t->field(i);
        try {
          if (f.is_memo()) {
            uint32_t block = t->memo_pointer(i);
            if (block == 0) continue;
            t->raw(i);  // readable: pointer and length inside the file
            auto [it, fresh] = extents.emplace(block, std::pair{memo->blocks_used(block), where + " field " + f.name});
            if (!fresh) problems.push_back(where + " field " + f.name + ": memo block " + std::to_string(block) +
                                           " also belongs to " + it->second.second);
          } else if (std::string p = field_problem(*t, i); !p.empty()) {
            problems.push_back(where + " field " + f.name + ": " + p);
          }
        } catch (const RuntimeError& e) {
          problems.push_back(where + " field " + f.name + ": " + e.what());
        }
      }
    }
  } catch (const RuntimeError& e) {
    problems.push_back(e.what());
  }
  if (memo) {
    if (std::string p = memo->next_free_problem(memo->next_free()); !p.empty())
      problems.push_back(memo->path() + ": " + p);
    uint32_t end = 0;
    for (const auto& [block, extent] : extents) {
      if (block < end) problems.push_back("memo of " + extent.second + " overlaps the memo before it");
      end = std::max(end, block + extent.first);
    }
    if (memo->format() == MemoFile::Format::kFpt && end > memo->next_free())
      problems.push_back("memo blocks reach " + std::to_string(end) + ", past the next free block " +
                         std::to_string(memo->next_free()));
  }
  return problems;
}

}  // namespace runtime::dbf
