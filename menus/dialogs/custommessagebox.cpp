/*
 * Builds a small dialog and blocks the caller until it is answered, then returns the stored
 * result. The static functions all end in ask(), which makes the box on the stack, sets its window
 * flags and modality, centres it and runs waitForAnswer. The buttons, the header's close and a
 * window close each lead to finished, which ends the local event loop there.
 */
#include "menus/dialogs/custommessagebox.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"

#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

CustomMessageBox::CustomMessageBox(const QString &title, const QString &text, bool withNoButton,
                                   QWidget *parent)
    : CustomWidget(parent)
{
    const double s = Settings::instance()->uiScale();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    setMaximumHeight(int(400 * s));
    setMaximumWidth(int(600 * s));
    setBackgroundColor(Qt::white);

    m_header = new CustomDialogHeader(this);
    m_header->setTitle(title);
    m_header->setFixedHeight(int(40 * s));
    // The header's close answers no without marking the box answered.
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomMessageBox::finished);

    m_label = new QLabel(text, this);
    m_label->setWordWrap(true);
    QFont font = m_label->font();
    font.setPointSizeF(font.pointSizeF() * s);
    m_label->setFont(font);
    // As large as the text wants, but never wider than the box may be (a long text wraps instead).
    const QSize hint = m_label->sizeHint();
    // The 18 pixels are the left and right margins of 9 set on the inner layout below.
    const int widest = maximumWidth() - 18;
    // At a factor of 1 the text may be 582 wide; a longer one gets that width and the height it
    // wraps to, at most 400 - 75 - 60 = 265.
    m_label->setMinimumSize(hint.width() <= widest ? hint
                                                   : QSize(widest, qMin(m_label->heightForWidth(widest),
                                                                        maximumHeight() - int(75 * s) - 60)));

    m_buttonsRow = new CustomWidget(this);
    m_buttonsRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *row = new QHBoxLayout(m_buttonsRow);
    // The spacer takes the spare width and pushes the buttons to the right.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    const int side = int(35 * s);
    m_yesButton = new CustomWidget(m_buttonsRow);
    m_yesButton->setObjectName(QStringLiteral("yesButton"));
    m_yesButton->setFixedSize(side, side);
    m_yesButton->setIconPaths(QStringLiteral(":/icons/icons/lumora/yes_button.png"));
    row->addWidget(m_yesButton);
    connect(m_yesButton, &CustomWidget::clicked, this, &CustomMessageBox::buttonClicked);
    if (withNoButton) {
        m_noButton = new CustomWidget(m_buttonsRow);
        m_noButton->setObjectName(QStringLiteral("noButton"));
        m_noButton->setFixedSize(side, side);
        m_noButton->setIconPaths(QStringLiteral(":/icons/icons/lumora/no_button.png"));
        row->addWidget(m_noButton);
        connect(m_noButton, &CustomWidget::clicked, this, &CustomMessageBox::buttonClicked);
    }

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(9, 9, 9, 9);
    inner->addWidget(m_label);
    inner->addWidget(m_buttonsRow);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_header);
    outer->addLayout(inner);
    resize(outer->sizeHint().boundedTo(maximumSize()));
    setMovable(true, true, true, false);
}

bool CustomMessageBox::ask(const QString &title, const QString &text, bool withNoButton, QWidget *parent,
                           bool modal)
{
    CustomMessageBox box(title, text, withNoButton, parent);
    if (modal) {
        // The modality set in the constructor stays, so other windows of the application take no
        // input.
        box.setWindowFlags(box.windowFlags() | Qt::Dialog | Qt::WindowStaysOnTopHint);
    } else {
        // Undoes the constructor's application modality: other windows stay usable, though the
        // caller still waits for the answer.
        box.setWindowModality(Qt::NonModal);
        box.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    box.centerOn(parent);
    return box.waitForAnswer();
}

bool CustomMessageBox::askQuestion(const QString &title, const QString &text, bool withNoButton,
                                   QWidget *parent)
{
    return ask(title, text, withNoButton, parent, false);
}

bool CustomMessageBox::askQuestionModal(const QString &title, const QString &text, bool withNoButton,
                                        QWidget *parent)
{
    return ask(title, text, withNoButton, parent, true);
}

bool CustomMessageBox::showMessage(const QString &title, const QString &text, QWidget *parent)
{
    return askQuestion(title, text, false, parent);
}

bool CustomMessageBox::waitForAnswer()
{
    QEventLoop loop;
    // Connected before the box is shown, so that no answer can come before the loop listens for
    // it.
    connect(this, &CustomMessageBox::finished, &loop, &QEventLoop::quit);
    show();
    // Events go on being handled in here while the caller stands still.
    loop.exec();
    hide();
    qDebug() << "Custom message box result: " << int(m_result);
    return m_result;
}

void CustomMessageBox::buttonClicked()
{
    m_answered = true;
    // The same slot serves both buttons, so the sender decides: yes gives true, no gives false.
    m_result = sender() == m_yesButton;
    emit finished();
}

void CustomMessageBox::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps Qt from closing the box; waitForAnswer hides it once finished has
    // ended the loop.
    event->ignore();
    m_result = false;
    m_answered = true;
    emit finished();
}
