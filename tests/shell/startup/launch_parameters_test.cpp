// The launch parameters as fields and as the line, the file-name rule of the first three
// fields, and a call with a parameter that is no text.
#include <gtest/gtest.h>

#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/startup/sequence/launch_parameters.h"
#include "shell/startup/sequence/zarn_main.h"
#include "shell/util/text.h"

namespace {

using zarn::Value;
using namespace zarn::startup;

std::vector<Value> texts(std::initializer_list<const char*> list) {
  std::vector<Value> out;
  for (const char* t : list) out.push_back(Value::character(t));
  return out;
}

TEST(LaunchParameters, JoinedWithCommasAndSplitIntoSevenFields) {
  struct Case {
    std::vector<Value> params;
    const char* line;
  } cases[] = {
      {{}, "\t\t\t\t\t\t"},
      {texts({"ABC,UC"}), "ABC\tUC\t\t\t\t\t"},
      {texts({"ABC", "UC"}), "ABC\tUC\t\t\t\t\t"},
      {texts({" ABC ", "UC", "FIRMA", "free text", "five", "D"}), "ABC\tUC\tFIRMA\tfree text\tfive\tD\t"},
      {texts({"a,b,c,d,e,f,g, h"}), "a\tb\tc\td\te\tf\tg, h"},
      {texts({"a", "b", "c", "d", "e", "f", "g"}), "a\tb\tc\td\te\tf\tg"},
      {{Value::character("A"), Value::boolean(false), Value::character("F")}, "A\t\tF\t\t\t\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(launch_line(split_parameters(c.params)), c.line);
}

TEST(LaunchParameters, OnlyTextsOrLeftOutAndTheFirstAText) {
  EXPECT_TRUE(valid_parameters({}));
  EXPECT_TRUE(valid_parameters(texts({"A", "B"})));
  EXPECT_TRUE(valid_parameters(std::vector<Value>{Value::character("A"), Value::boolean(false)}));
  EXPECT_FALSE(valid_parameters(std::vector<Value>{Value::boolean(false), Value::character("B")}));
  EXPECT_FALSE(valid_parameters(std::vector<Value>{Value::numeric(5)}));
  EXPECT_FALSE(valid_parameters(std::vector<Value>{Value::character("A"), Value::boolean(true)}));
}

TEST(LaunchParameters, FieldsThatNameFilesHoldOnlySafeCharacters) {
  struct Case {
    const char* field;
    bool module;
    bool safe;
  } cases[] = {
      {"ZARNUC", false, true}, {"a_b-9", false, true}, {"", false, true},
      {"ZARNDM.APP", true, true}, {"ZARNDM.APP", false, false}, {"A.B.C", true, false},
      {".APP", true, false}, {"ZARN.", true, false}, {"..", true, false},
      {"A/B", false, false}, {"A\\B", false, false}, {"C:", false, false},
      {"A;B", false, false}, {"\xC8" "ERNY", false, false},  // a letter beyond ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(safe_name_field(c.field, c.module), c.safe) << c.field;
}

TEST(LaunchParameters, ANumberShowsTheParameterBoxAndEndsWithoutTheStart) {
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(true);
  zarn::MessBoxSeam::answer_next(1);
  const int status = zarn::startup::zarn(std::vector<Value>{Value::character("ABC"), Value::numeric(5)});
  zarn::MessBoxSeam::record(false);
  EXPECT_EQ(status, kStartEnded);
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  const zarn::MessBoxCall& box = zarn::MessBoxSeam::calls()[0];
  EXPECT_EQ(box.title, "CHYBA PARAMETROV");
  EXPECT_EQ(box.lines[0], zarn::t1250("Parametre môžu byť iba charakterové alebo neuvedené."));
  EXPECT_EQ(box.lines[2], zarn::t1250("Spustite program ešte raz so správnymi parametrami."));
  EXPECT_EQ(box.bold, "NNANNN");
  EXPECT_EQ(box.code, 16);
  EXPECT_FALSE(zarn::publics().has_disk() && zarn::publics().disk().drives().has_drive('C'));
}

}  // namespace
