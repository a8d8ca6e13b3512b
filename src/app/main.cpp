#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QMainWindow w;
    w.resize(1200, 902);
    w.show();
    return qapp.exec();
}
