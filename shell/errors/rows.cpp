// The handler's action table: the first row whose number matches, and whose condition holds,
// acts. Rows with negative numbers match only while the shell starts; the others match the
// absolute number.
#include <array>
#include <functional>

#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/pause.h"
#include "shell/errors/conditions.h"
#include "shell/errors/handler_call.h"
#include "shell/errors/zarn_err.h"
#include "shell/tables/header_repair_dialog.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::errors::detail {
namespace {

using Action = std::optional<Decision> (*)(Call&);

struct Row {
  std::array<int, 8> numbers;  // 0 ends the list
  Action act;
};

Decision next() { return Decision::next(); }
void dialogs_pause() { dialogs::zadrz(); }
Decision retry() { return Decision::retry(); }

Variables& vars() { return publics().vars; }
runtime::disk::Disk* disk() { return publics().has_disk() ? &publics().disk() : nullptr; }

std::string printer_hint() {
  return T("Alebo v RAZOVI použite \"OPRAVA POŠKODENÝCH SÚBOROV\" - \"W-TLAČ\".");
}

void wait_note(std::string_view utf8, double seconds, bool wait) {
  ui::wait_window(ui::qs(T(utf8)), {.wait = wait, .timeout_s = seconds});
}

bool pt_exists() {
  const std::optional<std::string> pt = text(vars(), "pt");
  if (!pt || trim(*pt).empty() || disk() == nullptr) return false;
  try {
    return disk()->is_directory(trim(*pt));
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

// --- start-up: a damaged index of the user table ---------------------------------------------

constexpr std::string_view kUserAlias = "UZIVATEL";
constexpr std::string_view kUserIndex = "UZIV.CDX";

// Only when the failing file is the user table or its index, and the table is open: it is
// closed, its index deleted, and it is opened again through the opener.
std::optional<Decision> user_index(Call& call) {
  const std::string file = failing_file(call);
  if (file != "UZIVATEL.DBF" && file != "UZIVATEL" && file != kUserIndex) return std::nullopt;
  runtime::workarea::WorkAreas& areas = core::work_areas();
  if (!areas.used(kUserAlias) || disk() == nullptr) return next();
  areas.close(kUserAlias);
  const std::string index = publics().pathik(0) + std::string(kUserIndex);
  if (disk()->exists(index)) disk()->remove_file(index);
  const std::optional<std::string> ret = text(vars(), "ret_name");
  if (ret && !trim(*ret).empty())
    core::procedures().call(trim(*ret) + "ot", {Value::character("uzivatel")});
  else
    tables::zarn_ot_("uzivatel");
  return next();
}

// An existing user table that cannot be opened ends the start with a report; other denied
// files at start-up are the opener's to report.
std::optional<Decision> startup_denied(Call& call) {
  const std::string file = failing_file(call);
  if (file != "UZIVATEL.DBF" && file != "UZIVATEL") return next();
  return report_and_end(call, T("súbor ") + file + T(" sa nedá otvoriť - prístup odmietnutý"),
                        T("skontrolujte práva k súboru a či ho nemá niekto otvorený exkluzívne"));
}

// --- rows -------------------------------------------------------------------------------------

std::optional<Decision> return_to_err_hand(Call&) {
  const std::optional<std::string> to = text(vars(), "err_hand");
  if (!to || trim(*to).empty()) return std::nullopt;
  const std::string frame = trim(*to);
  vars().release("err_hand");
  return Decision::unwind_to(frame);
}

std::optional<Decision> e27(Call&) {
  if (!flag_false("_no27")) wait_note("<< chyba číslo 27 >>", 2, true);
  return next();
}

std::optional<Decision> e55(Call& call) {
  if (flag_defined("tlacparo")) return report_may_go_on(call, call.popis, call.dopor);
  if (disk() != nullptr) {
    try {
      const std::string file = publics().pathik(4) + "tlacpar.mem";
      if (disk()->exists(file)) disk()->remove_file(file);
    } catch (const runtime::RuntimeError&) {
      // deleted silently, or not at all
    }
  }
  return next();
}

// The archive's delete step, run before a copy to a fresh floppy is repeated.
constexpr std::string_view kArchiveDeleteStep = "ar_zmaz";

std::optional<Decision> e56(Call& call) {
  if (!flag_defined("pt"))
    return report_and_end(call, T("na disku málo miesta."), T("uvoľniť priestor na disku."));
  const int answer =
      box({T("Na diskete je málo miesta."), T("Vymeňte disketu!")}, 65, notice_title());
  if (answer == 1 && pt_exists()) {
    set_flag("cichyba", false);
    if (auto z = text(vars(), "zmazat"); z && trim(*z) == "B")
      core::procedures().call(kArchiveDeleteStep);
    return retry();
  }
  set_flag("cichyba", true);
  return next();
}

std::optional<Decision> e1105(Call& call) {
  if (!flag_defined("pt"))
    return report_and_end(call, T("chyba na disku alebo je chránený proti zápisu"),
                          T("skontrolujte disketu/disk"));
  const int answer = box({T("Disketa asi chránená proti zápisu"), T("alebo chybná. Skontrolujte!")},
                         65, notice_title());
  if (answer == 1 && pt_exists()) return retry();
  set_flag("cichyba", true);
  return next();
}

std::optional<Decision> e39(Call&) {
  if (!flag_true("num_over")) box({T("Numerická hodnota mimo rozsahu.")}, 64, notice_title());
  return next();
}

std::optional<Decision> e103(Call&) {
  return box({T("Chyba vnorenia. Skúsiť znovu?")}, 69, notice_title()) == 4 ? retry() : next();
}

std::optional<Decision> e202(Call&) {
  box({T("Neexistujúci adresár.")}, 48, notice_title());
  set_flag("cichyba", true);
  return next();
}

std::optional<Decision> e124(Call&) {
  box({T("Tlačiareň nie je prístupná.")}, 48, notice_title());
  return next();
}

// A counted busy file: the caller pauses and tries again itself.
std::optional<Decision> counted(Call&) {
  const std::optional<double> count = number(vars(), "poc_opak_108");
  if (!count) return std::nullopt;
  vars().set("poc_opak_108", Value::numeric(*count + 1));
  dialogs_pause();
  return next();
}

std::optional<Decision> e108(Call& call) {
  if (flag_true("_novzxx_")) {
    const int answer = box({T("Pokúšate sa kopírovať na disketu,"),
                            T("ktorá je chránené proti zápisu."), T("Skúste ju skontrolovať.")},
                           69, T("Kopírovanie súborov"));
    return answer == 4 ? retry() : next();
  }
  if (auto counted_call = counted(call)) return counted_call;
  if (auto end = report(call, T("táto funkcia vyžaduje, aby ste pracovali na sieti sám"),
                        T("odhláste ostatných užívateľov a zopakujte"), true))
    return end;
  return retry();
}

// Repeated while the cause lasts, a bounded number of times in a row; then reported.
int g_retries_1707 = 0;
std::optional<Decision> e1707(Call& call) {
  if (++g_retries_1707 <= kMaxRetries1707) {
    dialogs_pause();
    return retry();
  }
  g_retries_1707 = 0;
  return report_may_go_on(call, call.popis, call.dopor);
}

std::optional<Decision> e181(Call&) {
  dialogs::nic();
  return next();
}

bool in_journal_directory(const Call& call) {
  const std::string path = failing_path(call);
  if (path.empty() || disk() == nullptr || trim(publics().pathik(8)).empty()) return false;
  try {
    std::string dir = disk()->host_path(publics().pathik(8)).string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return path.compare(0, dir.size(), dir) == 0;
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

std::optional<Decision> e111(Call& call) {
  const std::string popis = in_journal_directory(call)
                                ? T("žurnálový súboru je chránený proti zápisu")
                                : T("pokus o zápis do súboru chráneného proti zápisu");
  std::string file = failing_path(call);
  if (file.empty()) file = failing_file(call);
  return report_may_go_on(call, popis,
                          T("v súbore ") + file + T(" odstráňte ochranu proti zápisu"));
}

// Error 1705, file access denied, in its steps.
std::optional<Decision> e1705(Call& call) {
  if (auto counted_call = counted(call)) return counted_call;
  const std::string opening = T("Otváranie súborov");
  if (auto named = text(vars(), "zarnnaz"); named && trim(*named) == "?del?") {
    const int answer =
        box({T("Pokúšate sa zmazať súbor,"), T("ktorý je chránený proti zmazaniu"),
             T("alebo ho má niekto otvorený."), "", T("Skúste skontrolovať súbory.")},
            69, T("Mazanie súborov"));
    return answer == 4 ? retry() : next();
  }
  std::string name = failing_file(call);
  if (name.empty()) name = "????????.???";
  if (name.find('.') == std::string::npos) name += ".DBF";
  const auto ends = [&](std::string_view end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  if (ends(".PDF")) {
    vars().set("zarnnaz", Value::character(""));
    return next();
  }
  const bool index = ends("DX");
  if (index && flag_true("m_ciast")) {
    set_flag("m_chyba", true);
    return next();
  }
  if (ends(".PAR")) {
    const bool net = tables::network_installation();
    box({T("Súbor ") + name + T(" sa nedá otvoriť."), T("Zrejme nemáte vo WINDOWSe plné práva"),
         T("alebo je súbor otvorený exkluzívne."),
         net ? std::string() : T("Možno máte program viackrát spustený."),
         net ? T("Kontaktujte vášho správcu siete.") : std::string()},
        48, opening);
    return next();
  }
  if (flag_true("_novzxx_")) {
    const int answer =
        box({T("Pokúšate sa vytvoriť adresár alebo súbor"),
             T("na diskete, ktorá je chránené proti zápisu."), T("Skúste ju skontrolovať.")},
            69, opening);
    return answer == 4 ? retry() : next();
  }
  if (flag_false("_novzxx_")) {
    const int answer =
        box({T("Pokúšate sa odstrániť adresár alebo súbor"),
             T("na diskete, ktorá je chránené proti zápisu,"),
             T("alebo adresár či súbor má niekto otvorený."), T("Skúste to skontrolovať.")},
            69, opening);
    return answer == 4 ? retry() : next();
  }
  if (index) {
    const int answer = box({T("Pokúšate sa zmazať súbor ") + name, T("a niekto ho používa."),
                            T("Opakovať pokus o zmazanie?")},
                           291, T("Mazanie súborov."));
    if (answer == 6) return retry();
    if (answer == 2) set_flag("koncit", true);
    return next();
  }
  if (flag_true("noncopy")) return next();
  int answer = 0;
  if (tables::network_installation()) {
    const bool exclusive = exclusive_open_refused(call);
    answer = box({T("Súbor ") + name + T(" sa nedá otvoriť"),
                  exclusive ? T("exkluzívne - niekto s ním pracuje.")
                            : T("opätovne - niekto ho má otvorený exkluzívne"),
                  "", T("Počkajte, až ostatní ukončia prácu so súborom.")},
                 69, opening);
  } else {
    answer = box({T("Súbor ") + name + T(" sa nedá otvoriť."), T("Program máte spustený viackrát"),
                  T("alebo potrebujete sieťovú verziu"), T("programového systému ZARNUC.")},
                 69, opening);
  }
  if (answer == 4) return retry();
  set_flag("m_chyba", true);
  return next();
}

std::optional<Decision> e6(Call& call) {
  return report_and_end(call, T("veľa otvorených súborov"));
}

std::optional<Decision> e12(Call& call) {
  const std::string name = call.error != nullptr ? call.error->name() : std::string();
  const std::string low = lower(name);
  if (!low.empty() && low[0] == '_' && low.rfind("_ax", 0) != 0)
    return report_may_go_on(call, T("zmenené indexovanie (") + name + ")",
                            T("obnovte indexy v moduli RAZOVI"));
  return report_may_go_on(call, T("neznáma premenná (asi v súbore): ") + name,
                          T("obráťte sa na dodávateľa"));
}

std::optional<Decision> index_damaged(Call& call) {
  return report_may_go_on(call, T("chyba v indexovaní"), T("obnovte indexy v moduli RAZOVI"));
}

// The table whose header the repair deletes rather than mends.
constexpr std::string_view kPathTable = "CESTY.DBF";

std::optional<Decision> header(Call& call) {
  if (flag_true("nonhlavicka")) return next();
  const std::string file = failing_file(call);
  const std::string popis = call.n == 15 ? T("pokazená hlavička databázy ") + file
                                         : T("pokazená databáza alebo hlavička databázy ") + file;
  if (auto end =
          report(call, popis, T("prebehne pokus o jej opravu - po nej zopakujte voľbu"), true))
    return end;
  // The repair works on the file the opener named in zarnnaz and pt.
  tables::oprava15();
  if ((file == kPathTable || file == "CESTY") && disk() != nullptr &&
      !disk()->exists(publics().pathik(3) + std::string(kPathTable)))
    return next();
  return retry();
}

std::optional<Decision> e165(Call& call) { return report_and_end(call); }

std::optional<Decision> copy_failed(Call& call) {
  if (flag_true("noncopy")) return next();
  return report_may_go_on(call, T("na disku málo miesta alebo nemáte právo na zápis"),
                          T("uvoľniť priestor na disku, v sieti zistiť privilégia, ..."));
}

std::optional<Decision> e41(Call& call) {
  // The run time names the memo file; the message names its table.
  std::string table = failing_file(call);
  if (table.size() > 4 && table.compare(table.size() - 4, 4, ".FPT") == 0)
    table.replace(table.size() - 4, 4, ".DBF");
  return report_may_go_on(call,
                          T("k súboru ") + table + T(" neexistuje súbor .FPT alebo je pokazený"),
                          T("obnovte si súbor z archívu"));
}

// There is no resident program to free memory from here: the report ends.
std::optional<Decision> memory(Call& call) {
  return report_and_end(call, T("nedostatok operačnej pamäte"),
                        T("skúste uvoľniť rezidentné programy, ..."));
}

std::optional<Decision> e1405(Call& call) {
  return report_and_end(call, T("nedostatok op. pamäte pre externý program"),
                        T("skúste uvoľniť rezidentné programy, ..."));
}

std::optional<Decision> e1002(Call& call) {
  return report_and_end(call, T("V/V chyba na disku/diskete alebo disketa chránená proti zápisu"),
                        T("vymeňte disketu, skontrolujte si disk, ..."));
}

std::optional<Decision> e1104(Call& call) {
  return report_and_end(call, T("V/V chyba na disku/diskete - súbor je poškodený a nedá sa čítať"),
                        T("vymeňte disketu, skontrolujte si disk, ..."));
}

std::optional<Decision> e1152(Call& call) {
  return report_and_end(call, T("príliš veľké vnorenie do systému ZARNUC"),
                        T("operáciu musíte vykonať iným spôsobom"));
}

std::optional<Decision> e1162(Call& call) {
  return report_may_go_on(call, T("chýba potrebná procedúra"),
                          T("skúste to vykonať iným spôsobom"));
}

std::optional<Decision> e1150(Call& call) {
  core::work_areas().close_all();
  return report_and_end(call, T("mapovanie súboru potrebuje väčšiu operačnú pamäť"),
                        T("skúste si vybrať menej zamest. alebo uvoľnite rez.programy"));
}

std::optional<Decision> e1190(Call& call) {
  core::work_areas().close_all();
  return report_and_end(call, T("súbor presiahol dĺžku 2GB"),
                        T("skúste si vybrať menší počet zamestnancov"));
}

std::optional<Decision> e1196(Call&) {
  if (number(vars(), "c_v_e_r_z") == std::optional<double>(-1)) return next();
  return std::nullopt;
}

std::optional<Decision> e1733(Call& call) {
  if (auto name = text(vars(), "zarnnaz"); name && upper(trim(*name)) == "X.XDX") return next();
  return report_and_end(call, call.popis, call.dopor);
}

std::optional<Decision> e1753(Call& call) {
  if (number(vars(), "_decl") == std::optional<double>(0)) {
    vars().set("_decl", Value::numeric(-2));
    return next();
  }
  return report_and_end(call,
                        T("vo WINDOWSe nemáte potrebnú knižnicu (ADVAPI32, WININET, SHELL32)"),
                        T("treba doinštalovať/preinštalovať knižnice alebo použiť inú možnosť"));
}

std::optional<Decision> e1754(Call& call) {
  return report_and_end(
      call,
      T("vo WINDOWSe je chybný vstupbý bod do niektorej knižnice (ADVAPI32, WININET, SHELL32)"),
      T("treba preinštalovať knižnice alebo použiť inú možnosť"));
}

std::optional<Decision> e1924(Call&) {
  wait_note(">> T R E B A   C H V Í Ľ U   Č A K A Ť <<", 5, false);
  return next();
}

std::optional<Decision> e1238(Call&) {
  if (!flag_defined("_c_h_y_b_a")) return std::nullopt;
  vars().set("_c_h_y_b_a", Value::character("1238"));
  return next();
}

std::optional<Decision> e1956(Call&) {
  box({T("Windows odmietol prístup k tlačiarni."), T("Skúste znovu, resp.resetujte počítač."), "",
       printer_hint()},
      64, T("TLAČ"));
  return next();
}

// After this the default printer is used; the print settings pick it up by name.
constexpr std::string_view kDefaultPrinter = "tlac_predvolena";

std::optional<Decision> e1957(Call&) {
  box({T("Zrejme došlo k zmene tlačiarní."), T("Pred tlačou treba nastaviť tlačiareň,"),
       T("ak je iná ako záklaná."), "", printer_hint()},
      64, T("TLAČ"));
  core::procedures().call(kDefaultPrinter);
  return next();
}

std::optional<Decision> e1958(Call&) {
  const double count = number(vars(), "err_opak").value_or(0);
  if (flag_defined("err_opak") && count < 10) {
    vars().set("err_opak", Value::numeric(count + 1));
    return next();
  }
  box({T("Chyba pri zavádzaní ovládača k tlačiarni."), T("Skúste znovu, resp.resetujte počítač."),
       "", printer_hint()},
      64, T("TLAČ"));
  return next();
}

std::optional<Decision> e1961(Call&) {
  box({T("Chyba pri adresári."), T("Skúste s inou hodnotou.")}, 64, T("PRIEČINKY"));
  return next();
}

std::optional<Decision> e1962(Call&) {
  box({T("Mazanie adresára, ktorý nie je prázdny."), T("Skúste ho vyčistiť.")}, 64, T("PRIEČINKY"));
  set_flag("m_chyba", true);
  return next();
}


std::optional<Decision> given_and_end(Call& call) {
  return report_and_end(call, call.popis, call.dopor);
}
std::optional<Decision> given_may_go_on(Call& call) {
  return report_may_go_on(call, call.popis, call.dopor);
}

// clang-format off
const std::array kRows = {
    Row{{-5, -10, -12, -19, -23, -26, -114, -1683}, user_index},
    Row{{-1705},                                    startup_denied},
    Row{{3},                                        return_to_err_hand},
    Row{{27},                                       e27},
    Row{{55},                                       e55},
    Row{{56},                                       e56},
    Row{{1105, 1157},                               e1105},
    Row{{39},                                       e39},
    Row{{103},                                      e103},
    Row{{202},                                      e202},
    Row{{124, 125},                                 e124},
    Row{{108, 109},                                 e108},
    Row{{1707},                                     e1707},
    Row{{181, 182},                                 e181},
    Row{{111},                                      e111},
    Row{{1705},                                     e1705},
    Row{{6},                                        e6},
    Row{{12},                                       e12},
    Row{{5, 19, 26, 114, 1683},                     index_damaged},
    Row{{15, 2091},                                 header},
    Row{{165},                                      e165},
    Row{{102, 1102, 1160, 1410, 1831},              copy_failed},
    Row{{41},                                       e41},
    Row{{43, 1282, 1308},                           memory},
    Row{{1405},                                     e1405},
    Row{{1002},                                     e1002},
    Row{{1104},                                     e1104},
    Row{{1152},                                     e1152},
    Row{{1162},                                     e1162},
    Row{{1150},                                     e1150},
    Row{{1190},                                     e1190},
    Row{{1196},                                     e1196},
    Row{{1733},                                     e1733},
    Row{{1753},                                     e1753},
    Row{{1754},                                     e1754},
    Row{{1924},                                     e1924},
    Row{{1238},                                     e1238},
    Row{{1956},                                     e1956},
    Row{{1957},                                     e1957},
    Row{{1958},                                     e1958},
    Row{{1961},                                     e1961},
    Row{{1962},                                     e1962},
    Row{{129},                                      given_and_end},
    Row{{kReportAndEnd},                            given_and_end},
    Row{{kReportAndGoOn},                           given_may_go_on},
};
// clang-format on

bool matches(const Row& row, const Call& call) {
  for (int number : row.numbers) {
    if (number == 0) return false;
    if (number < 0 ? call.cerr == number : call.n == number) return true;
  }
  return false;
}

}  // namespace

Decision act(Call& call) {
  if (call.n != 1707) g_retries_1707 = 0;
  for (const Row& row : kRows)
    if (matches(row, call))
      if (std::optional<Decision> d = row.act(call)) {
        if (d->action == Decision::Action::kNext && call.n != 1924) ui::clear_wait_window();
        return *d;
      }
  // Any other number: the given texts, and the end.
  return report_and_end(call, call.popis, call.dopor);
}

}  // namespace zarn::errors::detail
