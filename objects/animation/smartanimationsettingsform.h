#pragma once

#include "document/bproperties.h"
#include "widgets/customwidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class BObject;
class BSmartAnimation;
class CustomComboBox;
class CustomDialogHeader;
class QLabel;

// The small window in which the teacher chooses the entrance or exit effect of the selected
// objects: type, direction, speed, repeat and trigger. Whenever it goes away (its close button, the
// apply button, a click elsewhere, a window close) it applies what it shows to every object it was
// given, as one undo step and one message to the class; Escape leaves the effects as they were.
class SmartAnimationSettingsForm : public CustomWidget
{
    Q_OBJECT
public:
    explicit SmartAnimationSettingsForm(QWidget *parent = nullptr);

    void setObjects(const BObjectList &objects);

    CustomDialogHeader *header() const { return m_header; }
    CustomComboBox *typeBox() const { return m_cbType; }
    CustomComboBox *directionBox() const { return m_cbDirection; }
    CustomComboBox *speedBox() const { return m_cbSpeed; }
    CustomComboBox *repeatBox() const { return m_cbRepeat; }
    CustomComboBox *triggerBox() const { return m_cbTrigger; }
    CustomWidget *applyButton() const { return m_bApply; }
    QLabel *directionLabel() const { return m_directionLabel; }
    QLabel *repeatLabel() const { return m_repeatLabel; }

    // The settings the boxes show as the value text of an effect change: type, speed, trigger,
    // repeat and direction (-1 as the repeat of a random spin, 0 as the direction of a type without
    // directions).
    QString valueText() const;
    // The base that turns a direction row of the type into a Direction (0 for types without any).
    static int directionBase(int type);

public slots:
    void updateScale();

protected slots:
    void finish();
    void onTypeChanged(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setupForm();
    QLabel *addRow(int row, const char *labelName, const QString &label, const char *boxName,
                   CustomComboBox *&box);
    void addAnimation(BSmartAnimation *animation);
    int shownType() const;
    int shownDirection() const;
    void cancel();

    QList<BObject *> m_objects;
    // The effects of those objects and their ids, in the same order; an effect goes with its
    // object, so a guard tells an object deleted while the form is open.
    QList<QPointer<BSmartAnimation>> m_animations;
    QStringList m_objectIds;
    QString m_noDirectionText;
    QStringList m_axisFlipDirections;
    QStringList m_flyDirections;
    QStringList m_spinDirections;

    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_bgWidget = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_directionLabel = nullptr;
    QLabel *m_speedLabel = nullptr;
    QLabel *m_repeatLabel = nullptr;
    QLabel *m_triggerLabel = nullptr;
    CustomComboBox *m_cbType = nullptr;
    CustomComboBox *m_cbDirection = nullptr;
    CustomComboBox *m_cbSpeed = nullptr;
    CustomComboBox *m_cbRepeat = nullptr;
    CustomComboBox *m_cbTrigger = nullptr;
    CustomWidget *m_bApply = nullptr;
    bool m_scaledOnce = false;
};
