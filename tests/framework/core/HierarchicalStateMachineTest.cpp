// The hierarchical machine: deferred switches, the overwrite rule, and names it does not know.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/HierarchicalStateMachine.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

class Owner {};

// Writes each entry and exit into a shared list, so a test can check the order of the hooks and
// their absence, which the current state name alone would not show.
class Step : public CustomFSMState<Owner*> {
 public:
  Step(Owner* owner, HierarchicalStateMachine* hsm, std::string name, std::vector<std::string>& trace)
      : CustomFSMState(owner, hsm, std::move(name)), trace_(trace) {}
  void OnEnter() override { trace_.push_back("enter " + Name()); }
  void OnExit() override { trace_.push_back("exit " + Name()); }

 private:
  // Refers to the fixture's list. The fixture declares that list before the machine, so the
  // machine is destroyed first and the list outlives it.
  std::vector<std::string>& trace_;
};

class HierarchicalStateMachineTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    // The object's name is the prefix of the refusal line "ChestWindow Invalid state name: ..."
    // that a test looks for.
    hsm = std::make_unique<HierarchicalStateMachine>(true, engine::GameObject::Create("ChestWindow"));
    std::vector<std::shared_ptr<ICustomState>> states;
    for (const char* name : {"Init", "Idle", "Fly", "Open"})
      states.push_back(std::make_shared<Step>(&owner, hsm.get(), name, trace));
    // Entering the default state already records "enter Init", so the trace is not empty when a
    // test body starts.
    hsm->Init(states, "Init");
  }
  Owner owner;
  std::vector<std::string> trace;
  std::unique_ptr<HierarchicalStateMachine> hsm;
};

TEST_F(HierarchicalStateMachineTest, InitEntersTheDefaultStateAtOnce) {
  EXPECT_EQ(hsm->CurrentStateName(), "Init");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter Init"}));
  EXPECT_TRUE(LogContains("Owner:Init"));
}

TEST_F(HierarchicalStateMachineTest, AProtectedRequestHoldsUntilItRunsAndAnOpenOneIsReplaced) {
  struct Case {
    bool firstOverwrite;
    std::string expected;
  };
  // With false, the pending Idle is protected, Fly is rejected and Update switches to Idle. With
  // true, Fly takes Idle's place and Update switches to Fly.
  for (const Case& c : {Case{false, "Idle"}, Case{true, "Fly"}}) {
    SCOPED_TRACE(c.firstOverwrite);
    // The first round ends in Open, so the second needs this immediate switch back for its Init
    // checks to hold.
    hsm->ForceChangeState("Init");
    hsm->ChangeState("Idle", c.firstOverwrite);
    hsm->ChangeState("Fly", true);
    EXPECT_EQ(hsm->CurrentStateName(), "Init") << "nothing switches before Update";
    hsm->Update();
    EXPECT_EQ(hsm->CurrentStateName(), c.expected);
    EXPECT_EQ(hsm->PreviousStateName(), "Init");
    // After the switch the flag is open again: a later request replaces this one.
    hsm->ChangeState("Open", false);
    hsm->CleanPendingState();
    hsm->ChangeState("Init", true);
    hsm->ChangeState("Open", true);
    hsm->Update();
    EXPECT_EQ(hsm->CurrentStateName(), "Open");
  }
  // Each round leaves one of these lines: the protected request the rejection, the open one the
  // replacement.
  EXPECT_TRUE(LogContains("Reject state changing from Idle to Fly"));
  EXPECT_TRUE(LogContains("ChangeState will replace state Idle with Fly"));
}

TEST_F(HierarchicalStateMachineTest, AnUnknownNameIsRefusedBeforeTheCurrentStateExits) {
  std::vector<std::pair<std::string, std::string>> changes;
  hsm->StateChanged = [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); };
  // Drops the "enter Init" left by the set-up, so an empty trace later means that no hook ran.
  trace.clear();
  // Covers a plain name, a name with one "::" and a name with two.
  for (const char* bad : {"Missing", "Missing::Inner", "a::b::c"}) {
    SCOPED_TRACE(bad);
    hsm->ForceChangeState(bad);
    EXPECT_EQ(hsm->CurrentStateName(), "Init");
  }
  // The same refusal by the deferred route, judged only after Update has had its chance to switch.
  hsm->ChangeState("Nowhere", true);
  hsm->Update();
  EXPECT_EQ(hsm->CurrentStateName(), "Init");
  EXPECT_TRUE(trace.empty()) << "the running state neither exited nor re-entered";
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(LogContains("Invalid state name: Missing"));
  EXPECT_TRUE(LogContains("ChestWindow Invalid state name: a::b::c"));

  // A known name still switches after the refusals, with the exit before the entry and a single
  // change reported.
  hsm->ForceChangeState("Fly");
  EXPECT_EQ(trace, (std::vector<std::string>{"exit Init", "enter Fly"}));
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"Init", "Fly"}}));
}

}  // namespace
