#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "core/utils/chinese_script.h"
#include "features/settings/data/models/script_choice.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QQmlEngine>
#include <QStringList>

namespace mirvale {

class Container;

// The script Chinese is shown in, persisted under "chinese_script", and the conversion of shown
// texts into it. Converted texts are kept by source text, so a text read again costs a lookup.
class ScriptNotifier : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScriptSetting)
    QML_SINGLETON
    Q_PROPERTY(int choice READ choiceIndex NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList labels READ labels CONSTANT FINAL)
    Q_PROPERTY(bool traditional READ traditional NOTIFY stateChanged FINAL)
    // The language tag Chinese text is drawn with ("zh-Hant-TW", …), for the fonts' regional forms.
    Q_PROPERTY(QString languageTag READ languageTag NOTIFY stateChanged FINAL)
public:
    static constexpr const char *kStorageKey = "chinese_script";

    explicit ScriptNotifier(Container &container,
                            ChineseDisplay systemDisplay = displayForLanguages(systemLanguages()));
    static ScriptNotifier *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] ScriptChoice choice() const { return m_choice; }
    [[nodiscard]] int choiceIndex() const { return int(m_choice); }
    [[nodiscard]] ChineseDisplay display() const { return m_display; }
    [[nodiscard]] bool traditional() const { return m_display != ChineseDisplay::Simplified; }
    [[nodiscard]] QString languageTag() const { return ChineseScript::languageTag(m_display); }
    [[nodiscard]] static QStringList labels() { return scriptChoiceLabels(); }

    Q_INVOKABLE void select(int choice); // fire-and-forget form for QML
    QCoro::Task<> setChoice(ScriptChoice choice);

    // Simplified text (or an HTML fragment) as shown in the current script.
    [[nodiscard]] QString text(const QString &simplified);
    [[nodiscard]] QString html(const QString &simplified);

private:
    void apply(ScriptChoice choice);

    Container &m_container;
    ChineseDisplay m_systemDisplay;
    ScriptChoice m_choice = ScriptChoice::System;
    ChineseDisplay m_display = ChineseDisplay::Simplified;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_html;
};

extern const Provider<ScriptNotifier> scriptProvider;

} // namespace mirvale
