#pragma once

#include <QString>

// Stand-ins for the outside converters, put on the search path of the test: a script that does
// one thing (prints, exits with a code, or never finishes), or a link to the real tool.
namespace FakeConverters {
// Writes an executable shell script with the body at the path.
bool writeScript(const QString &path, const QByteArray &body);
// A script that starts a child and waits for it (five minutes); the child is
// "/bin/sleep 300 0.<marker>", so childRuns tells whether anything of the run is left.
bool writeHanging(const QString &path, int marker);
// A marker no other run of the program uses at the same time.
int uniqueMarker();
// Whether a child of such a script still runs (zombies do not count).
bool childRuns(int marker);
// Whether a process runs whose command line holds every one of the texts.
bool processWithArgumentRuns(const QStringList &texts);
// Whether a LibreOffice started by this test program still runs: its profile lies in this
// program's own temporary folder, so other programs' LibreOffice runs do not count.
bool ownLibreOfficeRuns();
// A renderer that writes the pictures, in order, as "-1.png", "-2.png" ... into the output root it
// is given last; before the last picture it waits until the gate file exists. With exit code 0
// it then writes the last one and ends; with another code it ends with that code at once.
bool writeGatedRenderer(const QString &path, const QStringList &pictures, const QString &gate, int exitCode);
// A link at folder/name to the installed program of that name.
bool linkInstalled(const QString &folder, const QString &name);
} // namespace FakeConverters
