#pragma once
// Times of the model as the build and the task simulator count them: a time text in seconds, and a time in the
// whole ticks of a counter that runs at a given rate.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace modeltime {

// A time text (seconds, or minutes and seconds, or hours, minutes and seconds joined by ":"; a decimal comma reads
// as a point) in seconds.
double seconds(const QString& time);

// The whole ticks of a counter at rate ticks per second that a time lasts, never less than one: a time shorter
// than a tick still waits for the counter's first tick, so a condition "time >= t" never holds in the pass that
// enters its state. A product that falls short of a whole number by a rounding error counts as that number.
qint64 ticks(double seconds, double rate);

// The most ticks a state's 16-bit time counter holds; it stops there.
constexpr qint64 kMaxTicks = 65535;

// Whether a state whose time constants are these texts counts its time in seconds rather than in ticks at the
// frequency: the longest of them needs more ticks than the state's time counter holds.
bool countsSeconds(const QStringList& times, double frequency);

// The longest time, in whole hundredths of a second, whose ticks at the rate (at least 1) the time counter holds,
// the time read from the text the time dialog writes for it ("21:50.71" at 50 ticks a second).
qint64 longestHundredths(double rate);

}  // namespace modeltime
