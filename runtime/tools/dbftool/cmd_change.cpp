// The commands that change records or the whole table: delete, recall, pack, zap.
#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_mark(Args& args, bool deleted) {
  auto table = open_for_writing(args.need(0, "FILE"));
  long long recno = parse_integer(args.need(1, "RECNO"), "RECNO");
  if (recno < 1 || recno > 0xFFFFFFFFLL)
    throw runtime::RuntimeError(runtime::error::kRecordOutOfRange, "record " + std::to_string(recno));
  table->go_to(static_cast<uint32_t>(recno));
  if (deleted) table->mark_deleted();
  else table->recall();
  return 0;
}

const Registrar kDelete{"delete", "delete FILE RECNO", {}, [](Args& a) { return run_mark(a, true); }};
const Registrar kRecall{"recall", "recall FILE RECNO", {}, [](Args& a) { return run_mark(a, false); }};
const Registrar kPack{"pack", "pack FILE", {}, [](Args& a) {
                        open_for_writing(a.need(0, "FILE"))->pack();
                        return 0;
                      }};
const Registrar kZap{"zap", "zap FILE", {}, [](Args& a) {
                       open_for_writing(a.need(0, "FILE"))->zap();
                       return 0;
                     }};

}  // namespace
}  // namespace dbftool
