// ClassicMenu: the Property pop-up (stroke colour, fill colour, transparency and size of the
// current tool), the maker menu with the application-wide commands, and the Vote item.
#include "menus/classic/classicmenu.h"

#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "menus/classic/customtoollistdialog.h"
#include "menus/dialogs/aboutdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>

namespace {

struct MakerEntry
{
    int id;
    const char *name;
};

// QT_TRANSLATE_NOOP leaves the plain English text in the table and only marks it for translation
// in the ClassicMenu context, where tr(entry.name) looks it up at run time. clickedIwbMenuItem
// repeats these texts, so a renamed entry must change there too or its click matches no branch.
const MakerEntry kMakerEntries[] = {
    {0, QT_TRANSLATE_NOOP("ClassicMenu", "External Apps List")},
    {1, QT_TRANSLATE_NOOP("ClassicMenu", "System Settings")},
    {2, QT_TRANSLATE_NOOP("ClassicMenu", "About")},
    {3, QT_TRANSLATE_NOOP("ClassicMenu", "Messages")},
    {4, QT_TRANSLATE_NOOP("ClassicMenu", "Exit")},
};

} // namespace

// Builds the row hidden and sets the start values before any signal is connected, so that building
// it does not run the clickedSettings handlers on a half-built row.
void ClassicMenu::buildPropertyPopup()
{
    auto *popup = new CustomWidget(parentWidget());
    popup->setObjectName(QStringLiteral("classicPopup Property"));
    m_popups.insert(QStringLiteral("Property"), popup);
    auto *row = new QHBoxLayout(popup);
    row->setContentsMargins(0, 0, 0, 0);
    popup->setAutoHide(true);
    popup->setBackgroundColor(QColor(213, 213, 213));

    const int d = int(35 * m_scale);
    QFont labelFont;
    // Captures labelFont by reference, so the calls below use the scaled font that is filled in
    // from the Colour label first.
    const auto addLabel = [&](const QString &text) {
        auto *label = new QLabel(text, popup);
        label->setFont(labelFont);
        row->addWidget(label);
        return label;
    };
    auto *colour = new QLabel(QStringLiteral("Colour"), popup);
    labelFont = colour->font();
    // A pixel size must be above zero: with m_scale at 0.05, int(0.75) is 0 and qMax lifts it to
    // 1.
    labelFont.setPixelSize(qMax(1, int(15 * m_scale)));
    colour->setFont(labelFont);
    row->addWidget(colour);

    m_settingsColor = new CustomWidget(popup);
    m_settingsColor->setObjectName(QStringLiteral("settingsColorWidget"));
    m_settingsColor->setFixedSize(d, d);
    m_settingsColor->setBackgroundColor(Qt::black);
    row->addWidget(m_settingsColor);

    addLabel(QStringLiteral("Fill"));
    m_settingsFill = new CustomWidget(popup);
    m_settingsFill->setObjectName(QStringLiteral("settingsFillWidget"));
    m_settingsFill->setFixedSize(d, d);
    m_settingsFill->setBackgroundColor(Qt::black);
    row->addWidget(m_settingsFill);

    addLabel(QStringLiteral("Transparent"));
    m_settingsTransparent = new QSlider(Qt::Horizontal, popup);
    m_settingsTransparent->setObjectName(QStringLiteral("settingsTransparentWidget"));
    // The value is used as an alpha, so 255 is opaque and 0 fully transparent.
    m_settingsTransparent->setRange(0, 255);
    m_settingsTransparent->setValue(255);
    row->addWidget(m_settingsTransparent);

    auto *checkerboard = new QLabel(popup);
    checkerboard->setFixedSize(d, d);
    checkerboard->setPixmap(QPixmap(QStringLiteral(":/icons/icons/classicMenu/transparent.png"))
                                .scaled(d, d, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_transparencyPreview = new CustomWidget(checkerboard);
    m_transparencyPreview->setFixedSize(d, d);
    m_transparencyPreview->setBackgroundColor(Qt::black);
    row->addWidget(checkerboard);

    addLabel(QStringLiteral("Size"));
    Settings *settings = Settings::instance();
    m_sizeSlider = new QSlider(Qt::Horizontal, popup);
    // The range goes in before the value, because a slider clamps setValue to its current range
    // and a new QSlider ends at 99.
    m_sizeSlider->setRange(settings->minPenWidth(), settings->maxPenWidth());
    m_sizeSlider->setValue(settings->defaultToolPen(ToolSelection::T_PEN_PEN).pen.width());
    row->addWidget(m_sizeSlider);
    m_sizeLabel = addLabel(QString::number(m_sizeSlider->value()));

    connect(m_settingsColor, &CustomWidget::clicked, this, &ClassicMenu::clickedSettingsColor);
    connect(m_settingsFill, &CustomWidget::clicked, this, &ClassicMenu::clickedSettingsFillColor);
    connect(m_settingsTransparent, &QSlider::valueChanged, this, &ClassicMenu::clickedSettingsTransp);
    connect(m_sizeSlider, &QSlider::valueChanged, this, &ClassicMenu::clickedSettingsSize);
    connect(popup, &CustomWidget::focusOut, this, QOverload<QPoint>::of(&ClassicMenu::dialogHidden));
    // These two signals drive the slider from the menu's side. A changed value, or one clamped by
    // a new range, emits valueChanged and so runs clickedSettingsSize just as a drag does; setting
    // the same value again emits nothing.
    connect(this, &ClassicMenu::setStrokeWidth, m_sizeSlider, &QSlider::setValue);
    connect(this, &ClassicMenu::setStrokeWidthRange, m_sizeSlider, &QSlider::setRange);

    popup->setGeometry(0, 0, int(480 * m_scale), int(40 * m_scale));
    popup->hide();
}

void ClassicMenu::clickedSettingsColor()
{
    const QColor color =
        QColorDialog::getColor(m_settingsColor->backgroundColor(), parentWidget(), tr("Check colour"));
    // A cancelled dialog returns an invalid colour; the swatch and the stored stroke colour then
    // stay as they were.
    if (!color.isValid())
        return;
    m_settingsColor->setBackgroundColor(color);
    storeStrokeColor(color);
}

void ClassicMenu::clickedSettingsFillColor()
{
    // The tool's group decides, not the tool itself: for the five groups listed here the click
    // ends before the dialog opens and the fill stays unchanged.
    const int group = ToolSelection::toolGroup(ToolSelection::instance()->currentTool());
    switch (group) {
    case ToolSelection::T_PEN:
    case ToolSelection::T_LINE:
    case ToolSelection::T_FILL_BORDER:
    case ToolSelection::T_COMPLEX_SHAPE:
    case ToolSelection::T_MULTICLICK:
        return;
    default:
        break;
    }
    const QColor color =
        QColorDialog::getColor(m_settingsFill->backgroundColor(), parentWidget(), tr("Check colour"));
    if (!color.isValid())
        return;
    // The swatch gets its colour before settingsUpdated runs, and m_currentParams goes to
    // ToolSelection after it; the transparency and size handlers keep the same order.
    m_settingsFill->setBackgroundColor(color);
    settingsUpdated();
    ToolSelection::instance()->setCurrentParams(m_currentParams, false);
}

void ClassicMenu::clickedSettingsTransp(int)
{
    // Only the alpha of the preview changes; its red, green and blue stay. The slider already
    // holds the new value when valueChanged fires, so the argument is not needed.
    QColor preview = m_transparencyPreview->backgroundColor();
    preview.setAlpha(m_settingsTransparent->value());
    m_transparencyPreview->setBackgroundColor(preview);
    settingsUpdated();
    ToolSelection::instance()->setCurrentParams(m_currentParams, false);
}

void ClassicMenu::clickedSettingsSize(int width)
{
    m_sizeLabel->setText(QString::number(width));
    settingsUpdated();
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentParams(m_currentParams, false);
    // Bound by reference, so the new width lands in the pens that Settings holds. Only an existing
    // entry is changed: point-to-point without one of its own falls back to the T_PEN_PEN entry,
    // and for another tool without an entry nothing is written.
    ToolPenSettings &pens = Settings::instance()->currentToolPens();
    const int tool = tools->currentTool();
    if (pens.contains(tool))
        pens[tool].pen.setWidth(width);
    else if (tool == ToolSelection::T_PEN_POINT2POINT && pens.contains(ToolSelection::T_PEN_PEN))
        pens[ToolSelection::T_PEN_PEN].pen.setWidth(width);
}

void ClassicMenu::clickedVoteItem()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_VOTE);
}

// ---- the maker menu

void ClassicMenu::buildMakerMenu()
{
    m_makerMenu = new QMenu(parentWidget());
    m_makerMenu->setObjectName(QStringLiteral("classicMakerMenu"));
    QFont font = m_makerMenu->font();
    font.setPixelSize(qMax(1, int(19 * m_scale)));
    m_makerMenu->setFont(font);
    for (const MakerEntry &entry : kMakerEntries) {
        const QString name = QString::fromLatin1(entry.name);
        m_makerEntryNames.insert(entry.id, name);
        QAction *action = m_makerMenu->addAction(tr(entry.name));
        action->setProperty("name", name);
    }
    connect(m_makerMenu, &QMenu::triggered, this, &ClassicMenu::clickedIwbMenuItem);
    connect(m_makerMenu, &QMenu::aboutToHide, this, QOverload<>::of(&ClassicMenu::dialogHidden));
}

// Finds the command by comparing the action's text with the translations in force now, so the
// label must have been set under the same language. hideMore runs even for a null action.
void ClassicMenu::clickedIwbMenuItem(QAction *action)
{
    hideMore();
    if (!action)
        return;
    const QString text = action->text();
    if (text == tr("External Apps List")) {
        m_customToolsDialog->showOnScreen();
    } else if (text == tr("System Settings")) {
        emit Settings::instance()->settings();
    } else if (text == tr("About")) {
        AboutDialog::instance(parentWidget())->showWidget(false);
    } else if (text == tr("Messages")) {
        MessageHubForm *hub = MessageHubForm::instance();
        hub->showOnScreen();
        hub->raise();
    } else if (text == tr("Exit")) {
        // Closes window by window rather than quitting outright, so a window can react to its
        // close event, and one that refuses stops the rest.
        QApplication::closeAllWindows();
    }
}
