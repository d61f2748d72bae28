// Classroom roles on the board: the screen-share indicator of the menus as classes open and close
// and roles change, screen-share announcements to the class, the frame of a shared screen shown
// as the page background, and the clipboard held while painting is blocked.
#include "board/viewcontroller.h"

#include "app/messages/notification.h"
#include "board/graphicsview.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "objects/objectclipboard.h"

#include <QDebug>

void ViewController::setClassroomMenus(QObject *modernMenu, QObject *classicMenu)
{
    _modernMenu = modernMenu;
    _classicMenu = classicMenu;
}

void ViewController::sendMessage(const QString &text)
{
    emit documentUpdate(appendPeerMessage(BPropertiesList(), text), false);
}

void ViewController::sendMessages(const QStringList &texts)
{
    BPropertiesList list;
    for (const QString &text : texts)
        list = appendPeerMessage(list, text);
    emit documentUpdate(list, false);
}

// ---- the screen-share stream

// The stream server comes with screen sharing; until then no share can start, and the menus are
// not told anything.
void ViewController::startScreenShare()
{
    qDebug() << "Starting ScreenShare";
}

void ViewController::stopScreenShare()
{
    if (!_screenShareRunning)
        return;
    qDebug() << "Stopping ScreenShare";
    screenShareStopped();
}

void ViewController::toggleScreenShare()
{
    if (_screenShareRunning)
        stopScreenShare();
    else
        startScreenShare();
}

void ViewController::screenShareStopped()
{
    _screenShareRunning = false;
    qDebug() << "ScreenSharing stopped";
    Notification::instance()->infoMessage(tr("ScreenShare stopped"));
    sendMessage(QStringLiteral("stopScreenShare"));
    emit setScreenShare(false);
}

// ---- the indicator follows the class and the roles

void ViewController::enableScreenShare()
{
    _screenShareOffered = true;
    for (QObject *menu : {_modernMenu.data(), _classicMenu.data()}) {
        if (menu)
            QMetaObject::invokeMethod(menu, "showScreenShareIcon");
    }
}

void ViewController::disableScreenShare()
{
    stopScreenShare();
    _screenShareOffered = false;
    for (QObject *menu : {_modernMenu.data(), _classicMenu.data()}) {
        if (menu)
            QMetaObject::invokeMethod(menu, "hideScreenShareIcon");
    }
}

// A stream received from the teacher is shown by a page object of screen sharing; without it
// there is none to take away.
void ViewController::removeScreenShareObject() {}

void ViewController::classCreated()
{
    _classRunning = true;
    removeScreenShareObject();
    enableScreenShare();
}

void ViewController::classClosed()
{
    _classRunning = false;
    disableScreenShare();
}

void ViewController::studentRoleChanged(Tamsel::Role role)
{
    if (role == Tamsel::Present) {
        removeScreenShareObject();
        enableScreenShare();
    } else {
        disableScreenShare();
    }
}

void ViewController::studentWatchStarted()
{
    removeScreenShareObject();
    enableScreenShare();
}

void ViewController::studentPresentStarted()
{
    disableScreenShare();
}

void ViewController::setFollowingTeacher(bool following)
{
    _followingTeacher = following;
    if (following)
        showWholePeerBoard();
}

void ViewController::showWholePeerBoard()
{
    if (!_followingTeacher || !_view || !_page)
        return;
    // The teacher's board starts at the same corner as ours: what lies between that corner and
    // the furthest object is shown, at the scale this screen needs and never larger than drawn.
    const QRectF free = freeViewRect();
    QRectF board(QPointF(0, 0), free.size());
    for (const BObject *object : _page->allObjects()) {
        if (const QGraphicsItem *item = object->graphicsItem())
            board |= item->sceneBoundingRect();
    }
    if (_view->showSceneRect(board, free))
        qDebug() << "Showing the whole of the teacher's board:" << board << "at" << _view->zoom();
}

void ViewController::remoteScreenFrameReceived(QImage frame)
{
    if (!_page || !_view || frame.isNull())
        return;
    const QImage scaled =
        frame.scaled(_view->width(), _view->height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    PageBackground background;
    background.color = QColor();
    background.gradient = PageBackground().gradient;
    background.pixmap = QPixmap::fromImage(scaled);
    background.pixmapPath.clear();
    _page->setBackground(background);
    updateCurrentPageBackground();
}
