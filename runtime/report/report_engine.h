// Runs a layout over the records of a work area: bands, groups, totals and variables, page
// breaks and page numbers, handing each finished page to a sink (an output, or the dry run
// that only counts). Expressions read the work areas and the variables of the caller's
// context; the run sets _PAGENO (the page shown) and _PAGETOTAL (the count the caller gives,
// from a dry run) and the layout's own variables there.
#pragma once

#include <string>

#include "runtime/expr/context.h"
#include "runtime/report/pages.h"
#include "runtime/report/report_model.h"
#include "runtime/workarea/work_area.h"

namespace runtime::report {

struct RunOptions {
  int first_page = 1;  // pages outside the range are laid out (for numbers and totals) but
  int last_page = 0;   // not handed to the sink; 0: to the end
  int total_pages = 0; // _PAGETOTAL
  PageGeometry paper;
};

struct RunResult {
  int pages = 0;             // pages laid out
  int last_page_number = 0;  // the number the last page showed
  int pages_output = 0;      // pages handed to the sink
};

class ReportEngine {
 public:
  // area: the records, read in its order past its filter; ctx: where expressions evaluate
  // (its variables must be set).
  ReportEngine(const ReportSpec& plan, workarea::WorkArea& area, zarn::expr::Context& ctx);
  // Only records for which `condition` holds; "" for all. Error 10 when it does not compile.
  void set_for(const std::string& condition);
  RunResult run(PageSink& sink, const RunOptions& options = {});

 private:
  const ReportSpec& spec_;
  workarea::WorkArea& area_;
  zarn::expr::Context& ctx_;
  zarn::expr::Expression for_;
};

// Runs without output: the number of pages and the last page number (the dry run that gives
// pocet_stran before the real output).
RunResult count_pages(const ReportSpec& plan, workarea::WorkArea& area, zarn::expr::Context& ctx,
                      const std::string& for_condition = {}, const PageGeometry& paper = {});

}  // namespace runtime::report
