#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>

class SplitView;

// Makes the two halves of the split screen at the first start, places and shows them at every
// start, and closes them together. Leaving the split screen with a half whose document has
// changed asks whether to save it first, as closing the main window does; nothing is lost
// without the user saying so.
class SplitScreenController : public QObject
{
    Q_OBJECT
public:
    // The file a half is saved to; an empty name cancels.
    using SaveNamePrompt = std::function<QString(SplitView *half)>;

    explicit SplitScreenController(QObject *parent = nullptr);
    ~SplitScreenController() override;

    void start();
    void closeAll();
    // Left to right; empty before the first start.
    QVector<SplitView *> views() const { return _views; }

    // Whether a half holds changes that were neither saved nor given up.
    bool holdsUnsavedWork() const;
    // Hides the halves, asks about every changed one and then runs done; a Cancel, or a save
    // that does not happen, shows the halves again and done never runs.
    void leave(const std::function<void()> &done);
    // Replaces the save dialog (tests); an empty prompt restores it.
    void setSaveNamePrompt(const SaveNamePrompt &prompt) { _prompt = prompt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void continueLeaving(QDialogButtonBox::ButtonRole role);

private:
    void createViews();
    void placeViews();
    void scheduleQuestions();
    void askNext();
    void cancelLeaving();
    bool saveHalf(SplitView *half);
    QString questionFor(SplitView *half) const;

    QVector<SplitView *> _views;
    SaveNamePrompt _prompt;
    std::function<void()> _done;
    QSet<SplitView *> _answered;
    QPointer<SplitView> _asked;
    bool _closing = false;
    bool _questionsPending = false;
};
