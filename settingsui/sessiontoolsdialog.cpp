#include "settingsui/sessiontoolsdialog.h"

#include "app/settings.h"
#include "widgets/customdialogheader.h"

#include <QVBoxLayout>

SessionToolsDialog::SessionToolsDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("SessionToolsDialog"));
    setThemeObject(QStringLiteral("SessionTools"));
    setAutoHide(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_header = new CustomDialogHeader(this);
    m_header->setThemeObject(QStringLiteral("SessionToolsTitle"));
    m_header->setTitle(tr("Session Tools"));
    layout->addWidget(m_header);
    layout->addStretch(1);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SessionToolsDialog::updateScale);
    updateScale();
    hide();
}

void SessionToolsDialog::updateScale()
{
    const double s = Settings::instance()->uiScale();
    setFixedWidth(int(456 * s));
    m_header->setFixedHeight(int(80 * s));
}
