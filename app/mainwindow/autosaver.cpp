#include "app/mainwindow/autosaver.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "widgets/customwidget.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#include <climits>

namespace {
const QString prefix = AutosaveFiles::prefix();
constexpr int msPerMinute = 60000;
} // namespace

AutoSaver::AutoSaver(QObject *parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("autoSaveTimer"));
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AutoSaver::onTimeout);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AutoSaver::onAppStateChanged);

    m_popup = new CustomWidget;
    m_popup->setObjectName(QStringLiteral("autoSavePopup"));
    m_popup->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    m_popup->setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QHBoxLayout(m_popup);
    auto *label = new QLabel(m_popup);
    QFont font = label->font();
    font.setPointSize(int(font.pointSize() * 1.6));
    label->setFont(font);
    label->setText(tr("Autosave\nPlease wait..."));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    m_popup->hide();
}

AutoSaver::~AutoSaver()
{
    m_timer.stop();
    delete m_popup;
}

void AutoSaver::refreshInterval()
{
    const int minutes = Settings::instance()->autoSaveInterval();
    // Below one minute only by editing the file: a zero interval would save back to back.
    const int effective = qBound(1, minutes, INT_MAX / msPerMinute);
    if (effective * msPerMinute == m_timer.interval())
        return;
    if (minutes < 1)
        qDebug() << "AutoSaver: warning save interval set to 0";
    m_timer.setInterval(effective * msPerMinute);
}

void AutoSaver::startTimer()
{
    refreshInterval();
    m_timer.start();
}

void AutoSaver::stopTimer()
{
    m_timer.stop();
}

void AutoSaver::restartTimer()
{
    stopTimer();
    startTimer();
}

void AutoSaver::pauseTimer()
{
    if (m_timer.isActive()) {
        m_pausedRemaining = qMax(0, m_timer.remainingTime());
        m_timer.stop();
    } else {
        m_pausedRemaining = -1;
    }
}

void AutoSaver::resumeTimer()
{
    if (m_pausedRemaining < 0)
        return;
    m_timer.setInterval(m_pausedRemaining);
    m_pausedRemaining = -1;
    m_timer.start();
}

void AutoSaver::hidePopup()
{
    m_popup->hide();
}

void AutoSaver::showPopup()
{
    QWidget *window = qobject_cast<QWidget *>(parent());
    if (!window)
        window = Settings::instance()->mainWidget();
    if (window) {
        m_popup->adjustSize();
        const QPoint center = window->geometry().center();
        m_popup->move(center.x() - int(m_popup->width() * 0.5), center.y() - int(m_popup->height() * 0.5));
    }
    m_popup->show();
    // The save blocks the GUI thread; the pop-up must be painted before it starts.
    QCoreApplication::processEvents();
}

QString AutoSaver::filePath() const
{
    return m_own ? m_own->file() : QString();
}

// Named after the document as before; a name that another running copy writes, or that a run
// which did not end left behind, is not taken: the next free one is ("-2", "-3"...).
QString AutoSaver::autosavePath()
{
    if (m_own)
        return m_own->file();
    Settings *settings = Settings::instance();
    const QString folder = AutosaveFiles::folder();
    if (!QDir().mkpath(folder)) {
        qDebug().noquote() << QStringLiteral("Error: unable to create autosave directory: %1").arg(folder);
        return QString();
    }
    const QString last = settings->autoSaveLastFilePath();
    QString base = last.isEmpty() ? QStringLiteral("unnamed") : QFileInfo(last).completeBaseName();
    // An autosave file that was opened and is autosaved again keeps a single prefix.
    if (base.startsWith(prefix))
        base.remove(prefix);
    const QString lastFile = QFileInfo(last).absoluteFilePath();
    for (int number = 1; number <= 99 && !m_own; ++number) {
        const QString tail = number == 1 ? QString() : QLatin1Char('-') + QString::number(number);
        const QString candidate = folder + prefix + base + tail + QStringLiteral(".sorvel");
        std::unique_ptr<AutosaveFiles::Claim> claim = AutosaveFiles::Claim::take(candidate);
        if (!claim)
            continue;
        // The document's own file (an autosave file opened again) is written over as before.
        if (QFileInfo::exists(candidate) && QFileInfo(candidate).absoluteFilePath() != lastFile)
            continue;
        m_own = std::move(claim);
    }
    if (!m_own) {
        qDebug() << "AutoSaver: no free autosave file name in" << folder;
        return QString();
    }
    const QString path = m_own->file();
    settings->setAutoSaveFilePath(path);
    // On disk at once, so that a start after a crash finds the file.
    settings->writeSettings();
    return path;
}

QStringList AutoSaver::claimLeftBehind()
{
    QStringList files;
    if (m_claimed) {
        for (const auto &offered : m_offered)
            files.append(offered.first);
        return files;
    }
    m_claimed = true;
    Settings *settings = Settings::instance();
    m_previousRunPath = settings->autoSaveFilePath();
    const QString previousOrigin = settings->autoSaveLastFilePath();
    for (std::unique_ptr<AutosaveFiles::Claim> &claim : AutosaveFiles::claimLeftBehind()) {
        const QString file = claim->file();
        QString origin = AutosaveFiles::originOf(file);
        if (origin.isEmpty() &&
            QFileInfo(file).absoluteFilePath() == QFileInfo(m_previousRunPath).absoluteFilePath())
            origin = previousOrigin;
        m_origins.insert(file, origin);
        m_offered[file] = std::move(claim);
        files.append(file);
    }
    // What the settings said of the run before is now held above; this run keeps its own record.
    if (!m_own) {
        settings->setAutoSaveFilePath(QString());
        settings->setAutoSaveLastFilePath(QString());
    }
    return files;
}

void AutoSaver::adoptOffered(const QString &file)
{
    auto offered = m_offered.find(file);
    if (offered == m_offered.end())
        return;
    if (m_own && !AutosaveFiles::remove(m_own->file()))
        qDebug() << "Error: unable to remove auto save file.";
    m_own = std::move(offered->second);
    m_offered.erase(offered);
    m_origins.remove(file);
    Settings::instance()->setAutoSaveFilePath(file);
}

void AutoSaver::discardOffered(const QString &file)
{
    auto offered = m_offered.find(file);
    if (offered == m_offered.end())
        return;
    if (!AutosaveFiles::remove(file))
        qDebug() << "Error: unable to remove auto save file.";
    m_offered.erase(offered);
    m_origins.remove(file);
}

void AutoSaver::releaseOffered(const QString &file)
{
    m_offered.erase(file);
    m_origins.remove(file);
}

void AutoSaver::onTimeout()
{
    showPopup();
    refreshInterval();
    const QString path = autosavePath();
    if (path.isEmpty()) {
        hidePopup();
        // told once, not at every interval, until an autosave can start again
        if (!m_toldNoFolder)
            UserMessage::post(tr("Autosave is not possible: no file can be made in the folder %1.")
                                  .arg(QDir::toNativeSeparators(Settings::instance()->settingsPath() +
                                                                QStringLiteral("autoSave/"))));
        m_toldNoFolder = true;
        return;
    }
    m_toldNoFolder = false;
    // Beside the file, what it came from: a restore saves to it again.
    AutosaveFiles::noteOrigin(path, Settings::instance()->autoSaveLastFilePath());
    emit autoSaveRequest(path, QString(), true);
}

void AutoSaver::onAppStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive)
        onTimeout();
}

// The settings may name any file (one copied from another account, or edited): only the file
// this copy made is ever deleted.
void AutoSaver::removeAutosaveFile()
{
    Settings *settings = Settings::instance();
    settings->setAutoSaveFilePath(QString());
    settings->setAutoSaveLastFilePath(QString());
    if (!m_own)
        return;
    if (!AutosaveFiles::remove(m_own->file()))
        qDebug() << "Error: unable to remove auto save file.";
    m_own.reset();
}
