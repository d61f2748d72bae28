/*
 * Searches the texts of the current document and takes the board view to the one picked. Typing or
 * switching the case setting restarts one timer, and when it runs out search() walks the pages and
 * fills the list. Each row stores the object's id instead of a pointer, and resultClicked() hands
 * that id to the view controller, so a row stays harmless if its object has gone. Closing can be
 * signalled in several ways, all ending in onClosed(), which may therefore run more than once for
 * one close.
 */
#include "panels/editing/textsearchdialog.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/documentpages.h"
#include "document/toolselection.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcomboboxlist.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"

#include <QCloseEvent>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QSizeGrip>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// Built during static initialisation, it supplies the factory through which the search panel is
// created, so code using it needs only the BoardPanels::SearchPanel interface.
const BoardPanels::Registration<BoardPanels::SearchPanel>
    textsearchdialogRegistration(&BoardPanels::setSearchPanelFactory,
                                 [](QWidget *parent) { return new TextSearchDialog(parent); });

// The texts of the current document, page by page, group members after each page's own objects.
template <class Visit> void forEachText(Visit visit)
{
    // The document manager's document is used whenever there is a manager, even if it has none
    // open; the controller's own document counts only without a manager.
    DocumentPages *manager = ViewController::instance()->documentManager();
    BDocument *document =
        manager ? manager->currentDocument() : ViewController::instance()->currentDocument();
    if (!document)
        return;
    // Counts every page, with or without texts, so a text on the third page gets 3 even if the
    // first two hold none.
    int number = 1;
    for (BPage *page : document->pages()) {
        for (BObject *object : page->allObjects(false, true)) {
            if (object->objectType() != ToolSelection::T_TEXT)
                continue;
            if (auto *text = dynamic_cast<BText *>(object))
                visit(number, text);
        }
        ++number;
    }
}

} // namespace

TextSearchDialog::TextSearchDialog(QWidget *parent) : CustomWidget(parent)
{
    // Has to come first: everything below works on the widgets it creates.
    setupForm();
    // The check box stands as tall as the field beside it, at every scale.
    m_caseBaseHeight = qMax(m_caseSensitive->sizeHint().height(), m_search->sizeHint().height());
    // The list is a pop-up of its own by default; here it is part of the window.
    m_results->setWindowFlags(Qt::Widget);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *grip = new QSizeGrip(this);
    // The cast holds because setupForm() gives the content widget a QVBoxLayout. The grip replaces
    // the resize border a frameless window lacks.
    static_cast<QVBoxLayout *>(m_content->layout())->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
    setThemeObject(QStringLiteral("TextSearch"));
    setAnimationType(OPACITY);
    m_header->setMoveTarget(true, this);
    m_header->setTitle(tr("Text Search"));
    m_results->setHideOnClick(false);

    connect(this, &CustomWidget::closed, this, &TextSearchDialog::onClosed);
    connect(this, &CustomWidget::hideAnimationEnded, this, &TextSearchDialog::onClosed);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &TextSearchDialog::updateScale);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(m_results, &CustomComboBoxList::currentRowChanged, this, &TextSearchDialog::resultClicked);
    connect(m_search, &QLineEdit::textChanged, this, &TextSearchDialog::textChanged);
    // The list answers the case setting too, not only the next keystroke.
    connect(m_caseSensitive, &CustomWidget::toggled, this, &TextSearchDialog::textChanged);
    // The signal reports only later changes, so the present scale is applied once by hand, after
    // the base height has been measured.
    updateScale();
    Keyboard::instance()->addToMonitor(this, true);
}

void TextSearchDialog::setupForm()
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(QStringLiteral("Form"));
    resize(414, 376);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    // A starting value only: updateScale() replaces it with 50 times the scale before the
    // constructor ends.
    m_header->setMinMaxHeight(40);
    verticalLayout->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    auto *mainLayout = new QVBoxLayout(m_content);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_results = new CustomComboBoxList(m_content, false, true);
    m_results->setObjectName(QStringLiteral("cB_SearchResults"));
    // The stretch of 1 gives spare height to the list, while the row with the field keeps its own.
    mainLayout->addWidget(m_results, 1);
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_search = new CustomLineEdit(m_content);
    m_search->setObjectName(QStringLiteral("lE_Search"));
    m_caseSensitive = new CustomCheckBox(m_content);
    m_caseSensitive->setObjectName(QStringLiteral("cB_CaseSensivity"));
    m_caseSensitive->setText(tr("Case sensitive"));
    horizontalLayout->addWidget(m_search);
    horizontalLayout->addWidget(m_caseSensitive);
    mainLayout->addLayout(horizontalLayout);
    verticalLayout->addWidget(m_content, 1);
}

void TextSearchDialog::reparent(QWidget *parent)
{
    // setParent() drops the window flags and would turn the dialog into an embedded child, so they
    // are saved and set again. It also hides the widget; showing it is left to the caller.
    const Qt::WindowFlags flags = windowFlags();
    setParent(parent);
    setWindowFlags(flags);
}

// A plain close (the header's button among them) emits neither closed() nor the end of the hide
// animation: the window is cleared here as well.
void TextSearchDialog::closeEvent(QCloseEvent *event)
{
    // The base class goes first because it may refuse the close, and a window that stays open must
    // keep its word and results.
    CustomWidget::closeEvent(event);
    if (event->isAccepted())
        onClosed();
}

void TextSearchDialog::focusInEvent(QFocusEvent *event)
{
    CustomWidget::focusInEvent(event);
    // The window has no use for the focus itself; passing it on lets the user type at once.
    m_search->setFocus(Qt::OtherFocusReason);
}

void TextSearchDialog::timerEvent(QTimerEvent *event)
{
    CustomWidget::timerEvent(event);
    if (event->timerId() != m_searchTimerId)
        return;
    // startTimer() repeats until killed, so this makes it fire once. The id is reset so that
    // textChanged() does not kill a timer that is already gone.
    killTimer(m_searchTimerId);
    m_searchTimerId = -1;
    search();
}

void TextSearchDialog::textChanged()
{
    // Each change restarts the wait: keystrokes at 0, 200 and 400 ms lead to one search at about
    // 900 ms.
    if (m_searchTimerId != -1)
        killTimer(m_searchTimerId);
    m_searchTimerId = startTimer(500, Qt::CoarseTimer);
}

void TextSearchDialog::search()
{
    // Cleared before the word is tested, so emptying the field also empties the list.
    m_results->clear();
    const QString word = m_search->text();
    if (word.isEmpty())
        return;
    const Qt::CaseSensitivity sensitivity =
        m_caseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    forEachText([this, &word, sensitivity](int page, BText *text) {
        if (!text->searchText().contains(word, sensitivity))
            return;
        // An object the walk meets twice still gets one row.
        if (m_results->findData(Qt::UserRole, text->objectId()) >= 0)
            return;
        // The position is in scene coordinates: a text at 120, 45 on page 2 reads "Page 2 text
        // pos: 120x45".
        const QPointF corner = text->sceneBoundingRect().topLeft();
        m_results->addItem(tr("Page %1 text pos: %2x%3").arg(page).arg(corner.x()).arg(corner.y()),
                           text->objectId(), Qt::UserRole);
    });
}

void TextSearchDialog::resultClicked(int row)
{
    const QString id = m_results->itemData(row, Qt::UserRole).toString();
    // A negative row, or a row without an id, leaves the view where it is.
    if (id.isEmpty() || row < 0)
        return;
    ViewController::instance()->moveViewToItem(id, true, 2, false);
}

// The next search reads the texts as they are then.
void TextSearchDialog::onClosed()
{
    forEachText([](int, BText *text) { text->clearSearchText(); });
    m_results->clear();
    // Emptying a filled field emits textChanged, which starts the timer once more; search() then
    // finds no word and merely clears the list.
    m_search->clear();
}

void TextSearchDialog::updateScale()
{
    const double s = Settings::instance()->uiScale();
    m_header->setMinMaxHeight(int(50 * s));
    m_results->setItemPointSize(int(12 * s));
    // From the design height, so that repeated scale changes do not compound.
    m_caseSensitive->setMinMaxHeight(int(m_caseBaseHeight * s));
    QFont font = m_search->font();
    // A pixel size must be above zero, and a small scale could round down to it: 14 times 0.05 is
    // 0.7, which int() cuts to 0.
    font.setPixelSize(qMax(1, int(14 * s)));
    m_search->setFont(font);
    if (m_results->isEmpty())
        return;
    // The same rows are taken out and put back under the new point size, which spares a new
    // search.
    const QList<QListWidgetItem *> rows = m_results->takeAllItems();
    m_results->addItems(rows.toVector());
}
