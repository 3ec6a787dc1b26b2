// SPDX-License-Identifier: GPL-3.0-or-later
// Day flags: what the diary says about a day. The prediction marks where runs
// of recorded or predicted bleeding, ovulation and fertile days begin and end,
// where each valid cycle starts and its period ends, and the warnings that
// apply to today. Flag bit i selects day text i (string-table text
// IDS_DAY_TEXT_FIRST + i).
#pragma once

#include <cstdint>

#include "prediction/cycle_statistics.h"
#include "prediction/user_data.h"

namespace DayFlags {
inline constexpr std::uint32_t CycleStart = 0x1;
inline constexpr std::uint32_t CycleLengths = 0x2;  // inserts the period and cycle length
inline constexpr std::uint32_t PeriodEnd = 0x4;
inline constexpr std::uint32_t BleedingDay = 0x8;
inline constexpr std::uint32_t BleedingFirstDay = 0x10;
inline constexpr std::uint32_t BleedingEnd = 0x20;
inline constexpr std::uint32_t BleedingPossible = 0x40;
inline constexpr std::uint32_t BleedingPossibleFirstDay = 0x80;
inline constexpr std::uint32_t BleedingPossibleLastDay = 0x100;
inline constexpr std::uint32_t OvulationDay = 0x200;
inline constexpr std::uint32_t OvulationFirstDay = 0x400;
inline constexpr std::uint32_t OvulationEnd = 0x800;
inline constexpr std::uint32_t OvulationPossible = 0x1000;
inline constexpr std::uint32_t OvulationPossibleFirstDay = 0x2000;
inline constexpr std::uint32_t OvulationPossibleLastDay = 0x4000;
// The three pregnancy run flags have texts but are never set: past and
// predicted fertile windows share the "possible" flags.
inline constexpr std::uint32_t PregnancyDay = 0x8000;
inline constexpr std::uint32_t PregnancyFirstDay = 0x10000;
inline constexpr std::uint32_t PregnancyEnd = 0x20000;
inline constexpr std::uint32_t PregnancyPossible = 0x40000;
inline constexpr std::uint32_t PregnancyPossibleFirstDay = 0x80000;
inline constexpr std::uint32_t PregnancyPossibleLastDay = 0x100000;
inline constexpr std::uint32_t PregnancyHighlyProbable = 0x200000;
inline constexpr std::uint32_t MayBePregnant = 0x400000;
inline constexpr std::uint32_t SeeDoctor = 0x800000;
inline constexpr std::uint32_t PredictionImpossible = 0x1000000;  // has a text, never set

// The six bleeding run flags, recorded and predicted.
inline constexpr std::uint32_t Bleeding = 0x1F8;
// Every flag that has a text.
inline constexpr std::uint32_t All = 0x1FFFFFF;
}  // namespace DayFlags

// Changes the flags of day: new flags = (old AND NOT clear) OR set. values,
// when given, are appended to DayValues and the day's index points at them.
void SetDayFlags(UserData& store, DateKey day, std::uint32_t set, std::uint32_t clear = 0,
                 std::initializer_list<std::int32_t> values = {});

// Builds DayStates and DayValues (both empty on entry) from the day-value
// tables, which are complete with the past overlays, and the valid cycles.
void BuildDayFlags(UserData& store, const SYSTEMTIME& today, const CycleList& cycles);
