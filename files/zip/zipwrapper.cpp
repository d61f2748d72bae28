/*
 * Runs one archive job at a time on a second thread, through a worker object that lives there. A
 * request stores its paths in the worker, ties one worker slot to the thread's start and starts
 * the thread. The worker's end signal quits the thread, and the thread's end is what the caller
 * hears as finishedExtraction.
 */
#include "files/zip/zipwrapper.h"

#include "files/zip/zipwrapperprivate.h"

#include <QThread>

ZipWrapper::ZipWrapper(QObject *parent)
    : QObject(parent), m_worker(new ZipWrapperPrivate), m_thread(new QThread)
{
    m_worker->moveToThread(m_thread);
    connect(m_worker, &ZipWrapperPrivate::finishedExtraction, m_thread, &QThread::quit);
    connect(m_worker, &ZipWrapperPrivate::fileNames, this, &ZipWrapper::fileNames);
    connect(m_thread, &QThread::finished, this, &ZipWrapper::finishedExtraction);
    connect(m_worker, &ZipWrapperPrivate::errorExtraction, this, &ZipWrapper::errorExtraction);
}

ZipWrapper::~ZipWrapper()
{
    // Deleting a running thread aborts the program: let the extraction end first.
    m_thread->quit();
    // quit only ends the event loop, so a slot already at work runs to its end before wait
    // returns.
    m_thread->wait();
    // The worker's thread has stopped, so deleting it from here is safe.
    delete m_worker;
    delete m_thread;
}

void ZipWrapper::setFiles(const QString &archivePath, const QString &destination)
{
    m_worker->archivePath = archivePath;
    m_worker->destination = destination;
}

void ZipWrapper::unpack()
{
    startWith(&ZipWrapperPrivate::startUnpacking);
}

void ZipWrapper::requestFileNames(const QString &archivePath)
{
    m_worker->archivePath = archivePath;
    startWith(&ZipWrapperPrivate::startFileNamesGet);
}

void ZipWrapper::startWith(void (ZipWrapperPrivate::*slot)())
{
    // The thread is reused between requests: the slot of the last one, left connected, would run
    // again beside the new one.
    disconnect(m_thread, &QThread::started, nullptr, nullptr);
    connect(m_thread, &QThread::started, m_worker, slot);
    m_thread->start(QThread::InheritPriority);
}
