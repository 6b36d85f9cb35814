// The yardstick: a bare Qt window of the main window's size, reporting at its first paint.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "StartupMeasure.h"

namespace {

class TBareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(0x2A, 0x57, 0x9A));
    if (FReported) return;
    FReported = true;
    startup::Report("bare-qt");
  }

 private:
  bool FReported = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TBareWindow window;
  window.resize(1172, 754);
  window.show();
  return application.exec();
}
