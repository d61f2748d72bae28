/*
 * Builds one message of the hub, sizes it to its text and reports which button was pressed. The
 * text goes through breakableText on its way to the label, and layout events then raise the
 * entry's minimum height until the wrapped text fits. A button press marks the entry as answered,
 * emits both forms of finished and schedules its deletion. Sizes follow the interface scale, at
 * construction and again whenever the settings ask for it.
 */
#include "app/messages/messagehubentry.h"

#include "app/settings/settings.h"
#include "widgets/widgetscaling.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>

MessageHubEntry::MessageHubEntry(QWidget *parent)
    : QFrame(parent), m_textLabel(new QLabel(this)), m_timeLabel(new QLabel(this)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    setObjectName(QStringLiteral("MessageHubEntry"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    resize(420, 84);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);

    const QFont font(QStringLiteral("Source Sans Pro"), 10);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setFont(font);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setWordWrap(true);
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(font);
    m_timeLabel->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_textLabel);
    layout->addWidget(line);
    auto *row = new QHBoxLayout;
    row->addWidget(m_timeLabel);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_buttonBox);
    layout->addLayout(row);

    setStyleSheet(QStringLiteral("MessageHubEntry, QLabel { background-color: rgba(0,0,0,0) }"));
    // Connects the box's clicked signal to on_buttonBox_clicked by name. It has to run after the
    // box is named "buttonBox", and renaming either one would silently leave the buttons without
    // effect.
    QMetaObject::connectSlotsByName(this);
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &MessageHubEntry::updateScale);
}

// Setting the buttons creates new ones that no earlier scaling has touched, so they take the full
// scale here rather than a ratio.
void MessageHubEntry::setButtons(QDialogButtonBox::StandardButtons buttons)
{
    m_buttonBox->setStandardButtons(buttons);
    const double scale = Settings::instance()->uiScale();
    for (QAbstractButton *button : m_buttonBox->buttons())
        scaleWidgetTree(button, scale);
}

namespace {

// A word longer than this (a path, a link) gets places where a line may break, so that it wraps
// inside the entry instead of running past its edge.
constexpr int LongWord = 30;
constexpr int BreakEvery = 20;
const QChar ZeroWidthSpace(0x200B);

// These characters mark natural breaks in paths and links, so a long word is split after them
// before the fixed count is reached.
bool isSeparator(QChar c)
{
    return QStringLiteral("/\\._-?&=").contains(c);
}

// Inserts invisible break points into long words. A word of 45 letters without separators gets
// them after letters 20 and 40; a word of 30 characters stays whole. Spaces and line ends are
// copied as they are.
QString breakableText(const QString &text)
{
    // Rich text is returned unchanged, since an added character could land inside a tag or a
    // link's address and spoil it.
    if (Qt::mightBeRichText(text))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int i = 0;
    while (i < text.size()) {
        int end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const bool longWord = end - i > LongWord;
        int run = 0;
        for (int k = i; k < end; ++k) {
            out.append(text.at(k));
            ++run;
            // The test on k + 1 keeps a break point from following the last character, where the
            // word ends anyway. A break after a separator also restarts the count.
            if (longWord && k + 1 < end && (isSeparator(text.at(k)) || run >= BreakEvery)) {
                out.append(ZeroWidthSpace);
                run = 0;
            }
        }
        while (end < text.size() && text.at(end).isSpace())
            out.append(text.at(end++));
        i = end;
    }
    return out;
}

} // namespace

// The original is kept apart from the label's text, so that text() never returns the inserted
// break characters.
void MessageHubEntry::setText(const QString &text)
{
    m_text = text;
    m_textLabel->setText(breakableText(text));
}

// The base class handles the event first, so the height is measured with the style and layout it
// leaves behind.
bool MessageHubEntry::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::LayoutRequest ||
        event->type() == QEvent::Resize || event->type() == QEvent::Show)
        keepWholeText();
    return handled;
}

void MessageHubEntry::keepWholeText()
{
    // The list measures an entry's wrapped text at the list's width, wider than the entry: the
    // entry holds out for the height its text needs at its own width.
    const int height = heightForWidth(qBound(minimumWidth(), sizeHint().width(), maximumWidth()));
    // Setting a minimum height causes another layout request, which leads back here; the
    // comparison ends that loop. A height of -1 means the layout has no height that depends on
    // width.
    if (height > 0 && height != minimumHeight())
        setMinimumHeight(height);
}

QString MessageHubEntry::text() const
{
    return m_text;
}

QString MessageHubEntry::timeText() const
{
    return m_timeLabel->text();
}

// A modal entry's red background replaces the whole style sheet set in the constructor. Passing
// false changes the flag alone.
void MessageHubEntry::setModal(bool modal)
{
    m_modal = modal;
    if (modal)
        setStyleSheet(QStringLiteral("MessageHubEntry { background-color: rgba(220,0,0,160) }"));
}

void MessageHubEntry::setTextColor(const QColor &color)
{
    m_textLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
}

// Both signals are emitted for one press, so a receiver should connect to just one of them. Close
// counts as accepted although its role is a reject role, because it is how a plain message is
// acknowledged.
void MessageHubEntry::on_buttonBox_clicked(QAbstractButton *button)
{
    if (m_answered)
        return;
    m_answered = true;
    const QDialogButtonBox::ButtonRole role = m_buttonBox->buttonRole(button);
    const bool accepted = role == QDialogButtonBox::AcceptRole ||
                          m_buttonBox->standardButton(button) == QDialogButtonBox::Close;
    qDebug() << (accepted ? "Message accepted. Text:" : "Message not accepted. Text:") << text() << "role"
             << int(role) << "button" << button->text();
    emit finished(accepted);
    emit finished(role);
    hide();
    // The call comes from a button inside this entry, so the entry must outlive it; deletion waits
    // for the event loop.
    deleteLater();
}

void MessageHubEntry::updateScale()
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    // Called by the constructor, there is no sender and the full scale applies. On the settings'
    // signal the widgets are already scaled, so they take the ratio instead.
    scaleWidgetTree(this, sender() == settings ? settings->scaleRatio() : scale);
    // These sizes are computed from the base values each time and so do not add up over repeated
    // changes. At scale 1.5 a button is 37.5px high and the text font below 25px, cut from 25.5.
    m_buttonBox->setStyleSheet(
        QStringLiteral("QPushButton{min-height: %1px; min-width: %2px; max-height: %3px; max-width: %4px; "
                       "font-size: %5px}")
            .arg(QString::number(25 * scale), QString::number(75 * scale), QString::number(25 * scale),
                 QString::number(90 * scale), QString::number(16 * scale)));
    QFont font = m_textLabel->font();
    font.setPixelSize(int(17 * scale));
    m_textLabel->setFont(font);
    m_timeLabel->setFont(font);
}
