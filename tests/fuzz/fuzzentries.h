#pragma once
// Entry points through which damaged input reaches the loaders: each takes the bytes of one input and runs the
// program's own operations on them with a fresh application object, in temporary work and program folders.
// The fuzz targets (fuzz_main.cpp) and the replay of the regression corpus (replay_test.cpp) share them.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fuzz {

using Entry = void (*)(const QByteArray& bytes);

// Prepares what the entry points need, once per process: the temporary folders with the test library and a
// quiet error log. Needs a QGuiApplication (for the editor paint) on the offscreen platform.
void setUp();

// The input as an application file opened with the test library (the upgrades and merges run).
void application(const QByteArray& bytes);
// The input as the library file of a small application opened with it, and its texts handed out.
void library(const QByteArray& bytes);
// The input as a source application whose tasks are listed and imported, and as the text of the application
// that a task is imported into.
void taskImport(const QByteArray& bytes);
// The input as an S-record image, loaded into the CPU's memory and cut into the download's pages.
void image(const QByteArray& bytes);
// The input's lines as a token list, an element format, a value and a mode: the readable texts of the list and
// the condition and action builders through the transition and maneuver editing.
void tokens(const QByteArray& bytes);
// The input as an application text, painted by the task editor with its task windows open.
void editorPaint(const QByteArray& bytes);

// The targets by name (the folder names of the regression corpus), and the entry of one ("" none).
QStringList targets();
Entry entry(const QString& target);

}  // namespace fuzz
