#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace mirvale {

// Whether Qt's own QML file dialog can be made here. Its implementation imports
// Qt.labs.folderlistmodel, a separate Debian package; without it the dialog object exists but its
// implementation does not, and the first call into it crashes the program.
class QuickFileDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool usable READ usable CONSTANT FINAL)
public:
    static constexpr const char *kFolderModelModule = "Qt/labs/folderlistmodel";

    explicit QuickFileDialog(bool usable, QObject *parent = nullptr);
    static QuickFileDialog *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Whether the module at `modulePath` (slashes, as under an import folder) is found in the first
    // folder of `importPaths` that has its qmldir, as the engine looks, and every plugin it names
    // loads. Read from the files rather than by compiling QML: a compile started from within the
    // engine's own loading is not safe.
    [[nodiscard]] static bool moduleLoads(const QStringList &importPaths, const QString &modulePath);
    [[nodiscard]] bool usable() const { return m_usable; }

private:
    bool m_usable;
};

} // namespace mirvale
