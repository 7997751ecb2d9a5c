// The --order TAG option of dump: the records in the order of a tag of the structural index
// (or of an .idx file named instead).
#include <memory>

#include "runtime/tools/dbftool/index_args.h"
#include "runtime/tools/dbftool/scan.h"

namespace dbftool {
namespace {

const ScanOptionRegistrar kOrder{
    "order", [](const std::string& value, runtime::dbf::Table& table, Scan& scan) {
      std::shared_ptr<runtime::index::TableIndexes> indexes = indexes_in_order(table, value);
      scan.order = [indexes](runtime::dbf::Table&, const std::function<void()>& visit) {
        for (indexes->go_top(); !indexes->eof(); indexes->skip(1)) visit();
      };
    }};

}  // namespace
}  // namespace dbftool
