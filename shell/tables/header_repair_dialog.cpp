#include "shell/tables/header_repair_dialog.h"

#include "runtime/dbf/codepage.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_file.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr int kYes = 6, kNo = 7, kCancel = 2;

// Message box codes: buttons + icon * 16 + default button * 256.
constexpr int kStopOk = 16;
constexpr int kQuestionYesNoCancel = 3 + 32;
constexpr int kQuestionYesNoDefaultNo = 4 + 32 + 256;
constexpr int kInformationOk = 64;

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
    {
      // Claimed first: the table is not open anywhere else, before anything is asked or written.
      auto claim = runtime::disk::claim_exclusively(host_path);
      if (prep) {
        runtime::disk::File file = runtime::disk::File::open(host_path, runtime::disk::OpenMode::kReadWrite);
        file.write_at(prep->second.data(), prep->second.size(), prep->first);
        file.sync();
      }
    }
    out.state = runtime::dbf::header_state(host_path);
    bool fix_count = false;
    if (out.state->needs_repair()) {
      const int answer = ask(*out.state);
      if (answer == kCancel) return out;
      fix_count = answer == kYes;
    }
    runtime::dbf::RepairOptions options;
    options.code_page_mark = runtime::dbf::mark_of_code_page(code_page);
    options.fix_count = fix_count;
    out.changes = runtime::dbf::repair_header(host_path, options);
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
  if (const expr::Variable* p = publics().vars.find("prep"); p && p->value.type == expr::Type::kLogical && p->value.logical) {
    const expr::Variable* buf = publics().vars.find("buf");
    const expr::Variable* bbeg = publics().vars.find("bbeg");
    if (buf && bbeg) prep.emplace(static_cast<uint64_t>(bbeg->value.number), buf->value.text);
  }
  bool deleted = false;
  const RepairQuestion ask = [&](const runtime::dbf::HeaderState& f) {
    const int answer = mess_box(t1250("uvádzaný počet záznamov: ") + std::to_string(f.stored_count),
                                t1250("skutočný počet záznamov: ") + std::to_string(f.real_count),
                                t1250("dĺžka súboru v bajtoch: ") + std::to_string(f.size),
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
