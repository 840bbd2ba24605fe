#include "core/appname.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel w(dx::appTitle());
    w.show();
    return app.exec();
}
