// Dialogs: templates as data, registered by number, and the calls that make
// windows of them.
//
// A template is plain constant data in the program's resources: the dialog's
// caption, style and size in dialog units, its font, and its controls in tab
// order, each with its class name, text, id, style and rectangle. Nothing is
// copied; templates and their texts must have static storage.
#pragma once

#include <cstddef>
#include <span>

#include "core/types.h"
#include "platform/window.h"

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x00000040;     // the template names a font
inline constexpr DWORD DS_MODALFRAME = 0x00000080;  // accepted; the frame comes from WS_CAPTION / WS_BORDER
inline constexpr DWORD DS_CENTER = 0x00000800;      // centred on the work area

// Resource types.
#define RT_DIALOG MAKEINTRESOURCEW(5)

inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

namespace platform {

// One control of a dialog. Coordinates are dialog units of the dialog's client
// area. The style should hold WS_CHILD (it is added when missing).
struct DialogItem {
  int id = 0;  // -1 (or any id) for controls nobody looks up
  LPCWSTR className = nullptr;  // "static", "button", "edit", ... (or a registered class)
  LPCWSTR text = nullptr;       // null: empty
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  LPCWSTR caption = nullptr;  // null: no title
  DWORD style = 0;            // WS_POPUP | WS_CAPTION | DS_SETFONT ...
  short cx = 0;               // client size in dialog units
  short cy = 0;
  LPCWSTR fontName = nullptr;  // with DS_SETFONT; null or unknown: the system font
  WORD fontPointSize = 0;      // with DS_SETFONT
  std::span<const DialogItem> items = {};  // in tab order
  DWORD exStyle = 0;
  short x = 0;  // position in dialog units, unless DS_CENTER
  short y = 0;
};

// Replaces an earlier registration of the same id. The template is not copied.
void RegisterDialogResource(UINT id, const DialogTemplate* dialog);
// Null when the id was never registered.
const DialogTemplate* FindDialogResource(UINT id);

}  // namespace platform

// --- Resources by name, as the program finds its dialog templates ------------

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = const void*;  // resources are read-only here

using LPCDLGTEMPLATEW = const platform::DialogTemplate*;

// A process has one module, so the instance is not looked at. Only RT_DIALOG
// is kept (bitmaps and accelerator tables have their own loaders). Null when
// the type is another (ERROR_RESOURCE_TYPE_NOT_FOUND) or nothing is registered
// under the number (ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
// The template itself (an LPCDLGTEMPLATEW); null for a null resource.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const void* LockResource(HGLOBAL data);
