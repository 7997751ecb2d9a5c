// A module's print setup on a small installation: the module TT with its opener zarnttot, the
// type list TLACZOZ, the layout lists, layout pairs in the report directory and their markers,
// a browse over the items table POLOZKY, and a printer list of our own.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "runtime/dbf/value.h"
#include "tests/shell/tables/tables_fixture.h"

namespace print_test {

// One output type of the type list.
struct Type {
  Type(double t, std::string s, std::string def = {}, bool fixed = false)
      : tlac(t), subort(std::move(s)), subordef(std::move(def)), stala(fixed) {}
  double tlac;
  std::string subort, subordef;
  bool stala;
  int akotlac = 1;
};

// One entry of a layout list.
struct Entry {
  Entry(std::string name, std::string text, double konk = 0, bool special = false, double od = 0, double po = 0)
      : menoobrazu(std::move(name)), text_tlac(std::move(text)), c_konk(konk), specfrx(special), rok_od(od), rok_do(po) {}
  std::string menoobrazu, text_tlac;
  double c_konk;
  bool specfrx;
  double rok_od, rok_do;
};

class PrintDialogTest : public TablesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host path of a file in a directory given by its pathik slot.
  std::string file(int slot, const std::string& name);
  void types(const std::vector<Type>& list, const std::string& table = "TLACZOZ.DBF");
  void entries(const std::string& table, const std::vector<Entry>& list);
  // A layout pair (report or label by its extension) in pathik6, printing kod and nazov.
  void layout(const std::string& name);
  void marker(const std::string& name);  // an empty marker file in pathik6
  void print_code(double code);

  // Runs tlac (or tlac_lb) with one script for its form.
  void run(const std::function<void(QDialog&)>& script, bool labels = false);
  void run_pdf(const std::function<void(QDialog&)>& script, int cnet);

  // The fields of the type list's first record as python3-dbf reads them, "name=value" lines.
  std::string type_record(const std::string& table = "TLACZOZ.DBF");
};

// The widget of the form by its object name.
template <class W>
W* named(QWidget& form, const char* name) {
  return form.findChild<W*>(name);
}

}  // namespace print_test
