#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>

// Small files that tests build in a temporary folder.
namespace TestFixtures {

// A PNG of one colour; returns the path written.
QString WritePng(const QString& path, QSize size, QColor colour = Qt::red);
// A short, valid WAV file (8-bit mono silence).
QString WriteWav(const QString& path, int milliseconds = 50);
// A file with the given bytes.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Runs a Qt Test object on Qt's offscreen platform with one screen of the given size (ratio 1),
// as a test program's main does.
int RunOnOffscreenScreen(QObject& test, QSize screen, int argc, char** argv);

// Puts the program's shared state back to the start of a run: GlobaleDaten, the file types,
// the resource picture cache.
void ResetProgramState();

} // namespace TestFixtures
