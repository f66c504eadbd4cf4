/*
 * Sets up translations, the program identity that the window's settings are keyed by, and the
 * editors. Then it shows the main window and runs the event loop.
 */
#include "editors.h"
#include "mainwindow.h"
#include "programidentity.h"
#include "translations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    installQtTranslations(application);
    setProgramIdentity();
    registerEditors();
    MainWindow window;
    window.show();
    return application.exec();
}
