// The yardstick: a bare Qt window of the main window's size, reporting at its first paint.
// With --text it also draws one line, so the font system's first use is part of the yardstick.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstring>

#include "StartupMeasure.h"

namespace {

class TBareWindow : public QWidget {
 public:
  explicit TBareWindow(bool withText) : FWithText(withText) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x2A, 0x57, 0x9A));
    if (FWithText) painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Data disc"));
    if (FReported) return;
    FReported = true;
    startup::Report(FWithText ? "bare-qt-text" : "bare-qt");
  }

 private:
  const bool FWithText;
  bool FReported = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TBareWindow window(argc > 1 && std::strcmp(argv[1], "--text") == 0);
  window.resize(1172, 754);
  window.show();
  return application.exec();
}
