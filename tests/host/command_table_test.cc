/*
 * Pins down how a command table turns each call into a single answer, and the order in which
 * registrars run. A sample table holds commands that end in different ways (a result, a refusal by
 * the check, a throw, silence), and a recorder keeps each outcome its reply delivers, so a case
 * can assert the count as well as the content. One test sends ready-made arguments through
 * dispatch, another sends raw text through dispatchText. The remaining tests work on a bare reply,
 * on adding commands, and on the registrar list, which belongs to no table.
 */
#include "command_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "text/user_error.h"

namespace vellora::host {
namespace {

// The reply it hands out captures this, so the recorder must stay in place and outlive all copies
// of that reply. The vector has no lock: an answer from another thread may be read only after that
// thread is joined.
struct Recorder {
  std::vector<CommandOutcome> outcomes;
  CommandReply reply() {
    return CommandReply([this](CommandOutcome o) { outcomes.push_back(std::move(o)); });
  }
};

CommandTable sampleTable() {
  CommandTable table;
  table.add("echo", {{}, [](const Json& args, CommandReply reply) { reply.resolve(args); }});
  // The first member is the check that runs ahead of the handler. A returned sentence becomes the
  // error, and nullopt lets the handler run: {} ends in "n: thiếu", {"n": 1} in "ran".
  table.add("checked", {[](const Json& args) -> std::optional<std::string> {
                          if (!args.contains("n")) return "n: thiếu";
                          return std::nullopt;
                        },
                        [](const Json&, CommandReply reply) { reply.resolve("ran"); }});
  table.add("user_error", {{}, [](const Json&, CommandReply) { throw UserError("Câu cho người dùng."); }});
  table.add("crash", {{}, [](const Json&, CommandReply) { throw std::runtime_error("secret detail"); }});
  // Drops its reply unanswered, which must still reach the caller as an error.
  table.add("silent", {{}, [](const Json&, CommandReply) {}});
  return table;
}

struct DispatchCase {
  const char* name;
  Json args;
  bool pageAllowed;
  // A case expects either a value with an empty error, or nullopt with the error's text.
  std::optional<Json> value;
  std::string error;
};

TEST(CommandTable, AnswersEveryCallExactlyOnce) {
  const CommandTable table = sampleTable();
  const std::vector<DispatchCase> cases = {
      {"echo", {{"a", 1}}, true, Json{{"a", 1}}, ""},
      {"echo", {{"a", 1}}, false, std::nullopt, kPageRefusedMessage},
      {"missing", Json::object(), true, std::nullopt, kUnknownCommandMessage},
      // A page elsewhere learns neither which names exist nor what a decoder says.
      {"missing", Json::object(), false, std::nullopt, kPageRefusedMessage},
      {"checked", Json::object(), false, std::nullopt, kPageRefusedMessage},
      {"checked", Json::object(), true, std::nullopt, "n: thiếu"},
      {"checked", {{"n", 1}}, false, std::nullopt, kPageRefusedMessage},
      {"checked", {{"n", 1}}, true, Json("ran"), ""},
      {"user_error", Json::object(), true, std::nullopt, "Câu cho người dùng."},
      // Whatever else a handler throws stays out of the page.
      {"crash", Json::object(), true, std::nullopt, kUnexpectedFailureMessage},
      {"silent", Json::object(), true, std::nullopt, kNoReplyMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.pageAllowed ? " from our page" : " from elsewhere"));
    Recorder recorder;
    table.dispatch(c.name, c.args, c.pageAllowed, recorder.reply());
    // ASSERT rather than EXPECT, because the next lines index outcomes[0]. For "silent" the one
    // outcome has to be there as soon as dispatch has returned and the temporary reply is gone.
    ASSERT_EQ(recorder.outcomes.size(), 1u);
    EXPECT_EQ(recorder.outcomes[0].value, c.value);
    EXPECT_EQ(recorder.outcomes[0].error, c.error);
  }
}

TEST(CommandReply, ANullResultIsAResult) {
  Recorder recorder;
  recorder.reply().resolve(nullptr);
  ASSERT_EQ(recorder.outcomes.size(), 1u);
  // The optional has to be engaged and hold JSON null. If it came back empty, a command that
  // returns nothing would look like one that failed.
  ASSERT_TRUE(recorder.outcomes[0].value.has_value());
  EXPECT_TRUE(recorder.outcomes[0].value->is_null());
}

TEST(CommandTable, ChecksThePageBeforeReadingTheCallText) {
  const CommandTable table = sampleTable();
  // The brackets balance, so this is well-formed JSON and depth is the only ground for refusing
  // it. The same text from elsewhere must get the page refusal instead, which shows the page is
  // judged first.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepArgs = R"({"name":"echo","args":{"a":)" + deep + "}}";
  struct TextCase {
    const char* what;
    std::string text;
    bool pageAllowed;
    std::optional<Json> value;
    std::string error;
  };
  const std::vector<TextCase> cases = {
      {"a call", R"({"name":"echo","args":{"a":1}})", true, Json{{"a", 1}}, ""},
      {"no args", R"({"name":"echo"})", true, Json::object(), ""},
      {"elsewhere", R"({"name":"echo","args":{"a":1}})", false, std::nullopt, kPageRefusedMessage},
      {"not JSON, elsewhere", "{", false, std::nullopt, kPageRefusedMessage},
      {"deep, elsewhere", deepArgs, false, std::nullopt, kPageRefusedMessage},
      {"not JSON", "{", true, std::nullopt, kMalformedCallMessage},
      {"no name", R"({"args":{}})", true, std::nullopt, kMalformedCallMessage},
      {"args a list", R"({"name":"echo","args":[]})", true, std::nullopt, kMalformedCallMessage},
      {"deep", deepArgs, true, std::nullopt, kJsonTooDeepMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder recorder;
    table.dispatchText(c.text, c.pageAllowed, recorder.reply());
    ASSERT_EQ(recorder.outcomes.size(), 1u);
    EXPECT_EQ(recorder.outcomes[0].value, c.value);
    EXPECT_EQ(recorder.outcomes[0].error, c.error);
  }
}

TEST(CommandTable, RefusesADuplicateOrEmptyCommand) {
  CommandTable table = sampleTable();
  EXPECT_THROW(table.add("echo", {{}, [](const Json&, CommandReply) {}}), std::logic_error);
  // A command with no handler is refused when it is added, not when it is called, and the failed
  // add leaves no name behind.
  EXPECT_THROW(table.add("empty", {}), std::logic_error);
  EXPECT_TRUE(table.contains("echo"));
  EXPECT_FALSE(table.contains("empty"));
}

TEST(CommandReply, KeepsTheFirstAnswerOfAllCopies) {
  Recorder recorder;
  {
    CommandReply reply = recorder.reply();
    CommandReply copy = reply;
    // All copies share one answer: 1 is kept, while the rejection through the copy and the later 2
    // are dropped. The block ends both copies before the count is read, so an extra answer given
    // on destruction would be caught too.
    reply.resolve(1);
    copy.reject("late");
    reply.resolve(2);
  }
  ASSERT_EQ(recorder.outcomes.size(), 1u);
  EXPECT_EQ(recorder.outcomes[0].value, Json(1));
}

TEST(CommandReply, CanBeAnsweredFromAnotherThread) {
  Recorder recorder;
  {
    CommandReply reply = recorder.reply();
    // The thread holds its own copy of the reply. The join makes its write to the recorder visible
    // before the checks read it.
    std::thread([reply] { reply.reject("từ luồng khác"); }).join();
  }
  ASSERT_EQ(recorder.outcomes.size(), 1u);
  EXPECT_EQ(recorder.outcomes[0].error, "từ luồng khác");
}

// Empty bodies, since the test compares only the functions' addresses and these stay in the shared
// list after it ends.
void firstRegistrar(CommandTable&, HostServices&) {}
void secondRegistrar(CommandTable&, HostServices&) {}
void thirdRegistrar(CommandTable&, HostServices&) {}

TEST(CommandRegistrars, RunInAscendingOrderWhateverTheOrderTheyWereAdded) {
  addCommandRegistrar(1030, thirdRegistrar);
  addCommandRegistrar(1010, firstRegistrar);
  addCommandRegistrar(1020, secondRegistrar);
  std::vector<CommandRegistrar> ours;
  // Other registrars linked into the test program may be in the same list, so only the three from
  // this test are picked out. Added as 1030, 1010, 1020, they must come back as 1010, 1020, 1030.
  for (CommandRegistrar r : orderedCommandRegistrars()) {
    if (r == firstRegistrar || r == secondRegistrar || r == thirdRegistrar) ours.push_back(r);
  }
  EXPECT_EQ(ours, (std::vector<CommandRegistrar>{firstRegistrar, secondRegistrar, thirdRegistrar}));
}

}  // namespace
}  // namespace vellora::host
