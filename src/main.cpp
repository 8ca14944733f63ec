#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget placeholder;
    placeholder.setWindowTitle(QStringLiteral("Vitrandel"));
    placeholder.show();
    return QApplication::exec();
}
