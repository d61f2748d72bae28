/*
 * Creates the remote control's single entry object, which sets up the controller at construction
 * and the network listeners at start().
 */
#include "app/mainwindow/viewer/zavoviewer.h"

#include "app/mainwindow/viewer/zavocontroller.h"
#include "app/mainwindow/viewer/zavonetwork.h"

#include <QPointer>

// Becomes null when the parent deletes the viewer, so instance() then makes a new one.
static QPointer<ZavoViewer> s_viewer;

ZavoViewer *ZavoViewer::instance(QObject *parent)
{
    if (!s_viewer)
        s_viewer = new ZavoViewer(parent);
    return s_viewer;
}

ZavoViewer::ZavoViewer(QObject *parent) : QObject(parent)
{
    ZavoController::instance(this);
}

void ZavoViewer::start()
{
    if (!m_network)
        m_network = new ZavoNetwork(this);
    m_network->start();
}
