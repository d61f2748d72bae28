/*
 * Builds the formula panel and joins ink, reader and text line into one flow. A finished stroke
 * marks the ink unread and starts a pause timer; when the timer fires, or Insert comes first, the
 * strokes go to the reader, whose answer replaces the line. Insert converts what the line holds to
 * MathML and emits it, so typed and handwritten formulas leave by the same way. The unread flag
 * keeps Insert from sending the same ink to the reader twice.
 */
#include "tools/math/mathinputpanel.h"

#include "recognition/handwriting/strokesrecognizer.h"
#include "tools/math/linearformula.h"
#include "tools/math/mathinkarea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

MathInputPanel::MathInputPanel(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("MathInputPanel"));
    setStyleSheet(QStringLiteral("MathInputPanel { background: rgb(236, 240, 241); }"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet asks
    // for.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    m_caption = new QLabel(this);
    m_caption->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: rgb(38, 41, 47);"));
    layout->addWidget(m_caption);
    auto *hint = new QLabel(tr("Write the formula on one line below; correct what was read in the line "
                               "under it, for example 2x^2 + sin(x) or sqrt(x+1)."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_ink = new MathInkArea(this);
    m_ink->setMinimumHeight(180);
    m_ink->setStyleSheet(QStringLiteral("border: 2px solid rgb(46,53,61);"));
    layout->addWidget(m_ink, 1);
    m_reader = new StrokesRecognizer(this);
    m_pause = new QTimer(this);
    // One shot per pause: strokes that end at 0 and 500 ms lead to a single reading at 1200 ms,
    // since the second one starts the 700 ms anew.
    m_pause->setSingleShot(true);
    m_pause->setInterval(ReadingPauseMs);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("formulaEdit"));
    // The limit holds for text set by the reader or by setFormulaText as well as for typing;
    // QLineEdit cuts off what is longer.
    m_edit->setMaxLength(LinearFormula::MaximumLength);
    m_edit->setMinimumHeight(56);
    m_edit->setStyleSheet(
        QStringLiteral("font-size: 28px; background: white; border: 2px solid rgb(46,53,61);"
                       " border-radius: 8px; padding: 0 8px;"));
    layout->addWidget(m_edit);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: rgb(200, 30, 30);"));
    m_message->hide();
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout();
    m_clear = new QPushButton(tr("Clear"), this);
    m_insert = new QPushButton(tr("Insert"), this);
    m_insert->setDefault(true);
    m_close = new QPushButton(tr("Close"), this);
    for (QPushButton *button : {m_clear, m_insert, m_close})
        button->setMinimumSize(120, 44);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_insert);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_clear, &QPushButton::clicked, this, &MathInputPanel::clearAll);
    connect(m_ink, &MathInkArea::inkChanged, this, &MathInputPanel::inkChanged);
    connect(m_pause, &QTimer::timeout, this, &MathInputPanel::recognizeInk);
    connect(m_reader, &StrokesRecognizer::recognized, this, &MathInputPanel::inkRead);
    connect(m_insert, &QPushButton::clicked, this, &MathInputPanel::insert);
    // Enter needs this connection: a default button answers it only inside a QDialog, which the
    // panel is not.
    connect(m_edit, &QLineEdit::returnPressed, this, &MathInputPanel::insert);
    // The click is only passed on as a signal; this connection does not hide the panel itself.
    connect(m_close, &QPushButton::clicked, this, &MathInputPanel::closed);
}

// The panel has no more buttons to offer than the three it shows.
void MathInputPanel::enableExtendedButtons(bool) {}

void MathInputPanel::setCaptionText(const QString &caption)
{
    m_caption->setText(caption);
    setWindowTitle(caption);
}

void MathInputPanel::setOwnerWindow(QWidget *owner)
{
    if (owner == parentWidget())
        return;
    // setParent hides a widget, so the visibility is noted before and restored after. Qt::Tool has
    // to be given again, or the panel would become an embedded child of the new owner.
    const bool shown = isVisible();
    setParent(owner, Qt::Tool);
    setVisible(shown);
}

void MathInputPanel::setPosition(const QRect &box)
{
    // The height is the panel's own, not the box's. With a box at y 100 that is 600 high and a
    // panel 400 high, the panel lands at 100 + 200 / 2 = 200. height() is read after the resize
    // because a minimum size can make the panel taller than asked; a panel taller than the box
    // sticks out equally above and below.
    resize(box.width(), sizeHint().height());
    move(box.x(), box.y() + (box.height() - height()) / 2);
}

// The writing surface is the panel's preview of the formula.
void MathInputPanel::setPreviewHeight(int height)
{
    // Sets a lower bound only, and never one under 120: a request for 50 gives 120, one for 300
    // gives 300. The layout may still stretch the ink beyond it.
    m_ink->setMinimumHeight(qMax(120, height));
}

void MathInputPanel::clearAll()
{
    // A reading still waiting for the pause is dropped, so it cannot start after the panel was
    // emptied.
    m_pause->stop();
    m_edit->clear();
    m_ink->clear();
    m_inkUnread = false;
    showMessage(QString());
}

void MathInputPanel::inkChanged()
{
    // The signal also comes when the ink is cleared; then nothing is left to read and the timer is
    // not started.
    m_inkUnread = !m_ink->isEmpty();
    if (m_inkUnread)
        m_pause->start();
}

void MathInputPanel::recognizeInk()
{
    // Insert or a direct call can get here before the pause is over; stopping the timer saves a
    // second reading of the same strokes.
    m_pause->stop();
    if (m_ink->isEmpty())
        return;
    m_inkUnread = false;
    m_reader->recognize(m_ink->strokes());
}

void MathInputPanel::inkRead(const QString &text)
{
    if (text.isEmpty())
        showMessage(m_reader->hasError() ? tr("The writing could not be read: %1").arg(m_reader->lastError())
                                         : tr("The writing could not be read; write it again or type it."));
    else
        showMessage(QString());
    // An empty reading leaves the line as it was. A successful one replaces the whole line, hand
    // corrections included, because the reader is given the complete ink each time and not just
    // the new strokes.
    if (!text.isEmpty())
        m_edit->setText(text.simplified());
    // Sent last, so a listener finds the line and the message already up to date.
    emit inkRecognized(text);
}

QString MathInputPanel::formulaText() const
{
    return m_edit->text();
}

void MathInputPanel::setFormulaText(const QString &text)
{
    m_edit->setText(text);
}

void MathInputPanel::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void MathInputPanel::insert()
{
    // Ink written since the last reading is read first.
    if (m_inkUnread)
        recognizeInk();
    QString error;
    const QString mathML = LinearFormula::toMathML(m_edit->text(), &error);
    // An empty result is the sign of refusal. The line is left alone, so the user can correct it
    // and insert again.
    if (mathML.isEmpty()) {
        showMessage(tr("This is not a formula yet: %1.").arg(error));
        return;
    }
    // The old message goes before the signal: a holder that refuses the formula can call
    // showMessage from its slot, and that text stays.
    showMessage(QString());
    emit inserted(mathML);
}
