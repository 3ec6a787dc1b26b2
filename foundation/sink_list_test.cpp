/*
 * Tests SinkList, a list of at most ten sink pointers, through its adding, removing, indexing and
 * AskAll, and above all through what ForEach does when a sink changes the list while it is being
 * told. The fixture lists four sinks a to d in that order. Its Notify runs ForEach, records each
 * name and then runs that sink's optional hook, and the cases change the list mid-notification
 * through that hook. Listed reads the list through Count and At, which run no hook, so it shows
 * the order a change left behind.
 */
#include "foundation/sink_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Sink {
  char name;
  std::function<void()> whenTold;
};

class SinkListNotifyTest : public ::testing::Test {
 public:  // for the cases' changes
  SinkListNotifyTest() {
    for (Sink& s : sinks_) list_.Add(&s);
  }
  // Maps 'a' to 'd' onto indexes 0 to 3, so the name must be one of those four.
  Sink& S(char name) { return sinks_[name - 'a']; }

  // Tells every sink; the names of those told, in order.
  std::string Notify() {
    std::string told;
    list_.ForEach([&](Sink* s) {
      told += s->name;
      if (s->whenTold) s->whenTold();
    });
    return told;
  }
  std::string Listed() const {
    std::string names;
    for (std::uint32_t i = 0; i < list_.Count(); ++i) names += list_.At(i)->name;
    return names;
  }

  // Declared in the same order the constructor adds them, so the list starts as "abcd".
  Sink sinks_[4] = {{'a', {}}, {'b', {}}, {'c', {}}, {'d', {}}};
  SinkList<Sink> list_;
};

TEST(SinkListTest, AddsOnceRemovesInOrderAndStopsAtTen) {
  // Shadows the fixture's Sink; only the pointers matter here.
  struct Sink {};
  Sink s[11];
  SinkList<Sink> list;
  EXPECT_TRUE(list.Add(&s[0]));
  // A duplicate add reports success but lists nothing new.
  EXPECT_TRUE(list.Add(&s[0]));
  EXPECT_EQ(list.Count(), 1u);
  for (int i = 1; i < 10; ++i) EXPECT_TRUE(list.Add(&s[i]));
  // The eleventh distinct sink is refused once ten are listed.
  EXPECT_FALSE(list.Add(&s[10]));
  EXPECT_TRUE(list.Remove(&s[3]));
  EXPECT_FALSE(list.Remove(&s[3]));
  EXPECT_EQ(list.Count(), 9u);
  // Removing s[3] moves the later sinks down one place, so index 3 now holds s[4].
  EXPECT_EQ(list.At(3), &s[4]);
  // Index 9 is past the nine left, which gives null rather than failing.
  EXPECT_EQ(list.At(9), nullptr);
  int asked = 0;
  EXPECT_FALSE(list.AskAll([&](Sink* sink) {
    ++asked;
    // Only s[0], the first one asked, refuses, yet all nine are still asked.
    return sink != &s[0];
  }));
  EXPECT_EQ(asked, 9);  // a refusal does not stop the question
}

// A sink that changes the list while it is told: those still listed when
// their turn comes are told once each, in order; nobody removed meanwhile
// is called, nobody added meanwhile hears this notification.
TEST_F(SinkListNotifyTest, ChangesDuringANotification) {
  struct Case {
    const char* what;
    char changer;
    std::function<void(SinkListNotifyTest&)> change;
    const char* told;
    const char* listedAfter;
  } cases[] = {
      {"the first removes itself", 'a', [](SinkListNotifyTest& t) { t.list_.Remove(&t.S('a')); }, "abcd", "bcd"},
      {"a middle one removes itself", 'b', [](SinkListNotifyTest& t) { t.list_.Remove(&t.S('b')); }, "abcd", "acd"},
      {"the last removes itself", 'd', [](SinkListNotifyTest& t) { t.list_.Remove(&t.S('d')); }, "abcd", "abc"},
      {"one removes an earlier one", 'c', [](SinkListNotifyTest& t) { t.list_.Remove(&t.S('a')); }, "abcd", "bcd"},
      {"one removes a later one", 'a', [](SinkListNotifyTest& t) { t.list_.Remove(&t.S('c')); }, "abd", "abd"},
      {"one removes everyone", 'b',
       [](SinkListNotifyTest& t) {
         for (Sink& s : t.sinks_) t.list_.Remove(&s);
       },
       "ab", ""},
      {"one adds a sink", 'a',
       [](SinkListNotifyTest& t) {
         // Sink d was listed when the notification began, so removing and re-adding it before its
         // turn still gets it told; in the test below, d is absent at the start and is not told.
         t.list_.Remove(&t.S('d'));
         t.list_.Add(&t.S('d'));
       },
       "abcd", "abcd"},
      {"one removes and adds itself again", 'b',
       [](SinkListNotifyTest& t) {
         // Re-adding moves b to the end of the list, and it is still told only once.
         t.list_.Remove(&t.S('b'));
         t.list_.Add(&t.S('b'));
       },
       "abcd", "acdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying and refilling the list restores the order "abcd" for every case, and the next line
    // clears hooks left by the previous case.
    for (Sink& s : sinks_) list_.Remove(&s);
    for (Sink& s : sinks_) list_.Add(&s), s.whenTold = nullptr;
    // The case is captured by reference, which is sound because the hook runs and clears itself
    // inside this iteration.
    S(c.changer).whenTold = [this, &c] {
      S(c.changer).whenTold = nullptr;  // once
      c.change(*this);
    };
    EXPECT_EQ(Notify(), c.told);
    EXPECT_EQ(Listed(), c.listedAfter);
    // The hook has cleared itself, so this plain notification must tell exactly the sinks that are
    // left.
    EXPECT_EQ(Notify(), c.listedAfter) << "the next notification";
  }
}

TEST_F(SinkListNotifyTest, SinksAddedMeanwhileWaitForTheNextNotification) {
  list_.Remove(&S('d'));
  S('a').whenTold = [this] {
    S('a').whenTold = nullptr;
    list_.Add(&S('d'));
  };
  EXPECT_EQ(Notify(), "abc");
  EXPECT_EQ(Notify(), "abcd");
}

TEST_F(SinkListNotifyTest, AskAllAsksEveryoneStillListedAndSaysNoOnce) {
  std::string asked;
  const bool allowed = list_.AskAll([&](Sink* s) {
    asked += s->name;
    // Sinks b, c and d are still asked after a has gone.
    if (s->name == 'a') list_.Remove(&S('a'));  // a view that goes away while asked
    return s->name != 'c';
  });
  EXPECT_FALSE(allowed);
  EXPECT_EQ(asked, "abcd");
  // Once every sink agrees, the answer is true.
  EXPECT_TRUE(list_.AskAll([](Sink*) { return true; }));
}

// Nested notifications from inside a sink see the list as it is then.
TEST_F(SinkListNotifyTest, ANotificationInsideANotification) {
  std::string inner;
  S('b').whenTold = [&] {
    // The hook is cleared first, so the inner Notify does not run it again and recurse.
    S('b').whenTold = nullptr;
    // Because c is removed before the inner notification, both the inner one and the outer one,
    // when it resumes, skip c.
    list_.Remove(&S('c'));
    inner = Notify();
  };
  EXPECT_EQ(Notify(), "abd");
  EXPECT_EQ(inner, "abd");
}

}  // namespace
