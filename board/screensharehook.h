#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class BObject;
class QHostAddress;

// What the board needs of screen sharing: a server that streams this computer's screen to the
// class, and a page object that shows a stream another computer shares. Both are made by the
// media layer above the board, which registers here how; without it nothing can be shared.
class ScreenShareServer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenShareServer() override;

    // Whether a share can start at all: the streaming program is there and there is an address.
    virtual bool isAvailable() const = 0;
    virtual bool isRunning() const = 0;
    // The port of a share served over HTTP, at the path "/".
    static constexpr quint16 HttpPort = 7777;

    // Where the running share streams to: "a.b.c.d:port" for the UDP stream to the group, or
    // "http://a.b.c.d:7777/" for the stream served over HTTP.
    virtual QString target() const = 0;
    virtual bool startServer() = 0;
    virtual void stopServer() = 0;
    // Why the last start could not be made, in words for the user; empty when it could.
    virtual QString unavailableReason() const = 0;

    // On a receiving computer, the page object that shows the received stream; not owned.
    BObject *viewer() const;
    void setViewer(BObject *viewer);

signals:
    void serverStopped();
    void serverError();

private:
    QPointer<QObject> m_viewer;
    BObject *m_viewerObject = nullptr;
};

namespace ScreenShareHook {

using ServerFactory = std::function<ScreenShareServer *(const QHostAddress &group)>;
// A new viewer, not yet on a page and not yet opened (the media opener opens it).
using ViewerFactory = std::function<BObject *()>;

void setFactories(const ServerFactory &server, const ViewerFactory &viewer);
// Null when no media layer is registered.
ScreenShareServer *createServer(const QHostAddress &group);
BObject *createViewer();

struct Registration
{
    Registration(const ServerFactory &server, const ViewerFactory &viewer) { setFactories(server, viewer); }
};

} // namespace ScreenShareHook
