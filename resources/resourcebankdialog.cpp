/*
 * Builds a side panel of fixed width with a title bar at its top, and resizes both whenever the
 * settings store reports a new UI scale. The panel starts hidden.
 */
#include "resources/resourcebankdialog.h"

#include "app/settings/settings.h"
#include "tools/keyboard/keyboard.h"
#include "widgets/customdialogheader.h"

#include <QVBoxLayout>

ResourceBankDialog::ResourceBankDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("ResourceBankDialog"));
    setThemeObject(QStringLiteral("ResourceBank"));
    setAutoHide(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_header = new CustomDialogHeader(this);
    m_header->setThemeObject(QStringLiteral("ResourceBankTitle"));
    m_header->setTitle(tr("Resource Bank"));
    layout->addWidget(m_header);
    layout->addStretch(1);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ResourceBankDialog::updateScale);
    updateScale();
    hide();
    Keyboard::instance()->addToMonitor(this, false);
}

void ResourceBankDialog::updateScale()
{
    const double s = Settings::instance()->uiScale();
    // The cast cuts the fraction: at a scale of 1.1, 501.6 becomes 501. The header must exist
    // before this runs.
    setFixedWidth(int(456 * s));
    m_header->setFixedHeight(int(80 * s));
}
