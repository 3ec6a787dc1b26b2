// SPDX-License-Identifier: GPL-3.0-or-later
// The renewal model: from the distributions of the valid cycles, the chance
// that a period starts, bleeds, ovulates or can conceive on each of the 365
// days that follow the last period start (day 0).
//
// The next start is drawn from the cycle lengths, conditioned on the days
// already elapsed; later starts follow by repeated convolution. Everything is
// single precision and added in the order written here: the 0.01 threshold
// below which a chance is not stored, and with it where runs of days begin
// and end, depends on the exact values.
#pragma once

#include <array>
#include <cstdint>

#include "prediction/cycle_statistics.h"

inline constexpr std::int32_t HORIZON_DAYS = 365;
using DayCurve = std::array<float, HORIZON_DAYS>;

// Ovulation falls FIRST_OVULATION_OFFSET .. LAST_OVULATION_OFFSET days after a
// cycle start (around half of 21 .. 36 days).
inline constexpr std::int32_t FIRST_OVULATION_OFFSET = SHORTEST_CYCLE / 2 - 2;
inline constexpr std::int32_t LAST_OVULATION_OFFSET = LONGEST_CYCLE / 2 + 2;
using OvulationOffsets = std::array<float, LAST_OVULATION_OFFSET - FIRST_OVULATION_OFFSET + 1>;

// Predicted values below this are not stored.
inline constexpr float STORAGE_THRESHOLD = 0.01f;

// Where ovulation lies in a cycle of length days: weight j belongs to day
// length / 2 - 2 + j after its start. On the middle day for an even length,
// split over the two middle days for an odd one.
std::array<float, 5> OvulationWeights(std::int32_t length);

// How fertile a day is from the ovulation chances around it: day t gets the
// sum over n of FERTILE_KERNEL[n] x ovulation[t + 3 - n], that is half the
// next day's chance and the full chances of the same day and the two before.
inline constexpr std::array<float, 7> FERTILE_KERNEL = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f};

// StartChance S: the chance that a period starts on day n, for a diary in
// which elapsed days (0 .. 36) have passed since the last start. False when
// today already lies beyond every cycle length that gives it a chance.
bool ComputeStartChance(const CycleLengthShares& shares, std::int32_t elapsed, DayCurve* start);

// Expected intensity and bleeding chance, from day elapsed on (0 before).
void ComputeBleeding(const PeriodDayProfile& profile, const DayCurve& start, std::int32_t elapsed, DayCurve* intensity,
                     DayCurve* bleeding);

OvulationOffsets ComputeOvulationOffsets(const CycleLengthShares& shares);

// The last start itself (day 0) counts as certain here.
void ComputeOvulation(const OvulationOffsets& offsets, const DayCurve& start, DayCurve* ovulation);

void ComputeConception(const DayCurve& ovulation, DayCurve* conception);

// The fertile weights that a past cycle of length days (a valid length)
// leaves on days 3 .. 32 after its start (entries 0 .. 2 are 0).
const std::array<float, 33>& PastFertileWeights(std::int32_t length);
