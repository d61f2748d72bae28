/*
 * Collects messages and questions in one window, with the newest on top, and routes the answers
 * back to whoever asked. The single instance installs itself as the UserMessage channel at the end
 * of its constructor. Requests from there and from the add functions meet in post, which sets the
 * window's modality, builds the entry and shows the hub. When an entry is answered, onFinished
 * decides from the remaining ones whether the hub stays open and whether it stays modal.
 */
#include "app/messages/messagehubform.h"

#include "app/messages/messagehubentry.h"
#include "app/services/processhelpers.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "widgets/customdialogheader.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// A guarded pointer: if a parent deletes the hub, it becomes null and the next request builds a
// new one instead of using a dead object.
QPointer<MessageHubForm> hub;
}

MessageHubForm *MessageHubForm::instance()
{
    return instanceWithParent(nullptr);
}

// The parent matters only for the call that creates the hub; later calls return the existing one
// and ignore their argument.
MessageHubForm *MessageHubForm::instanceWithParent(QWidget *parent)
{
    if (!hub)
        hub = new MessageHubForm(parent);
    return hub;
}

MessageHubForm::MessageHubForm(QWidget *parent)
    : CustomWidget(parent), m_header(new CustomDialogHeader(this)), m_scrollArea(new QScrollArea(this)),
      m_listLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("MessageHubForm"));
    // What the user must answer stands above the always-on-top palettes and the desktop view.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // A message left open never keeps the program running once its window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(450, 300);
    setMinimumSize(450, 300);
    setWindowTitle(tr("Messages"));

    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    m_header->setTitle(tr("Messages"));

    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentsLayout->setSpacing(2);
    contentsLayout->setContentsMargins(2, 2, 2, 2);
    // The list grows past the view (it flicks) rather than squeeze its entries' text.
    contentsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_listLayout->setObjectName(QStringLiteral("verticalListLayout"));
    contentsLayout->addLayout(m_listLayout);
    // The stretching spacer takes up the free height below the list, so a few entries stay at the
    // top instead of spreading out.
    contentsLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scrollArea->setWidget(contents);
    m_scrollArea->setStyleSheet(
        QStringLiteral("QScrollArea, QWidget#scrollAreaWidgetContents { background-color: rgba(0,0,0,0) }"));
    enableKineticScrolling(m_scrollArea);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea);

    setThemeObject(QStringLiteral("MessageHub"));
    setCloseOnCtrlW(true);
    m_header->setMoveTarget(true, this);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &MessageHubForm::updateScale);
    updateScale();
    // Done last, because from here on a message can arrive, and post needs the list, the header
    // and the theme name in place.
    installAsUserMessageChannel();
}

// The handlers hold this object's pointer, so they are cleared before it goes; a later message
// would otherwise call into a destroyed hub.
MessageHubForm::~MessageHubForm()
{
    UserMessage::setHandler({});
    UserMessage::setQuestionHandler({});
}

// Takes over both handlers from whichever channel held them. Each question is copied into its
// connection, so it is still there when the user answers long after this handler has returned.
void MessageHubForm::installAsUserMessageChannel()
{
    UserMessage::setHandler([this](const QString &text, bool modal) { addMessage(text, modal); });
    UserMessage::setQuestionHandler([this](const UserMessage::Question &question) {
        // The hub is moved before post shows it, so it appears over the asking window straight
        // away.
        placeOver(question.receiver);
        if (question.answersWithRole()) {
            MessageHubEntry *entry = post(question.text, question.modal, question.buttons);
            connect(entry, qOverload<QDialogButtonBox::ButtonRole>(&MessageHubEntry::finished), this,
                    [question](QDialogButtonBox::ButtonRole role) { UserMessage::answer(question, role); });
        } else {
            MessageHubEntry *entry =
                post(question.text, question.modal, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            connect(entry, qOverload<bool>(&MessageHubEntry::finished), this,
                    [question](bool accepted) { UserMessage::answer(question, accepted); });
        }
    });
}

// Lists the open entries, newest first. An answered entry stays in the layout until its deferred
// deletion, so it is skipped here and does not count as open.
QList<MessageHubEntry *> MessageHubForm::entries() const
{
    QList<MessageHubEntry *> list;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        auto *entry = qobject_cast<MessageHubEntry *>(m_listLayout->itemAt(i)->widget());
        if (entry && !entry->isAnswered())
            list.append(entry);
    }
    return list;
}

void MessageHubForm::addMessage(QString message, bool isModal)
{
    addMessage(message, isModal, QDialogButtonBox::Close);
}

// A question asked without a modal flag blocks the program's other windows until it is answered.
void MessageHubForm::addQuestion(QString message)
{
    addMessage(message, true, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void MessageHubForm::addQuestion(QString message, bool isModal)
{
    addMessage(message, isModal, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void MessageHubForm::addQuestion(QString message, QWidget *caller, const char *slot, bool isModal)
{
    addMessage(message, isModal, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, caller, slot);
}

// Posts the entry and, if there is a caller, connects its slot by name. Without a caller the
// answer goes no further than messageFinished.
void MessageHubForm::addMessage(QString message, bool isModal, QDialogButtonBox::StandardButtons buttons,
                                QWidget *caller, const char *slot)
{
    placeOver(caller);
    MessageHubEntry *entry = post(message, isModal, buttons);
    if (caller) {
        // The answer's form follows the slot's signature, as the callers write it.
        if (slot && QByteArray(slot).contains("bool"))
            connect(entry, SIGNAL(finished(bool)), caller, slot);
        else
            connect(entry, SIGNAL(finished(QDialogButtonBox::ButtonRole)), caller, slot);
    }
}

// Centres the hub over the asker's window. An asker that is null or not a widget, or whose window
// is hidden or is the hub itself, leaves the hub where it is.
void MessageHubForm::placeOver(const QObject *asker)
{
    const auto *widget = qobject_cast<const QWidget *>(asker);
    if (!widget)
        return;
    QWidget *window = widget->window();
    if (window == this || !window->isVisible())
        return;
    centerOn(window);
}

// Every message and question passes through here. The returned entry belongs to the scroll area's
// widget and deletes itself once answered, so callers connect to it but must not keep it.
MessageHubEntry *MessageHubForm::post(const QString &message, bool isModal,
                                      QDialogButtonBox::StandardButtons buttons)
{
    qDebug().noquote() << (buttons == QDialogButtonBox::Close ? "MessageHub: message:"
                                                              : "MessageHub: question:")
                       << message;
    // Comes before showOnScreen because a change of modality hides the window and takes effect
    // when it is next shown.
    setModalMode(isModal);
    auto *entry = new MessageHubEntry(m_scrollArea->widget());
    entry->setButtons(buttons);
    entry->setText(message);
    entry->setModal(isModal);
    // Without a theme name, or when the theme's colour cannot be parsed, the text keeps its
    // default colour.
    if (!themeObject().isEmpty()) {
        const QColor color =
            parseThemeColor(Theme::instance()->colorsFor(themeObject()).value(Theme::FONT_COLOR));
        if (color.isValid())
            entry->setTextColor(color);
    }
    // Aligned, so that the list measures the wrapped text at the entry's own width.
    m_listLayout->insertWidget(0, entry, 0, Qt::AlignLeft);
    // Connected before any caller can connect, and the entry emits the bool form first. The hub
    // has therefore already settled its own state when the asker's slot runs, and a follow-up
    // question posted from that slot can show it again.
    connect(entry, qOverload<bool>(&MessageHubEntry::finished), this, &MessageHubForm::onFinished);
    emit newMessageAvailable(true);
    showOnScreen();
    raise();
    return entry;
}

// Runs once for each answered entry. The hub closes when no other is open, and stays modal only
// while one of those left is modal.
void MessageHubForm::onFinished(bool result)
{
    emit newMessageAvailable(false);
    // Read before the calls below, which may hide the hub. A hub the user had already closed must
    // not come back just because an entry was answered.
    const bool wasVisible = isVisible();
    bool othersRemain = false;
    bool modal = false;
    for (MessageHubEntry *entry : entries()) {
        if (entry == sender())
            continue;
        othersRemain = true;
        if (entry->isModal()) {
            modal = true;
            break;
        }
    }
    if (!othersRemain)
        hide();
    setModalMode(modal);
    // If a modal question is answered while a plain message remains, setModalMode(false) has just
    // hidden the hub, and this brings it back without modality.
    if (wasVisible && othersRemain)
        show();
    emit messageFinished(result);
}

// Does nothing when the mode is already right, which avoids a needless hide and flicker. While the
// hub is modal its close button is gone, so the way on is through an entry's buttons.
void MessageHubForm::setModalMode(bool modal)
{
    if (modal == isModalMode())
        return;
    m_header->setCloseButtonVisible(!modal);
    // Qt applies a new modality only when a window is shown again, so the hub is hidden first and
    // the callers show it afterwards.
    hide();
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void MessageHubForm::updateScale()
{
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
}
