#include "app_main.h"
#include "plugin_registrant.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Mirvale"));
    QGuiApplication::setOrganizationName(QStringLiteral("Mirvale"));

    mirvale::registerPlugins(mirvale::defaultPluginRegistrations());

    QQuickView view;
    view.setTitle(QStringLiteral("Mirvale"));
    view.setGeometry(10, 10, 1280, 720);
    if (view.status() == QQuickView::Error) {
        std::fprintf(stderr, "Mirvale cannot open its window.\n");
        return 1;
    }
    mirvale::AppMain app(&view);
    if (!view.rootObject()) {
        std::fprintf(stderr, "Mirvale cannot open its window: the interface could not be loaded.\n");
        return 1;
    }
    QObject::connect(view.engine(), &QQmlEngine::quit, &application, &QGuiApplication::quit);
    app.run();
    return application.exec();
}
