// A stand-in for the application library: the same two entries, a page read from the data folder, and
// a record of what the host handed over, written into the data folder for the test to read.
#include <QDir>
#include <QFile>
#include <QQuickView>
#include <QString>

namespace {
QString &dataFolder()
{
    static QString folder;
    return folder;
}

void record(const QString &name, const QByteArray &contents)
{
    QFile file(QDir(dataFolder()).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}
} // namespace

extern "C" Q_DECL_EXPORT void *mirvale_app_start(QQuickView *view, const char *folder, int argumentCount,
                                                 const char *const *arguments)
{
    dataFolder() = QString::fromUtf8(folder);
    QByteArray received = "count " + QByteArray::number(argumentCount) + (arguments ? "" : " null") + "\n";
    for (int i = 0; arguments && i < argumentCount; ++i)
        received += QByteArray(arguments[i]) + "\n";
    record(QStringLiteral("received.txt"), received);
    view->setSource(QUrl::fromLocalFile(QDir(dataFolder()).filePath(QStringLiteral("Stub.qml"))));
    return view->rootObject() ? view : nullptr;
}

extern "C" Q_DECL_EXPORT void mirvale_app_stop(void *app)
{
    record(QStringLiteral("stopped.txt"), app ? "stopped\n" : "null\n");
}
