#include "main_window.h"

#include "design_fonts.h"
#include "fretboard_view.h"

#include <QGuiApplication>
#include <QScreen>

namespace griffkompass {

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Griffkompass - Tonello System"));
    setFixedSize(kClientSize);
    setFont(designFont(FontFamily::MsSansSerif, 11));
    setAutoFillBackground(true);

    m_board = new FretboardView(this);
}

void TForm1::centreOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(centredTopLeft(screen->virtualGeometry(), frameGeometry().size()));
}

QPoint TForm1::centredTopLeft(const QRect &desktop, QSize window)
{
    QRect frame(QPoint(0, 0), window);
    frame.moveCenter(desktop.center());
    return {std::max(frame.left(), desktop.left()), std::max(frame.top(), desktop.top())};
}

} // namespace griffkompass
