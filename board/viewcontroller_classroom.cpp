// Classroom roles on the board: the screen-share indicator of the menus as classes open and close
// and roles change, screen-share announcements to the class, the frame of a shared screen shown
// as the page background, and the clipboard held while painting is blocked.
#include "board/viewcontroller.h"

#include "app/messages/notification.h"
#include "app/settings/multicastsettings.h"
#include "board/graphicsview.h"
#include "board/objectclipboard.h"
#include "board/screensharehook.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/mediafactory.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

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

ScreenShareServer *ViewController::screenShareServer()
{
    if (!_screenShare) {
        _screenShare = ScreenShareHook::createServer(MulticastSettings::instance()->groupAddress());
        if (!_screenShare)
            return nullptr;
        _screenShare->setParent(this);
        connect(_screenShare, &ScreenShareServer::serverStopped, this, &ViewController::screenShareStopped);
        connect(_screenShare, &ScreenShareServer::serverError, this, &ViewController::screenShareStopped);
    }
    return _screenShare;
}

bool ViewController::isScreenShareRunning() const
{
    return _screenShare && _screenShare->isRunning();
}

void ViewController::startScreenShare()
{
    qDebug() << "Starting ScreenShare";
    ScreenShareServer *server = screenShareServer();
    if (!server || !server->isAvailable()) {
        // Nothing starts; the user hears why instead of a button that does nothing.
        Notification::instance()->notify(
            Notification::Warning, tr("Screen sharing"),
            server ? server->unavailableReason()
                   : tr("The screen cannot be shared: this build has no screen sharing."));
        return;
    }
    if (server->startServer()) {
        sendMessage(QStringLiteral("startScreenShare:") + server->target());
        Notification::instance()->infoMessage(tr("ScreenShare started"));
        emit setScreenShare(true);
        qDebug() << "ScreenShare started";
    } else {
        emit setScreenShare(false);
        qDebug() << "ScreenShare not started";
    }
}

void ViewController::stopScreenShare()
{
    if (!_screenShare || !_screenShare->isAvailable() || !_screenShare->isRunning())
        return;
    qDebug() << "Stopping ScreenShare";
    _screenShare->stopServer();
}

void ViewController::toggleScreenShare()
{
    if (isScreenShareRunning())
        stopScreenShare();
    else
        startScreenShare();
}

void ViewController::screenShareStopped()
{
    qDebug() << "ScreenSharing stopped";
    Notification::instance()->infoMessage(tr("ScreenShare stopped"));
    sendMessage(QStringLiteral("stopScreenShare"));
    emit setScreenShare(false);
}

QString ViewController::sharedScreenAddress(const QString &message)
{
    // Only a plain IPv4 address and port become a media address: any other text would let a
    // peer choose what the media library opens. A share served over HTTP is announced as
    // http://a.b.c.d:7777/, its one port and path, from a plain unicast address.
    static const QRegularExpression form(QStringLiteral(
        "\\AstartScreenShare:(http://)?(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3}):(\\d{1,5})(/?)\\z"));
    const QRegularExpressionMatch match = form.match(message);
    if (!match.hasMatch())
        return QString();
    quint32 ip = 0;
    for (int i = 2; i <= 5; ++i) {
        const int part = match.captured(i).toInt();
        if (part > 255)
            return QString();
        ip = (ip << 8) | quint32(part);
    }
    const int port = match.captured(6).toInt();
    if (port < 1 || port > 65535)
        return QString();
    const bool http = !match.captured(1).isEmpty();
    if (!http)
        return match.captured(7).isEmpty()
                   ? QStringLiteral("udp://@") + message.mid(int(qstrlen("startScreenShare:")))
                   : QString();
    const QHostAddress host(ip);
    if (match.captured(7).isEmpty() || port != ScreenShareServer::HttpPort || host.isMulticast() || ip == 0 ||
        host == QHostAddress(QHostAddress::Broadcast))
        return QString();
    return QStringLiteral("http://%1:%2/").arg(host.toString()).arg(port);
}

void ViewController::onScreenShareMessage(const QString &text)
{
    if (text.startsWith(QLatin1String("stopScreenShare"))) {
        removeScreenShareObject();
        return;
    }
    const QString address = sharedScreenAddress(text);
    if (address.isEmpty()) {
        qDebug() << "Screen-share announcement refused: not an IPv4 address and port:" << text.left(80);
        return;
    }
    ScreenShareServer *server = screenShareServer();
    if (!server || !_page)
        return;
    // A whole board repeats the announcement: the stream shown is the last one announced.
    removeScreenShareObject();
    BObject *viewer = ScreenShareHook::createViewer();
    if (!viewer)
        return;
    server->setViewer(viewer);
    if (auto *object = dynamic_cast<QObject *>(viewer))
        connect(this, SIGNAL(viewResizeFinished()), object, SLOT(onResize()));
    _page->addObject(viewer);
    MediaFactory::open(viewer, address, true);
    qDebug() << "Showing the shared screen of" << address;
}

void ViewController::appendScreenShareAnnouncement(BPropertiesList &list)
{
    if (isScreenShareRunning())
        list = appendPeerMessage(list, QStringLiteral("startScreenShare:") + _screenShare->target());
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

void ViewController::removeScreenShareObject()
{
    if (!_screenShare)
        return;
    BObject *viewer = _screenShare->viewer();
    _screenShare->setViewer(nullptr);
    if (!viewer)
        return;
    BDocument *document = currentDocument();
    BPage *page = document ? document->pageById(viewer->pageId()) : nullptr;
    if (!page)
        page = _page;
    if (page && page->removeObject(viewer, true))
        return;
    delete viewer;
}

void ViewController::classCreated()
{
    _classRunning = true;
    removeScreenShareObject();
    enableScreenShare();
}

void ViewController::classClosed()
{
    _classRunning = false;
    _presentingStudents.clear();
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

void ViewController::classStudentRoleChanged(Tamsel::Role role, const QString &studentId)
{
    const bool presenting = role == Tamsel::Present || role == Tamsel::PresentTeamMember;
    if (presenting)
        _presentingStudents.insert(studentId);
    else
        _presentingStudents.remove(studentId);
    if (!_presentingStudents.isEmpty())
        studentPresentStarted();
    else if (_classRunning)
        studentWatchStarted();
}

// Nobody presents: a presenter's shared screen leaves the board and the teacher's Share comes
// back; a share of the teacher's own that runs goes on.
void ViewController::studentWatchStarted()
{
    _presentingStudents.clear();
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

void ViewController::holdIncomingChanges()
{
    ++_incomingHolds;
    qDebug() << "ViewController: the class's changes wait for an answer";
}

void ViewController::releaseIncomingChanges()
{
    if (_incomingHolds > 0)
        --_incomingHolds;
    if (_incomingHolds > 0)
        return;
    qDebug() << "ViewController: applying" << _heldIncoming.size() << "changes of the class that waited";
    // A change applied may ask again and hold what follows it.
    while (_incomingHolds == 0 && !_heldIncoming.isEmpty())
        _heldIncoming.takeFirst()();
}

void ViewController::applyIncoming(std::function<void()> change)
{
    if (_incomingHolds > 0)
        _heldIncoming.append(std::move(change));
    else
        change();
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
    // Zoomed out at all, the view goes a whole step further than the ink needs (each a third
    // less): a teacher writing on towards a larger screen's edge stays in sight, and the student's
    // view does not shrink again at every stroke.
    const double fit = std::min(free.width() / board.width(), free.height() / board.height());
    if (fit < 1) {
        double step = 1;
        while (step > 0.98 * fit && step > 0.05)
            step *= 2.0 / 3.0;
        board.setSize(board.size().expandedTo(free.size() * (0.98 / step)));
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
