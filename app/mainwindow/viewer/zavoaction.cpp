/*
 * Turns one JSON request into a typed action and emits switchPage() on each tick of its page
 * timer. parse() fills the fields, and the delay it stores later decides whether startPageTimer()
 * starts anything. m_timerId is -1 while no timer runs; starting, stopping and the tick check all
 * rely on that.
 */
#include "app/mainwindow/viewer/zavoaction.h"

#include "app/services/codecs.h"

#include <QDebug>
#include <QTimerEvent>

ZavoAction::ZavoAction(const QString &id, QObject *parent)
    : QObject(parent), m_id(id.isEmpty() ? generateUniqueId(10) : id)
{
}

QString ZavoAction::typeName(int type)
{
    switch (type) {
    case StartView:
        return QStringLiteral("START_VIEW");
    case StopView:
        return QStringLiteral("STOP_VIEW");
    case OpenFile:
        return QStringLiteral("OPEN_FILE");
    case GetDeviceStatus:
        return QStringLiteral("GET_DEVICE_STATUS");
    default:
        return QStringLiteral("INVALID");
    }
}

static int typeOfWord(const QString &word)
{
    if (word == QLatin1String("start"))
        return ZavoAction::StartView;
    if (word == QLatin1String("stop"))
        return ZavoAction::StopView;
    if (word == QLatin1String("open_file"))
        return ZavoAction::OpenFile;
    if (word == QLatin1String("status"))
        return ZavoAction::GetDeviceStatus;
    return ZavoAction::Invalid;
}

bool ZavoAction::parse(const QJsonObject &request, QString *error)
{
    if (request.isEmpty()) {
        if (error)
            *error = QStringLiteral("JSON object empty.");
        return false;
    }
    // Letter case does not matter: "Open_File" becomes "open_file" before the exact comparison in
    // typeOfWord(). A missing or non-string action gives an empty word and so Invalid.
    const QString word = request.value(QLatin1String("action")).toString().toLower();
    qDebug() << "Parsing action:" << word;
    m_type = typeOfWord(word);
    if (m_type == Invalid) {
        if (error)
            *error = QStringLiteral("Unsupported action");
        return false;
    }
    m_sourceFile = request.value(QLatin1String("srcFile")).toString();
    m_loop = request.value(QLatin1String("loop")).toBool(false);
    m_newDocument = request.value(QLatin1String("newDocument")).toBool(true);
    const bool overrideDelay = request.value(QLatin1String("overideDelay")).toBool(false);
    // The delay is read as text holding milliseconds: "5000" gives 5000, and text that is no
    // number gives 0. It counts only when overideDelay is true, a key that must keep this spelling
    // to match the requests; otherwise m_delay stays as it was, -1 at first, which starts no
    // timer.
    const int given = request.value(QLatin1String("delay")).toString().toInt();
    if (overrideDelay)
        m_delay = given;
    qDebug() << "---- 1" << overrideDelay << given;
    qDebug().noquote() << description();
    return true;
}

QString ZavoAction::description() const
{
    return QStringLiteral("Action:\n") + QStringLiteral("\n\t id:") + m_id + QStringLiteral("\n\t action:") +
           typeName(m_type) + QStringLiteral("\n\t srcUri:") + m_sourceFile + QStringLiteral("\n\t loop:") +
           (m_loop ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\n\t newDocumentOnClose:") +
           (m_newDocument ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\n\t intervalOveride:") + QString::number(m_delay);
}

void ZavoAction::startPageTimer()
{
    // A running timer is ended first: its id is overwritten next, and stopPageTimer() could then
    // no longer reach it.
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    // A zero or negative interval would turn the pages on every turn of the event loop.
    if (m_delay <= 0)
        return;
    m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void ZavoAction::stopPageTimer()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
}

void ZavoAction::timerEvent(QTimerEvent *event)
{
    QObject::timerEvent(event);
    // Ticks of a timer other than the current one turn no page.
    if (event->timerId() == m_timerId)
        emit switchPage();
}
