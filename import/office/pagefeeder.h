#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Hands over the page files the renderer writes into a folder, one at a time, first page first,
// while the renderer is still at work: a page file is finished once the next one has appeared
// (the renderer writes them one after another) or the renderer has ended. One page is handed
// over per turn of the event loop, so the window stays live however many pages come, and each
// file is removed right after it was handed over, so no more than a page or two lie in the folder
// or in memory at any time.
class PageFeeder : public QObject
{
    Q_OBJECT

public:
    explicit PageFeeder(QObject *parent = nullptr);

    // Starts watching the folder; pages already handed over are forgotten.
    void start(const QString &folder);
    // The renderer has ended: every page file in the folder is finished. finished() follows
    // once the last of them has been handed over.
    void rendererEnded();
    // Hands over nothing more.
    void stop();

    bool isRunning() const { return m_running; }
    int handedOver() const { return m_handedOver; }

    // How often the folder is looked at while the renderer runs.
    static constexpr int PollMs = 100;

signals:
    // A finished page file; it is removed when the signal returns, so a receiver takes what it
    // needs at once.
    void page(const QString &file);
    void finished();

private:
    void handOverSoon();
    void handOverNext();
    // The first finished page file not yet handed over, empty when none is ready.
    QString nextFinished() const;

    QTimer m_poll;
    QString m_folder;
    int m_lastNumber = 0;
    int m_handedOver = 0;
    bool m_running = false;
    bool m_rendererEnded = false;
    bool m_scheduled = false;
    bool m_handingOver = false;
};
