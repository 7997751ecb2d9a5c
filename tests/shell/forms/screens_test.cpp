// The screens as users see them: the demo module's edit form, typed into and confirmed, and a
// browse form with the tile classes on its pages. Pictures go to the test artifacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/control_base.h"
#include "shell/forms/f1_box.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/forms/text_entry.h"
#include "shell/forms/tile_classes.h"
#include "shell/mainwin/module_loader.h"
#include "tests/shell/errors/company.h"
#include "tests/shell/forms/fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

namespace {

std::string artifact(const char* name) { return std::string(ZARN_TEST_ARTIFACTS) + "/" + name; }

QWidget* child(QWidget* form, const char* type_name, int nth = 0) {
  int n = 0;
  for (QWidget* w : form->findChildren<QWidget*>())
    if (std::string(w->metaObject()->className()) == type_name && n++ == nth) return w;
  return nullptr;
}

}  // namespace

TEST(DemoModule, TheEditFormWritesTheEntryThroughItsControls) {
  errors::testing::Company company;
  write_file_bytes(company.dir.file("data/faktura.pdf"), "%PDF-1.4\n");
  const mainwin::ModuleLibrary& dm = mainwin::load_module(publics().disk(), "P:\\", "DM");
  core::ModuleProcedures scope("DM");
  dm.entry(scope);
  ASSERT_TRUE(core::procedures().call("zarndmot", {Value::character("DMKNIHA")}).logical);
  runtime::dbf::Table& book = core::work_areas().find("DMKNIHA")->table();
  book.append({runtime::dbf::Value::number(1), runtime::dbf::Value::text("stary"), runtime::dbf::Value::number(10),
               runtime::dbf::Value::text("x"), runtime::dbf::Value::date(runtime::dbf::julian_day(2026, 12, 1)),
               runtime::dbf::Value::text("10:00:00")});
  std::string host = publics().disk().host_path("C:\\DATA\\DMKNIHA.DBF").string();

  bool scripted = false;
  ui::ModalScript::push([&](QDialog& form) {
    scripted = true;
    EXPECT_EQ(form.objectName(), "fedit");
    form.grab().save(QString::fromStdString(artifact("demo_fedit.png")));
    auto* nazov = static_cast<Textearx*>(child(&form, "zarn::forms::Textearx"));
    ASSERT_NE(nazov, nullptr);
    nazov->setFocus();
    settle();
    QTest::keyClicks(nazov, "Novy zaznam");  // the first key replaces the old name
    QTest::keyClick(nazov, Qt::Key_Tab);
    // The attachment picked with F1 from the data directory.
    QWidget* priloha = find_named(&form, "tpriloha");
    ASSERT_NE(priloha, nullptr);
    priloha->setFocus();
    settle();
    QTest::keyClick(priloha, Qt::Key_F1);
    settle();
    auto* list = static_cast<F1Box*>(find_named(&form, "abcdpriloha"));
    ASSERT_TRUE(list->isVisible());
    form.grab().save(QString::fromStdString(artifact("demo_fedit_f1.png")));
    auto found = list->findItems("FAKTURA.PDF", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(priloha->hasFocus());
    QTest::keyClick(priloha, Qt::Key_Home);  // to "OK"
    settle();
    auto* ok = static_cast<Fedit&>(form).ok;
    EXPECT_TRUE(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Space);
  });
  EXPECT_TRUE(core::procedures().call("dm_fedit").logical);
  EXPECT_TRUE(scripted);
  EXPECT_EQ(ui::ModalScript::pending(), 0);
  EXPECT_EQ(forms_test::vars().find("dm_priloha")->value.text, "FAKTURA.PDF");
  const std::string script =
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "for r in t: print(r.nazov.strip(), '%.2f' % r.suma, r.kodik.strip())\n";
  core::work_areas().close_all();
  ChildResult r = run_child("/usr/bin/python3", {"-c", script, host});
  EXPECT_EQ(r.out, "Novy zaznam 10.00 tester\n") << r.err;
}

TEST(Zarnfitform, TilesOnPagesOfTheBrowseForm) {
  forms_test::vars().set("tl_ciara", Value::numeric(2));
  Zarnfitform form;
  form.resize(900, 560);
  ui::PageFrame* frame = form.page_frame();
  ui::Page* tiles = add_page(*frame, PageKind::kPagexx, "str1", ui::qs(sk("Moduly")));
  ui::Page* data = add_page(*frame, PageKind::kPageyy, "str2", ui::qs(sk("Údaje")));
  add_page(*frame, PageKind::kPagezz, "str3", ui::qs(sk("Nastavenie")));
  auto* caption = new Qlb(ui::qs(sk("Účtovníctvo")), tiles);
  caption->move(20, 15);
  const char* names[] = {"Hlavná kniha", "Faktúry", "Sklad", "Mzdy"};
  for (int i = 0; i < 4; ++i) {
    if (i == 1) {
      auto* marker = new ShpOrig(tiles);
      marker->move(11, 55 + i * 40);
    }
    auto* tile = new TlTrieda(tiles);
    tile->setObjectName(QString("tl%1").arg(i));
    tile->setText(ui::qs(sk(names[i])));
    tile->move(20, 55 + i * 40);
    tile->show();
    auto* line = new PopC(tiles);
    line->move(11, 88 + i * 40);
    line->show();
  }
  auto* menu = new Qcbm(tiles);
  menu->setText(ui::qs(sk("Koniec")));
  menu->move(20, 230);
  auto* grid = new QTableWidget(8, 4, data);
  grid->move(3, 30);
  form.register_grid(grid);
  auto* note = new Labzvl(ui::qs(sk("Ctrl+F1 - pomoc")), tiles);
  note->move(20, 290);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  settle();
  EXPECT_EQ(frame->size(), form.size());  // the page frame takes the form's size
  EXPECT_EQ(grid->width(), tiles->width() - 6);  // every page has the shown page's size
  EXPECT_EQ(grid->y() + grid->height(), tiles->height() - 6);
  QImage shot = form.grab().toImage();
  shot.save(QString::fromStdString(artifact("zarnfitform_tiles.png")));
  frame->setCurrentWidget(data);
  settle();
  form.grab().save(QString::fromStdString(artifact("zarnfitform_grid.png")));
  frame->setCurrentWidget(tiles);
  settle();
  // The marker tile is painted in its colour beside the second tile.
  QPoint marker = tiles->mapTo(&form, QPoint(14, 55 + 40 + 15));
  EXPECT_EQ(shot.pixelColor(marker), QColor(255, 255, 0));
  MessBoxSeam::reset();
  forms_test::vars().set("proc_koniec", Value::numeric(3));
  form.done(0);
  forms_test::vars().release("proc_koniec");
  forms_test::vars().release("tl_ciara");
}
