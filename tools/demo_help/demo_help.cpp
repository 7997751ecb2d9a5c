// demo_help DIRECTORY: the help files of the demo installation beside the handbook that the
// report writer prints (DM_PRIR.PDF, made by the build):
//   DM_PRIRP.DBO    the demo module's topics and their handbook pages
//   HELP_PRIRP.DBO  the list of handbooks of the main window's help, closed by "Koniec"
//   ZARNHELP.TXT    the first-aid text (row, style, size, text), code page 1250
//   NASTACRO.BAT    the viewer's command file, naming the suite's own viewer zarnpdf
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/cp1250.h"

namespace {

using runtime::dbf::FieldSpec;
using runtime::dbf::Table;
using runtime::dbf::Value;

std::string sk(const char* utf8) { return zarn::text::utf8_to_cp1250(utf8); }

struct Topic {
  int topic;
  int page;
};
// The demo screens' topics; 9844 is the viewer setup, shown in every handbook's last chapter.
constexpr Topic kTopics[] = {{100, 1}, {110, 2}, {120, 3}, {130, 4}, {9844, 4}};

const char* const kHandbooks[] = {"ZARNDM - demo modul: kniha zápisov", "Koniec zoznamu"};

const char* const kFirstAid[] = {
    " 1B 14 Prvá pomoc systému ZARNUC",
    " 3B 10 Ctrl+F1",
    " 3  10 otvorí príručku modulu na strane práve zobrazenej obrazovky.",
    " 4B 10 F1",
    " 4  10     ^",
    " 4  10 na vstupnom poli otvorí jeho výber, ",
    " 4B 10 F2",
    " 4  10 jeho ponuku.",
    " 6 U10 Príručky všetkých modulov nájdete v zozname pomoci hlavného okna.",
};

void write(const std::string& path, const std::string& bytes) {
  runtime::disk::replace_file(path, [&](runtime::disk::File& f) { f.write_at(bytes.data(), bytes.size(), 0); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_help DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    auto topics = Table::create(dir + "/DM_PRIRP.DBO", {FieldSpec{"prir_01", 'N', 5, 0}, FieldSpec{"prir_02", 'N', 5, 0}});
    for (const Topic& t : kTopics) topics->append({Value::number(t.topic), Value::number(t.page)});
    auto list = Table::create(dir + "/HELP_PRIRP.DBO", {FieldSpec{"prir_01", 'N', 3, 0}, FieldSpec{"prir_03", 'C', 80, 0}});
    int n = 0;
    for (const char* title : kHandbooks) list->append({Value::number(++n), Value::text(sk(title))});
    std::string text;
    for (const char* line : kFirstAid) text += sk(line) + "\r\n";
    write(dir + "/ZARNHELP.TXT", text);
    write(dir + "/NASTACRO.BAT", "\"zarnpdf\" %1\r\n");
  } catch (const runtime::RuntimeError& e) {
    std::fprintf(stderr, "demo_help: %s\n", e.what());
    return 1;
  }
  return 0;
}
