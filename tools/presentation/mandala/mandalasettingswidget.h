#pragma once

#include "tools/presentation/mandala/mandalamodes.h"
#include "widgets/customwidget.h"

#include <QPointer>

class CustomCheckBox;
class CustomDialogHeader;
class Mandala;
class QGridLayout;
class QLabel;
class QToolButton;

// The mandala's "Mandala Pen" window: six mode buttons with their guide rays, Flip and Rotate
// (always opposite), Colour (several colours in one drawing) and sixteen colour swatches. Every
// choice goes straight to the bound mandala.
class MandalaSettingsWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit MandalaSettingsWidget(QWidget *parent = nullptr);

    void setMandala(Mandala *mandala);
    Mandala *mandala() const;

    CustomDialogHeader *header() const { return m_header; }
    CustomCheckBox *flipBox() const { return m_flip; }
    CustomCheckBox *rotateBox() const { return m_rotate; }
    CustomCheckBox *coloursBox() const { return m_colours; }
    QToolButton *applyButton() const { return m_apply; }
    QToolButton *cancelButton() const { return m_cancel; }
    QWidget *modesGrid() const { return m_modes; }
    QWidget *coloursGrid() const { return m_colourGrid; }

public slots:
    // A new parent, keeping the window flags.
    void reparent(QWidget *parent);

private slots:
    void onApply();
    void onCancel();
    void onClose();
    void onModeChange(Modes mode);
    void onPenChanged(QColor penColor);
    void onCheckBoxToggled(bool checked);

private:
    void buildForm();
    CustomCheckBox *checkBox(const char *name, const QString &text, const QString &tip, const QSize &size);
    QToolButton *toolButton(const char *name, const QString &icon);
    void applyScale();
    void fillButtons();
    void addModeButton(Modes mode, int row, int column);
    void addColourButton(const QColor &colour, int row, int column);

    QPointer<Mandala> m_mandala;
    CustomDialogHeader *m_header = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_modesLabel = nullptr;
    QWidget *m_modes = nullptr;
    QGridLayout *m_modesLayout = nullptr;
    CustomCheckBox *m_flip = nullptr;
    CustomCheckBox *m_rotate = nullptr;
    CustomCheckBox *m_colours = nullptr;
    QToolButton *m_apply = nullptr;
    QToolButton *m_cancel = nullptr;
    QLabel *m_coloursLabel = nullptr;
    QWidget *m_colourGrid = nullptr;
    QGridLayout *m_coloursLayout = nullptr;
};
