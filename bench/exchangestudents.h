#pragma once

#include <QtGlobal>

// The students of a class for the file-exchange benchmark, in a process of their own: each
// connection the teacher makes to the port is one student that speaks the receiving side of the
// protocol, hashes what arrives and keeps none of it. Those asked for the UDP path share one
// datagram socket on the UDP port: a new datagram counts once for all of them, and each then asks
// for the next. Says "ready" once it listens, and "done <student> <bytes> <sha256>" on its standard
// output for every file that ended; runs until it is ended.
int runFakeStudents(quint16 port, quint16 udpPort);
