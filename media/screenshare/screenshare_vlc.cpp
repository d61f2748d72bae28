// Capture type 1: a libvlc broadcast in this program grabs the X screen, encodes H.264 and serves
// an MPEG transport stream over HTTP, on the classroom interface's address only.
#include "media/screenshare/screenshare.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QTcpServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vlc/vlc.h>

namespace {
const char BroadcastName[] = "screenshare";
} // namespace

QHostAddress ScreenShare::classroomAddress(const QHostAddress &group)
{
    bool isIPv4 = false;
    const quint32 to = group.toIPv4Address(&isIPv4);
    if (!isIPv4)
        return QHostAddress();
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return QHostAddress();
    // Connecting a datagram socket sends nothing: the system only picks the route and its
    // source address, the address of the interface the classroom traffic leaves by.
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(9);
    remote.sin_addr.s_addr = htonl(to);
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    QHostAddress address;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&remote), sizeof(remote)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr *>(&local), &length) == 0 &&
        local.sin_addr.s_addr != 0)
        address = QHostAddress(ntohl(local.sin_addr.s_addr));
    ::close(socket);
    return address;
}

QString ScreenShare::vlcOutputChain(const Settings *settings, const QSize &screen, const QHostAddress &bind)
{
    int width = screen.width();
    int height = screen.height();
    const QStringList size = settings->screenShareResolution().split(QLatin1Char('x'));
    if (!settings->screenShareResolution().isEmpty() && size.size() == 2) {
        width = size.at(0).toInt();
        height = size.at(1).toInt();
    }
    return QStringLiteral("#transcode{vcodec=h264,venc=x264{crf=%1,tune=zerolatency},scale=1,acodec=none,"
                          "threads=4,width=%2,height=%3}:http{mux=ts,dst=%4:%5/}")
        .arg(settings->screenShareQuality())
        .arg(width)
        .arg(height)
        .arg(bind.toString())
        .arg(HttpPort);
}

void ScreenShare::releaseVlc()
{
    if (!m_vlc)
        return;
    // Releasing the instance alone leaves its broadcast served: the broadcasts go first.
    libvlc_vlm_stop_media(m_vlc, BroadcastName);
    libvlc_vlm_release(m_vlc);
    libvlc_release(m_vlc);
    m_vlc = nullptr;
}

bool ScreenShare::startVlc()
{
    releaseVlc();
    // The output chain names no key frame interval: the encoder's option applies.
    const QByteArray keyFrames = "--sout-x264-keyint=" + QByteArray::number(m_keyFrameInterval);
    const char *const arguments[] = {"--verbose", "1", "--live-caching=1500", keyFrames.constData()};
    m_vlc = libvlc_new(m_keyFrameInterval > 0 ? 4 : 3, arguments);
    if (!m_vlc) {
        qDebug() << "Error: unable to create VLC Instance.";
        return false;
    }
    // Served on the classroom interface alone, never on every interface of the computer.
    const QHostAddress bind = classroomAddress(QHostAddress(m_address));
    if (bind.isNull()) {
        qDebug() << "ScreenShare: no interface leads to the classroom group" << m_address
                 << "; the HTTP stream is not served";
        return false;
    }
    // libvlc serves nothing on a port another program holds, yet says nothing of it.
    QTcpServer probe;
    if (!probe.listen(bind, HttpPort)) {
        qDebug() << "ScreenShare: port" << HttpPort << "of" << bind.toString()
                 << "is not free:" << probe.errorString();
        return false;
    }
    probe.close();
    m_target = QStringLiteral("http://%1:%2/").arg(bind.toString()).arg(HttpPort);
    const QString chain = vlcOutputChain(Settings::instance(), boardCapture().screen.size(), bind);
    qDebug().noquote() << "Vlc output options: " + chain;
    const QByteArray fps = "screen-fps=" + QByteArray::number(Settings::instance()->screenShareFPS());
    const char *const options[] = {fps.constData(), "screen-follow-mouse"};
    // A broadcast that libvlc refuses is no share, whatever the button says.
    if (libvlc_vlm_add_broadcast(m_vlc, BroadcastName, "screen://", chain.toLatin1().constData(), 2, options,
                                 1, 0) != 0 ||
        libvlc_vlm_play_media(m_vlc, BroadcastName) != 0) {
        qDebug() << "ScreenShare: libvlc did not start the broadcast:" << libvlc_errmsg();
        return false;
    }
    m_running = true;
    return true;
}

void ScreenShare::stopVlc()
{
    if (m_vlc)
        libvlc_vlm_stop_media(m_vlc, BroadcastName);
    m_running = false;
    emit serverStopped();
}
