#include "program.h"

namespace griffkompass {

Program::Program()
{
    QObject::connect(&m_form, &TForm1::aboutRequested, &m_aboutBox, &TAboutBox::showAbout);
}

void Program::start()
{
    m_form.centreOnDesktop();
    m_form.show();
}

} // namespace griffkompass
