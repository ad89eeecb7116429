// The policies on their own: the doors each one chooses, its written name,
// and what the factory says about a bad one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/language/catalog_table.h"
#include "host/language/text.h"
#include "host/policies/door_policy.h"
#include "tests/host/demon_process.h"

namespace {

using demon::DoorPolicy;
using demon::MakePolicy;

// The doors of calls 1..count, from a block that policies without sight of
// the chamber ignore.
std::vector<int> Doors(DoorPolicy& policy, int count) {
  static const TStatusBlock block{};
  std::vector<int> doors;
  for (int call = 1; call <= count; ++call) doors.push_back(policy.Decide(block, call));
  return doors;
}

struct Sequence {
  std::string policyText;
  std::string name;        // what Name() gives back
  std::vector<int> doors;  // calls 1, 2, ...
};

TEST(BlindPolicies, ChooseTheirDoorsCallByCall) {
  const std::vector<Sequence> sequences = {
      {"closed", "closed", {0, 0, 0, 0, 0}},
      {"open", "open", {25, 25, 25, 25, 25}},
      {"fixed:0", "fixed:0", {0, 0, 0, 0}},
      {"fixed:12", "fixed:12", {12, 12, 12, 12}},
      {"fixed:255", "fixed:255", {255, 255, 255}},
      {"fixed:007", "fixed:7", {7, 7, 7}},
      {"alternate:0,10", "alternate:0,10", {0, 10, 0, 10, 0, 10}},
      {"alternate:200,3", "alternate:200,3", {200, 3, 200, 3}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.policyText);
    demon::PolicyResult made = MakePolicy(sequence.policyText);
    ASSERT_TRUE(made.policy) << made.error;
    made.policy->Reset();
    EXPECT_EQ(made.policy->Name(), sequence.name);
    EXPECT_EQ(Doors(*made.policy, static_cast<int>(sequence.doors.size())), sequence.doors);
  }
}

TEST(ScriptPolicy, PlaysItsLinesByCallAndClosesAfterTheEnd) {
  demon_test::ScratchFolder folder;
  const std::string file = folder.File("doors.txt");
  // Comments, blank lines, blanks around a door and CR LF line ends are all
  // what a hand-written or Windows-made script may hold.
  demon_test::WriteFile(file, "# recorded\n3\n\n  17 \r\n255\r\n# end\n0\n9");
  demon::PolicyResult made = MakePolicy("script:" + file);
  ASSERT_TRUE(made.policy) << made.error;
  EXPECT_EQ(made.policy->Name(), "script:" + file);
  made.policy->Reset();
  EXPECT_EQ(Doors(*made.policy, 7), (std::vector<int>{3, 17, 255, 0, 9, 0, 0}));
  // A restarted run plays the script from its first line again.
  made.policy->Reset();
  EXPECT_EQ(Doors(*made.policy, 2), (std::vector<int>{3, 17}));
}

TEST(ScriptPolicy, SkipsAByteOrderMarkAndCommentsAfterADoor) {
  demon_test::ScratchFolder folder;
  const std::string file = folder.File("doors.txt");
  demon_test::WriteFile(file,
                        "\xEF\xBB\xBF"
                        "12 # first\r\n\t3\t#second\n#25\n4#\n");
  demon::PolicyResult made = MakePolicy("script:" + file);
  ASSERT_TRUE(made.policy) << made.error;
  EXPECT_EQ(made.warning, "");
  EXPECT_EQ(Doors(*made.policy, 4), (std::vector<int>{12, 3, 4, 0}));
  // A mark anywhere but the start is no blank.
  demon_test::WriteFile(file,
                        "1\n\xEF\xBB\xBF"
                        "2\n");
  made = MakePolicy("script:" + file);
  EXPECT_FALSE(made.policy);
  EXPECT_NE(made.error.find("line 2"), std::string::npos) << made.error;
}

TEST(ScriptPolicy, WarnsOfNoDoorsOrMoreDoorsThanCalls) {
  demon_test::ScratchFolder folder;
  const std::string file = folder.File("doors.txt");
  const auto doors = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "5\n";
    return text;
  };
  const struct {
    std::string content;
    std::string warning;
  } cases[] = {
      {"", "holds no door: every call keeps the door closed"},
      {"# only a comment\n\n", "holds no door"},
      {doors(1), ""},
      {doors(1000), ""},
      {doors(1001), "holds 1001 doors, but a run makes 1000 calls: the last one is not played"},
      {doors(1003), "holds 1003 doors, but a run makes 1000 calls: the last 3 are not played"},
  };
  for (const auto& c : cases) {
    demon_test::WriteFile(file, c.content);
    const demon::PolicyResult made = MakePolicy("script:" + file);
    ASSERT_TRUE(made.policy) << made.error;
    if (c.warning.empty())
      EXPECT_EQ(made.warning, "");
    else
      EXPECT_NE(made.warning.find(c.warning), std::string::npos) << made.warning;
  }
}

TEST(RandomPolicy, IsFixedBySeedRestartsOnResetAndStaysWithinTheOpening) {
  demon::PolicyResult first = MakePolicy("random:42");
  demon::PolicyResult again = MakePolicy("random:42");
  demon::PolicyResult other = MakePolicy("random:43");
  ASSERT_TRUE(first.policy && again.policy && other.policy);
  EXPECT_EQ(first.policy->Name(), "random:42");
  first.policy->Reset();
  again.policy->Reset();
  other.policy->Reset();
  const std::vector<int> doors = Doors(*first.policy, 1000);
  EXPECT_EQ(Doors(*again.policy, 1000), doors);
  EXPECT_NE(Doors(*other.policy, 1000), doors);
  first.policy->Reset();
  EXPECT_EQ(Doors(*first.policy, 1000), doors);
  // Every opening 0..25 turns up, nothing wider: 26..255 would only repeat 25.
  EXPECT_EQ(std::set<int>(doors.begin(), doors.end()).size(), 26u);
  EXPECT_EQ(*std::max_element(doors.begin(), doors.end()), 25);
}

TEST(PolicyKinds, EveryExampleBuildsAndNamesItself) {
  std::set<std::string> syntaxes;
  for (const demon::PolicyKind& kind : demon::PolicyKinds()) {
    syntaxes.insert(std::string(kind.syntax));
    if (kind.example.empty()) continue;  // a script needs a file
    demon::PolicyResult made = MakePolicy(kind.example);
    ASSERT_TRUE(made.policy) << kind.example << ": " << made.error;
    EXPECT_EQ(made.policy->Name(), kind.example);
  }
  EXPECT_EQ(syntaxes,
            (std::set<std::string>{"closed", "open", "fixed:N", "alternate:A,B", "script:FILE",
                                   "random:SEED", "temperature", "pressure", "planner:GOAL"}));
}

// Every kind is named for people, its argument's parts in the fields the
// syntax names; a written form that is no kind's stays as written.
TEST(PolicyKinds, NamesEachPolicyForPeopleInEveryLanguage) {
  const struct {
    const char* written;
    const char* english;
    const char* russian;
  } cases[] = {
      {"temperature", "temperature demon", "демон температуры"},
      {"closed", "closed door", "закрытая дверца"},
      {"fixed:7", "door always open 7 wide", nullptr},
      {"alternate:0,10", "door 0 and 10 wide in turn", nullptr},
      {"random:42", "door at random (series 42)", "дверца наугад (серия 42)"},
      {"script:a,b.doors", "doors from the file a,b.doors", "дверцы из файла a,b.doors"},
      {"planner:report", "planning demon aiming at report", nullptr},
      {"alternate:1", "alternate:1", "alternate:1"},
      {"alternate:1,", "alternate:1,", "alternate:1,"},
      {"fixed", "fixed", "fixed"},
      {"closed:1", "closed:1", "closed:1"},
      {"sideways", "sideways", "sideways"},
  };
  for (const auto& c : cases) EXPECT_EQ(demon::PersonName(c.written), c.english) << c.written;
  ASSERT_TRUE(demon::UseLanguage("ru"));
  for (const auto& c : cases) {
    if (c.russian != nullptr) {
      EXPECT_EQ(demon::PersonName(c.written), c.russian) << c.written;
    }
  }
  // Each kind's name translated in every language, none left English.
  for (const demon::catalog::Language& language : demon::catalog::Languages()) {
    ASSERT_TRUE(demon::UseLanguage(language.code));
    for (const demon::PolicyKind& kind : demon::PolicyKinds()) {
      EXPECT_STRNE(demon::Tr(kind.person), kind.person) << language.code;
    }
  }
  demon::UseLanguage("en");
}

TEST(PolicyFactory, RefusesBadSpecsWithAMessageNamingTheProblem) {
  const struct {
    const char* policyText;
    const char* message;
  } cases[] = {
      {"", "unknown policy ''"},
      {"Closed", "unknown policy 'Closed'"},
      {"fixed:", "a door is missing"},
      {"fixed:-1", "'-1' is not a door"},
      {"fixed:+5", "'+5' is not a door"},
      {"fixed: 5", "' 5' is not a door"},
      {"fixed:256", "'256' is out of range"},
      {"fixed:99999999999999999999", "out of range"},
      {"alternate:1;2", "A,B"},
      {"alternate:1,", "a door is missing"},
      {"alternate:,1", "a door is missing"},
      {"alternate:1,2,3", "'2,3' is not a door"},
      {"random:", "seed"},
      {"random:4294967296", "seed"},
      {"random:1.5", "seed"},
      {"script:", "needs a file name"},
      {"open:25", "takes no argument"},
      {"temperature:1", "takes no argument"},
      {"pressure", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policyText);
    const demon::PolicyResult made = MakePolicy(c.policyText);
    if (c.message == nullptr) {
      EXPECT_TRUE(made.policy) << made.error;
      continue;
    }
    EXPECT_FALSE(made.policy);
    EXPECT_NE(made.error.find(c.message), std::string::npos) << made.error;
  }
}

}  // namespace
