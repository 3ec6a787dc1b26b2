// SPDX-License-Identifier: GPL-3.0-or-later
// The diary's one top-level window: the two views on top of each other, the
// menu bar with the Tools menu and the show buttons, the login at start, the
// minute timer, and the session kept on disk.
//
// Unlike the handheld, where a battery change was the only way to lose a
// session, a desktop process can be killed or its terminal closed: the frame
// therefore saves the modified tables on every tick of its minute timer and
// whenever the session ends, by any route. Signals only set a flag
// (RequestSessionEnd); the frame acts on it from its own message loop.
#pragma once

#include <cstdint>
#include <memory>

#include "app/background_save.h"
#include "framework/login.h"
#include "framework/settings.h"
#include "framework/window.h"
#include "prediction/prediction_warning_sink.h"
#include "prediction/user_data.h"
#include "storage/user_lock.h"
#include "views/diary_view.h"
#include "views/graph_view.h"

// Posted to the frame with a status text of the prediction in lParam, which
// the frame then owns.
inline constexpr UINT WM_PREDICTION_WARNING = WM_USER + 2;  // 0x0402

inline constexpr UINT_PTR DATE_TIMER = 1;
inline constexpr UINT DATE_TIMER_MS = 60000;
// How often the frame looks whether a signal asked the session to end.
inline constexpr UINT_PTR SIGNAL_TIMER = 2;
inline constexpr UINT SIGNAL_TIMER_MS = 250;

// A prediction warning is shown at most once in this many milliseconds.
inline constexpr DWORD WARNING_INTERVAL_MS = 3600000;

// True when a warning may be shown now: the unsigned difference from the last
// one exceeds the interval, so a tick count that wrapped around in between
// still counts the time that passed.
constexpr bool WarningDue(DWORD lastTick, DWORD now) { return static_cast<DWORD>(now - lastTick) > WARNING_INTERVAL_MS; }

// Shows the text in a "Warning" box (flags plus the exclamation icon) when a
// warning is due, and then remembers the time the box was closed. The text is
// freed in every case.
void ShowPredictionWarning(UserData& store, std::unique_ptr<WCHAR[]> text, UINT flags);

// Safe to call from a signal handler: the frame ends the session (saving it)
// at its next look. Installed for SIGTERM, SIGHUP and SIGINT by
// CatchSessionSignals.
void RequestSessionEnd();
bool SessionEndRequested();
void CatchSessionSignals();

// The display went away under the program: the session is saved as for
// SIGTERM; the exit status (non-zero when the save failed). For
// platform::SetDisplayLostHandler, which ends the program with it.
int EndSessionWithoutDisplay();

// The shell's menu bar of the frame.
class MenuBar : public Window {
 public:
  // 1 when the shell made the bar (from the toolbar description, with the
  // images of the bitmap) and it is attached to this object.
  BOOL Create(UINT toolbarId, int bitmapId, int imageCount, HWND parent);
  HMENU GetMenu();
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class MainFrame : public Window, public DiaryViewSink, public GraphViewSink, public LoginHost,
                  public PredictionWarningSink {
 public:
  MainFrame();
  ~MainFrame() override;

  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void ShowDiary();
  void ShowGraph();
  void UpdateDiaryControls();
  void UpdateGraphControls();
  void ShowViewButtons(int show) override;
  void SetButtonChecked(UINT command, int checked);
  // Brings the prediction up to date once the local date differs from the
  // date the frame was made on.
  void CheckDate();
  void CheckDate(const SYSTEMTIME& now);
  void StartHelp();

  // Writes the modified tables under the session password, after waiting
  // for the minute timer's save if one is still running. True when
  // everything is on disk (also when nothing had changed); otherwise the
  // last-error code tells why and the tables keep their modified flags.
  bool SaveSession();
  // The display is gone: the session's last save; the exit status.
  int ExitStatusWithoutDisplay();
  // Ends the session without writing anything: for a caller that has just
  // replaced the user's files (a restore), which a save of the old data in
  // memory must never overwrite. The store is closed and the password wiped;
  // the window stays, and closing it then saves nothing.
  void DropSession();
  bool SessionOpen() const { return store_.IsOpen != 0; }

  // The main loop of the program: until the quit request, with the key table
  // (Ctrl+A, Ctrl+Q). Returns the exit code.
  int RunMessageLoop();
  // The window a key table's command goes to for a keystroke addressed to
  // `addressee`: the frame for itself and every window inside it, else the addressee.
  HWND KeyTarget(HWND addressee) const;
  // The keys the frame takes before the key table: Alt pressed and released
  // alone opens the Tools menu, Tab and Shift+Tab move the focus round the
  // Graph view. True when the message was used up.
  bool TranslateFrameKey(const MSG& msg);
  // The focus into the current view: where it was when the frame lost it
  // (a menu, a dialog), while that place is still there; else the view.
  // Nothing while another window is active.
  void FocusView();
  HWND CurrentViewWindow() const;

  // DiaryViewSink
  void OnShowNotesChanged(DiaryView* view, int shown) override;
  void OnShowBleedingChanged(DiaryView* view, int shown) override;
  void OnShowPeriodChanged(DiaryView* view, int shown) override;
  void OnShowOvulationChanged(DiaryView* view, int shown) override;
  void OnShowPregnancyChanged(DiaryView* view, int shown) override;
  // GraphViewSink
  void OnBleedingModeSet(GraphView* view, int value) override;
  void OnTemperatureModeSet(GraphView* view, int value) override;
  void OnTemperatureUnitChanged(GraphView* view, int value) override;
  // LoginHost
  Window* DialogOwner() override { return this; }
  LPWSTR LoginUserName() override { return settings_.UserName; }
  MaskedPassword& LoginPassword() override { return password_; }
  bool OpenUser(LPCWSTR user, LPCWSTR password) override;
  bool ChangeKey(LPCWSTR newPassword) override;
  // PredictionWarningSink: posted to the frame's window, shown from its loop.
  void PostPredictionWarning(std::unique_ptr<WCHAR[]> text) override;

  DWORD CurrentView() const { return settings_.CurrentView; }
  UserData& Store() { return store_; }
  DiaryView& Diary() { return diary_; }
  GraphView& Graph() { return graph_; }
  MenuBar& Bar() { return menuBar_; }
  BackgroundSave& Saver() { return saver_; }
  const SYSTEMTIME& ReferenceDate() const { return referenceDate_; }

 private:
  // The client area the views fill: above the menu bar.
  RECT ViewArea() const;
  int OnCreate();
  void OnDestroy();
  // Exit, Ctrl+Q and closing the host window come here: the session is saved
  // first, and when that fails the user chooses between trying again and
  // quitting with the files as they were. False keeps the window.
  bool OnClose();
  void OnTimer(UINT_PTR id);
  // The Restore command; afterwards the restored files are logged in anew.
  void Restore();
  bool restoring_ = false;  // from the Restore command to the new login: nothing is saved
  bool OnCommand(UINT id);
  // The minute timer's save, made in the background (background_save.h);
  // reported once when it starts failing, not every minute.
  void SaveOnTimer();
  void ComputeForDay(int notify, const SYSTEMTIME& now);
  // Ends the program from a signal: saved without asking anyone (there may be
  // nobody to ask), a failure told on the standard error.
  void EndFromSignal();
  // The session's last save, when nobody can be asked (a signal, the display
  // gone): true when it is on disk; a failure is told on standard error, in
  // the words of `failed` (an English format taking the reason), and makes the
  // exit status non-zero.
  bool FinalSave(const char* failed);
  // After a login: a session whose last save failed was kept (unsaved_session.h);
  // the user brings it back, throws it away, or is asked again next time.
  void OfferUnsavedSession();
  bool broughtBack_ = false;  // the kept session is in this one: a good save ends the copy
  // Tells which files another program had changed and a save kept aside
  // (files), or that the minute save's child kept some (byChild).
  void TellKeptAside(const std::vector<std::u16string>& files, bool byChild);
  HMENU ToolsMenu();
  void SetButton(UINT command, BYTE style, BYTE state);
  void CheckOption(UINT command, int checked);

  // The store first: the views hold on to it until they go.
  UserData store_;
  MenuBar menuBar_;
  GraphView graph_{store_};
  DiaryView diary_{store_};
  FrameSettings settings_;
  MaskedPassword password_;
  DiaryKey key_;  // what opens and seals the logged-in user's files
  SYSTEMTIME referenceDate_{};
  SYSTEMTIME predictionDay_{};  // the local date the prediction was last brought up to date on
  HACCEL accelerators_ = nullptr;
  BackgroundSave saver_;
  UserSession session_;
  bool timerSaveFailing_ = false;
  HWND keptFocus_ = nullptr;  // where the keyboard acted when the main loop last looked
  bool altAlone_ = false;     // Alt is down and no other key went since
  int exitCode_ = 0;  // what the program ends with: not 0 when its last save failed
};
