#pragma once

#include <QHostAddress>
#include <QString>

// The file-exchange benchmark's network: this process (the teacher) in a namespace of its own,
// the other process (the students, or the receiving program) in another, joined by a veth pair,
// as two computers on one cable are. socat runs over the same pair for comparison.
namespace VethPair {

QHostAddress teacher();
// The other end's own address, and the n-th student's (from 0), all on the other end.
QHostAddress other();
QHostAddress student(int n);
// The other side's network namespace: that of its process.
QString otherNamespacePid();

// In the other process, first thing: a namespace of its own with the given number of student
// addresses, once the teacher's side has put the cable's other end into it. Says "netns" on
// its standard output when the teacher's side may do so.
bool enterOtherSide(int students);
// In this process, once the other one said "netns": the cable into its namespace, the teacher's
// address and the routes of broadcast and multicast over it.
bool connectTo(qint64 otherPid);
// The cable goes; broadcast and multicast go back to the loopback.
void disconnect();

} // namespace VethPair
