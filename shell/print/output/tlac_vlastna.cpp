// tlac_vlastna: the chosen layout to the printer, the preview, a printer file or plain text.
#include <QMainWindow>
#include <QStatusBar>

#include <optional>

#include "runtime/expr/expression.h"
#include "runtime/report/hand_over.h"
#include "runtime/report/layout.h"
#include "runtime/report/outputs.h"
#include "runtime/report/preview_window.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/report/report_engine.h"
#include "runtime/report/report_model.h"
#include "runtime/ui/app_window.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/core/guard.h"
#include "shell/core/installation_settings.h"
#include "shell/core/private_variables.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/print/output/layout_kind.h"
#include "shell/print/output/output_file.h"
#include "shell/print/output/output_state.h"
#include "shell/print/output/print_output.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace {

namespace rr = runtime::report;

constexpr std::string_view kPageCountFile = "pocetstr.tmp";

// Home and Esc do nothing while the output runs; afterwards the map is as it was.
class HomeAndEscOff {
 public:
  HomeAndEscOff() {
    ui::KeyTrap::instance().save();
    ui::KeyTrap::instance().map().clear("Home");
    ui::KeyTrap::instance().map().clear("Esc");
  }
  ~HomeAndEscOff() { ui::KeyTrap::instance().restore(); }
};

// The status bar of the application window hidden for the time of the preview.
class StatusBarHidden {
 public:
  StatusBarHidden() {
    if (ui::AppWindow* w = ui::AppWindow::instance()) {
      bar_ = w->statusBar();
      was_ = bar_->isVisible();
      bar_->hide();
    }
  }
  ~StatusBarHidden() {
    if (bar_ && was_) bar_->show();
  }

 private:
  QStatusBar* bar_ = nullptr;
  bool was_ = false;
};

std::string date_and_time() {
  expr::Context& ctx = core::run_context();
  return trim(expr::Expression::compile("DTOC(DATE())").evaluate(ctx).text) + " " +
         trim(expr::Expression::compile("TIME()").evaluate(ctx).text);
}

// The header text and the header rows the layouts read.
void set_handed_values(const std::string& layout_name) {
  Variables& vars = publics().vars;
  std::string company;
  if (const Value& firma = publics().zarn(4); firma.type == expr::Type::kCharacter) company = trim(firma.text);
  std::string app = trim(text(vars, "app_name").value_or(""));
  vars.set("zahlavie", Value::character("* " + date_and_time() + " * ZARN" + app + "-" + layout_name + " * " + company + " * "));
  if (!vars.defined("pocet_stran")) vars.set("pocet_stran", Value::numeric(0, 0));
  auto on = [&](const char* name) { return logical(vars, name).value_or(false) ? 1 : 0; };
  int rows = ((on("citlaczahl") || on("citlaccislostr")) ? 1 : 0) + on("print_1_x") + on("print_2_x");
  vars.set("velk_zahl_r", Value::numeric(rows, 0));
  rr::hand_over_defaults(vars, layout_name);
}

// The module's hook before (false) and after (true) the output.
void vytlacene(const std::string& procedure, bool after, int kamtlac, const std::string& param) {
  core::procedures().call(procedure, {Value::boolean(after), Value::numeric(kamtlac, 0), Value::character(param)});
}

struct Run {
  rr::Layout layout;
  rr::ReportSpec plan;
  runtime::workarea::WorkArea& area;
  rr::RunOptions options;
};

Run prepare(const std::string& host_layout) {
  rr::Layout layout = rr::Layout::read(host_layout);
  rr::ReportSpec plan = rr::interpret(layout);
  return Run{std::move(layout), std::move(plan), core::work_areas().current_area(), {}};
}

// The last page number, from a run into the page-count file in the workspace.
int count_pages(Run& run) {
  Session& s = publics();
  std::string file = s.pathik(4) + std::string(kPageCountFile);
  if (s.disk().exists(file)) s.disk().remove_file(file);
  Variables& vars = s.vars;
  vars.set("_no27", Value::boolean(false));
  rr::ReportEngine engine(run.plan, run.area, core::run_context());
  rr::RunOptions all_pages;
  all_pages.paper = run.options.paper;
  rr::RunResult result = rr::write_plain_text(engine, s.disk().host_path(file).string(), all_pages);
  dialogs::zadrz(0.2);
  vars.set("_no27", Value::boolean(true));
  return result.last_page_number;
}

bool page_range_outside(int first_page, int pages) {
  if (first_page <= pages) return false;
  mess_box(t1250("Zvolený rozsah strán začína za poslednou stranou."),
           t1250("Tlačový výstup má strán: ") + std::to_string(pages), "", "", "", "", 48, t1250("Chyba pri tlači"));
  return true;
}

// The destination itself; true once something was output.
bool output(int kamtlac, LayoutKind kind, Run& run, const std::string& file, const DialogHooks& hooks) {
  Variables& vars = publics().vars;
  const bool panel = logical(vars, "tl_panel").value_or(false);
  rr::ReportEngine engine(run.plan, run.area, core::run_context());
  const std::string name = run.layout.name();
  switch (kamtlac) {
    case kTlacPrinter: {
      if (!panel) {
        rr::print_job(engine, rr::current_printer(), name, run.options);
        return true;
      }
      bool cancelled = false;
      rr::print_with_dialog(engine, run.options, hooks.dialog, cancelled, rr::current_printer());
      return !cancelled;
    }
    case kTlacPreview: {
      StatusBarHidden hidden;
      rr::PreviewWindow preview(engine, run.options, kind == LayoutKind::kReport && panel, hooks.dialog);
      preview.setObjectName("tlac_preview");
      preview.set_layout_name(name);
      preview.set_print_runner([](const std::function<void()>& job) { core::slot(job); });
      if (kind == LayoutKind::kLabel) preview.show_only();
      ui::run_modal(preview);
      return true;
    }
    case kTlacFile:
      rr::write_pdf(engine, publics().disk().host_path(file).string(), run.options);
      return true;
    case kTlacAscii:
      rr::write_plain_text(engine, publics().disk().host_path(file).string(), run.options);
      return true;
    default: return false;
  }
}

// The printer "PDF" writes into the directory of the installation settings, else into the
// user's workspace; a directory that cannot be made leaves it without one (error 124).
void point_pdf_printer() {
  Session& s = publics();
  std::string dir = core::pdf_directory_setting();
  if (trim(dir).empty()) dir = s.pathik(4);
  if (dir.back() != '\\') dir += '\\';
  rr::set_pdf_directory("");
  try {
    if (!s.disk().is_directory(dir)) s.disk().make_directory(dir);
    rr::set_pdf_directory(s.disk().host_path(dir).string());
  } catch (const runtime::RuntimeError&) {
    // Left without a directory: a job to "PDF" then fails as a printer error of its own.
  }
}

// A driver error that the error handler passed over silently left nothing printed: said here.
void report_silent_failure() {
  mess_box(t1250("Tlač sa nepodarila."), t1250("Chyba pri zavádzaní ovládača k tlačiarni."),
           t1250("Skúste znovu, resp.resetujte počítač."), "", "", "", 48, t1250("TLAČ"));
}

}  // namespace

bool tlac_vlastna(int kamtlac, LayoutKind kind, const DialogHooks& hooks) {
  const KindNames& names = names_of(kind);
  Session& s = publics();
  Variables& vars = s.vars;
  const std::string layout = chosen_layout();
  if (!layout_pair_exists(layout, kind)) {
    mess_box(t1250(names.missing_pair), "", kind == LayoutKind::kReport ? upper(layout) : layout, "", "", "", 64,
             t1250("systém ZARNUC: správa o chybe"));
    return false;
  }

  core::PrivateVariables flags(vars, {"pocitaj_dal", "err_opak"});
  vars.set("pocitaj_dal", Value::boolean(true));
  vars.set("err_opak", Value::numeric(0, 0));
  HomeAndEscOff keys;
  const std::string param = chosen_entry_param(kind);
  const std::string app = lower(trim(text(vars, "app_name").value_or("")));
  const bool has_proc_vytlac = !trim(text(vars, "proc_vytlac").value_or("")).empty();
  if (kind == LayoutKind::kLabel) vytlacene(app + "_label.vytlacene", false, kamtlac, param);
  else if (has_proc_vytlac) vytlacene("proc_vytlac.vytlacene", false, kamtlac, param);
  if (!logical(vars, "pocitaj_dal").value_or(false)) return false;

  std::string file;
  if (kamtlac == kTlacFile || kamtlac == kTlacAscii) {
    std::optional<std::string> chosen = output_file(text(vars, "print_subor1").value_or(""));
    if (!chosen) return false;
    file = *chosen;
  }

  bool done = false, refused = false;
  point_pdf_printer();
  dialogs::zadrz(0.1);
  core::guard([&] {
    Run run = prepare(s.disk().host_path(layout).string());
    set_handed_values(run.layout.name());
    if (names.pages) {
      int first = static_cast<int>(number(vars, "str_od").value_or(1));
      int last = static_cast<int>(number(vars, "str_do").value_or(0));
      run.options.first_page = std::max(first, 1);
      run.options.last_page = last >= run.options.first_page ? last : 0;
      if (logical(vars, "ci_pocet_stran").value_or(false)) {
        int pages = count_pages(run);
        vars.set("pocet_stran", Value::numeric(pages, 0));
        run.options.total_pages = pages;
      }
      // A range that starts after the last page: told, instead of an error that ends the module.
      if (run.options.first_page > 1 &&
          page_range_outside(run.options.first_page, rr::count_pages(run.plan, run.area, core::run_context()).pages)) {
        refused = true;
        return;
      }
    }
    dialogs::zadrz(0.2);
    done = output(kamtlac, kind, run, file, hooks);
  });
  if (!done && !refused && number(vars, "err_opak").value_or(0) > 0) report_silent_failure();

  if (done && has_proc_vytlac) vytlacene(kind == LayoutKind::kLabel ? app + "_label.vytlacene" : "proc_vytlac.vytlacene",
                                         true, kamtlac, param);
  return done;
}

}  // namespace zarn::print
