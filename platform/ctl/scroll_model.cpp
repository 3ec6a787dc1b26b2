/*
 * Keeps the bounds in the order given, while all limits use the sorted Low and High. Every setter
 * re-clamps both the position and the track position into Low..MaxPos. TrackPos reads trackPos_
 * only between BeginTrack and EndTrack.
 */
#include "platform/ctl/scroll_model.h"

#include <algorithm>
#include <climits>

#include "platform/scrollbar.h"

namespace platform::ctl {

int ScrollModel::MaxPos() const {
  // In 64 bits: a page of zero or one line and a range from INT_MIN to
  // INT_MAX must neither wrap nor overflow.
  long long high = static_cast<long long>(High()) - std::max(page_ - 1, 0);
  // For example, 0..99 with a page of 10 gives 90.
  return static_cast<int>(std::max<long long>(high, Low()));
}

void ScrollModel::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // Re-applying the page cuts it to the new width and clamps both positions.
  SetPage(page_);
}

void ScrollModel::SetPage(int page) {
  long long width = static_cast<long long>(High()) - Low() + 1;
  page_ = static_cast<int>(std::clamp<long long>(page, 0, width));
  pos_ = Clamp(pos_);
  trackPos_ = Clamp(trackPos_);
}

int ScrollModel::SetPos(int pos) {
  pos_ = Clamp(pos);
  return pos_;
}

int ScrollModel::Clamp(int pos) const { return std::clamp(pos, Low(), MaxPos()); }

int ScrollModel::Stepped(int lines, bool wrap) const {
  // Reversed bounds step the other way. Wrapping in 0..3 takes 3 + 1 to 0, and 3 - 4 to 3.
  long long direction = max_ < min_ ? -1 : 1;
  long long next = pos_ + direction * lines;
  long long low = Low();
  long long high = MaxPos();
  if (wrap && (next < low || next > high)) {
    long long span = high - low + 1;
    next = low + (((next - low) % span) + span) % span;
  }
  return static_cast<int>(std::clamp(next, low, high));
}

void ScrollModel::BeginTrack() {
  tracking_ = true;
  trackPos_ = pos_;
}

void ScrollModel::Track(int pos) { trackPos_ = Clamp(pos); }

void ScrollModel::EndTrack() { tracking_ = false; }

void ApplyScrollInfo(ScrollModel& model, const SCROLLINFO& info) {
  // Range comes before page and page before position, so the position is clamped against the new
  // limits.
  if (info.fMask & SIF_RANGE) model.SetRange(info.nMin, std::max(info.nMin, info.nMax));
  if (info.fMask & SIF_PAGE) model.SetPage(static_cast<int>(std::min<UINT>(info.nPage, INT_MAX)));
  if (info.fMask & SIF_POS) model.SetPos(info.nPos);
}

void ReadScrollInfo(const ScrollModel& model, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = model.Min();
    info.nMax = model.Max();
  }
  if (info.fMask & SIF_PAGE) info.nPage = static_cast<UINT>(model.Page());
  if (info.fMask & SIF_POS) info.nPos = model.Pos();
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = model.TrackPos();
}

}  // namespace platform::ctl
