#pragma once

#include "app_export.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

class Container;

// The title bar's search: the mode flag, the text that lives as long as the bar (leaving search mode
// keeps it) and the submit rule.
class MIRVALE_APP_EXPORT AppBarSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchModeChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT FINAL)
public:
    static constexpr const char *kSearchRoute = "/search";
    static constexpr const char *kEmptySearchKey = "enter_search_text";
    // Far above any real query, far below SQLite's limit on a LIKE pattern (50,000 bytes): a pasted
    // page of text is cut here instead of failing the search.
    static constexpr int kMaxQueryLength = 500;

    explicit AppBarSearch(QObject *parent = nullptr);
    // For tests: works on this container instead of the QML engine's.
    void setContainer(Container *container) { m_container = container; }

    [[nodiscard]] bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    [[nodiscard]] QString text() const { return m_text; }
    // Keeps at most kMaxQueryLength characters.
    void setText(const QString &text);
    [[nodiscard]] static int maxLength() { return kMaxQueryLength; }

    // Any text, spaces included, opens the search page for exactly that text and search mode stays on;
    // an empty text shows the "enter_search_text" toast instead. True when it navigated.
    Q_INVOKABLE bool submit();

signals:
    void searchModeChanged();
    void textChanged();

private:
    [[nodiscard]] Container *container() const;

    Container *m_container = nullptr;
    bool m_searchMode = false;
    QString m_text;
};

} // namespace mirvale
