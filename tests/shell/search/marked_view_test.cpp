// F5 in the demo module's browse while the marking menu shows only the marked records: the
// browse takes the column's own order and still shows only the marked records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/search/search_commands.h"
#include "tests/shell/filters/demo_browse.h"

namespace filters_test {
namespace {

TEST(SearchInTheMarkedView, TheColumnsOrderStillShowsOnlyTheMarkedRecords) {
  zarn::search::register_search_procedures();
  DemoBrowse demo;
  std::vector<uint32_t> before, after;
  uint32_t found = 0;
  std::string order_before, order_after;
  demo.run([&](QDialog&) {
    for (uint32_t r : {30u, 20u, 10u, 25u}) {
      demo.area().go_to(r);
      demo.area().table().mark_deleted();
    }
    demo.menu(1, 'I');
    order_before = demo.area().order();
    before = shown(demo.area());
    demo.area().go_to(10);
    zarn::browse::Mojgrid* grid = zarn::browse::grid_of(zarn::browse::robflt_por());
    ASSERT_NE(grid, nullptr);
    grid->grid_model()->follow();
    grid->set_active_column(1);
    QApplication::setActiveWindow(grid->window());
    grid->view()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->view()->hasFocus());
    zarn::ui::ModalScript::push([](QDialog& form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      DemoBrowse::type("P00021");
      DemoBrowse::key("Home");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    DemoBrowse::key("F5");
    found = demo.area().eof() ? 0 : demo.area().recno();
    order_after = demo.area().order();
    after = shown(demo.area());
  });
  EXPECT_EQ(before, (std::vector<uint32_t>{10, 20, 25, 30}));
  EXPECT_NE(order_before, "KOD") << "the view is the temporary index";
  EXPECT_EQ(order_after, "KOD");
  EXPECT_EQ(found, 25u) << "the nearest marked key after P00021";
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace filters_test
