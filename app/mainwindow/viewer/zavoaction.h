#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// One request of the viewer remote control; an "open_file" action also turns the pages of the
// document it opened.
class ZavoAction : public QObject
{
    Q_OBJECT

public:
    enum Type { Invalid = 0, StartView = 1, StopView = 2, OpenFile = 3, GetDeviceStatus = 4 };

    explicit ZavoAction(const QString &id = QString(), QObject *parent = nullptr);

    // False when the request names no action this program carries out; error then says why.
    bool parse(const QJsonObject &request, QString *error = nullptr);
    void startPageTimer();
    void stopPageTimer();

    QString id() const { return m_id; }
    int type() const { return m_type; }
    QString sourceFile() const { return m_sourceFile; }
    void setSourceFile(const QString &path) { m_sourceFile = path; }
    bool loop() const { return m_loop; }
    bool newDocument() const { return m_newDocument; }
    int delay() const { return m_delay; }
    bool hasPageTimer() const { return m_timerId != -1; }
    // The log name of a type ("OPEN_FILE").
    static QString typeName(int type);
    QString description() const;

signals:
    void switchPage();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString m_id;
    int m_timerId = -1;
    int m_type = Invalid;
    QString m_sourceFile;
    bool m_loop = false;
    bool m_newDocument = true;
    int m_delay = -1;
};
