/*
 * Hosts a content widget in a frameless window the size of the screen, with a navigation bar
 * floating over it. The bar's buttons move the page in the document, then read the index back from
 * it and redraw the label, so the document decides which page is current. setDocument caches the
 * page count and builds the pages menu from it. Leaving the mode is just a signal; the window does
 * not hide itself. The content and document are held by QPointer and read as null once destroyed.
 */
#include "menus/dialogs/fullscreenwidget.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "widgets/customwidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace {
// fitToScreen subtracts half of this width, written there as 125, so the two must change together.
const int kBarWidth = 250;
const int kBarHeight = 40;
} // namespace

FullScreenWidget::FullScreenWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setObjectName(QStringLiteral("FullScreenWidget"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The bar is kept out of m_layout so that it can lie over the content instead of beside it.
    m_bar = new CustomWidget(this);
    m_bar->setObjectName(QStringLiteral("navigationBar"));
    m_bar->setFixedSize(kBarWidth, kBarHeight);
    m_bar->setBackgroundColor(QColor(30, 32, 37, 200));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Four buttons of at least 40 pixels and four gaps of 12 take 208 of the 250, which leaves at
    // most 42 for the label.
    row->setSpacing(12);
    m_pageLabel = new QLabel(m_bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_pageLabel->font();
    font.setPixelSize(20);
    m_pageLabel->setFont(font);
    m_pageLabel->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(m_pageLabel);
    m_pagesButton = makeButton(QStringLiteral(":/icons/icons/fullscreenPages.png"));
    m_previousButton = makeButton(QStringLiteral(":/icons/icons/fullscreenPrev.png"));
    m_nextButton = makeButton(QStringLiteral(":/icons/icons/fullscreenNext.png"));
    m_closeButton = makeButton(QStringLiteral(":/icons/icons/fullscreenClose.png"));
    for (CustomWidget *button : {m_pagesButton, m_previousButton, m_nextButton, m_closeButton})
        row->addWidget(button);
    m_pagesMenu = new QMenu;

    connect(m_pagesButton, &CustomWidget::clicked, this, &FullScreenWidget::showPagesMenu);
    connect(m_previousButton, &CustomWidget::clicked, this, &FullScreenWidget::prevPage);
    connect(m_nextButton, &CustomWidget::clicked, this, &FullScreenWidget::nextPage);
    connect(m_closeButton, &CustomWidget::clicked, this, &FullScreenWidget::appModeRequest);
}

// The pages menu has no parent of its own.
FullScreenWidget::~FullScreenWidget()
{
    delete m_pagesMenu;
}

CustomWidget *FullScreenWidget::makeButton(const QString &icon)
{
    auto *button = new CustomWidget(m_bar);
    button->setMinimumSize(40, 40);
    button->setIconPaths(icon);
    return button;
}

// The count and the menu are taken here, while page moves refresh only the index. Null empties the
// menu and turns the page buttons into no-ops.
void FullScreenWidget::setDocument(BDocument *document)
{
    m_document = document;
    m_pageCount = document ? document->pageCount() : 0;
    m_currentPage = document ? document->currentPageIndex() : 0;
    updatePageLabel();
    rebuildPagesMenu();
}

void FullScreenWidget::rebuildPagesMenu()
{
    m_pagesMenu->clear();
    for (int page = 1; page <= m_pageCount; ++page)
        m_pagesMenu->addAction(QStringLiteral("Page ") + QString::number(page));
}

void FullScreenWidget::updatePageLabel()
{
    m_pageLabel->setText(QString::number(m_currentPage + 1) + QLatin1Char('/') +
                         QString::number(m_pageCount));
}

void FullScreenWidget::setContent(QWidget *content)
{
    if (!content)
        return;
    // addWidget makes the content a child of this window, and stackUnder needs siblings, so the
    // order matters.
    m_content = content;
    m_layout->addWidget(content);
    content->stackUnder(m_bar);
}

// Taking the content out of the layout does not change its parent: until the caller gives it
// another one, it is still destroyed with this window.
void FullScreenWidget::removeContent()
{
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = nullptr;
}

void FullScreenWidget::fitToScreen()
{
    const QRect screen = Settings::instance()->currentScreenGeometry();
    setGeometry(screen);
    // The bar's place is relative to the window, so the screen's own offset is left out. On a 1920
    // by 1080 screen it goes to 835, 1040.
    m_bar->move(int(screen.width() * 0.5 - 125), screen.height() - kBarHeight);
    m_bar->raise();
    showNormal();
}

void FullScreenWidget::nextPage()
{
    if (!m_document)
        return;
    m_document->nextPage();
    m_currentPage = m_document->currentPageIndex();
    updatePageLabel();
}

void FullScreenWidget::prevPage()
{
    if (!m_document)
        return;
    m_document->previousPage();
    m_currentPage = m_document->currentPageIndex();
    updatePageLabel();
}

// The menu opens above the button: one entry's height per page, and 5 pixels to spare.
void FullScreenWidget::showPagesMenu()
{
    const QList<QAction *> actions = m_pagesMenu->actions();
    if (!m_document || actions.isEmpty())
        return;
    const QPoint at = m_bar->mapToGlobal(m_pagesButton->pos());
    const int entryHeight = m_pagesMenu->actionGeometry(actions.first()).height();
    // With 3 pages and entries 24 pixels high, the menu's top lies 77 pixels above the button's.
    const QPoint place(at.x(), at.y() - entryHeight * m_pageCount - 5);
    QAction *chosen = m_pagesMenu->exec(place);
    if (!chosen)
        return;
    // The page number is read back from the entry's text, so rebuildPagesMenu must keep it as the
    // second word: "Page 7" gives 7 and selects index 6.
    const int page = chosen->text().split(QLatin1Char(' ')).value(1).toInt();
    m_document->setCurrentPage(page - 1);
    m_currentPage = m_document->currentPageIndex();
    updatePageLabel();
}
