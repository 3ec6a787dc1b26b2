// SPDX-License-Identifier: GPL-3.0-or-later
// Device-context state held for a scope.
//
// Painting code selects pens, brushes, fonts and bitmaps into a context and
// must put back what was there before, and delete what it created only once
// nothing selects it any more. Doing that by hand, pair by pair, is where
// early returns leak objects or leave a deleted pen selected. These holders do
// it on every path: declare the created object first and its selection after,
// so that the selection is undone before the object is deleted.
//
//   platform::GdiObject pen(CreatePen(PS_SOLID, 1, colour));
//   platform::SelectIn selected(dc, pen);
//   platform::TextState text(dc);  // text colour, background colour and mode
//   SetTextColor(dc, ...);
#pragma once

#include <utility>

#include "platform/gdi.h"

namespace platform {

// Owns a pen, brush, font, bitmap or region and deletes it at the end of the
// scope. Stock objects may be held too: deleting them does nothing.
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(HGDIOBJ object) : object_(object) {}
  GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.object_, nullptr));
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  void Reset(HGDIOBJ object = nullptr) {
    if (object_ != nullptr) {
      DeleteObject(object_);
    }
    object_ = object;
  }
  HGDIOBJ Get() const { return object_; }
  operator HGDIOBJ() const { return object_; }  // NOLINT: reads like the handle it holds
  explicit operator bool() const { return object_ != nullptr; }

 private:
  HGDIOBJ object_ = nullptr;
};

// Selects an object into a context for the scope and selects back what was
// there before. A null object selects nothing.
class SelectIn {
 public:
  SelectIn(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  SelectIn(const SelectIn&) = delete;
  SelectIn& operator=(const SelectIn&) = delete;
  ~SelectIn() {
    if (previous_ != nullptr) {
      SelectObject(dc_, previous_);
    }
  }

  // False when the object could not be selected (a bitmap that another
  // memory context holds, a handle that is no object).
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A memory context compatible with another, deleted at the end of the scope.
// Declare it before the selections made in it.
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc_ != nullptr) {
      DeleteDC(dc_);
    }
  }

  operator HDC() const { return dc_; }  // NOLINT: reads like the handle it holds

 private:
  HDC dc_;
};

// Keeps the text colour, background colour and background mode of a context
// and puts them back at the end of the scope.
class TextState {
 public:
  explicit TextState(HDC dc)
      : dc_(dc), text_(GetTextColor(dc)), background_(GetBkColor(dc)), mode_(GetBkMode(dc)) {}
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;
  ~TextState() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, background_);
    SetBkMode(dc_, mode_);
  }

 private:
  HDC dc_;
  COLORREF text_;
  COLORREF background_;
  int mode_;
};

}  // namespace platform
