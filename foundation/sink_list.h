// SPDX-License-Identifier: GPL-3.0-or-later
// SinkList: the listeners of a store or a control, at most 10 interface
// pointers, notified in the order they were added. The list does not own
// them; a listener removes itself before it goes away.
//
// A listener may add or remove listeners, itself included, while it is being
// told something (a view that closes when told of a change, an owner that
// lets go of a control from its click). A notification goes to the listeners
// that were listed when it began and are still listed when their turn comes,
// each once, in list order: one removed meanwhile is not called (it may be
// gone), one added meanwhile hears from the next notification on.
#pragma once

#include <cstdint>

template <typename Sink>
class SinkList {
 public:
  static constexpr std::uint32_t MAX_SINKS = 10;

  // Appends sink unless it is already listed. False when it could not be
  // added (null, or the list is full); true when it is in the list.
  bool Add(Sink* sink) {
    if (!sink) return false;
    if (Contains(sink)) return true;
    if (count_ >= MAX_SINKS) return false;
    sinks_[count_++] = sink;
    return true;
  }

  // Removes the first equal entry, moving the later ones down. False when
  // sink was not listed.
  bool Remove(Sink* sink) {
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (sinks_[i] == sink) {
        for (std::uint32_t j = i + 1; j < count_; ++j) sinks_[j - 1] = sinks_[j];
        sinks_[--count_] = nullptr;
        return true;
      }
    }
    return false;
  }

  std::uint32_t Count() const { return count_; }
  Sink* At(std::uint32_t index) const { return index < count_ ? sinks_[index] : nullptr; }
  bool Contains(const Sink* sink) const {
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (sinks_[i] == sink) return true;
    }
    return false;
  }

  // Calls f(sink) for every sink in list order.
  template <typename F>
  void ForEach(F&& f) const {
    const Snapshot listed(*this);
    for (std::uint32_t i = 0; i < listed.count; ++i) {
      if (Contains(listed.sinks[i])) f(listed.sinks[i]);
    }
  }

  // Asks every sink in list order, even after one has said no; true when
  // all said yes. The change protocol of the store and the controls needs
  // every listener to hear the question.
  template <typename F>
  bool AskAll(F&& ask) const {
    bool allowed = true;
    ForEach([&](Sink* sink) {
      if (!ask(sink)) allowed = false;
    });
    return allowed;
  }

 private:
  // The list as a notification found it: the live list may change under the
  // calls, and moving entries down would make an index skip or repeat one.
  struct Snapshot {
    explicit Snapshot(const SinkList& list) : count(list.count_) {
      for (std::uint32_t i = 0; i < count; ++i) sinks[i] = list.sinks_[i];
    }
    Sink* sinks[MAX_SINKS] = {};
    std::uint32_t count;
  };

  Sink* sinks_[MAX_SINKS] = {};
  std::uint32_t count_ = 0;
};
