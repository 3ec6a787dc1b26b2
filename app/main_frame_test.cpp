/*
 * Drives MainFrame through a scripted host. Each test queues answers with host_.Then, and these
 * run in order as boxes and dialogs come up; Start then makes the frame, and Create shows the
 * login that the first answer fills in. SetUp resets the window test double and makes a new device
 * root at the fixture's clock. TearDown destroys any window left and then resets both. Results are
 * read back through the frame's accessors, the Tools menu and toolbar states, the settings, and a
 * separate UserStore opened with a key derived as the login derives it. Saves are made to fail by
 * putting a plain file where Ann's folder belongs.
 */
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/registry.h"
#include "core/test_device_root.h"
#include "foundation/date.h"
#include "framework/test_dialog_input.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"
#include "storage/test_kdf_limits.h"
#include "storage/unsaved_session.h"
#include "storage/user_store.h"

using namespace dialogtest;

namespace {

// Fields that are not given, such as seconds and the day of the week, stay zero; the store calls
// use the date and the default noon.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour = 12, WORD minute = 0) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  return t;
}

// Writes CurrentView straight into the settings key before the frame reads it; nullopt deletes the
// value so the frame's default is tested. The size 4 is that of the DWORD, and an ASSERT here
// returns from this helper only, not from the calling test.
void StoreCurrentView(std::optional<DWORD> view) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
  if (view) {
    RegSetValueExW(key, u"CurrentView", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*view), 4);
  } else {
    RegDeleteValueW(key, u"CurrentView");
  }
  RegCloseKey(key);
}

// Reads the value through ReadSettings rather than the raw key, so the test sees what the frame
// wrote back when its window went.
DWORD StoredCurrentView() {
  FrameSettings settings;
  ReadSettings(settings);
  return settings.CurrentView;
}

// Tests write a plain file at this path to make every save of Ann's diary fail, and remove it to
// let saves through again.
std::filesystem::path UserFolder() {
  return std::filesystem::path(std::getenv("LUNETTA_ROOT")) / "Program Files" / "Lunetta" / "Ann";
}

class MainFrameTest : public ::testing::Test {
 protected:
  // The clock text goes to the device root in SetUp; MidnightTest passes a time one minute before
  // midnight.
  explicit MainFrameTest(const char* clock = "2024-03-11T10:00") : clock_(clock) {}

  void SetUp() override {
    wmtest::Reset();
    root_.emplace(clock_);  // after the reset, which sets the process's own root
    // Static, so the resources are registered once per process; later tests only assert the first
    // result.
    static const bool registered = RegisterProgramResources(DefaultBitmapFolder(), nullptr);
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    // The window goes while the frame object still exists, so its destroy handling runs against
    // live members; reset then deletes the object.
    if (frame_ && frame_->Handle() != nullptr) DestroyWindow(frame_->Handle());
    frame_.reset();
    wmtest::Reset();
    root_.reset();
  }

  // The frame made as the program makes it, Ann logging in with `password`.
  // afterLogin answers what comes up next.
  MainFrame& Start(const std::u16string& password = u"rose", std::function<void()> afterLogin = nullptr) {
    // emplace destroys a frame left by an earlier Start in the same test before making the new
    // one.
    frame_.emplace();
    // The first answer is the login dialog, which Create shows before it returns; Retype replaces
    // any text already in the fields.
    host_.Then([password] {
      Retype(GetActiveWindow(), IDC_USER_NAME, u"Ann");
      Retype(GetActiveWindow(), IDC_PASSWORD, password);
      Key(VK_RETURN);
    });
    if (afterLogin) host_.Then(afterLogin);
    // Create returns only after the login and whatever afterLogin answered; a false result marks
    // the test failed but the frame is still returned.
    EXPECT_TRUE(frame_->Create(0, nullptr, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr));
    return *frame_;
  }

  // Sent, not posted, so the command has been handled when the call returns.
  void Command(UINT id) { SendMessageW(frame_->Handle(), WM_COMMAND, id, 0); }

  // Ann's diary read as the login reads it, with the key of password.
  static bool OpenAnn(UserStore& store, LPCWSTR password) {
    // The modern format with NewDiaryKdfLimits, which cheapKeys_ keeps cheap in tests; with the
    // wrong password Open fails and sets the last error.
    DiaryKey key;
    return MakeDiaryKey(u"Ann", password, DataFormat::MODERN, NewDiaryKdfLimits(), &key) && store.Open(u"Ann", key);
  }

  // The Tools menu is the bar's first submenu; Checked and Grayed ask it by command id.
  HMENU Tools() { return GetSubMenu(frame_->Bar().GetMenu(), 0); }
  bool Checked(UINT id) { return (GetMenuState(Tools(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  bool Grayed(UINT id) { return (GetMenuState(Tools(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  // The bar's window is the toolbar, so TB_GETBUTTONINFOW with TBIF_STATE returns the button's
  // checked and hidden flags.
  BYTE ButtonState(UINT id) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STATE;
    SendMessageW(frame_->Bar().Handle(), TB_GETBUTTONINFOW, id, reinterpret_cast<LPARAM>(&info));
    return info.fsState;
  }

  // Points at a string literal, which lives for the whole test run.
  const char* clock_;
  // Logins that make a diary derive cheaply; one test keeps the real limits.
  TestKdfLimits cheapKeys_;
  // Optional so that SetUp, TearDown and tests that start over can drop and make the root in order
  // around wmtest::Reset.
  std::optional<platform::TestDeviceRoot> root_;
  platform::ScriptedHost host_;
  // Declared last, so the fixture destroys the frame before the host and the root it uses.
  std::optional<MainFrame> frame_;
};

// 0xFFC91180 is 2^32 minus WARNING_INTERVAL_MS, so at now 1 the unsigned difference is 3600001,
// just over the interval. From 0xFFFFF000 to 0x1000 the difference is 0x2000, 8192 ms; to 0x370000
// it is 3608576 ms, over the hour.
TEST(PredictionWarningTest, DueOnlyAfterAnHourByTheUnsignedDifference) {
  struct Case {
    DWORD last, now;
    bool due;
  } cases[] = {
      {0xFFC91180, 1, true},                  // the first of a run, a millisecond after the host started
      {1000, 1000 + WARNING_INTERVAL_MS, false},
      {1000, 1000 + WARNING_INTERVAL_MS + 1, true},
      {0xFFFFF000, 0x00001000, false},        // the tick count wrapped 8 s after the last box
      {0xFFFFF000, 0x00370000, true},         // ... and more than an hour after it
  };
  for (const Case& c : cases) EXPECT_EQ(WarningDue(c.last, c.now), c.due) << c.last << " " << c.now;
}

// The first call shows the box, which the queued AnswerBox closes. The second falls inside the
// hour, so nothing is answered and DryWaits stays 0.
TEST_F(MainFrameTest, APredictionWarningIsShownOnceAnHour) {
  UserData store;
  ShownBox shown;
  host_.Then([&] { shown = AnswerBox(); });
  auto text = [] {
    // A new array on each call, since every call takes ownership of its text; 15 copies the 14
    // letters and the terminating zero.
    std::unique_ptr<WCHAR[]> t(new WCHAR[16]);
    std::copy_n(u"Too few cycles", 15, t.get());
    return t;
  };
  ShowPredictionWarning(store, text(), 0);
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_EQ(shown.text, u"Too few cycles");
  EXPECT_FALSE(WarningDue(store.LastWarningTick, GetTickCount()));
  ShowPredictionWarning(store, text(), 0);  // no box: nothing waits, and the text is still freed
  EXPECT_EQ(host_.DryWaits(), 0);
}

// 7 is neither view: the frame opens the Graph view and stores the Graph back.
TEST_F(MainFrameTest, TheStoredViewOpensAndAnyOtherThanTheDiaryIsWrittenBackAsTheGraph) {
  struct Case {
    std::optional<DWORD> stored;
    DWORD opened;
  } cases[] = {{std::nullopt, VIEW_GRAPH}, {VIEW_DIARY, VIEW_DIARY}, {VIEW_GRAPH, VIEW_GRAPH}, {7, VIEW_GRAPH}};
  for (const Case& c : cases) {
    StoreCurrentView(c.stored);
    MainFrame& frame = Start();
    ASSERT_TRUE(frame.SessionOpen());
    EXPECT_EQ(frame.CurrentView(), c.opened);
    EXPECT_EQ(Checked(ID_VIEW_DIARY), c.opened == VIEW_DIARY);
    EXPECT_EQ(Checked(ID_VIEW_GRAPH), c.opened == VIEW_GRAPH);
    // Only the Diary view asks for the prediction.
    EXPECT_EQ(frame.Store().PredictionValid != 0, c.opened == VIEW_DIARY);
    // Destroying the window writes the current view back to the settings that StoredCurrentView
    // reads.
    DestroyWindow(frame.Handle());
    EXPECT_EQ(StoredCurrentView(), c.opened);
    // Each case needs new window state and a new root, so the loop repeats TearDown's steps by
    // hand and makes the root again.
    frame_.reset();
    wmtest::Reset();
    root_.reset();
    root_.emplace(clock_);
  }
}

// A damaged settings file is told in a box before the login, not only on a
// terminal nobody reads.
TEST_F(MainFrameTest, ADamagedSettingsFileIsToldInABox) {
  // Bytes that are not a settings file; the box is answered and the login still opens the session.
  platform::TestDeviceRoot::WriteBytes(platform::RegistryPath(), {'x', 'y', 'z', '\n'});
  ShownBox shown;
  host_.Then([&] { shown = AnswerBox(); });
  MainFrame& frame = Start();
  EXPECT_TRUE(frame.SessionOpen());
  EXPECT_EQ(shown.caption, u"Warning");
  EXPECT_NE(shown.text.find(u"is damaged"), std::u16string::npos);
}

TEST_F(MainFrameTest, ViewDiaryTwiceDoesItAgainWithNothingElseChanged) {
  StoreCurrentView(VIEW_DIARY);
  MainFrame& frame = Start();
  const BYTE notes = ButtonState(ID_SHOW_NOTES);
  // Cleared so that the second View Diary command can be seen asking for the prediction again,
  // while the first day, the mark and the Notes button stay as they were.
  frame.Store().PredictionValid = 0;
  Command(ID_VIEW_DIARY);
  EXPECT_NE(frame.Store().PredictionValid, 0) << "the prediction is asked for again";
  EXPECT_EQ(frame.CurrentView(), VIEW_DIARY);
  EXPECT_EQ(DayDiff(frame.Diary().FirstDay(), frame.Graph().FirstDay()), 0);
  EXPECT_TRUE(Checked(ID_VIEW_DIARY));
  EXPECT_EQ(ButtonState(ID_SHOW_NOTES), notes);
  EXPECT_EQ(ButtonState(ID_SHOW_TEMPERATURE) & TBSTATE_HIDDEN, TBSTATE_HIDDEN);
  EXPECT_TRUE(Grayed(ID_SHOW_TEMPERATURE));

  // Switching to the Graph view hides and grays Notes and shows Temperature, the Graph's own item.
  Command(ID_VIEW_GRAPH);
  EXPECT_EQ(frame.CurrentView(), VIEW_GRAPH);
  EXPECT_TRUE(Grayed(ID_SHOW_NOTES));
  EXPECT_EQ(ButtonState(ID_SHOW_NOTES) & TBSTATE_HIDDEN, TBSTATE_HIDDEN);
  EXPECT_EQ(ButtonState(ID_SHOW_TEMPERATURE) & TBSTATE_HIDDEN, 0);
}

// The Graph view starts with show flags 1; choosing Bleeding, the mode already shown, leaves the
// flags, the marks and both button states as they were.
TEST_F(MainFrameTest, ShowBleedingInTheGraphsBleedingModeChangesNothing) {
  StoreCurrentView(VIEW_GRAPH);
  MainFrame& frame = Start();
  ASSERT_EQ(frame.Graph().GetShowFlags(), 1);
  const BYTE bleeding = ButtonState(ID_SHOW_BLEEDING);
  const BYTE temperature = ButtonState(ID_SHOW_TEMPERATURE);
  Command(ID_SHOW_BLEEDING);
  EXPECT_EQ(frame.Graph().GetShowFlags(), 1);
  EXPECT_TRUE(Checked(ID_SHOW_BLEEDING));
  EXPECT_FALSE(Checked(ID_SHOW_TEMPERATURE));
  EXPECT_EQ(ButtonState(ID_SHOW_BLEEDING), bleeding);
  EXPECT_EQ(ButtonState(ID_SHOW_TEMPERATURE), temperature);

  Command(ID_SHOW_TEMPERATURE);  // the other mode: marks and buttons follow the view
  EXPECT_EQ(frame.Graph().GetShowFlags(), 2);
  EXPECT_TRUE(Checked(ID_SHOW_TEMPERATURE));
  EXPECT_FALSE(Checked(ID_SHOW_BLEEDING));
  EXPECT_EQ(ButtonState(ID_SHOW_TEMPERATURE) & TBSTATE_CHECKED, TBSTATE_CHECKED);
  EXPECT_EQ(ButtonState(ID_SHOW_BLEEDING) & TBSTATE_CHECKED, 0);
}

TEST_F(MainFrameTest, HidingTheLastShownItemIsRefusedAndItsCheckMarkStays) {
  StoreCurrentView(VIEW_DIARY);
  MainFrame& frame = Start();
  // The other four items are turned off one by one, so that notes are the only thing shown.
  for (UINT id : {ID_SHOW_BLEEDING, ID_SHOW_PERIOD, ID_SHOW_OVULATION, ID_SHOW_PREGNANCY}) {
    Command(id);
    EXPECT_FALSE(Checked(id));
    EXPECT_EQ(ButtonState(id) & TBSTATE_CHECKED, 0);
  }
  ASSERT_EQ(frame.Diary().GetShowFlags(), DIARY_SHOW_NOTES);
  // Turning off the last shown item is refused: the flags stay, and both the menu mark and the
  // button stay checked.
  Command(ID_SHOW_NOTES);
  EXPECT_EQ(frame.Diary().GetShowFlags(), DIARY_SHOW_NOTES);
  EXPECT_TRUE(Checked(ID_SHOW_NOTES));
  EXPECT_EQ(ButtonState(ID_SHOW_NOTES) & TBSTATE_CHECKED, TBSTATE_CHECKED);
}

TEST_F(MainFrameTest, KeysInsideTheFrameAreTheFramesAndADialogKeepsItsOwn) {
  MainFrame& frame = Start();
  HWND other = CreateWindowExW(0, u"STATIC", u"elsewhere", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  // The frame and a control inside the Graph view send their keys to the frame; a window outside
  // it keeps its own.
  EXPECT_EQ(frame.KeyTarget(frame.Handle()), frame.Handle());
  EXPECT_EQ(frame.KeyTarget(frame.Graph().Graph().Handle()), frame.Handle());
  EXPECT_EQ(frame.KeyTarget(other), other);

  // Ctrl+Q typed into a control of the view ends the session through the frame.
  SetFocus(frame.Graph().Graph().Handle());
  host_.Then([] {
    platform::input::KeyDown(VK_CONTROL);
    Key('Q');
    platform::input::KeyUp(VK_CONTROL);
  });
  // The loop returns 0 once Ctrl+Q closed the frame, and the window is gone.
  EXPECT_EQ(frame.RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(frame.Handle()));
  DestroyWindow(other);
}

// No pointer: the Tools menu from F10 and from Alt alone, a letter in it,
// and the keyboard back where it acted each time a menu or a dialog closed.
TEST_F(MainFrameTest, TheKeysOpenTheToolsMenuAndTheFocusComesBackWhereItWas) {
  MainFrame& frame = Start();  // no view stored: the Graph view
  HWND graph = frame.Graph().Handle();
  HWND date = GetDlgItem(graph, IDC_GRAPH_DATE);
  HWND atStart = nullptr, afterMenu = nullptr, afterDialog = nullptr;
  bool aboutShown = false;
  // Runs once the loop waits. F10 opens the Tools menu, Down moves in it and Escape closes it; the
  // focus must stay on the date field.
  host_.Then([&] {
    atStart = GetFocus();
    Key(VK_TAB);  // from the view to the date field
    for (UINT key : {VK_F10, VK_DOWN, VK_ESCAPE}) Key(key);
  });
  host_.Then([&] {
    afterMenu = GetFocus();
    Key(VK_MENU);  // alone: the menu again, where "A" is About
    Key('A');
  });
  host_.Then([&] {
    // The About dialog is the active window; Return closes it.
    aboutShown = GetActiveWindow() != frame.Handle();
    Key(VK_RETURN);
  });
  host_.Then([&] {
    afterDialog = GetFocus();
    platform::input::KeyDown(VK_CONTROL);
    Key('Q');
    platform::input::KeyUp(VK_CONTROL);
  });
  EXPECT_EQ(frame.RunMessageLoop(), 0);
  EXPECT_EQ(atStart, graph) << "the keys act in the view from the start";
  EXPECT_EQ(afterMenu, date) << "not moved by the menu";
  EXPECT_TRUE(aboutShown);
  EXPECT_EQ(afterDialog, date) << "given back when the About box closed";
}

TEST_F(MainFrameTest, TheMinuteTimerSavesWhatChangedUnderThePassword) {
  MainFrame& frame = Start();
  frame.Store().SetCurrentDay(At(2024, 3, 11));
  ASSERT_TRUE(frame.Store().SetBleeding(3));
  // The tick starts the background save, and the table counts as saved at once.
  SendMessageW(frame.Handle(), WM_TIMER, DATE_TIMER, 0);
  EXPECT_EQ(frame.Store().BleedingTable.modified, 0) << "counted as saved while it is written";
  // Collect gathers the child's result into the store; true means the tables were written.
  ASSERT_TRUE(frame.Saver().Collect(frame.Store(), true));
  // Written by the forked child with the key the login derived.
  UserStore reader;
  // The file opens with the login's password but not with another, so it was sealed with the
  // derived key; the wrong one leaves IDS_USER_PASSWORD_INVALID as the last error.
  ASSERT_TRUE(OpenAnn(reader, u"rose"));
  EXPECT_EQ(reader.GetBleeding(At(2024, 3, 11)), 3);
  UserStore wrong;
  EXPECT_FALSE(OpenAnn(wrong, u"tulip"));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
}

TEST_F(MainFrameTest, ABackgroundSaveThatFailsLeavesItsTablesToBeWrittenAgain) {
  UserData store;
  ASSERT_TRUE(store.Open(u"Ann", DiaryKey()));
  store.SetCurrentDay(At(2024, 3, 11));
  ASSERT_TRUE(store.SetBleeding(2));
  std::filesystem::create_directories(UserFolder().parent_path());
  // A file named like Ann's folder makes the first background save fail.
  std::ofstream(UserFolder()) << "in the way";
  const DiaryKey key;
  BackgroundSave saver;
  ASSERT_EQ(saver.Start(store, u"Ann", key), BackgroundSave::Started::STARTED);
  EXPECT_FALSE(saver.Collect(store, true));
  // The failure marks the bleeding table modified again, while the untouched temperature table
  // stays clean.
  EXPECT_EQ(store.BleedingTable.modified, 1);
  EXPECT_EQ(store.TemperatureTable.modified, 0);

  // With the file gone the second start writes, and a third finds nothing modified.
  std::filesystem::remove(UserFolder());
  ASSERT_EQ(saver.Start(store, u"Ann", key), BackgroundSave::Started::STARTED);
  EXPECT_TRUE(saver.Collect(store, true));
  EXPECT_EQ(saver.Start(store, u"Ann", key), BackgroundSave::Started::NOTHING_TO_SAVE);
  UserStore reader;
  ASSERT_TRUE(reader.Open(u"Ann", DiaryKey()));
  EXPECT_EQ(reader.GetBleeding(At(2024, 3, 11)), 2);
}

TEST_F(MainFrameTest, ASignalEndsTheSessionSaved) {
  // An empty password still derives a key; the reader below opens the diary with it.
  MainFrame& frame = Start(u"");
  frame.Store().SetCurrentDay(At(2024, 3, 10));
  ASSERT_TRUE(frame.Store().SetTemperature(9810));
  // Only a flag is set here; the frame acts on it at the SIGNAL_TIMER tick sent from the loop,
  // saves, closes, and clears the flag.
  RequestSessionEnd();
  host_.Then([&] { SendMessageW(frame.Handle(), WM_TIMER, SIGNAL_TIMER, 0); });
  EXPECT_EQ(frame.RunMessageLoop(), 0);
  EXPECT_FALSE(SessionEndRequested());
  EXPECT_FALSE(IsWindow(frame.Handle()));
  UserStore reader;
  ASSERT_TRUE(OpenAnn(reader, u""));
  EXPECT_EQ(reader.GetTemperature(At(2024, 3, 10)), 9810);
}

// A signal or a lost display whose save fails is never silent: the words on
// standard error, a non-zero exit status, and no box for nobody to answer.
TEST_F(MainFrameTest, AFailedFinalSaveEndsWithAStatusAndItsWords) {
  // Both routes, the signal through the loop and the lost display through
  // EndSessionWithoutDisplay, must give status 1 and the words on standard error.
  for (const bool display : {false, true}) {
    SCOPED_TRACE(display ? "display lost" : "signal");
    MainFrame& frame = Start(u"");
    frame.Store().SetCurrentDay(At(2024, 3, 10));
    ASSERT_TRUE(frame.Store().SetTemperature(9810));
    std::filesystem::create_directories(UserFolder().parent_path());
    std::ofstream(UserFolder()) << "in the way";
    ::testing::internal::CaptureStderr();
    int status = 0;
    if (display) {
      status = EndSessionWithoutDisplay();
    } else {
      RequestSessionEnd();
      host_.Then([&] { SendMessageW(frame.Handle(), WM_TIMER, SIGNAL_TIMER, 0); });
      status = frame.RunMessageLoop();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // The English format's words followed by the failure's own reason.
    EXPECT_NE(said.find("could not be saved: The diary could not be saved: "), std::string::npos) << said;
    EXPECT_EQ(host_.DryWaits(), 0) << "no box waited";
    // TearDown and SetUp give the second case a new root; gtest's own TearDown at the end finds no
    // window left.
    TearDown();
    SetUp();
  }
}

// What a failed final save could not write is kept; the next login offers it:
// Cancel asks again next time, No throws it away, Yes brings it back saved.
TEST_F(MainFrameTest, ASessionWhoseLastSaveFailedIsOfferedAtTheNextLogin) {
  // The window goes as at Exit, and its quit request with it.
  const auto end = [&] {
    DestroyWindow(frame_->Handle());
    frame_.reset();
    MSG msg;
    // Drains the queue up to the quit request the destroyed window posted, so that request does
    // not end the next Start's loop.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
    }
  };
  const auto failToSave = [&](std::int32_t temperature) {
    MainFrame& frame = Start(u"");
    frame.Store().SetCurrentDay(At(2024, 3, 10));
    ASSERT_TRUE(frame.Store().SetTemperature(temperature));
    // The real folder is moved aside and a file takes its place, so the final save fails;
    // afterwards the folder comes back with the earlier data.
    std::filesystem::rename(UserFolder(), UserFolder().string() + "-away");
    std::ofstream(UserFolder()) << "in the way";
    ::testing::internal::CaptureStderr();
    RequestSessionEnd();
    host_.Then([&] { SendMessageW(frame.Handle(), WM_TIMER, SIGNAL_TIMER, 0); });
    EXPECT_EQ(frame.RunMessageLoop(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the next login offers to bring it back"), std::string::npos) << said;
    EXPECT_TRUE(HasUnsavedSession(u"ann"));
    std::filesystem::remove(UserFolder());
    std::filesystem::rename(UserFolder().string() + "-away", UserFolder());
    end();
  };
  const auto onDisk = [] {
    UserStore reader;
    EXPECT_TRUE(OpenAnn(reader, u""));
    return reader.GetTemperature(At(2024, 3, 10));
  };
  // A first save makes the diary, so that the key's salt is on disk.
  Start(u"").Store().SetCurrentDay(At(2024, 3, 9));
  ASSERT_TRUE(frame_->Store().SetTemperature(9700));
  end();

  failToSave(9810);
  std::u16string asked;
  // Escape cancels the offer: the kept value is not brought into the store, and the kept copy
  // stays.
  Start(u"", [&] {
    asked = ItemText(GetActiveWindow(), MESSAGE_TEXT_ID);
    Key(VK_ESCAPE);
  });
  EXPECT_NE(asked.find(u"could not be saved"), std::u16string::npos);
  EXPECT_EQ(frame_->Store().GetTemperature(At(2024, 3, 10)), NO_TEMPERATURE);
  end();
  EXPECT_TRUE(HasUnsavedSession(u"Ann")) << "Cancel: asked again";

  // No throws the copy away, and the disk keeps nothing on the 10th.
  Start(u"", [] { Type(u"n"); });
  end();
  EXPECT_FALSE(HasUnsavedSession(u"Ann")) << "No: thrown away";
  EXPECT_EQ(onDisk(), NO_TEMPERATURE);

  failToSave(9830);
  // Yes brings 9830 into the store and saves it at once, so it is on disk and the kept copy is
  // gone.
  Start(u"", [] { Type(u"y"); });
  EXPECT_EQ(frame_->Store().GetTemperature(At(2024, 3, 10)), 9830);
  EXPECT_FALSE(HasUnsavedSession(u"Ann")) << "Yes: saved at once, the copy gone";
  EXPECT_EQ(onDisk(), 9830);
  EXPECT_EQ(host_.DryWaits(), 0);
}

TEST_F(MainFrameTest, ASignalDuringTheLoginEndsItAsACancel) {
  frame_.emplace();
  // The signal comes while the login dialog waits; Create then fails with no session open and the
  // request cleared.
  host_.Then([this] {
    RequestSessionEnd();
    SendMessageW(frame_->Handle(), WM_TIMER, SIGNAL_TIMER, 0);
  });
  EXPECT_FALSE(frame_->Create(0, nullptr, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr));
  EXPECT_FALSE(frame_->SessionOpen());
  EXPECT_FALSE(SessionEndRequested());
  EXPECT_EQ(host_.DryWaits(), 0);
}

TEST_F(MainFrameTest, AFailedSaveAtExitIsToldAndTheUserMayTryAgainOrQuit) {
  MainFrame& frame = Start();
  frame.Store().SetCurrentDay(At(2024, 3, 11));
  ASSERT_TRUE(frame.Store().SetBleeding(1));
  // A file where the user's folder should be: every save fails.
  std::filesystem::create_directories(UserFolder().parent_path());
  std::ofstream(UserFolder()) << "in the way";
  std::u16string first;
  int boxes = 0;
  // The first box is answered Yes, so the save is tried again and fails again; the second is
  // answered No and the frame quits.
  host_.Then([&] {
    ++boxes;
    first = ItemText(GetActiveWindow(), MESSAGE_TEXT_ID);
    Type(u"y");  // try again
  });
  host_.Then([&] {
    ++boxes;
    Type(u"n");  // quit
  });
  Command(ID_EXIT);
  EXPECT_FALSE(IsWindow(frame.Handle()));
  // rfind at position 0 checks that the text starts with these words.
  EXPECT_EQ(first.rfind(u"The diary could not be saved: ", 0), 0u);
  EXPECT_GT(first.size(), 40u) << "the words of the failure follow";
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(host_.DryWaits(), 0);
  // The file in the way is left as it was.
  std::ifstream kept(UserFolder());
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "in the way");
}

TEST_F(MainFrameTest, ADroppedSessionIsNeverSaved) {
  MainFrame& frame = Start();
  frame.Store().SetCurrentDay(At(2024, 3, 11));
  ASSERT_TRUE(frame.Store().SetBleeding(2));
  // After DropSession neither the minute tick nor Exit writes, so no bleeding file appears.
  frame.DropSession();
  EXPECT_FALSE(frame.SessionOpen());
  SendMessageW(frame.Handle(), WM_TIMER, DATE_TIMER, 0);
  Command(ID_EXIT);
  EXPECT_FALSE(IsWindow(frame.Handle()));
  EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Bleeding.dat"));
}

class MidnightTest : public MainFrameTest {
 protected:
  MidnightTest() : MainFrameTest("2024-03-11T23:59") {}
};

TEST_F(MidnightTest, AfterMidnightThePredictionIsMadeForTheNewDay) {
  {
    // Written beforehand in the handheld format, so today's bleeding is known at login.
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", DiaryKey::Handheld(u"rose")));
    store.SetCurrentDay(At(2024, 3, 11));
    ASSERT_TRUE(store.SetBleeding(2));
    ASSERT_TRUE(store.Save(u"Ann", DiaryKey::Handheld(u"rose")));
  }
  StoreCurrentView(VIEW_DIARY);
  MainFrame& frame = Start();
  ASSERT_EQ(frame.Store().TodayHasBleeding, 1);
  // Only the local date counts: 23:59 on the 11th is the frame's own day; midnight on the 12th
  // brings the prediction up to a day with no bleeding.
  frame.CheckDate(At(2024, 3, 11, 23, 59));  // the same day: nothing
  EXPECT_EQ(frame.Store().TodayHasBleeding, 1);
  frame.CheckDate(At(2024, 3, 12, 0, 0));
  EXPECT_EQ(frame.Store().TodayHasBleeding, 0) << "today is the 12th, which has no bleeding";
  EXPECT_NE(frame.Store().PredictionValid, 0);
}

}  // namespace

namespace {

// Backup and Restore from the Tools menu: the backup holds the saved day, a
// change made afterwards is dropped by the restore, no tick saves it in
// between, and the login after the restore opens the restored files.
TEST_F(MainFrameTest, BackupThenRestoreFromTheToolsMenuBringsBackTheOldDiary) {
  MainFrame& frame = Start();
  frame.Store().SetCurrentDay(At(2024, 3, 11));
  ASSERT_TRUE(frame.Store().SetBleeding(2));
  ShownBox done;
  // Backup saves first, so the backup holds bleeding 2.
  host_.Then([] { Key(VK_RETURN); });  // "Backup now", saving first
  host_.Then([&] { done = AnswerBox(); });
  Command(ID_BACKUP);
  EXPECT_EQ(done.text, u"Backup is done!");

  // 3 is set after the backup; the ticks during the Restore questions and before the new login
  // must not save it, so the login reads the restored 2.
  ASSERT_TRUE(frame.Store().SetBleeding(3));
  host_.Then([] { Key(VK_RETURN); });  // "Restore"
  host_.Then([&] {
    SendMessageW(frame.Handle(), WM_TIMER, DATE_TIMER, 0);  // a tick while asked
    Key(VK_RETURN);                                          // Yes
  });
  host_.Then([&] {
    SendMessageW(frame.Handle(), WM_TIMER, DATE_TIMER, 0);  // a tick between the copy and the login
    Retype(GetActiveWindow(), IDC_USER_NAME, u"Ann");
    Retype(GetActiveWindow(), IDC_PASSWORD, u"rose");
    Key(VK_RETURN);
  });
  Command(ID_RESTORE);
  ASSERT_TRUE(frame.SessionOpen());
  EXPECT_EQ(frame.Store().GetBleeding(At(2024, 3, 11)), 2);
}

}  // namespace

namespace {

// A diary from the handheld stays in its format at login, and moves to the
// modern one, all four files, when the password changes.
TEST_F(MainFrameTest, APasswordChangeMovesAHandheldDiaryToTheModernFormat) {
  // Overrides cheapKeys_ for this test, so the password change derives with DEFAULT_KDF_LIMITS.
  const TestKdfLimits real(DEFAULT_KDF_LIMITS);  // as a user's password change derives
  {
    UserStore old;
    ASSERT_TRUE(old.Open(u"Ann", DiaryKey::Handheld(u"rose")));
    old.SetCurrentDay(At(2024, 3, 1));
    ASSERT_TRUE(old.SetBleeding(2));
    ASSERT_TRUE(old.SetNoteMarks(NOTE_PMS));
    ASSERT_TRUE(old.Save(u"Ann", DiaryKey::Handheld(u"rose")));
  }
  const std::filesystem::path bleeding = UserFolder() / "Bleeding.dat";
  MainFrame& frame = Start(u"rose");
  // This save keeps the files in the handheld format that the login found.
  ASSERT_TRUE(frame.SaveSession());
  EXPECT_EQ(platform::TestDeviceRoot::ReadBytes(bleeding.string()).at(0), 'L') << "kept in its format";

  host_.Then([] {
    Retype(GetActiveWindow(), IDC_OLD_PASSWORD, u"rose");
    Retype(GetActiveWindow(), IDC_PASSWORD, u"пароль");
    Retype(GetActiveWindow(), IDC_CONFIRM_PASSWORD, u"пароль");
    Key(VK_RETURN);
  });
  // The change rewrites all four files under the new key.
  Command(ID_CHANGE_PASSWORD);
  for (const char* file : {"Temperature.dat", "Bleeding.dat", "Notes.dat", "NotePages.dat"}) {
    const auto bytes = platform::TestDeviceRoot::ReadBytes((UserFolder() / file).string());
    ModernHeader header;
    // Each file must have a modern header carrying the default limits.
    ASSERT_EQ(DecodeModernHeader(bytes.data(), bytes.size(), &header), HeaderResult::OK) << file;
    EXPECT_EQ(header.limits, DEFAULT_KDF_LIMITS) << file;
  }
  UserStore reader;
  ASSERT_TRUE(OpenAnn(reader, u"пароль"));
  EXPECT_EQ(reader.GetBleeding(At(2024, 3, 1)), 2);
  EXPECT_EQ(reader.GetNoteMarks(At(2024, 3, 1)), NOTE_PMS);
  // Six question marks, one for each letter of the new password, do not open the diary, so the key
  // depends on the letters themselves.
  UserStore questionMarks;
  EXPECT_FALSE(OpenAnn(questionMarks, u"??????"));
}

}  // namespace
