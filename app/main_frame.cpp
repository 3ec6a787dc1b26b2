#include "app/main_frame.h"

#include <csignal>
#include <iterator>
#include <cstdio>
#include <string>

#include "app/about_dialog.h"
#include "app/period_history.h"
#include "app/report_dialog.h"
#include "backup/backup_dialogs.h"
#include "core/device_root.h"
#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "foundation/date.h"
#include "framework/dialog.h"
#include "framework/error_message.h"
#include "framework/messages.h"
#include "platform/common_controls.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"
#include "storage/unsaved_session.h"

namespace {

volatile std::sig_atomic_t g_sessionEndRequested = 0;

void OnSessionSignal(int) { g_sessionEndRequested = 1; }

// The five show buttons of the Diary view, in the order of its show flags.
constexpr UINT DIARY_BUTTONS[] = {ID_SHOW_NOTES, ID_SHOW_BLEEDING, ID_SHOW_PERIOD, ID_SHOW_OVULATION,
                                  ID_SHOW_PREGNANCY};
constexpr UINT GRAPH_BUTTONS[] = {ID_SHOW_BLEEDING, ID_SHOW_TEMPERATURE};

constexpr WCHAR CAPTION_WARNING[] = u"Warning";  // translated where the box is made, as every caption

// What the user reads when a save failed: the code's words, never nothing.
std::u16string SaveFailureText(DWORD code) {
  std::u16string text = platform::Tr(u"The diary could not be saved: ") + FailureMessage(code);
  platform::ClearFailureDetail();
  return text;
}

// A pending quit request comes out of every look into the queue, whatever
// the filter: only the warnings themselves are taken.
void FreeQueuedWarnings(HWND window) {
  MSG msg;
  while (PeekMessageW(&msg, window, WM_PREDICTION_WARNING, WM_PREDICTION_WARNING, PM_NOREMOVE) &&
         msg.message == WM_PREDICTION_WARNING) {
    PeekMessageW(&msg, window, WM_PREDICTION_WARNING, WM_PREDICTION_WARNING, PM_REMOVE);
    delete[] reinterpret_cast<WCHAR*>(msg.lParam);
  }
}

}  // namespace

void ShowPredictionWarning(UserData& store, std::unique_ptr<WCHAR[]> text, UINT flags) {
  if (!text || !WarningDue(store.LastWarningTick, GetTickCount())) return;
  MessageBoxW(nullptr, text.get(), CAPTION_WARNING, flags | MB_ICONEXCLAMATION);
  store.LastWarningTick = GetTickCount();
}

void RequestSessionEnd() { g_sessionEndRequested = 1; }
bool SessionEndRequested() { return g_sessionEndRequested != 0; }

void CatchSessionSignals() {
  struct sigaction action {};
  action.sa_handler = OnSessionSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

// --- MenuBar -------------------------------------------------------------

BOOL MenuBar::Create(UINT toolbarId, int bitmapId, int imageCount, HWND parent) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = parent;
  info.nToolBarId = toolbarId;
  info.hInstRes = ModuleInstance();
  info.nBmpId = bitmapId;
  info.cBmpImages = imageCount;
  if (!SHCreateMenuBar(&info)) return FALSE;
  return Subclass(info.hwndMB);
}

HMENU MenuBar::GetMenu() { return reinterpret_cast<HMENU>(SendMessageW(Handle(), SHCMBM_GETMENU, 0, 0)); }

int MenuBar::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != WM_DESTROY) return 0;
  if (result != nullptr) *result = 0;
  return 1;
}

// --- MainFrame -----------------------------------------------------------

namespace {
MainFrame* g_frame = nullptr;  // the one frame, for the display-lost handler
}  // namespace

int EndSessionWithoutDisplay() { return g_frame ? g_frame->ExitStatusWithoutDisplay() : 1; }

MainFrame::MainFrame() {
  g_frame = this;
  diary_.AddSink(this);
  graph_.AddSink(this);
  GetLocalTime(&referenceDate_);
  predictionDay_ = referenceDate_;
}

MainFrame::~MainFrame() {
  if (g_frame == this) g_frame = nullptr;
  diary_.RemoveSink(this);
  graph_.RemoveSink(this);
  store_.SetPredictionWarningSink(nullptr);
  if (MainWindowObject() == this) SetMainWindowObject(nullptr);
}

bool MainFrame::OpenUser(LPCWSTR user, LPCWSTR password) {
  // A new user's diary is made in the modern format; an existing one keeps
  // the format of its files until the password changes. The key is made
  // from the files the store then reads, with no save of another program
  // between them.
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  DiaryKey key;
  if (!MakeDiaryKey(user, password, DataFormat::MODERN, NewDiaryKdfLimits(), &key) || !store_.Open(user, key)) {
    return false;
  }
  key_ = std::move(key);
  // From here to the session's end, lunetta-tool leaves her files alone.
  session_.Begin(user);
  return true;
}

bool MainFrame::ChangeKey(LPCWSTR newPassword) {
  // A new password moves the diary to the modern format, with a salt of its
  // own; the next save rewrites all four files under the new key.
  DiaryKey key;
  if (!DiaryKey::NewModern(newPassword, NewDiaryKdfLimits(), &key)) return false;
  key_ = std::move(key);
  store_.MarkAllModified();
  return true;
}

void MainFrame::PostPredictionWarning(std::unique_ptr<WCHAR[]> text) {
  if (Handle() == nullptr) return;
  if (PostMessageW(Handle(), WM_PREDICTION_WARNING, 0, reinterpret_cast<LPARAM>(text.get()))) {
    text.release();  // the queued message owns it now
  }
}

int MainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_CREATE:
      answer = OnCreate();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_CLOSE:
      if (OnClose()) return 0;  // the default destroys the window
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      RECT client;
      GetClientRect(Handle(), &client);
      WCHAR title[101];
      GetWindowTextW(Handle(), title, 101);
      DrawTextW(dc, title, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(Handle(), &paint);
      break;
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(Handle(), &client);
      answer = FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      break;
    }
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_SETFOCUS:
      // Activated again (a dialog or a box closed), the frame gets the
      // focus from the default handling and hands it on.
      FocusView();
      break;
    case WM_SETTINGCHANGE:
      break;  // the shell here keeps its work area itself
    case WM_SIZE:
      // The screen took a new size: the views fill the new area and lay themselves out.
      if (diary_.Handle() && graph_.Handle()) {
        const RECT view = ViewArea();
        for (HWND v : {diary_.Handle(), graph_.Handle()}) {
          MoveWindow(v, view.left, view.top, view.right - view.left, view.bottom - view.top, TRUE);
        }
      }
      break;
    case WM_HELP: {
      // Each view opens its own page of the help; only the record's size is set.
      std::uint32_t help[8] = {};
      if (CurrentView() == VIEW_DIARY) {
        answer = SendMessageW(diary_.Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(help));
      } else if (CurrentView() == VIEW_GRAPH) {
        answer = SendMessageW(graph_.Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(help));
      } else {
        StartHelp();
        answer = 1;
      }
      break;
    }
    case WM_PREDICTION_WARNING:
      ShowPredictionWarning(store_, std::unique_ptr<WCHAR[]>(reinterpret_cast<WCHAR*>(lParam)),
                            static_cast<UINT>(wParam));
      break;
    case WM_COMMAND:
      if (!OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      return 0;
  }
  if (result != nullptr) *result = answer;
  return 1;
}

RECT MainFrame::ViewArea() const {
  // The views fill the client area above the menu bar. The bar may lie over
  // the window (as on the handheld) or below it; only the overlap is taken.
  RECT view;
  GetClientRect(Handle(), &view);
  RECT bar;
  GetWindowRect(menuBar_.Handle(), &bar);
  POINT barTop{bar.left, bar.top};
  ScreenToClient(Handle(), &barTop);
  if (barTop.y < view.bottom) view.bottom = barTop.y > view.top ? barTop.y : view.top;
  return view;
}

int MainFrame::OnCreate() {
  const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&common);
  if (!menuBar_.Create(IDR_MENU_BAR, IDB_MENU_BAR, MENU_BAR_IMAGE_COUNT, Handle())) return -1;
  SendMessageW(menuBar_.Handle(), TB_SETTOOLTIPS, MENU_BAR_BUTTON_COUNT,
               reinterpret_cast<LPARAM>(MENU_BAR_TOOL_TIPS));
  SetMainWindowObject(this);
  ReadSettings(settings_);
  ShowRegistryNotice(Handle());
  // A signal during the login ends the program as a cancel would.
  SetTimer(Handle(), SIGNAL_TIMER, SIGNAL_TIMER_MS, nullptr);
  if (!RunLogin(*this)) {
    KillTimer(Handle(), SIGNAL_TIMER);
    return -1;
  }
  OfferUnsavedSession();
  store_.SetPredictionWarningSink(this);

  const RECT view = ViewArea();
  const int width = view.right - view.left;
  const int height = view.bottom - view.top;
  if (!diary_.Create(Handle(), view.left, view.top, width, height) ||
      !graph_.Create(Handle(), view.left, view.top, width, height)) {
    return -1;
  }
  if (settings_.CurrentView == VIEW_DIARY) {
    graph_.SetFirstDay(diary_.FirstDay());
    ShowDiary();
  } else {
    diary_.SetFirstDay(graph_.FirstDay());
    ShowGraph();
  }
  SetTimer(Handle(), DATE_TIMER, DATE_TIMER_MS, nullptr);
  return 0;
}

void MainFrame::OnDestroy() {
  if (MainWindowObject() == this) SetMainWindowObject(nullptr);
  // Texts still queued for the window would go with it unseen.
  FreeQueuedWarnings(Handle());
  KillTimer(Handle(), DATE_TIMER);
  KillTimer(Handle(), SIGNAL_TIMER);
  if (SessionOpen()) {
    WriteSettings(settings_);
    SaveSession();  // the user was asked at WM_CLOSE; a save that fails here leaves the files whole
    DropSession();
  }
  PostQuitMessage(exitCode_);
}

bool MainFrame::OnClose() {
  while (SessionOpen() && !SaveSession()) {
    const std::u16string text =
        SaveFailureText(GetLastError()) + u"\n\n" +
        platform::Tr(u"Try again? With No the program ends and the files keep what they had at the last save.");
    if (MessageBoxW(Handle(), text.c_str(), StringTableText(1), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      DropSession();
      break;
    }
  }
  return true;
}

bool MainFrame::SaveSession() {
  saver_.Collect(store_, true);  // what a failed child left is written here
  if (!SessionOpen()) return true;
  const bool saved = store_.Save(settings_.UserName, key_);
  const DWORD code = GetLastError();
  if (saved && broughtBack_) broughtBack_ = !DiscardUnsavedSession(settings_.UserName);
  TellKeptAside(store_.KeptAside, saver_.TakeKeptAside());
  store_.KeptAside.clear();
  SetLastError(code);
  return saved;
}

void MainFrame::TellKeptAside(const std::vector<std::u16string>& files, bool byChild) {
  if (files.empty() && !byChild) return;
  std::u16string text = platform::ToUtf16(platform::Tr(
      "Another program changed your diary's files since Lunetta read them (a copy from another computer, say). "
      "Your session was saved, and the changed files were kept aside:"));
  for (const std::u16string& file : files) text += u"\n" + platform::ToUtf16(platform::HostPath(file.c_str()));
  if (byChild) {
    text += u"\n";
    text += platform::Tr(u"in your diary's folder, under names ending in \"changed-elsewhere\" and the time.");
  }
  std::fprintf(stderr, "lunetta: %s\n", platform::ToUtf8(text).c_str());
  // Only where somebody may answer: a save on the way out must not wait.
  if (Handle() != nullptr && IsWindowVisible(Handle())) {
    MessageBoxW(Handle(), text.c_str(), CAPTION_WARNING, MB_OK | MB_ICONEXCLAMATION);
  }
}

void MainFrame::DropSession() {
  // A child still writing the old data must be done before anyone replaces the files.
  saver_.Collect(store_, true);
  password_.WipePassword();
  key_ = DiaryKey();
  store_.Close();
  store_.IsOpen = 0;
  session_.End();
}

void MainFrame::Restore() {
  // Nothing of the old session may reach the restored files: no timed save
  // while the dialog and the question run, no background save still writing.
  KillTimer(Handle(), DATE_TIMER);
  restoring_ = true;
  saver_.Collect(store_, true);
  if (RunRestoreCommand(this, settings_.UserName)) {
    DropSession();  // unsaved changes go: the user chose the backup over them
    const bool loggedIn = RunLogin(*this);
    restoring_ = false;
    if (!loggedIn) {
      PostQuitMessage(0);
      return;
    }
    OfferUnsavedSession();
    if (CurrentView() == VIEW_DIARY) {
      ShowDiary();
    } else {
      ShowGraph();
    }
    diary_.Refresh();
    graph_.Refresh();
  }
  restoring_ = false;
  SetTimer(Handle(), DATE_TIMER, DATE_TIMER_MS, nullptr);
}

void MainFrame::OnTimer(UINT_PTR id) {
  if (id == SIGNAL_TIMER) {
    if (SessionEndRequested()) EndFromSignal();
    return;
  }
  // A tick already queued when the restore began must not save either.
  if (id != DATE_TIMER || restoring_) return;
  CheckDate();
  SaveOnTimer();
}

void MainFrame::SaveOnTimer() {
  // A child that failed is followed by a save here, which learns why.
  if (saver_.Collect(store_, false)) {
    TellKeptAside({}, saver_.TakeKeptAside());
    switch (saver_.Start(store_, settings_.UserName, key_)) {
      case BackgroundSave::Started::NOTHING_TO_SAVE:
      case BackgroundSave::Started::STARTED:
      case BackgroundSave::Started::BUSY:
        return;
      case BackgroundSave::Started::FAILED:
        break;
    }
  }
  if (SaveSession()) {
    timerSaveFailing_ = false;
    return;
  }
  const DWORD code = GetLastError();
  if (timerSaveFailing_) return;
  timerSaveFailing_ = true;
  const std::u16string text = SaveFailureText(code) + u"\n\n" + platform::Tr(u"It is tried again every minute.");
  MessageBoxW(Handle(), text.c_str(), CAPTION_WARNING, MB_OK | MB_ICONEXCLAMATION);
}

void MainFrame::EndFromSignal() {
  g_sessionEndRequested = 0;
  FinalSave(platform::TextToTranslate("the session, ended by a signal, could not be saved: %s"));
  // Ends every loop, a dialog's too; the window then goes with its shut-down.
  PostQuitMessage(exitCode_);
}

bool MainFrame::FinalSave(const char* failed) {
  if (SaveSession()) return true;
  const std::string reason = platform::ToUtf8(SaveFailureText(GetLastError()).c_str());
  std::fprintf(stderr, "lunetta: %s\n", platform::Format(platform::Tr(failed), reason.c_str()).c_str());
  exitCode_ = 1;
  // Kept where the next login finds it, in case the cause is gone by then.
  if (KeepUnsavedSession(store_, settings_.UserName, key_)) {
    std::fprintf(stderr, "lunetta: %s\n",
                 platform::Tr("what the session held was kept; the next login offers to bring it back"));
  } else {
    std::fprintf(stderr, "lunetta: %s\n",
                 platform::Format(platform::Tr("what the session held could not be kept for the next start either: %s"),
                                  platform::ToUtf8(FailureMessage(GetLastError())).c_str())
                     .c_str());
  }
  // Nothing more is tried on the way out: the shut-down must not ask anyone.
  DropSession();
  return false;
}

int MainFrame::ExitStatusWithoutDisplay() {
  FinalSave(platform::TextToTranslate("the session, its display gone, could not be saved: %s"));
  return exitCode_;
}

void MainFrame::OfferUnsavedSession() {
  const LPCWSTR user = settings_.UserName;
  if (!HasUnsavedSession(user)) return;
  const std::u16string question = platform::ToUtf16(platform::Tr(
      "When Lunetta last ended, your diary could not be saved, and the changes of that session were kept.\n\n"
      "Bring them back now?\nYes: the diary takes them back, and is saved.\nNo: they are thrown away.\n"
      "Cancel: you are asked again at the next login."));
  const int answer = MessageBoxW(Handle(), question.c_str(), StringTableText(IDS_PROGRAM_TITLE),
                                 MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDNO) {
    if (!DiscardUnsavedSession(user)) ShowErrorWarning(Handle(), GetLastError());
    return;
  }
  if (answer != IDYES) return;
  if (!BringBackUnsavedSession(store_, user, key_)) {
    const std::u16string text = platform::Tr(u"The kept changes could not be brought back: ") +
                                FailureMessage(GetLastError()) + u"\n\n" +
                                platform::Tr(u"They stay kept; you are asked again at the next login.");
    MessageBoxW(Handle(), text.c_str(), CAPTION_WARNING, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  broughtBack_ = true;
  if (!SaveSession()) {
    const std::u16string text =
        SaveFailureText(GetLastError()) + u"\n\n" + platform::Tr(u"It is tried again every minute.");
    MessageBoxW(Handle(), text.c_str(), CAPTION_WARNING, MB_OK | MB_ICONEXCLAMATION);
  }
}

void MainFrame::CheckDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CheckDate(now);
}

void MainFrame::CheckDate(const SYSTEMTIME& now) {
  if (DayDiff(now, referenceDate_) == 0) return;
  const bool wasValid = store_.PredictionValid != 0;
  ComputeForDay(0, now);
  if (!wasValid && CurrentView() == VIEW_DIARY) diary_.Refresh();
}

void MainFrame::ComputeForDay(int notify, const SYSTEMTIME& now) {
  // The store holds a prediction valid until the diary changes, yet its
  // "today" is the day it was made on: a new day needs a new one.
  if (DayDiff(now, predictionDay_) != 0) {
    store_.PredictionValid = 0;
    predictionDay_ = now;
  }
  store_.ComputePrediction(notify, now);
}

bool MainFrame::OnCommand(UINT id) {
  switch (id) {
    case ID_EXIT_ACCELERATOR:
    case ID_EXIT:
      SendMessageW(Handle(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(Handle()));
      SendMessageW(Handle(), WM_CLOSE, 0, 0);
      return true;
    case ID_REMOVE_VALUE_ACCELERATOR:
      if (CurrentView() == VIEW_GRAPH) graph_.RemoveValue();
      return true;
    case ID_TOOLS:  // F10, the Menu key, the left soft key, Alt alone
      SendMessageW(menuBar_.Handle(), SHCMBM_KEYBOARD, 0, 0);
      return true;
    case ID_ABOUT: {
      AboutDialog about(this);
      ShowViewButtons(0);
      about.RunModal();
      ShowViewButtons(1);
      return true;
    }
    case ID_VIEW_DIARY:
      ShowViewButtons(0);
      ShowDiary();
      return true;
    case ID_VIEW_GRAPH:
      ShowViewButtons(0);
      ShowGraph();
      return true;
    case ID_SHOW_NOTES:
      SetButtonChecked(ID_SHOW_NOTES, 1);
      diary_.SetShowNotes((diary_.GetShowFlags() & DIARY_SHOW_NOTES) ? 0 : 1);
      return true;
    case ID_SHOW_BLEEDING:
      if (CurrentView() == VIEW_DIARY) {
        SetButtonChecked(ID_SHOW_BLEEDING, 1);
        diary_.SetShowBleeding((diary_.GetShowFlags() & DIARY_SHOW_BLEEDING) ? 0 : 1);
      } else if (CurrentView() == VIEW_GRAPH) {
        graph_.SetBleedingMode((graph_.GetShowFlags() & 0x1) ? 0 : 1);
      }
      return true;
    case ID_SHOW_PERIOD:
      SetButtonChecked(ID_SHOW_PERIOD, 1);
      diary_.SetShowPeriod((diary_.GetShowFlags() & DIARY_SHOW_PERIOD) ? 0 : 1);
      return true;
    case ID_SHOW_OVULATION:
      SetButtonChecked(ID_SHOW_OVULATION, 1);
      diary_.SetShowOvulation((diary_.GetShowFlags() & DIARY_SHOW_OVULATION) ? 0 : 1);
      return true;
    case ID_SHOW_PREGNANCY:
      SetButtonChecked(ID_SHOW_PREGNANCY, 1);
      diary_.SetShowPregnancy((diary_.GetShowFlags() & DIARY_SHOW_PREGNANCY) ? 0 : 1);
      return true;
    case ID_SHOW_TEMPERATURE:
      graph_.SetTemperatureMode((graph_.GetShowFlags() & 0x2) ? 0 : 1);
      return true;
    case ID_CHANGE_PASSWORD:
      // Saved at once: files under two passwords must not wait for the next tick.
      if (RunChangePassword(*this) && !SaveSession()) ShowErrorWarning(Handle(), GetLastError());
      return true;
    case ID_HISTORY:
      RunPeriodHistory(*this, store_);
      if (CurrentView() == VIEW_DIARY) diary_.Refresh();
      return true;
    case ID_REPORT:
      ShowViewButtons(0);
      RunReportCommand(this, store_, settings_.UserName,
                       graph_.Unit() == UNIT_CELSIUS ? report::TemperatureUnit::Celsius
                                                     : report::TemperatureUnit::Fahrenheit);
      ShowViewButtons(1);
      return true;
    case ID_HELP:
      StartHelp();
      return true;
    case ID_BACKUP:
      ShowViewButtons(0);
      RunBackupCommand(this, settings_.UserName, [this] { return SaveSession(); });
      ShowViewButtons(1);
      return true;
    case ID_RESTORE:
      ShowViewButtons(0);
      Restore();
      ShowViewButtons(1);
      return true;
    default:
      return false;
  }
}

void MainFrame::ShowDiary() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  ComputeForDay(1, now);
  diary_.SetFirstDay(graph_.FirstDay());
  BringWindowToTop(diary_.Handle());
  diary_.Refresh();
  UpdateDiaryControls();
  settings_.CurrentView = VIEW_DIARY;
  FocusView();
}

void MainFrame::ShowGraph() {
  graph_.SetFirstDay(diary_.FirstDay());
  BringWindowToTop(graph_.Handle());
  graph_.Refresh();
  UpdateGraphControls();
  settings_.CurrentView = VIEW_GRAPH;
  FocusView();
}

HWND MainFrame::CurrentViewWindow() const {
  if (CurrentView() == VIEW_DIARY) return diary_.Handle();
  if (CurrentView() == VIEW_GRAPH) return graph_.Handle();
  return nullptr;
}

void MainFrame::FocusView() {
  // Only while the frame is the active window: taking the focus would
  // otherwise pull the frame over the dialog that has it (the login).
  HWND view = CurrentViewWindow();
  if (view == nullptr || GetActiveWindow() != Handle()) return;
  HWND focus = GetFocus();
  if (focus != nullptr && focus != Handle() && (focus == view || IsChild(view, focus))) return;
  // The place the keyboard last acted in, while it is still in the current
  // view and can take keys; else the view itself.
  HWND target = view;
  if (keptFocus_ != nullptr && IsWindow(keptFocus_) && IsChild(view, keptFocus_) && IsWindowVisible(keptFocus_) &&
      IsWindowEnabled(keptFocus_)) {
    target = keptFocus_;
  }
  SetFocus(target);
}

HMENU MainFrame::ToolsMenu() { return GetSubMenu(menuBar_.GetMenu(), 0); }

void MainFrame::CheckOption(UINT command, int checked) {
  CheckMenuItem(ToolsMenu(), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MainFrame::SetButton(UINT command, BYTE style, BYTE state) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_STATE | TBIF_STYLE;
  info.fsState = state;
  info.fsStyle = style;
  SendMessageW(menuBar_.Handle(), TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

void MainFrame::UpdateDiaryControls() {
  HMENU tools = ToolsMenu();
  CheckMenuItem(tools, ID_VIEW_DIARY, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(tools, ID_VIEW_GRAPH, MF_BYCOMMAND | MF_UNCHECKED);
  const DWORD flags = diary_.GetShowFlags();
  for (int bit = 0; bit < 5; ++bit) {
    const UINT command = DIARY_BUTTONS[bit];
    const bool on = (flags & (1u << bit)) != 0;
    EnableMenuItem(tools, command, MF_BYCOMMAND | MF_ENABLED);
    CheckOption(command, on);
    SetButton(command, TBSTYLE_CHECK, TBSTATE_ENABLED | (on ? TBSTATE_CHECKED : 0));
  }
  EnableMenuItem(tools, ID_SHOW_TEMPERATURE, MF_BYCOMMAND | MF_GRAYED);
  CheckOption(ID_SHOW_TEMPERATURE, 0);
  SetButton(ID_SHOW_TEMPERATURE, TBSTYLE_CHECK, TBSTATE_HIDDEN);
}

void MainFrame::UpdateGraphControls() {
  HMENU tools = ToolsMenu();
  CheckMenuItem(tools, ID_VIEW_GRAPH, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(tools, ID_VIEW_DIARY, MF_BYCOMMAND | MF_UNCHECKED);
  const int mode = graph_.GetShowFlags();
  for (UINT command : {ID_SHOW_NOTES, ID_SHOW_PERIOD, ID_SHOW_OVULATION, ID_SHOW_PREGNANCY}) {
    EnableMenuItem(tools, command, MF_BYCOMMAND | MF_GRAYED);
    CheckOption(command, 0);
    SetButton(command, TBSTYLE_CHECKGROUP, TBSTATE_HIDDEN);
  }
  const bool bleeding = (mode & 0x1) != 0;
  const bool temperature = (mode & 0x2) != 0;
  EnableMenuItem(tools, ID_SHOW_BLEEDING, MF_BYCOMMAND | MF_ENABLED);
  CheckOption(ID_SHOW_BLEEDING, bleeding);
  EnableMenuItem(tools, ID_SHOW_TEMPERATURE, MF_BYCOMMAND | MF_ENABLED);
  CheckOption(ID_SHOW_TEMPERATURE, temperature);
  SetButton(ID_SHOW_BLEEDING, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | (bleeding ? TBSTATE_CHECKED : 0));
  SetButton(ID_SHOW_TEMPERATURE, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | (temperature ? TBSTATE_CHECKED : 0));
}

void MainFrame::ShowViewButtons(int show) {
  const UINT* first = nullptr;
  const UINT* last = nullptr;
  if (CurrentView() == VIEW_DIARY) {
    first = std::begin(DIARY_BUTTONS);
    last = std::end(DIARY_BUTTONS);
  } else if (CurrentView() == VIEW_GRAPH) {
    first = std::begin(GRAPH_BUTTONS);
    last = std::end(GRAPH_BUTTONS);
  }
  for (; first != last; ++first) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STATE;
    SendMessageW(menuBar_.Handle(), TB_GETBUTTONINFOW, *first, reinterpret_cast<LPARAM>(&info));
    info.fsState = show ? (info.fsState & ~TBSTATE_HIDDEN) : (info.fsState | TBSTATE_HIDDEN);
    SendMessageW(menuBar_.Handle(), TB_SETBUTTONINFOW, *first, reinterpret_cast<LPARAM>(&info));
  }
}

void MainFrame::SetButtonChecked(UINT command, int checked) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_STATE;
  SendMessageW(menuBar_.Handle(), TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
  info.fsState = checked ? (info.fsState | TBSTATE_CHECKED) : (info.fsState & ~TBSTATE_CHECKED);
  SendMessageW(menuBar_.Handle(), TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

void MainFrame::StartHelp() { OpenHelp(Handle(), u"Lunetta.htm#Lunetta_help"); }

void MainFrame::OnShowNotesChanged(DiaryView*, int shown) {
  CheckOption(ID_SHOW_NOTES, shown);
  SetButtonChecked(ID_SHOW_NOTES, shown);
}
void MainFrame::OnShowBleedingChanged(DiaryView*, int shown) {
  CheckOption(ID_SHOW_BLEEDING, shown);
  SetButtonChecked(ID_SHOW_BLEEDING, shown);
}
void MainFrame::OnShowPeriodChanged(DiaryView*, int shown) {
  CheckOption(ID_SHOW_PERIOD, shown);
  SetButtonChecked(ID_SHOW_PERIOD, shown);
}
void MainFrame::OnShowOvulationChanged(DiaryView*, int shown) {
  CheckOption(ID_SHOW_OVULATION, shown);
  SetButtonChecked(ID_SHOW_OVULATION, shown);
}
void MainFrame::OnShowPregnancyChanged(DiaryView*, int shown) {
  CheckOption(ID_SHOW_PREGNANCY, shown);
  SetButtonChecked(ID_SHOW_PREGNANCY, shown);
}

void MainFrame::OnBleedingModeSet(GraphView*, int) {
  CheckOption(ID_SHOW_BLEEDING, 1);
  for (UINT command : {ID_SHOW_PERIOD, ID_SHOW_OVULATION, ID_SHOW_PREGNANCY, ID_SHOW_TEMPERATURE}) {
    CheckOption(command, 0);
  }
  SetButtonChecked(ID_SHOW_BLEEDING, 1);
  SetButtonChecked(ID_SHOW_TEMPERATURE, 0);
}

void MainFrame::OnTemperatureModeSet(GraphView*, int) {
  CheckOption(ID_SHOW_TEMPERATURE, 1);
  for (UINT command : {ID_SHOW_BLEEDING, ID_SHOW_PERIOD, ID_SHOW_OVULATION, ID_SHOW_PREGNANCY}) {
    CheckOption(command, 0);
  }
  SetButtonChecked(ID_SHOW_TEMPERATURE, 1);
  SetButtonChecked(ID_SHOW_BLEEDING, 0);
}

void MainFrame::OnTemperatureUnitChanged(GraphView*, int) {}

HWND MainFrame::KeyTarget(HWND addressee) const {
  // Inside the frame a control nearly always has the focus, and a key the
  // frame never hears of would leave Ctrl+Q and Ctrl+A dead; another window
  // (a dialog, a menu) keeps its keys to itself.
  if (addressee != nullptr && IsChild(Handle(), addressee)) return Handle();
  return addressee;
}

bool MainFrame::TranslateFrameKey(const MSG& msg) {
  const bool ours = Handle() != nullptr && msg.hwnd != nullptr && KeyTarget(msg.hwnd) == Handle();
  if (msg.message == WM_KEYDOWN) {
    // Alt alone opens the Tools menu on its release, as F10 does; Alt held
    // while another key goes is no menu key.
    altAlone_ = ours && msg.wParam == VK_MENU;
    if (ours && msg.wParam == VK_TAB && CurrentView() == VIEW_GRAPH && GetKeyState(VK_CONTROL) >= 0) {
      return graph_.MoveFocus(GetKeyState(VK_SHIFT) < 0);
    }
    return false;
  }
  if (msg.message == WM_KEYUP && msg.wParam == VK_MENU) {
    const bool open = altAlone_ && ours;
    altAlone_ = false;
    if (open) OnCommand(ID_TOOLS);
    return open;
  }
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) altAlone_ = false;
  return false;
}

int MainFrame::RunMessageLoop() {
  accelerators_ = LoadAcceleratorsW(ModuleInstance(), MAKEINTRESOURCEW(IDA_MAIN));
  MSG msg{};
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    // Where the keyboard acts before this message runs: a dialog it opens
    // takes the focus away before the frame hears of it.
    if (HWND focus = GetFocus(); focus != nullptr && IsChild(Handle(), focus)) keptFocus_ = focus;
    if (TranslateFrameKey(msg)) continue;
    if (accelerators_ != nullptr && TranslateAcceleratorW(KeyTarget(msg.hwnd), accelerators_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (Handle() != nullptr && IsWindow(Handle())) DestroyWindow(Handle());
  return got < 0 ? 0 : static_cast<int>(msg.wParam);
}
