#include "shell/tables/header_repair_dialog.h"

#include "runtime/dbf/codepage.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr int kYes = 6, kNo = 7, kCancel = 2;
constexpr int kPlainType = 0x03, kOwnType = 0x30;
constexpr int kMark1250 = 200;

// Message box codes: buttons + icon * 16 + default button * 256.
constexpr int kStopOk = 16;
constexpr int kQuestionYesNoCancel = 3 + 32;
constexpr int kQuestionYesNoDefaultNo = 4 + 32 + 256;
constexpr int kInformationOk = 64;

bool known_mark(uint8_t mark) { return mark == 100 || mark == 104 || mark == 200; }

// The code page step: a missing or unknown mark gets the code page's; a type byte that is
// neither 3 nor 0x30 gets 0x30 for a 1250 table, else 3 when every field is C, N, D or L.
void code_page_step(runtime::dbf::HeaderRepair& repair, int code_page, std::vector<std::string>& changes) {
  const runtime::dbf::HeaderFacts& f = repair.facts();
  if (!known_mark(f.code_page_mark)) {
    const uint8_t mark = runtime::dbf::mark_of_code_page(code_page);
    changes.push_back("code page mark " + std::to_string(f.code_page_mark) + " -> " + std::to_string(mark));
    repair.write_code_page_mark(mark);
  }
  if (f.type_byte != kPlainType && f.type_byte != kOwnType) {
    const uint8_t type = f.code_page_mark != kMark1250 && f.plain_fields ? kPlainType : kOwnType;
    changes.push_back("type byte " + std::to_string(f.type_byte) + " -> " + std::to_string(type));
    repair.write_type_byte(type);
  }
}

bool is_cesty(const std::string& host_path) {
  const auto slash = host_path.find_last_of('/');
  return upper(host_path.substr(slash == std::string::npos ? 0 : slash + 1)) == "CESTY.DBF";
}

// The redirection table whose header is beyond help may be deleted, with its index files.
bool offer_cesty_deletion(const std::string& host_path, const std::string& shell_path) {
  const int answer = mess_box(t1250("Zmazať súbor ") + shell_path + "?", "",
                              t1250("Tento súbor obsahuje presmerovania súborov (databáz) do iných firiem."),
                              t1250("V prípade zmazania budete musieť tieto presmerovania opäť nastaviť."), "", "",
                              kQuestionYesNoDefaultNo, t1250("Mazanie chybného súboru"));
  if (answer != kYes) return false;
  runtime::disk::remove_file(host_path);
  for (const char* ext : {".idx", ".IDX", ".cdx", ".CDX"})
    runtime::disk::remove_file(runtime::disk::replace_extension(host_path, ext));
  return true;
}

}  // namespace

int repair_code_page(std::string_view bk) {
  if (bk.empty()) return installation_code_page();
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(bk[0])));
  if (c == 'W' || c == 'C') return 1250;
  if (c == 'L' || c == 'B') return 852;
  return 895;
}

RepairOutcome repair_header(const std::string& host_path, int code_page, const RepairQuestion& ask,
                            std::optional<std::pair<uint64_t, std::string>> prep) {
  RepairOutcome out;
  try {
    runtime::dbf::HeaderRepair repair(host_path);
    if (prep) repair.write_bytes(prep->first, prep->second);
    out.facts = repair.facts();
    const runtime::dbf::HeaderFacts f = repair.facts();
    if (f.needs_repair()) {
      const int answer = ask(f);
      if (answer == kCancel) {
        repair.finish();
        return out;
      }
      if (answer == kYes) {
        if (f.surplus_cuttable()) {
          repair.cut_surplus();
          out.changes.push_back("cut " + std::to_string(f.surplus) + " bytes");
        }
        if (f.count_differs()) {
          repair.write_real_count();
          out.changes.push_back("record count " + std::to_string(f.stored_count) + " -> " +
                                std::to_string(f.real_count));
        }
      }
    }
    code_page_step(repair, code_page, out.changes);
    repair.finish();
  } catch (const runtime::RuntimeError& e) {
    out.refused = true;
    out.error = e.number();
    out.reason = e.detail().empty() ? e.what() : e.detail();
  }
  return out;
}

void oprava15(std::string_view bk) {
  std::string name = trim(var_text("zarnnaz"));
  if (name.find('.') == std::string::npos) name += ".dbf";
  const std::string shell = var_text("pt") + name;
  std::string host;
  try {
    host = publics().disk().host_path(shell).string();
  } catch (const runtime::RuntimeError&) {
  }
  std::optional<std::pair<uint64_t, std::string>> prep;
  if (const expr::Variable* p = publics().vars.find("prep"); p && p->value.type == expr::Type::Logical && p->value.logical) {
    const expr::Variable* buf = publics().vars.find("buf");
    const expr::Variable* bbeg = publics().vars.find("bbeg");
    if (buf && bbeg) prep.emplace(static_cast<uint64_t>(bbeg->value.number), buf->value.text);
  }
  bool deleted = false;
  const RepairQuestion ask = [&](const runtime::dbf::HeaderFacts& f) {
    const int answer = mess_box(t1250("uvádzaný počet záznamov: ") + std::to_string(f.stored_count),
                                t1250("skutočný počet záznamov: ") + std::to_string(f.real_count),
                                t1250("dĺžka súboru v bajtoch: ") + std::to_string(f.file_size),
                                t1250("skrátenie súboru o ") + std::to_string(f.surplus),
                                t1250("dĺžka vety je: ") + std::to_string(f.record_length),
                                t1250("dĺžka hlavičky je: ") + std::to_string(f.header_length), kQuestionYesNoCancel,
                                t1250("Oprava hlavičky súboru"));
    if (answer == kNo && is_cesty(host) && (f.stored_count == 0 || f.real_count == 0 || f.surplus != 0))
      deleted = true;  // asked once the claim is released
    return answer;
  };
  RepairOutcome outcome;
  if (!host.empty()) outcome = repair_header(host, repair_code_page(bk), ask, prep);
  if (host.empty() || (outcome.refused && outcome.error != runtime::error::kNotATable)) {
    mess_box(t1250("chyba pri otváraní súboru na opravu hlavičky"), "", "", "", "", "", kStopOk,
             t1250("systém ZARNUC: správa o chybe"));
    return;
  }
  if (outcome.refused) {
    // A header that cannot be repaired at all: said once, not retried.
    mess_box(t1250("hlavičku súboru nie je možné opraviť"), shell, outcome.reason, "", "", "", kStopOk,
             t1250("systém ZARNUC: správa o chybe"));
    return;
  }
  if (deleted && offer_cesty_deletion(host, shell)) return;
  mess_box(t1250("Koniec opravy"), "", "", "", "", "", kInformationOk, t1250("Oprava hlavičky súboru"));
}

}  // namespace zarn::tables
