// SinkList: the listeners of a store or a control, at most 10 interface
// pointers, notified in the order they were added. The list does not own
// them; a listener removes itself before it goes away.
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
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (sinks_[i] == sink) return true;
    }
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

  // Calls f(sink) for every sink in list order.
  template <typename F>
  void ForEach(F&& f) const {
    for (std::uint32_t i = 0; i < count_; ++i) f(sinks_[i]);
  }

  // Asks every sink in list order, even after one has said no; true when
  // all said yes. The change protocol of the store and the controls needs
  // every listener to hear the question.
  template <typename F>
  bool AskAll(F&& ask) const {
    bool allowed = true;
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (!ask(sinks_[i])) allowed = false;
    }
    return allowed;
  }

 private:
  Sink* sinks_[MAX_SINKS] = {};
  std::uint32_t count_ = 0;
};
