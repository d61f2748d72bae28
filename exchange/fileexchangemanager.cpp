/*
 * Builds the parts of the file exchange and connects them. A send request goes out as sendFileTo
 * to the window's queue, and the window passes files for local peers on to LocalExchange.
 */
#include "exchange/fileexchangemanager.h"

#include "exchange/dropbox/dropbox.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/window/fileexchangewidget.h"

#include <QDebug>

FileExchangeManager::FileExchangeManager(QObject *parent) : QObject(parent)
{
    // Registered by name so that queued connections can carry the type.
    qRegisterMetaType<UiFileInfo>("UiFileInfo");
    m_localExchange = new LocalExchange(this);
    m_window = FileExchangeWidget::instance(qobject_cast<QWidget *>(parent));
    connect(this, &FileExchangeManager::sendFileTo, m_window, &FileExchangeWidget::addFileToQueue);
    connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, m_localExchange,
            &LocalExchange::sendFileToLocalPeer);
    connect(m_localExchange, &LocalExchange::peerLeft, m_window, &FileExchangeWidget::peerLeft);
    // Created after the window, whose signals the DropBox constructor connects to.
    m_dropBox = new DropBox(m_window, this);
}

FileExchangeManager::~FileExchangeManager()
{
    // DropBox keeps a plain pointer to the window, so it is deleted before the window may be.
    delete m_dropBox;
    m_dropBox = nullptr;
    delete m_localExchange;
    m_localExchange = nullptr;
    // A window embedded in a panel goes with that panel.
    if (m_window && !m_window->parentWidget())
        delete m_window.data();
}

FileExchangeWidget *FileExchangeManager::window() const
{
    return m_window.data();
}

void FileExchangeManager::setPeer(QObject *peer)
{
    m_localExchange->setPeer(peer);
}

void FileExchangeManager::showWindowQueue()
{
    showWindow();
}

void FileExchangeManager::showWindow()
{
    if (m_window)
        m_window->showPage(FileExchangeWidget::QueuePage);
}

void FileExchangeManager::addSendFileToLocalPeer(UiFileInfo filePeerInfo)
{
    qDebug() << "++ addSendFileToLocalPeer";
    // A request without files just opens the queue page for that kind of peer; the signal is still
    // sent.
    if (filePeerInfo.filePaths.isEmpty() && m_window) {
        m_window->setPeerType(filePeerInfo.peerType);
        m_window->showPage(FileExchangeWidget::QueuePage);
    }
    emit sendFileTo(filePeerInfo);
}
