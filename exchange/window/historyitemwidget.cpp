#include "exchange/window/historyitemwidget.h"

#include "app/messages/notification.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/wire/metadata.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Clear behind its own widget only: a rule without a selector would also reach the tool tips
// shown for it, which then draw their text on nothing.
QString clearBehind(const QString &type, const QString &name)
{
    return QStringLiteral("%1#%2 { background-color: rgba(255, 255, 255, 0); }").arg(type, name);
}

// The note may have come from a peer: its markup is shown, but nothing it names is loaded, so that
// a note cannot have this computer read its files (an endless one among them) to show them.
class NoteDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// A path as long as it is shown whole where it fits, and cut in its middle where it does not; it
// takes the width the entry has and asks for none.
class PathLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void setPath(const QString &path)
    {
        m_path = path;
        setToolTip(path);
        showPath();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        showPath();
    }

private:
    void showPath()
    {
        setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, qMax(0, contentsRect().width())));
    }

    QString m_path;
};

// A picture the note names would be read from this computer when the note is drawn: pictures go.
void dropImages(QTextDocument *document)
{
    QVector<QPair<int, int>> images;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                images.append({fragment.position(), fragment.length()});
        }
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = images.size() - 1; i >= 0; --i) {
        cursor.setPosition(images.at(i).first);
        cursor.setPosition(images.at(i).first + images.at(i).second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}
} // namespace

HistoryItemWidget::HistoryItemWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoryItemWidget"));
    resize(446, 162);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(4, 4, 4, 4);

    m_typeIcon = new QLabel(QStringLiteral("TextLabel"), this);
    m_typeIcon->setObjectName(QStringLiteral("l_type_Icon"));
    m_typeIcon->setMinimumSize(32, 32);
    m_typeIcon->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(m_typeIcon);

    auto *middle = new QVBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("l_Summary"));
    m_summary->setTextFormat(Qt::PlainText);
    // A long name takes a second line rather than hiding the date.
    m_summary->setWordWrap(true);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(m_summary);
    m_filePathRow = new QWidget(this);
    m_filePathRow->setObjectName(QStringLiteral("wfilePath"));
    m_filePathRow->setStyleSheet(clearBehind(QStringLiteral("QWidget"), m_filePathRow->objectName()));
    auto *pathLayout = new QHBoxLayout(m_filePathRow);
    auto *pathCaption = new QLabel(tr("Path:"), m_filePathRow);
    pathCaption->setObjectName(QStringLiteral("type_Icon_2"));
    pathCaption->setMinimumSize(32, 32);
    m_filePathLabel = new PathLabel(QStringLiteral("/path/to/file.suffix"), m_filePathRow);
    m_filePathLabel->setObjectName(QStringLiteral("l_FilePath"));
    m_filePathLabel->setMinimumSize(32, 32);
    m_filePathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A file's path is shown as it is, never as markup.
    m_filePathLabel->setTextFormat(Qt::PlainText);
    pathLayout->addWidget(pathCaption);
    pathLayout->addWidget(m_filePathLabel, 1);
    middle->addWidget(m_filePathRow);

    m_metaInfo = new QWidget(this);
    m_metaInfo->setObjectName(QStringLiteral("wMetaInfo"));
    m_metaInfo->setStyleSheet(clearBehind(QStringLiteral("QWidget"), m_metaInfo->objectName()));
    auto *metaLayout = new QVBoxLayout(m_metaInfo);
    metaLayout->setContentsMargins(4, 4, 4, 4);
    m_fileMessage = new QTextEdit(m_metaInfo);
    m_fileMessage->setObjectName(QStringLiteral("te_fileMessage"));
    m_fileMessage->setStyleSheet(clearBehind(QStringLiteral("QTextEdit"), m_fileMessage->objectName()));
    m_fileMessage->setFrameShape(QFrame::NoFrame);
    m_fileMessage->setFrameShadow(QFrame::Plain);
    m_fileMessage->setUndoRedoEnabled(false);
    m_fileMessage->setReadOnly(true);
    m_fileMessage->setAcceptRichText(true);
    m_fileMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_fileMessage->setPlaceholderText(tr("File message not specified"));
    m_dueDate = new QLabel(tr("Due date:"), m_metaInfo);
    m_dueDate->setObjectName(QStringLiteral("l_DueDate"));
    metaLayout->addWidget(m_fileMessage);
    metaLayout->addWidget(m_dueDate);
    middle->addWidget(m_metaInfo);
    layout->addLayout(middle, 1);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString &name, const QString &icon, const QString &tip) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(name);
        tool->setAutoRaise(true);
        tool->setIcon(QIcon(icon));
        tool->setIconSize(QSize(32, 32));
        tool->setToolTip(tip);
        buttons->addWidget(tool);
        return tool;
    };
    m_remove = button(QStringLiteral("tB_Remove"),
                      QStringLiteral(":/actionsUi/icons/fileexchange/uiActions/close.png"),
                      tr("Remove entry from history"));
    m_openFile =
        button(QStringLiteral("tB_OpenFile"),
               QStringLiteral(":/actionsUi/icons/fileexchange/uiActions/open.png"), tr("Open file location"));
    layout->addLayout(buttons);

    connect(m_remove, &QToolButton::clicked, this, &HistoryItemWidget::removeHistoryEntry);
    connect(m_openFile, &QToolButton::clicked, this, &HistoryItemWidget::openFile);
}

HistoryItemWidget::~HistoryItemWidget() = default;

void HistoryItemWidget::setFilePath(const QString &path)
{
    m_filePath = path;
    static_cast<PathLabel *>(m_filePathLabel)->setPath(path);
    showSummary();
}

void HistoryItemWidget::setOtherSide(const QString &name)
{
    m_otherSide = name;
    showSummary();
}

void HistoryItemWidget::setTransferred(const QDateTime &when)
{
    m_transferred = when;
    showSummary();
}

void HistoryItemWidget::setSent(bool sent)
{
    m_sent = sent;
    showSummary();
}

QString HistoryItemWidget::summary() const
{
    const QString name = QFileInfo(m_filePath).fileName();
    QString text;
    if (m_otherSide.isEmpty())
        text = m_sent ? tr("Sent %1").arg(name) : tr("Received %1").arg(name);
    else
        text = m_sent ? tr("Sent %1 to %2").arg(name, m_otherSide)
                      : tr("Received %1 from %2").arg(name, m_otherSide);
    if (m_transferred.isValid())
        text = tr("%1, %2").arg(text, m_transferred.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    return text;
}

void HistoryItemWidget::showSummary()
{
    m_summary->setText(summary());
    // The whole line where the entry is too narrow for it.
    m_summary->setToolTip(m_summary->text());
}

void HistoryItemWidget::setTypeIcon(const QPixmap &icon)
{
    m_typeIcon->setPixmap(icon);
}

void HistoryItemWidget::setMetaData(const QHash<QString, QVariant> &metaData, bool notices)
{
    if (metaData.isEmpty()) {
        m_metaInfo->deleteLater();
        m_metaInfo = nullptr;
        return;
    }
    m_metaData = metaData;
    const bool hasNote = metaData.contains(MetaData::Annotation);
    if (hasNote) {
        // Read and cleaned before any view lays it out.
        auto *note = new NoteDocument(m_fileMessage);
        note->setHtml(metaData.value(MetaData::Annotation).toString());
        dropImages(note);
        m_fileMessage->setDocument(note);
        m_fileMessage->setReadOnly(true);
        m_fileMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    if (metaData.contains(MetaData::DueDate)) {
        const QDateTime due = metaData.value(MetaData::DueDate).toDateTime();
        m_dueDate->setText(tr("Due date: %1").arg(due.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
        if (notices && hasNote && !m_sent)
            scheduleDueNotice(due);
    }
    m_metaInfo->setToolTip(m_filePath);
    m_filePathRow->deleteLater();
    m_filePathRow = nullptr;
}

void HistoryItemWidget::scheduleDueNotice(const QDateTime &due)
{
    if (!due.isValid()) {
        qDebug() << "HistoryWidget: error, due date invalid";
        return;
    }
    const qint64 seconds = QDateTime::currentDateTime().secsTo(due);
    if (seconds < 0 || seconds > NoticeWindowSeconds)
        return;
    m_noticeIn = int(seconds);
    // Bound to the entry: an entry removed first takes its notice with it.
    QTimer::singleShot(int(seconds) * 1000, this, &HistoryItemWidget::showDueNotify);
}

void HistoryItemWidget::showDueNotify()
{
    m_noticeIn = -1;
    Notification::instance()->infoNotification(tr("File notification"),
                                               m_fileMessage->toPlainText().toHtmlEscaped());
}

QString HistoryItemWidget::folderToOpen() const
{
    return QFileInfo(m_filePath).absolutePath();
}

void HistoryItemWidget::openFile()
{
    // The folder, never the file: a received file is not run by a click in the history.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folderToOpen()));
}

void HistoryItemWidget::removeHistoryEntry()
{
    FileExchangeWidget::instance()->removeHistoryEntry(this);
}
