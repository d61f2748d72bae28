#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QWebEnginePage;
class QWebEngineProfile;

// The hidden web page the SMART search source reads its results from: the search page's HTML is
// loaded with its own address as base, the page's scripts run, and a script then gathers titles,
// icons, download links and the total count from what they rendered. The page gets no bridge to
// the program, no file access, no storage kept and no window of its own; it cannot leave for
// another address.
class SmartWebView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemsRetrievalScript READ itemsRetrievalScript WRITE setItemsRetrievalScript)
public:
    explicit SmartWebView(QObject *parent = nullptr);
    ~SmartWebView() override;

    QString itemsRetrievalScript() const { return m_script; }
    void setItemsRetrievalScript(const QString &script) { m_script = script; }
    // The script that gathers the results of a search page: one map (title, icon, url) per result
    // title, in page order, then a map holding the text of the total count.
    static QString defaultRetrievalScript();

public slots:
    QVariant loadUrl(const QVariant &path);
    QVariant loadFromSource(const QVariant &html, const QVariant &baseUrl);
    void getSearchResults();

signals:
    void resultsRetrieved(const QVariant &result);
    // The page given could not be shown: no results will come of it.
    void loadingFailed();

private:
    void loadingChanged(bool succeeded);
    void searchResultsRetrieved(const QVariant &result);

    QString m_script;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    bool m_loadEnded = false;
};
