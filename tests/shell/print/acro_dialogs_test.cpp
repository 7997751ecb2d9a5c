// The scope choice: four options whose number is the scope that the command file is stored in.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "shell/print/acro_dialogs.h"

namespace {

TEST(AcroDialogs, ScopeChoiceOffersTheFourScopesByTheirNumbers) {
  zarn::print::Ge_prid_t1 form;
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Uloženie cesty a programu"));
  QList<QRadioButton*> buttons = form.optionx->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 4);
  const char* captions[] = {"Pre všetkých", "Pre firmu", "Individuálne", "Indiv./hrom."};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(captions[i]));
    EXPECT_FALSE(buttons[i]->toolTip().isEmpty());
  }
  EXPECT_EQ(form.optionx->chosen(), 3) << "the user's workspace unless chosen otherwise";
  buttons[1]->click();
  EXPECT_EQ(form.optionx->chosen(), 2);
}

}  // namespace
