#include "framework/window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/combobox.h"
#include "platform/controls.h"

namespace {

constexpr UINT FRAMEWORK_CLASS_STYLE = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

HINSTANCE moduleInstance = nullptr;
WindowMessage currentMessage;
Window* pendingWindow = nullptr;  // set while Create runs, taken by the new window's WM_CREATE
WindowMap* windowMap = nullptr;

bool RegisterFrameworkClass() {
  WNDCLASSW existing{};
  if (GetClassInfoW(moduleInstance, FRAMEWORK_CLASS, &existing)) return true;
  WNDCLASSW c{};
  c.style = FRAMEWORK_CLASS_STYLE;
  c.lpfnWndProc = FrameworkWindowProc;
  c.hInstance = moduleInstance;
  c.lpszClassName = FRAMEWORK_CLASS;
  return RegisterClassW(&c) != 0;
}

// Handles are ordered by their full value: cut to 32 bits, two handles could
// tie and the binary search would miss one of them.
std::uintptr_t Order(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance; }
void SetModuleInstance(HINSTANCE instance) { moduleInstance = instance; }
const WindowMessage& CurrentMessage() { return currentMessage; }

// --- WindowMap ---

WindowMap* WindowMap::Current() { return windowMap; }

void WindowMap::Resize(int capacity) {
  auto entries = std::make_unique<Entry[]>(static_cast<size_t>(capacity));
  std::copy_n(entries_.get(), count_, entries.get());
  entries_ = std::move(entries);
  capacity_ = capacity;
}

void WindowMap::Insert(HWND window, Window* object) {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i].window == window) {
      entries_[i].object = object;
      return;
    }
  }
  if (count_ == capacity_) Resize(capacity_ + 10);
  entries_[count_++] = Entry{window, object};
  unsorted_ = true;
}

int WindowMap::Find(HWND window) {
  if (unsorted_) {
    std::sort(entries_.get(), entries_.get() + count_,
              [](const Entry& a, const Entry& b) { return Order(a.window) < Order(b.window); });
    unsorted_ = false;
  }
  int low = 0, high = count_ - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    if (Order(entries_[middle].window) == Order(window)) return middle;
    if (Order(entries_[middle].window) < Order(window)) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

bool WindowMap::Remove(HWND window) {
  int index = Find(window);
  if (index < 0) return false;
  std::copy(entries_.get() + index + 1, entries_.get() + count_, entries_.get() + index);
  --count_;
  if (capacity_ - count_ >= 15) Resize(capacity_ - 10);
  return true;
}

// --- Window ---

Window::~Window() { Detach(); }

Window* Window::FromHandle(HWND window) {
  if (!windowMap || !window) return nullptr;
  int index = windowMap->Find(window);
  return index < 0 ? nullptr : windowMap->ObjectAt(index);
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnMessage(message, wParam, lParam, &result)) return result;
  return DefaultProc(message, wParam, lParam);
}

LRESULT Window::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProc_) return CallWindowProcW(previousProc_, window_, message, wParam, lParam);
  return DefWindowProcW(window_, message, wParam, lParam);
}

int Window::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return 0; }

BOOL Window::PreCreate(CREATESTRUCTW& create) {
  if (!create.lpszClass || !create.lpszClass[0]) {
    RegisterFrameworkClass();
    create.lpszClass = FRAMEWORK_CLASS;
  }
  return 1;
}

void Window::ExchangeData(DataExchange&) {}

BOOL Window::Create(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, LPVOID param) {
  CREATESTRUCTW create{param, moduleInstance, menu, parent, height, width, y, x, static_cast<LONG>(style), title,
                       className, exStyle};
  if (!PreCreate(create)) return 0;
  pendingWindow = this;
  HWND window = CreateWindowExW(create.dwExStyle, create.lpszClass, create.lpszName,
                                static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                                create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
  // Not consumed means the window is not of the framework class: the object
  // must not be left waiting for the next framework window someone makes.
  bool consumed = pendingWindow != this;
  if (!consumed) pendingWindow = nullptr;
  return window && consumed ? 1 : 0;
}

BOOL Window::Subclass(HWND window) {
  if (!Attach(window)) return 0;
  auto previous =
      reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkWindowProc)));
  // Every live window has a procedure: none means the handle is no window,
  // and the object must not stay bound to it.
  if (!previous) {
    Detach();
    return 0;
  }
  // A framework window that lost its object already runs our procedure;
  // keeping it as the default would send every unhandled message round again.
  if (previous != FrameworkWindowProc) previousProc_ = previous;
  return 1;
}

BOOL Window::Attach(HWND window) {
  if (!window || window_) return 0;
  if (windowMap && windowMap->Find(window) >= 0) return 0;
  if (!windowMap) windowMap = new WindowMap;
  window_ = window;
  windowMap->Insert(window, this);
  return 1;
}

HWND Window::Detach() {
  if (!window_) return nullptr;
  if (previousProc_) {
    SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    previousProc_ = nullptr;
  }
  if (windowMap) {
    windowMap->Remove(window_);
    if (windowMap->Count() == 0) {
      delete windowMap;
      windowMap = nullptr;
    }
  }
  HWND old = window_;
  window_ = nullptr;
  return old;
}

BOOL Window::UpdateData(BOOL save) {
  DataExchange exchange{save, this, nullptr};
  ExchangeData(exchange);
  return 1;
}

LRESULT Window::Default() {
  return DefaultProc(currentMessage.message, currentMessage.wParam, currentMessage.lParam);
}

void Window::Invalidate(BOOL erase) {
  RECT client{};
  GetClientRect(window_, &client);
  InvalidateRect(window_, &client, erase);
}

void Window::Update() { UpdateWindow(window_); }

LRESULT FrameworkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    if (!pendingWindow) return -1;
    Window* pending = pendingWindow;
    pendingWindow = nullptr;
    // An object that already has a window: the new one would belong to no
    // object while Create reported it made.
    if (!pending->Attach(window)) return -1;
  }
  Window* object = Window::FromHandle(window);
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  WindowMessage saved = currentMessage;
  currentMessage = WindowMessage{window, message, wParam, lParam};
  LRESULT result = object->WindowProc(message, wParam, lParam);
  currentMessage = saved;
  // Looked up again: the handler may have deleted (and so detached) the object.
  if (message == WM_DESTROY) {
    if (Window* still = Window::FromHandle(window)) still->Detach();
  }
  return result;
}

// --- Control-data helpers ---

namespace {

HWND Control(DataExchange& exchange, int controlId) {
  exchange.control = exchange.dialog ? GetDlgItem(exchange.dialog->Handle(), controlId) : nullptr;
  return exchange.control;
}

}  // namespace

void ExchangeText(DataExchange& exchange, int controlId, LPWSTR buffer, int maxChars) {
  HWND control = Control(exchange, controlId);
  if (exchange.save) {
    GetWindowTextW(control, buffer, maxChars);
  } else {
    SetWindowTextW(control, buffer);
  }
}

void ExchangeCheck(DataExchange& exchange, int controlId, int& value) {
  HWND control = Control(exchange, controlId);
  if (exchange.save) {
    value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void ExchangeComboText(DataExchange& exchange, int controlId, LPWSTR buffer, int maxChars) {
  HWND control = Control(exchange, controlId);
  if (!exchange.save) {
    SendMessageW(control, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(buffer));
    return;
  }
  LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR || !buffer || maxChars <= 0) return;
  // The item is copied whole by the control, so it goes through a buffer of
  // its own length: an item longer than the member is cut, not overrun.
  LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return;
  std::vector<WCHAR> item(static_cast<size_t>(length) + 1, 0);
  if (SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data())) ==
      CB_ERR) {
    return;
  }
  size_t n = std::min<size_t>(static_cast<size_t>(length), static_cast<size_t>(maxChars) - 1);
  std::copy_n(item.data(), n, buffer);
  buffer[n] = 0;
}
