#pragma once

#include "app_export.h"
#include "core/container/container_element.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

class Container;

// The title bar's search: the mode flag, the text that lives as long as the bar (leaving search mode
// keeps it) and the submit rule. On a results page the text is that page's query: it starts as the
// query and returns to it once a search has left the page, so the bar never shows another query
// above these results.
class MIRVALE_APP_EXPORT AppBarSearch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchModeChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // The query of the results page the bar sits on; empty on other pages.
    Q_PROPERTY(QString pageQuery READ pageQuery WRITE setPageQuery NOTIFY pageQueryChanged FINAL)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT FINAL)
public:
    static constexpr const char *kEmptySearchKey = "enter_search_text";
    // Far above any real query, far below SQLite's limit on a LIKE pattern (50,000 bytes): a pasted
    // page of text is cut here instead of failing the search.
    static constexpr int kMaxQueryLength = 500;

    explicit AppBarSearch(QObject *parent = nullptr);
    [[nodiscard]] bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    [[nodiscard]] QString text() const { return m_text; }
    // Keeps at most kMaxQueryLength characters.
    void setText(const QString &text);
    [[nodiscard]] static int maxLength() { return kMaxQueryLength; }
    [[nodiscard]] QString pageQuery() const { return m_pageQuery; }
    // Also sets the text to the query.
    void setPageQuery(const QString &query);

    // Any text, spaces included, opens the search page for exactly that text and search mode stays on;
    // an empty text shows the "enter_search_text" toast instead. True when it navigated. On a results
    // page the text then returns to the page's query.
    Q_INVOKABLE bool submit();

signals:
    void searchModeChanged();
    void textChanged();
    void pageQueryChanged();

private:
    bool m_searchMode = false;
    QString m_text;
    QString m_pageQuery;
};

} // namespace mirvale
