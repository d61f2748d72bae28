#pragma once

#include <QByteArray>
#include <QObject>

class ZavoAction;

// Reads one request of the viewer remote control, carries it out and builds its reply.
class ZavoMessageParser : public QObject
{
    Q_OBJECT

public:
    explicit ZavoMessageParser(QObject *parent = nullptr);
    ~ZavoMessageParser() override;

    // True when an action was made (even one that failed).
    bool parse(const QByteArray &request);
    QByteArray reply();

private:
    ZavoAction *m_action = nullptr;
};
