/*
 * Turns the bytes of one request into an action, runs it on the controller and builds the JSON
 * answer. The outcome is not kept here: parse() sets the ok flag and error text in the shared
 * ZavoController, and reply() reads them back. Each parse() must therefore be followed by its own
 * reply() before the next request is parsed.
 */
#include "app/mainwindow/viewer/zavomessageparser.h"

#include "app/mainwindow/viewer/zavoaction.h"
#include "app/mainwindow/viewer/zavocontroller.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

ZavoMessageParser::ZavoMessageParser(QObject *parent) : QObject(parent)
{
    ZavoController::instance()->markOk();
}

ZavoMessageParser::~ZavoMessageParser()
{
    delete m_action;
}

bool ZavoMessageParser::parse(const QByteArray &request)
{
    ZavoController *controller = ZavoController::instance();
    // An action is still here when the previous request got no reply, for instance because its
    // socket had closed.
    delete m_action;
    m_action = nullptr;
    if (request.isEmpty()) {
        controller->markFailed();
        controller->setErrorText(QStringLiteral("Error, empty data."));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request, &error);
    // An array is refused, and so is "{}": it parses without error, but isEmpty() is true for it.
    if (document.isEmpty() || document.isNull() || !document.isObject()) {
        qDebug() << "ZavoMessageParser: refused a request that is not one JSON object:"
                 << error.errorString();
        controller->markFailed();
        controller->setErrorText(QStringLiteral("Error, JSON empty data."));
        return false;
    }
    controller->markOk();
    // Clears the text of the previous request; the StopView case below relies on it being empty.
    controller->setErrorText(QString());
    m_action = new ZavoAction();
    QString refusal;
    if (!m_action->parse(document.object(), &refusal)) {
        controller->markFailed();
        controller->setErrorText(refusal);
    }
    switch (m_action->type()) {
    case ZavoAction::OpenFile:
        controller->clearQueue();
        controller->enqueue(m_action);
        // The queue now holds the action. Clearing the pointer keeps reply() and the destructor
        // from deleting it, and reply() then answers with the plain "ok" status.
        m_action = nullptr;
        break;
    case ZavoAction::StartView:
        if (!controller->startViewing(m_action->newDocument()))
            controller->markFailed();
        break;
    case ZavoAction::StopView:
        controller->stopViewing(m_action->newDocument());
        // stopViewing() returns nothing, so a non-empty error text is the sign that it failed.
        if (!controller->errorText().isEmpty())
            controller->markFailed();
        break;
    default:
        break;
    }
    return true;
}

QByteArray ZavoMessageParser::reply()
{
    ZavoController *controller = ZavoController::instance();
    QJsonObject object;
    // Failure goes first, so a failed device status request also gets the error form. An empty
    // request yields {"errorString":"Error, empty data.","status":"error"}.
    if (controller->ok() == 0) {
        object.insert(QStringLiteral("status"), QStringLiteral("error"));
        object.insert(QStringLiteral("errorString"), controller->errorText());
    } else if (m_action && m_action->type() == ZavoAction::GetDeviceStatus) {
        object.insert(QStringLiteral("device"), QStringLiteral("LumoraTeacher"));
    } else {
        object.insert(QStringLiteral("status"), QStringLiteral("ok"));
    }
    // The action ends with its reply, so a second call would no longer give the device answer.
    delete m_action;
    m_action = nullptr;
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    qDebug() << "Reply JSON:" << bytes;
    return bytes;
}
