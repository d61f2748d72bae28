#pragma once

#include <QWidget>

class QLabel;

// The frame of the settings dialog's "Library" page. It holds the clip-art library's status page
// when its folder handed one in (SettingsHooks::setLibraryPage), named "libraryWidget"; until
// then it shows what the library keys of the settings say is installed.
class LibraryPage : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryPage(QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // The installed library as the settings keys tell it: its version and release date, or that
    // none is installed (a library counts as installed by its release date alone).
    static QString installedText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QLabel *m_status = nullptr;
};
